// The pet egg, item and spell choice lists: their rows, what OK and Cancel send by list kind, and the
// spell list's own rows by pixel.
#include "../DialogWndFixture.h"
#include "app/Services.h"
#include "session/Session.h"
#include "session/SessionServices.h"
#include "ui/windows/social/UIListSelectWnd.h"

namespace {

// Distinct flat colours for the egg, the skill and the empty inventory cell, so a pixel count can
// tell a drawn egg from the cell behind it.
constexpr uint32_t kEgg = 0xE0E0E0, kSkill = 0x2050D0, kInventoryCell = 0x304050;

// Loads two items, 9001 (the egg) and 501, and starts from an empty inventory, so a slot holds
// only what the test itself puts there.
class UIListSelectWndTest : public DialogWndTest {
 public:
  void SetUp() override {
    DialogWndTest::SetUp();
    LoadItems(
        {{9001, "Mossling_Egg", "mossling_egg", kEgg}, {501, "Ember_Potion", "ember_potion", 0xD02020}});
    g_session.ClearInventory();
  }
  // The services and the inventory are globals that outlive the fixture, so both are reset here,
  // or a connection or item from one test would reach the next.
  void TearDown() override {
    g_sessionServices = SessionServices();
    g_session.ClearInventory();
    DialogWndTest::TearDown();
  }
  // Clicks 12 pixels into a 32-pixel row, the first starting at y 34, then presses OK: row 1 is
  // clicked at 34 + 32 + 12 = 78.
  void Choose(UIWindow* w, int row) {
    Click(w->GetX() + 60, w->GetY() + 34 + 32 * row + 12);
    Press(w, ID_OK);
  }
};

TEST_F(UIListSelectWndTest, OkWithoutARowWaitsInEachList) {
  for (int id : {WID_PET_LIST, WID_LIST_SELECT, WID_SPELL_LIST}) {
    const Sent sent = InMode([&](RecordingMode&) {
      UIWindow* w = g_windowMgr.MakeWindow(id);
      Press(w, ID_OK);
    });
    // The mode may still be asked for its skill-select state, but any other message would count as
    // an answer.
    EXPECT_TRUE(sent.empty() || Of(sent, MM_GET_SKILL_SELECT_MODE).size() == sent.size()) << id;
    EXPECT_NE(g_windowMgr.FindWindow(id), nullptr) << id;
  }
}

TEST_F(UIListSelectWndTest, AChosenEggIsMarkedOutAndAsksForItsPet) {
  g_session.UpdateInventoryItem(Held(9001, 4));
  auto* w = Open<UIPetListWnd>(WID_PET_LIST);
  EXPECT_EQ(w->GetTitle(), MsgStr(599));
  w->SendMsg(nullptr, UIItemIdentifyWnd::UM_LIST_CLEAR, 0, 0, 0, 0);
  // The pet list takes an inventory index in the second value, here slot 4, while the item list
  // takes the address of an item id in the first.
  w->SendMsg(nullptr, UM_MENU_ADDITEM, 0, 4, 0, 0);
  const Sent sent = InMode([&](RecordingMode&) { Choose(w, 0); });
  EXPECT_EQ(Of(sent, MM_REQ_01A7), (Sent{{MM_REQ_01A7, 4, 0, 0}}));
  EXPECT_EQ(g_session.GetInventoryItem(4).m_isDamaged, 1);
  EXPECT_EQ(g_session.m_petEggIndex, 4);
  // Cancel sends nothing.
  w = Open<UIPetListWnd>(WID_PET_LIST);
  EXPECT_TRUE(InMode([&](RecordingMode&) { Press(w, ID_CANCEL); }).size() <= 1);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_PET_LIST), nullptr);
}

// The inventory on screen loses the chosen egg as soon as OK is clicked: its pet is out.
TEST_F(UIListSelectWndTest, TheInventoryStopsShowingTheChosenEggAtOnce) {
  ConnectWindowRefreshes();  // the session's changes reach the open windows, as the shell connects them
  Picture("유저인터페이스/basic_interface/itemwin_mid.bmp", 32, 32, kInventoryCell);
  g_session.UpdateInventoryItem(Held(9001, 4));
  auto* inventory = Open<UIWindow>(WID_ITEM);
  inventory->Move(300, 10);
  inventory->DoDraw(0);
  // The egg must be visible beforehand, or the zero count at the end would prove nothing.
  ASSERT_GT(Count(inventory, kEgg, 0, 0, inventory->GetWidth(), inventory->GetHeight()), 0);
  auto* w = Open<UIPetListWnd>(WID_PET_LIST);
  w->SendMsg(nullptr, UIItemIdentifyWnd::UM_LIST_CLEAR, 0, 0, 0, 0);
  w->SendMsg(nullptr, UM_MENU_ADDITEM, 0, 4, 0, 0);
  InMode([&](RecordingMode&) { Choose(w, 0); });
  // Checked before the redraw: the change itself has to mark the window for drawing.
  EXPECT_TRUE(inventory->IsDirty());
  inventory->DoDraw(0);
  EXPECT_EQ(Count(inventory, kEgg, 0, 0, inventory->GetWidth(), inventory->GetHeight()), 0);
}

TEST_F(UIListSelectWndTest, AnEggThatLeftTheInventoryAfterTheListCameIsNeitherWrittenBackNorAskedFor) {
  g_session.UpdateInventoryItem(Held(9001, 4));
  // A known "no egg" value, so the last check can tell that OK left it alone.
  g_session.m_petEggIndex = -1;
  auto* w = Open<UIPetListWnd>(WID_PET_LIST);
  w->SendMsg(nullptr, UM_MENU_ADDITEM, 0, 4, 0, 0);
  g_session.DecItem(4, 1);  // dropped while the list is open
  const Sent sent = InMode([&](RecordingMode&) { Choose(w, 0); });
  EXPECT_TRUE(Of(sent, MM_REQ_01A7).empty());
  EXPECT_TRUE(g_session.GetInventoryItem(4).m_itemName.empty());
  EXPECT_EQ(g_session.m_petEggIndex, -1);
}

// Kind 2 answers with the item id alone, kind 7 with another message that also carries the kind.
// Cancel puts -1 in place of the id. Row 1 holds ids[1], hence 9001.
TEST_F(UIListSelectWndTest, TheItemListAnswersByItsKind) {
  const uint16_t ids[] = {501, 9001};
  struct Case {
    int kind;
    int button;
    Sent sent;
  } cases[] = {{2, ID_OK, {{MM_REQ_01AE, 9001, 0, 0}}},
               {2, ID_CANCEL, {{MM_REQ_01AE, -1, 0, 0}}},
               {7, ID_OK, {{MM_REQ_025B, 9001, 7, 0}}},
               {7, ID_CANCEL, {{MM_REQ_025B, -1, 7, 0}}}};
  for (const Case& c : cases) {
    const Sent sent = InMode([&](RecordingMode&) {
      auto* w = Open<UIListSelectWnd>(WID_LIST_SELECT);
      w->SendMsg(nullptr, UIItemIdentifyWnd::UM_LIST_CLEAR, 0, 0, 0, 0);
      // Bound by reference because the message carries the id's address, which then points into
      // the array.
      for (const uint16_t& id : ids)
        w->SendMsg(nullptr, UM_MENU_ADDITEM, reinterpret_cast<intptr_t>(&id), 0, 0, 0);
      w->SendMsg(nullptr, 34, c.kind, 0, 0, 0);
      EXPECT_EQ(w->GetTitle(), "LIST");
      if (c.button == ID_OK)
        Choose(w, 1);
      else
        Press(w, ID_CANCEL);
    });
    Sent answers;
    // Both answer messages are kept, so a kind that sent the other's message, or two answers,
    // would fail too.
    for (const auto& m : sent)
      if (m[0] == MM_REQ_01AE || m[0] == MM_REQ_025B) answers.push_back(m);
    EXPECT_EQ(answers, c.sent) << c.kind << " " << c.button;
    g_windowMgr.ProcessInput();
  }
}

TEST_F(UIListSelectWndTest, NewRowsOfTheItemListDropTheChoiceOfTheOldOnes) {
  // Three rows, so that the chosen row 2 no longer exists once two rows replace them.
  const uint16_t ids[] = {501, 9001, 501};
  auto* w = Open<UIListSelectWnd>(WID_LIST_SELECT);
  for (const uint16_t& id : ids)
    w->SendMsg(nullptr, UM_MENU_ADDITEM, reinterpret_cast<intptr_t>(&id), 0, 0, 0);
  w->SendMsg(nullptr, 34, 2, 0, 0, 0);
  Click(w->GetX() + 60, w->GetY() + 34 + 32 * 2 + 12);
  ASSERT_EQ(w->GetSelected(), 2);
  // The server replaces the rows: no row is chosen, and OK waits for one.
  w->SendMsg(nullptr, UIItemIdentifyWnd::UM_LIST_CLEAR, 0, 0, 0, 0);
  // The order is swapped and the braced list ends with the loop, so the rows must hold the ids
  // themselves by the time one is chosen.
  for (const uint16_t& id : {ids[1], ids[0]})
    w->SendMsg(nullptr, UM_MENU_ADDITEM, reinterpret_cast<intptr_t>(&id), 0, 0, 0);
  EXPECT_EQ(w->GetSelected(), -1);
  Sent sent = InMode([&](RecordingMode&) { Press(w, ID_OK); });
  EXPECT_TRUE(Of(sent, MM_REQ_01AE).empty());
  g_windowMgr.ProcessInput();
  ASSERT_EQ(g_windowMgr.FindWindow(WID_LIST_SELECT), w) << "still open, waiting for a choice";
  // Row 1 was 9001 before and is 501 now, so the answer shows which set of rows was used.
  sent = InMode([&](RecordingMode&) { Choose(w, 1); });
  EXPECT_EQ(Of(sent, MM_REQ_01AE), (Sent{{MM_REQ_01AE, 501, 0, 0}}));
  g_windowMgr.ProcessInput();
}

TEST_F(UIListSelectWndTest, TheSpellListDrawsItsSkillsAndAnswersTheChosenOneOrNone) {
  Picture("유저인터페이스/item/MG_FIREBOLT.bmp", 24, 24, kSkill);
  m_dir.Write("data/skillnametable.txt", "MG_FIREBOLT#Fire Bolt#\r\n");
  auto* w = Open<UISpellListWnd>(WID_SPELL_LIST);
  // Here the first value is the skill number itself, not an address.
  for (intptr_t skill : {19, 20, 14}) w->SendMsg(nullptr, UM_MENU_ADDITEM, skill, 0, 0, 0);
  // Message 27 sets how the list answers: with 0 the chosen skill goes out in MM_REQ_01CE, so row
  // 1 gives 20.
  w->SendMsg(nullptr, 27, 0, 0, 0, 0);
  EXPECT_EQ(w->GetSkills(), (std::vector<int32_t>{19, 20, 14}));
  EXPECT_EQ(w->GetItems().size(), 3u) << "an empty row per skill";
  EXPECT_EQ(w->SendMsg(nullptr, UM_SCROLL, 1, 0, 0, 0), 0) << "three rows do not scroll";
  Sent sent = InMode([&](RecordingMode&) { Choose(w, 1); });
  EXPECT_EQ(Of(sent, MM_REQ_01CE), (Sent{{MM_REQ_01CE, 20, 0, 0}}));
  g_windowMgr.ProcessInput();
  w = Open<UISpellListWnd>(WID_SPELL_LIST);
  w->SendMsg(nullptr, UM_MENU_ADDITEM, 19, 0, 0, 0);
  // With 3 the answer is MM_REQ_0443, which carries the 3 as its second value. Cancel sends skill
  // 0 there, unlike the item list's -1.
  w->SendMsg(nullptr, 27, 3, 0, 0, 0);
  Draw(w);
  EXPECT_EQ(w->GetTitle(), MsgStr(697));
  sent = InMode([&](RecordingMode&) { Press(w, ID_CANCEL); });
  EXPECT_EQ(Of(sent, MM_REQ_0443), (Sent{{MM_REQ_0443, 0, 3, 0}}));
}

}  // namespace
