// The item detail view: the toggle on the same item, the card-slot height and boxes by pixel, card balloons
// and the card view, the book buttons and the missing book, the pet-egg text, the record and the card
// picture; and the small notice and entry boxes beside it.
#include "../../LabelColumnCheck.h"
#include "../GameWndFixture.h"
#include "ui/UIButtons.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIListBox.h"
#include "ui/UISpriteButton.h"
#include "ui/UIWndInfo.h"
#include "ui/windows/general/UIAcquireItemWnd.h"
#include "ui/windows/general/UICardItemIllustWnd.h"
#include "ui/windows/general/UIChatRoomPasswordWnd.h"
#include "ui/windows/general/UIItemCollectionWnd.h"
#include "ui/windows/general/UIItemParamChangeDisplayWnd.h"
#include "ui/windows/general/UISkillNameChangeWnd.h"
#include "ui/windows/social/UIBookWnd.h"

namespace {

// Opens the item view and its small neighbours through the window manager, hands them items or ids
// by message, and checks heights, text rows, sent messages and single pixels. The pictures written
// beforehand are each one flat colour, so a sampled pixel tells which picture was drawn there. The
// window manager and the session are globals that all steps share: showing the item already on
// view closes it, so a test that wants a fresh view of the same item deletes the window and runs a
// frame first. Mouse and command steps that need a game mode run inside InMode, which also returns
// the messages sent.
class UIItemCollectionWndTest : public GameWndTest {
 public:
  void SetUp() override {
    GameWndTest::SetUp();
    Picture("유저인터페이스/basic_interface/collection_bg.bmp", 280, 120, wndart::kCollection);
    Picture("유저인터페이스/collection/brier_knife.bmp", 70, 90, wndart::kKnife);
    Picture("유저인터페이스/empty_card_slot.bmp", 22, 22, wndart::kCardSlot);
    Picture("유저인터페이스/disable_card_slot.bmp", 22, 22, wndart::kNoSlot);
    Picture("유저인터페이스/btn_view.bmp", 20, 20, 0x123456);
  }
  // The item goes over as an address, often that of a temporary which lives only until the
  // caller's statement ends. The returned pointer may name a window that this very call has
  // closed, so a caller that repeats an item must look the window up by id instead.
  UIItemCollectionWnd* Show(const ItemInfo& item, int flag = 0) {
    auto* w = dynamic_cast<UIItemCollectionWnd*>(g_windowMgr.MakeWindow(WID_ITEM_COLLECTION));
    if (w) w->SendMsg(nullptr, UM_SET_ITEMINFO, reinterpret_cast<intptr_t>(&item), flag, 0, 0);
    return w;
  }
  // Returns a copy of the rows, so a result taken earlier does not follow later changes of the
  // text.
  static std::vector<std::string> Lines(const UIItemCollectionWnd* w) { return w->GetTextViewer()->m_rows; }
};

TEST_F(UIItemCollectionWndTest, TheSameItemAgainClosesTheViewAndAnotherReplacesIt) {
  UIItemCollectionWnd* w = Show(Item(501, 2, 3));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetHeight(), 120);
  EXPECT_EQ(Lines(w), (std::vector<std::string>{"The Ember_Potion.", "Second line."}));
  // The returned pointer is dropped on purpose of the check: the new id is read through the old w,
  // which proves that the open window was refilled and not replaced by a second one.
  Show(Item(1201, 3));
  EXPECT_EQ(w->GetItem().GetItemId(), 1201);
  EXPECT_TRUE(g_windowMgr.IsInList(w));
  // The second request for 1201 in a row closes the view. From here w may dangle, so only the
  // lookup by id is used.
  Show(Item(1201, 3));
  EXPECT_EQ(g_windowMgr.FindWindow(WID_ITEM_COLLECTION), nullptr);
}

TEST_F(UIItemCollectionWndTest, IdentifiedEquipmentShowsFourCardBoxesBelow) {
  ItemInfo knife = Item(1201, 3);
  knife.m_slot[0] = 4001;  // one card in the first of three slots
  UIItemCollectionWnd* w = Show(knife);
  // The card row adds 29 pixels to the plain height of 120.
  EXPECT_EQ(w->GetHeight(), 149);
  EXPECT_EQ(w->GetPictureName(), plat::Cp949("유저인터페이스\\collection\\brier_knife.bmp"));
  Draw(w);
  EXPECT_EQ(w->GetPixelRef(10 + 5, 11 + 5), Ref(wndart::kKnife));
  // The boxes start 26 pixels above the bottom edge, and the sample lies 5 pixels inside: 149 - 26
  // + 5 = 128. Their left edges are 4, 29, 54 and 79, a step of 25 for pictures 22 wide.
  const int y = 149 - 26 + 5;
  EXPECT_EQ(w->GetPixelRef(4 + 5, y), Ref(wndart::kCard));
  EXPECT_EQ(w->GetPixelRef(29 + 5, y), Ref(wndart::kCardSlot));
  EXPECT_EQ(w->GetPixelRef(54 + 5, y), Ref(wndart::kCardSlot));
  EXPECT_EQ(w->GetPixelRef(79 + 5, y), Ref(wndart::kNoSlot)) << "a fourth box beyond the three slots";
  // Only a box that holds a card answers with its index. x = 35 lies in the second box, which is
  // empty, so it gives -1; y = 123 is the row's upper edge and already counts as outside.
  EXPECT_EQ(w->CardSlotAt(10, y), 0);
  EXPECT_EQ(w->CardSlotAt(35, y), -1);
  EXPECT_EQ(w->CardSlotAt(10, 149 - 26), -1);
  // The card's name in a balloon, and its own view on a right press.
  InMode([&](RecordingMode& mode) {
    w->OnMouseHover(10, y);
    ASSERT_NE(mode.GetHelpBalloon(), nullptr);
    EXPECT_EQ(mode.GetHelpBalloon()->GetLines()[0], "Mossling Card");
  });
  w->OnRBtnDown(10, y);
  // The card's view has a window id of its own, so opening it does not go through the same-item
  // toggle of the knife's view.
  auto* card = dynamic_cast<UIItemCollectionWnd*>(g_windowMgr.FindWindow(WID_COMBINED_CARD_ITEM_COLLECTION));
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->GetItem().GetItemId(), 4001);
  EXPECT_EQ(card->GetHeight(), 120);
  EXPECT_EQ(card->GetViewButton()->GetY(), 6) << "a card offers its picture";
}

TEST_F(UIItemCollectionWndTest, UnidentifiedForgedAndPetItemsShowNoBoxes) {
  ItemInfo forged = Item(1201, 3);
  forged.m_slot[0] = 255;
  // Four reasons for having no card row: a knife that is not identified, a knife with 255 in its
  // first slot, a pet egg and a potion. The braced list copies forged, so its slot must be set
  // before the loop.
  for (const ItemInfo& item : {Item(1201, 3, 1, 0), forged, Item(9001, 4), Item(501, 5)}) {
    UIItemCollectionWnd* w = Show(item);
    EXPECT_EQ(w->GetHeight(), 120) << item.m_itemName;
    // The first two items share id 1201. Without the deletion the second Show could count as the
    // same item again and close the view instead of filling it.
    g_windowMgr.DeleteWindow(WID_ITEM_COLLECTION);
    Frame(0, 0);
  }
  UIItemCollectionWnd* w = Show(Item(1201, 3, 1, 0));
  EXPECT_EQ(Lines(w), (std::vector<std::string>{"Not identified."}));
  Draw(w);
  // Counting grey pixels in an area, not sampling one, keeps the check free of where the font puts
  // its strokes.
  EXPECT_GT(Count(w, 0x808080, 90, 10, 280, 24), 0) << "the unidentified name in grey";
}

TEST_F(UIItemCollectionWndTest, ABookInTheInventoryOffersItsReadButtonsAndAMissingFileSaysSo) {
  UIItemCollectionWnd* w = Show(Item(7001, 2));
  // An unavailable button is parked at a negative y, above the window; an offered one stands at y
  // = 6. The animation time follows the same rule: 0 while the book is not carried, nonzero once
  // it is.
  EXPECT_LT(w->GetReadButton(0)->GetY(), 0) << "not carried";
  EXPECT_EQ(w->GetAnimTime(), 0u);
  g_windowMgr.DeleteWindow(WID_ITEM_COLLECTION);
  Frame(0, 0);
  Carry(Item(7001, 2));
  w = Show(Item(7001, 2));
  EXPECT_EQ(w->GetReadButton(0)->GetY(), 6);
  EXPECT_EQ(w->GetReadButton(1)->GetY(), 6);
  EXPECT_NE(w->GetAnimTime(), 0u);
  // Without the book's text: a red chat line and no reader.
  std::vector<std::string> log;
  auto* chat = new LogWindow(&log);
  g_windowMgr.AdoptWindow(WID_CHAT, chat);
  w->SendMsg(nullptr, UM_COMMAND, UIItemCollectionWnd::kRead, 0, 0, 0);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_BOOK), nullptr);
  EXPECT_NE(std::find(chat->messages.begin(), chat->messages.end(), UM_CHAT_ADDLINE), chat->messages.end());
  // The file appears only after the failed attempt, and the same command on the same window then
  // succeeds, so a missing book is not remembered as missing. The closing line break adds no empty
  // second line.
  m_dir.Write("data/book/7001.txt", "Once upon a time.\r\n");
  w->SendMsg(nullptr, UM_COMMAND, UIItemCollectionWnd::kRead, 0, 0, 0);
  auto* book = dynamic_cast<UIBookWnd*>(g_windowMgr.FindWindow(WID_BOOK));
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->GetTitle(), "Sample Book");
  EXPECT_EQ(book->GetLineCount(), 1);
}

TEST_F(UIItemCollectionWndTest, PetEggTextComesBeforeTheDescription) {
  UIItemCollectionWnd* w = Show(Item(9001, 4));
  w->SetPetData(12, 101, 0, 0, 1, "Poppy");
  // SetPetData is followed by a request to set the text, and the rows are read only after that.
  // The rows say, in order: the name, name changed, level 12, hunger unknown, an awkward
  // friendship, no accessory worn, and then the item's own description.
  w->SendMsg(nullptr, UM_SETTEXT, 0, 0, 0, 0);
  const std::vector<std::string> lines = Lines(w);
  // Stops the test before lines[6] could be read past the end.
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(lines[0], "Poppy");
  EXPECT_EQ(lines[1], plat::Cp949("이름 변경됨"));
  EXPECT_EQ(lines[2], plat::Cp949("레벨 : 12"));
  EXPECT_EQ(lines[3], plat::Cp949("만복도 : 몰라요."));
  EXPECT_EQ(lines[4], plat::Cp949("친밀도 : 서먹서먹함"));
  EXPECT_EQ(lines[5], plat::Cp949("악세사리 : 장착안됨"));
  EXPECT_EQ(lines[6], "The Mossling_Egg.");
}

TEST_F(UIItemCollectionWndTest, AnExpiryTimeLeadsTheDescription) {
  ItemInfo potion = Item(501, 2);
  potion.m_extraValue = 1700000000;
  UIItemCollectionWnd* w = Show(potion);
  const std::vector<std::string> lines = Lines(w);
  ASSERT_GE(lines.size(), 3u);
  // Only the heading of the expiry row is searched for, so the result does not depend on how the
  // time itself is written out.
  EXPECT_NE(lines[0].find(plat::Cp949("파기일시")), std::string::npos);
  EXPECT_EQ(lines.back(), "Second line.");
}

TEST_F(UIItemCollectionWndTest, TheRecordIsTakenOnlyAtItsDesignSize) {
  *g_windowMgr.GetWndInfo(WI_ITEMCOLLECTION) = UIWndInfo{20, 30, 280, 120};
  UIWindow* w = g_windowMgr.MakeWindow(WID_ITEM_COLLECTION);
  EXPECT_EQ(w->GetX(), 20);
  EXPECT_EQ(w->GetY(), 30);
  g_windowMgr.DeleteWindow(WID_ITEM_COLLECTION);
  Frame(0, 0);
  *g_windowMgr.GetWndInfo(WI_ITEMCOLLECTION) = UIWndInfo{20, 30, 280, 149};
  // 149 is the height with a card row, not the design height of 120. The mismatch discards the
  // whole record, position included, and the window opens at 280, 126 instead of 20, 30.
  w = g_windowMgr.MakeWindow(WID_ITEM_COLLECTION);
  EXPECT_EQ(w->GetX(), 280);
  EXPECT_EQ(w->GetY(), 126);
}

TEST_F(UIItemCollectionWndTest, TheCardPictureShowsCardsOnly) {
  Picture("유저인터페이스/cardBmp/mossling_art.bmp", 300, 400, 0xABCDEF);
  auto* w = dynamic_cast<UICardItemIllustWnd*>(g_windowMgr.MakeWindow(WID_CARD_ITEM_ILLUST));
  ASSERT_NE(w, nullptr);
  // The id travels as text. 501 is a potion, so the window ignores it and its card id stays empty.
  w->SendMsg(nullptr, UICardItemIllustWnd::kSetCard, reinterpret_cast<intptr_t>("501"), 1, 0, 0);
  EXPECT_TRUE(w->GetCardId().empty());
  w->SendMsg(nullptr, UICardItemIllustWnd::kSetCard, reinterpret_cast<intptr_t>("4001"), 1, 0, 0);
  EXPECT_EQ(w->GetCardId(), "4001");
  Draw(w);
  EXPECT_EQ(w->GetPixelRef(150, 200), Ref(0xABCDEF));
}

TEST_F(UIItemCollectionWndTest, TheAcquiredNoticeSizesToItsTextAndLeavesAfterFiveSeconds) {
  // Widths come in steps of 28: 84 is three steps, and even an empty text gets two, 56.
  EXPECT_EQ(UIAcquireItemWnd::WidthFor(20), 84);
  EXPECT_EQ(UIAcquireItemWnd::WidthFor(0), 56);
  auto* w = dynamic_cast<UIAcquireItemWnd*>(g_windowMgr.MakeWindow(WID_ACQUIRE_ITEM));
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->IsHitTestable());
  const ItemInfo potion = Item(501, 2, 3);
  w->SendMsg(nullptr, UIAcquireItemWnd::kSetIdentified, 1, 0, 0, 0);
  w->SendMsg(nullptr, UIAcquireItemWnd::kSetNotice, 0, 3, reinterpret_cast<intptr_t>("501"), 0);
  w->SendMsg(nullptr, UIAcquireItemWnd::kSetItem, reinterpret_cast<intptr_t>(&potion), 0, 0, 0);
  EXPECT_NE(w->GetNoticeText().find("Ember Potion"), std::string::npos);
  EXPECT_EQ(w->GetWidth() % 28, 0);
  Draw(w);
  EXPECT_EQ(w->GetPixelRef(13 + 5, 5 + 5), Ref(wndart::kPotion));
  // The second notice arrives at 4000 ms. At 8000 ms the first would have run out, but only 4000
  // have passed since the second; at 9100 ms it is 5100, and the window goes. The age is checked
  // in OnProcess, so each advance of the clock needs one.
  clock.Advance(4000);
  g_windowMgr.OnProcess();
  w->SendMsg(nullptr, UIAcquireItemWnd::kSetNotice, 0, 1, reinterpret_cast<intptr_t>("501"), 0);
  clock.Advance(4000);
  g_windowMgr.OnProcess();
  EXPECT_NE(g_windowMgr.FindWindow(WID_ACQUIRE_ITEM), nullptr) << "a second item restarted the five seconds";
  clock.Advance(1100);
  g_windowMgr.OnProcess();
  EXPECT_EQ(g_windowMgr.FindWindow(WID_ACQUIRE_ITEM), nullptr);
}

TEST_F(UIItemCollectionWndTest, TheComparisonCountsATwoSlotWeaponOnceAndReplacesByLocation) {
  ItemInfo knife = Item(1201, 3);
  // The knife occupies two location bits at once. Adding it up per location would give 34; the
  // expected attack is 17.
  knife.m_location = 2 | 32;
  g_session.SetEquippedItem(knife);
  ItemInfo shirt = Item(2301, 4);
  shirt.m_location = 16;
  g_session.SetEquippedItem(shirt);
  ParamComparison v = UIItemParamChangeDisplayWnd::Compare(0);
  EXPECT_EQ(v.attack, 17);
  EXPECT_EQ(v.defence, 10);
  EXPECT_EQ(v.attackAfter, 17);
  v = UIItemParamChangeDisplayWnd::Compare(2301);
  // The worn shirt's 10 is taken off before the candidate's 10 is added; a plain sum would show
  // 20.
  EXPECT_EQ(v.defenceAfter, 10) << "the same shirt replaces itself";
  g_session.ClearEquippedItems();
  v = UIItemParamChangeDisplayWnd::Compare(1201);
  EXPECT_EQ(v.attack, 0);
  EXPECT_EQ(v.attackAfter, 17);
  // Drawn: a red rising mark for attack, the grey bar for the unchanged defence.
  auto* w = dynamic_cast<UIItemParamChangeDisplayWnd*>(g_windowMgr.MakeWindow(WID_ITEM_PARAM_CHANGE_DISPLAY));
  ASSERT_NE(w, nullptr);
  // Nothing is worn any more, so the attack goes from 0 to 17 and the defence stays as it was,
  // which yields one mark of each kind.
  w->SendMsg(nullptr, UIItemParamChangeDisplayWnd::kSetCandidate, reinterpret_cast<intptr_t>("1201"), 1, 0,
             0);
  Draw(w);
  EXPECT_EQ(w->GetPixelRef(94, 17), Ref(0xFF0000));
  EXPECT_EQ(w->GetPixelRef(226, 15), Ref(0x505050));
}

TEST_F(UIItemCollectionWndTest, EntryBoxesSendWhatTheyHoldAndClose) {
  auto* password = dynamic_cast<UIChatRoomPasswordWnd*>(g_windowMgr.MakeWindow(WID_CHAT_ROOM_PASSWORD));
  ASSERT_NE(password, nullptr);
  EXPECT_EQ(password->GetEdit()->m_maxLength, 8);
  password->SendMsg(nullptr, UIChatRoomPasswordWnd::kSetRoom, 77, 0, 0, 0);
  // Entering closes the box, so password must not be used after this call.
  auto sent = InMode([&](RecordingMode&) { password->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0); });
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][0], MM_REQ_ENTER_CHATROOM);
  EXPECT_EQ(sent[0][1], 77);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_CHAT_ROOM_PASSWORD), nullptr);
  auto* rename = dynamic_cast<UISkillNameChangeWnd*>(g_windowMgr.MakeWindow(WID_SKILL_NAME_CHANGE));
  ASSERT_NE(rename, nullptr);
  sent = InMode([&](RecordingMode&) { rename->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0); });
  // OK without a skill sends nothing, yet it still closes the box.
  EXPECT_TRUE(sent.empty()) << "no skill set";
  EXPECT_EQ(g_windowMgr.FindWindow(WID_SKILL_NAME_CHANGE), nullptr);
}

TEST_F(UIItemCollectionWndTest, TheComparisonsGroupsMovePastLabelsWiderThanTheirColumns) {
  // The replaced texts hold for the scope of this object, so it has to outlive the drawing and
  // every MsgStr call below.
  const ScopedMessageFile messages(m_dir, {{269, "Attack power"}, {270, "Defence up"}});
  // A frame and a skin of one colour: only the texts and marks stand out of it.
  for (const char* part : {"lu", "mu", "ru", "lm", "rm", "ld", "md", "rd"})
    Picture(std::string("유저인터페이스/sysbox_") + part + ".bmp", 14, 14, 0xC8C8C8);
  Picture("유저인터페이스/colorchip.bmp", 32, 32, 0xC8C8C8);
  auto* w = dynamic_cast<UIItemParamChangeDisplayWnd*>(g_windowMgr.MakeWindow(WID_ITEM_PARAM_CHANGE_DISPLAY));
  ASSERT_NE(w, nullptr);
  w->SendMsg(nullptr, UIItemParamChangeDisplayWnd::kSetCandidate, reinterpret_cast<intptr_t>("1201"), 1, 0,
             0);
  Draw(w);
  // The attack's value, its mark and its value after move right together; so does the defence's group.
  ExpectValueBesideLabel(*w, 20, MsgStr(269), 70, 10, true);
  // How far the value is pushed beyond its usual column at 70. If the label's width and the gap
  // came to 84, the value would start at 104, shift would be 34, and the mark would be sampled at
  // x = 128 instead of 94.
  const int shift = 20 + w->GetTextWidth(MsgStr(269), 0, 0, 12, 0) + kLabelGap - 70;
  EXPECT_EQ(w->GetPixelRef(94 + shift, 17), Ref(0xFF0000)) << "the rising mark";
  // The defence label normally starts at 152. The few pixels of tolerance allow for the blank edge
  // of its first letter.
  const int defenceLabel = FirstInk(*w, 122 + shift, 160 + shift, 10, 14, 6);
  EXPECT_GE(defenceLabel, 152 + shift - 1);
  EXPECT_LE(defenceLabel, 152 + shift + 3);
  // The two shifts add up: the defence column has already moved with the attack's group, and its
  // own wide label then pushes the value further.
  ExpectValueBesideLabel(*w, 152 + shift, MsgStr(270), 202 + shift, 10, true);
}

}  // namespace
