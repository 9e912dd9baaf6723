// The equipment window: slots and their pointer areas, the items and character drawn by pixel, the drop and
// double-click requests, the release and cart buttons, the record and the viewing variant.
#include "../GameWndFixture.h"
#include "SpriteWriter.h"
#include "game/RequestRecords.h"
#include "platform/CodePage.h"
#include "ui/UIButtons.h"
#include "ui/UIStaticText.h"
#include "ui/UIWndInfo.h"
#include "ui/windows/general/UIEquipWnd.h"
#include "ui/windows/general/UIItemCollectionWnd.h"

#include <algorithm>

namespace {

namespace sw = spritewriter;

// Drives the equipment window as a player would and checks what it draws, which requests it sends
// and where it stands. A test puts worn or carried items into the global session, opens the window
// through the window manager, then either draws it and reads single pixels or works it inside
// InMode, which hands back the messages sent meanwhile. The interface pictures have one flat
// colour each, so a single pixel tells background from item. The window's record is shared state
// read on opening, so tests that need another place or height write it before they call Open.
class UIEquipWndTest : public GameWndTest {
 public:
  void SetUp() override {
    GameWndTest::SetUp();
    Picture("유저인터페이스/basic_interface/equipwin_bg2.bmp", 280, 150, wndart::kEquipBg);
    Picture("유저인터페이스/basic_interface/equipwin_bg.bmp", 280, 130, wndart::kEquipBg);
    Picture("유저인터페이스/basic_interface/item_invert.bmp", 28, 28, wndart::kInvert);
    *g_windowMgr.GetWndInfo(WI_EQUIP) = UIWndInfo{300, 200, 280, 147, 147};
  }
  UIEquipWnd* Open(int id = WID_EQUIP) { return dynamic_cast<UIEquipWnd*>(g_windowMgr.MakeWindow(id)); }
  // A worn item as the session keeps it.
  static void Wear(int id, int index, int location) {
    // The location is a bit mask in which bit n stands for slot n: 2 is slot 1, 16 is slot 4, 32
    // is slot 5, and 2 | 32 puts one item into slots 1 and 5.
    ItemInfo item = Item(id, index);
    item.m_location = location;
    g_session.SetEquippedItem(item);
  }
};

TEST_F(UIEquipWndTest, SlotAreasAndTheAmmunitionThatWinsWhereTheyMeet) {
  UIEquipWnd* w = Open();
  ASSERT_NE(w, nullptr);
  // The record says 147, but the player's own window adds a 20-pixel foot for its check box.
  EXPECT_EQ(w->GetHeight(), 167);
  struct Case {
    int x, y, slot;
  };
  // The points sit on the edges of the areas. Slot 8 takes (6, 17) to (29, 40), so x 5 and x 30
  // are already outside the left column, and slot 15 ends at (138, 67), so 139 and 44 miss it. A
  // point in no area gives -1.
  const Case cases[] = {{6, 17, 8},    {29, 40, 8},   {6, 43, 0},    {20, 144, 3},  {251, 17, 9},
                        {274, 144, 7}, {30, 50, -1},  {5, 50, -1},   {116, 45, 15}, {138, 67, 15},
                        {139, 67, -1}, {116, 44, -1}, {140, 100, -1}};
  for (const Case& c : cases) EXPECT_EQ(w->SlotAt(c.x, c.y), c.slot) << c.x << "," << c.y;
}

TEST_F(UIEquipWndTest, WornItemsAndTheirHighlightAreDrawnInTheirSlots) {
  Wear(1201, 4, 2);   // slot 1, left
  Wear(2301, 5, 16);  // slot 4, right
  UIEquipWnd* w = Open();
  Draw(w);
  // Six pixels in from the slot's corner lies well inside the item picture, clear of its edges.
  EXPECT_EQ(w->GetPixelRef(6 + 6, 70 + 6), Ref(wndart::kKnife));
  EXPECT_EQ(w->GetPixelRef(251 + 6, 44 + 6), Ref(wndart::kShirt));
  EXPECT_EQ(w->GetPixelRef(6 + 6, 96 + 6), Ref(wndart::kEquipBg)) << "slot 2 is empty";
  EXPECT_EQ(w->GetPixelRef(140, 30), Ref(wndart::kEquipBg));
  // A two-handed weapon fills slots 1 and 5 with the same item.
  ClearSession();
  Wear(1201, 4, 2 | 32);
  // The window is only drawn again, with no refresh message, so drawing has to take the worn items
  // from the session each time.
  Draw(w);
  EXPECT_EQ(w->GetPixelRef(6 + 6, 70 + 6), Ref(wndart::kKnife));
  EXPECT_EQ(w->GetPixelRef(251 + 6, 70 + 6), Ref(wndart::kKnife));
}

TEST_F(UIEquipWndTest, TheCharacterIsDrawnFromTheLookWithItsFeetAboveTheBox) {
  // A body of one colour: a 10 x 20 picture standing on the feet.
  g_session.BuildNameTables();
  sw::Sprite body;
  // The picture is 10 * 20 = 200 bytes, all palette index 1, which the next line makes green.
  body.palImages.push_back({10, 20, std::vector<uint8_t>(200, 1)});
  body.palette[1] = 0x00FF00;
  sw::Act act;
  act.actions.resize(1);
  act.actions[0].motions.resize(1);
  sw::Clip clip;
  // The offset counts from the feet to the picture's top left corner: with the feet at (141, 129)
  // the body covers x 136 to 145 and y 109 to 128.
  clip.x = -5, clip.y = -20;
  act.actions[0].motions[0].clips.push_back(clip);
  char path[CSession::kLookPathSize];
  // The session gives its paths in code page 949 with backslashes, while the test directory wants
  // UTF-8 names with forward slashes.
  auto file = [](const char* cp949) {
    std::string name = "data/sprite/" + plat::ToUtf8(cp949, 949);
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
  };
  // The name is copied into a string because the call for the action file below is given the same
  // buffer.
  const std::string spr = g_session.GetBodySprPath(0, g_session.GetSex(), path);
  ASSERT_FALSE(spr.empty());
  m_dir.Write(file(spr.c_str()), sw::WriteSpr(body));
  m_dir.Write(file(g_session.GetBodyActPath(0, g_session.GetSex(), path)), sw::WriteAct(act));
  // The look must be of job 0, the job whose sprite and action files were just written.
  g_session.m_job = 0;
  UIEquipWnd* w = Open();
  Draw(w);
  // The feet at (141, 129): the body stands in the 20 pixels above them.
  EXPECT_EQ(w->GetPixelRef(141, 115), Ref(0x00FF00));
  // This is the bottom left pixel of the body, 141 - 5 and 129 - 1, so a shift by one pixel to the
  // right or upwards shows here.
  EXPECT_EQ(w->GetPixelRef(136, 128), Ref(0x00FF00));
  EXPECT_EQ(w->GetPixelRef(141, 105), Ref(wndart::kEquipBg));
  EXPECT_EQ(w->GetPixelRef(141, 131), Ref(wndart::kEquipBg));
}

TEST_F(UIEquipWndTest, DropsWearByTheItemsKindAndEveryDropEndsTheDrag) {
  ItemInfo unidentified = Item(2301, 6, 1, 0);
  Carry(Item(1201, 4));
  Carry(Item(1750, 5, 40));
  Carry(unidentified);
  UIEquipWnd* w = Open();
  DragRecord drag;
  drag.m_dragSource = DRAG_INVENTORY;
  struct Case {
    int index, message;
    intptr_t mask;
  };
  // Index 4 is a weapon and asks for mask 2, slot 1. Index 5 is ammunition with its own message
  // and mask 0x8000, bit 15 for slot 15. Index 6 is unidentified and 77 is not carried, so both
  // send nothing but the end of the drag.
  for (Case c :
       {Case{4, MM_REQ_EQUIP_ITEM, 2}, Case{5, MM_WEAR_EQUIP_ARROW, 0x8000}, Case{6, 0, 0}, Case{77, 0, 0}}) {
    drag.m_dragIndex = c.index;
    auto sent = InMode([&](RecordingMode&) { w->OnDropItem(60, 60, &drag); });
    ASSERT_FALSE(sent.empty());
    // The cancel has to come last, after the request if there is one.
    EXPECT_EQ(sent.back()[0], MM_CANCEL_DRAG) << c.index;
    if (!c.message) {
      EXPECT_EQ(sent.size(), 1u) << c.index;
      continue;
    }
    ASSERT_EQ(sent.size(), 2u) << c.index;
    EXPECT_EQ(sent[0][0], c.message);
    EXPECT_EQ(sent[0][1], c.index);
    EXPECT_EQ(sent[0][2], c.mask);
  }
  // The viewing window takes nothing.
  UIEquipWnd* viewed = Open(WID_EQUIP_SECOND);
  // Index 4 was accepted by the player's own window above, so a missing request here comes from
  // the viewing variant and not from the item.
  drag.m_dragIndex = 4;
  auto sent = InMode([&](RecordingMode&) { viewed->OnDropItem(60, 60, &drag); });
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][0], MM_CANCEL_DRAG);
}

TEST_F(UIEquipWndTest, PressesDragDoubleClicksTakeOffAndRightPressesExamine) {
  Wear(1201, 4, 2 | 32);
  UIEquipWnd* w = Open();
  const int x = w->GetX() + 260, y = w->GetY() + 80;  // slot 5: the second place of the weapon
  // A click followed by another press at the same point makes the double click; the last argument
  // of the later frame is the right button.
  auto sent = InMode([&](RecordingMode&) {
    Click(x, y);
    Frame(x, y, true);
    Frame(x, y);
    Frame(x, y, false, true);
    Frame(x, y);
  });
  ASSERT_FALSE(Of(sent, MM_DRAG_EQUIP_ITEM).empty());
  // The drag carries the whole location mask, 2 + 32 = 34, not just the slot that was pressed.
  EXPECT_EQ(Of(sent, MM_DRAG_EQUIP_ITEM)[0][1], 2 | 32);
  ASSERT_EQ(Of(sent, MM_REQ_TAKEOFF_EQUIP).size(), 1u);
  EXPECT_EQ(Of(sent, MM_REQ_TAKEOFF_EQUIP)[0][1], 1) << "the first slot of the weapon";
  auto* detail = dynamic_cast<UIItemCollectionWnd*>(g_windowMgr.FindWindow(WID_ITEM_COLLECTION));
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->GetItem().GetItemId(), 1201);
}

TEST_F(UIEquipWndTest, TheReleaseAndCartButtonsFollowTheOptionWord) {
  UIEquipWnd* w = Open();
  // Hidden buttons are kept below the window's foot at 167 instead of being removed, so their y
  // tells whether they can be reached.
  EXPECT_GT(w->GetReleaseButton()->GetY(), 167) << "nothing to release: out of view";
  EXPECT_GT(w->GetCartButton()->GetY(), 167);
  // The command is sent straight to the window, which must refuse it by itself even though the
  // button cannot be clicked.
  auto sent = InMode([&](RecordingMode&) { w->SendMsg(nullptr, UM_COMMAND, UIEquipWnd::kRelease, 0, 0, 0); });
  EXPECT_TRUE(sent.empty());
  struct Case {
    uint32_t option;
    int message, tip;
  };
  for (Case c : {Case{0x8, MM_REQ_012A, 223}, Case{0x10, MM_REQ_012A_B, 441}, Case{0x20, MM_REQ_012A_C, 442},
                 Case{0x80000, MM_REQ_012A_C, 1463}, Case{0x400000, MM_REQ_012A_C, 1464}}) {
    g_session.m_effectState = c.option;
    // The buttons are placed anew on a refresh, so a changed option word needs this message before
    // their positions are read.
    w->SendMsg(nullptr, UM_REFRESH, 0, 0, 0, 0);
    EXPECT_EQ(w->GetReleaseButton()->GetY(), 167 - 20 - 40) << c.option;
    EXPECT_EQ(w->GetReleaseButton()->GetToolTip(), MsgStr(c.tip));
    // Only option 0x8 brings the cart button into view; the other four show the release button
    // alone.
    EXPECT_EQ(w->GetCartButton()->GetY() < 167, c.option == 0x8);
    sent = InMode([&](RecordingMode&) { w->SendMsg(nullptr, UM_COMMAND, UIEquipWnd::kRelease, 0, 0, 0); });
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][0], c.message);
  }
  // While the own shop is open, releasing is refused with a chat line.
  g_windowMgr.MakeWindow(WID_MERCHANT_ITEM_MY_SHOP);
  // The last option of the loop is still set, so without the open shop this command would send its
  // message.
  sent = InMode([&](RecordingMode&) { w->SendMsg(nullptr, UM_COMMAND, UIEquipWnd::kRelease, 0, 0, 0); });
  EXPECT_TRUE(sent.empty());
}

TEST_F(UIEquipWndTest, TheRecordKeepsTheOneLineStateAndItsFullHeight) {
  *g_windowMgr.GetWndInfo(WI_EQUIP) = UIWndInfo{300, 200, 280, 17, 167};
  // A height of 17 is the one-line state and is valid, so the recorded x of 300 is kept as well.
  UIEquipWnd* w = Open();
  EXPECT_EQ(w->GetHeight(), 17);
  EXPECT_EQ(w->GetX(), 300);
  w->SendMsg(nullptr, UM_COMMAND, UIEquipWnd::kLayout, 0, 0, 0);
  EXPECT_EQ(w->GetHeight(), 167);
  g_windowMgr.DeleteWindow(WID_EQUIP);
  Frame(0, 0);
  *g_windowMgr.GetWndInfo(WI_EQUIP) = UIWndInfo{300, 200, 280, 120, 167};  // no height of the window's
  w = Open();
  // A height that is neither the one-line nor a full one voids the whole record: x falls back from
  // 300 to 185, and orgHeight from 167 to 147.
  EXPECT_EQ(w->GetX(), 185);
  EXPECT_EQ(w->GetHeight(), 167);
  EXPECT_EQ(g_windowMgr.GetWndInfo(WI_EQUIP)->orgHeight, 147);
}

TEST_F(UIEquipWndTest, ARecordThatFitsOnlyTheShortLayoutLeavesTheGrownWindowsFootOnTheScreen) {
  // Valid for a 147-pixel window (320 <= 480 - 147), but the window grows to 167 for its check box.
  *g_windowMgr.GetWndInfo(WI_EQUIP) = UIWndInfo{185, 320, 280, 147, 147};
  UIEquipWnd* w = Open();
  ASSERT_EQ(w->GetHeight(), 167);
  // From y 320 the grown window would end at 320 + 167 = 487, so it has to move up to 313 or
  // higher, while x stays as recorded.
  EXPECT_LE(w->GetY() + w->GetHeight(), 480);
  EXPECT_EQ(w->GetX(), 185);
  UICheckBox* box = w->GetPublicBox();
  int x = box->GetWidth() / 2, y = box->GetHeight() / 2;
  // GetAbsPos turns the box's own centre into screen coordinates in place, which HitTop needs.
  box->GetAbsPos(x, y);
  EXPECT_LT(y, 480);
  EXPECT_EQ(g_windowMgr.HitTop(x, y), box) << "the foot's check box takes a click";
}

TEST_F(UIEquipWndTest, TheViewingWindowShowsTheViewedPlayersItemsUnderTheirName) {
  ItemInfo item = Item(2301, 9);
  item.m_location = 16;
  // The viewed items live in the global session, so they are emptied before the test and again at
  // its end.
  g_session.ClearViewedEquipItems();
  g_session.SetViewedEquipItem(item);
  std::snprintf(g_session.m_viewedLook.name, sizeof g_session.m_viewedLook.name, "%s", "Ann");
  UIEquipWnd* w = Open(WID_EQUIP_SECOND);
  ASSERT_NE(w, nullptr);
  // The viewing variant has no check box foot and keeps the recorded 147.
  EXPECT_EQ(w->GetHeight(), 147);
  EXPECT_EQ(w->SlotItem(4).GetItemId(), 2301);
  Draw(w);
  EXPECT_EQ(w->GetPixelRef(251 + 6, 44 + 6), Ref(wndart::kShirt));
  // Presses and double clicks on its slots ask for nothing.
  auto sent = InMode([&](RecordingMode&) {
    // These points are relative to the window and lie in slot 4, which holds the shirt, so the
    // silence is not due to an empty slot.
    w->OnLBtnDown(260, 50);
    w->OnLBtnDblClk(260, 50);
  });
  EXPECT_TRUE(sent.empty());
  g_session.ClearViewedEquipItems();
}

}  // namespace
