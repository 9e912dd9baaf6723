// The item list dialogs: rows by pixel, selection by click and double click, scrolling by wheel and bar,
// and what OK and Cancel send for the appraisal and the card composition lists.
#include "../DialogWndFixture.h"
#include "session/Session.h"
#include "ui/UIScrollBar.h"
#include "ui/windows/general/UIItemIdentifyWnd.h"

namespace {

// Fills the shared session's inventory with known items, opens the list dialogs on them and plays
// mouse, wheel and key input, then checks the selection, the drawn rows and the answer sent to the
// game mode. Rows are added by inventory index, and the answers carry that index, not the row
// number. The answering tests look only at the dialog's own request among all the messages sent.
// The flat icon colours identify the item drawn in a row.
constexpr uint32_t kPotion = 0xD02020, kKnife = 0x20A0D0, kCard = 0xC0C020;

class UIItemIdentifyWndTest : public DialogWndTest {
 public:
  void SetUp() override {
    DialogWndTest::SetUp();
    LoadItems({{501, "Ember_Potion", "ember_potion", kPotion},
               {1201, "Brier_Knife", "brier_knife", kKnife},
               {4001, "Mossling_Card", "mossling_card", kCard}});
    g_session.ClearInventory();
    // Indexes 10 to 15 alternate between potion and knife, starting with the potion, so
    // neighbouring rows differ in colour. The card sits apart at 30.
    for (int i = 0; i < 6; ++i) g_session.UpdateInventoryItem(Held(i % 2 ? 1201 : 501, 10 + i));
    g_session.UpdateInventoryItem(Held(4001, 30));
  }
  void TearDown() override {
    // The session outlives the test, so the items are removed here to keep them out of the next
    // one.
    g_session.ClearInventory();
    DialogWndTest::TearDown();
  }
  // Clears the list, adds the rows and refreshes last. Row i stands for inventory index 10 + i, so
  // rows may be at most 6, the number of items put there.
  template <typename T>
  T* List(int id, int rows) {
    auto* w = Open<T>(id);
    w->SendMsg(nullptr, UIItemIdentifyWnd::UM_LIST_CLEAR, 0, 0, 0, 0);
    for (int i = 0; i < rows; ++i) w->SendMsg(nullptr, UM_MENU_ADDITEM, 0, 10 + i, 0, 0);
    w->SendMsg(nullptr, UM_MENU_ADDITEM, 0, 99, 0, 0);  // not in the inventory: skipped
    w->SendMsg(nullptr, UM_REFRESH, 0, 0, 0, 0);
    return w;
  }
  // The middle of a shown row of the list, in screen coordinates.
  static std::pair<int, int> Row(UIWindow* w, int row) {
    // Rows start 34 pixels below the window's top and are 32 high; row 1 is hit at y = 34 + 32 +
    // 12 = 78. No check is made that the row exists, which lets a test click below the last one.
    return {w->GetX() + 60, w->GetY() + 34 + 32 * row + 12};
  }
};

TEST_F(UIItemIdentifyWndTest, RowsShowTheirIconsAndAClickSelectsOrClearsWhileTheTitleDrags) {
  auto* w = List<UIItemIdentifyWnd>(WID_ITEM_IDENTIFY, 2);
  ASSERT_EQ(w->GetItems().size(), 2u);
  EXPECT_EQ(w->GetTitle(), MsgStr(521));
  InMode([&](RecordingMode&) {
    auto [x, y] = Row(w, 1);
    Click(x, y);
  });
  EXPECT_EQ(w->GetSelected(), 1);
  Draw(w);
  EXPECT_EQ(w->GetPixelRef(8 + 5, 34 + 5), Ref(kPotion));
  EXPECT_EQ(w->GetPixelRef(8 + 5, 66 + 5), Ref(kKnife));
  // The mark is sampled near the right end, clear of icon and name, at the top of row 1: 34 + 32 =
  // 66. The same spot in row 0 must not have that colour.
  EXPECT_EQ(w->GetPixelRef(w->GetWidth() - 30, 66), Ref(dialogart::kChipSelected)) << "the mark";
  EXPECT_NE(w->GetPixelRef(w->GetWidth() - 30, 34), Ref(dialogart::kChipSelected));
  const int x0 = w->GetX();
  InMode([&](RecordingMode&) {
    // Press, move with the button held, release. The grip at y = 8 is above the rows, so the drag
    // leaves the selection alone. Each frame reads the window's position anew, since the window
    // may have moved by then.
    Frame(w->GetX() + 100, w->GetY() + 8, true);
    Frame(w->GetX() + 130, w->GetY() + 20, true);
    Frame(w->GetX() + 130, w->GetY() + 20);
  });
  EXPECT_GT(w->GetX(), x0) << "the title strip drags the window (snapping may take it further)";
  EXPECT_EQ(w->GetSelected(), 1);
  InMode([&](RecordingMode&) {
    auto [x, y] = Row(w, 3);
    Click(x, y);
  });
  EXPECT_EQ(w->GetSelected(), -1) << "a click below the last row";
}

TEST_F(UIItemIdentifyWndTest, FiveRowsScrollThreeAtATimeWithinTheirEnds) {
  auto* w = List<UIItemIdentifyWnd>(WID_ITEM_IDENTIFY, 6);
  EXPECT_TRUE(w->IsScrollable());
  // The largest first row is 2: six items with four in view.
  EXPECT_EQ(w->GetScrollBar()->GetMax(), 2);
  InMode([&](RecordingMode&) {
    auto [x, y] = Row(w, 1);
    Frame(x, y, false, false, -120);
  });
  EXPECT_EQ(w->GetFirstRow(), 2) << "three rows, stopped at the last page";
  // The scroll messages return the distance really moved, not the one asked for: 0 at the lower
  // end, -2 for the way back to the top, and 0 for one more step up.
  EXPECT_EQ(w->SendMsg(nullptr, UM_SCROLL_PAGEDOWN, 0, 0, 0, 0), 0);
  EXPECT_EQ(w->SendMsg(nullptr, UM_SCROLL_PAGEUP, 0, 0, 0, 0), -2);
  EXPECT_EQ(w->SendMsg(nullptr, UM_SCROLL, -1, 0, 0, 0), 0);
  EXPECT_EQ(w->GetScrollBar()->GetPos(), 0);
}

TEST_F(UIItemIdentifyWndTest, TheAppraisalListAnswersTheChosenIndexOrMinusOne) {
  auto* w = List<UIItemIdentifyWnd>(WID_ITEM_IDENTIFY, 0);
  Sent sent = InMode([&](RecordingMode&) { Press(w, ID_OK); });
  // OK without a selection is no answer at all and leaves the dialog open, whereas Cancel answers
  // with -1.
  EXPECT_TRUE(Of(sent, MM_REQ_0178).empty()) << "nothing chosen";
  EXPECT_NE(g_windowMgr.FindWindow(WID_ITEM_IDENTIFY), nullptr);
  sent = InMode([&](RecordingMode&) { Press(w, ID_CANCEL); });
  EXPECT_EQ(Of(sent, MM_REQ_0178), (Sent{{MM_REQ_0178, -1, 0, 0}}));
  g_windowMgr.ProcessInput();
  w = List<UIItemIdentifyWnd>(WID_ITEM_IDENTIFY, 3);
  sent = InMode([&](RecordingMode&) {
    auto [x, y] = Row(w, 2);
    Click(x, y);
    // The first click selects and the second, on the same spot, makes the double click. Row 2
    // answers as 12, its inventory index.
    Click(x, y);
  });
  EXPECT_EQ(Of(sent, MM_REQ_0178), (Sent{{MM_REQ_0178, 12, 0, 0}})) << "a double click answers";
  EXPECT_EQ(g_windowMgr.FindWindow(WID_ITEM_IDENTIFY), nullptr);
}

TEST_F(UIItemIdentifyWndTest, TheCompositionListNamesItsCardAndAnswersWithIt) {
  auto* w = List<UIItemCompositionWnd>(WID_ITEM_COMPOSITION, 2);
  EXPECT_EQ(w->GetTitle(), MsgStr(522));
  // The inventory has nothing at index 0, so the title stays plain.
  w->SendMsg(nullptr, UIItemIdentifyWnd::UM_SET_COMPOSITION_CARD, 0, 0, 0, 0);
  EXPECT_EQ(w->GetTitle(), MsgStr(522)) << "no card";
  w->SendMsg(nullptr, UIItemIdentifyWnd::UM_SET_COMPOSITION_CARD, 30, 0, 0, 0);
  EXPECT_EQ(w->GetTitle(), std::string(MsgStr(522)) + " (Mossling Card)");
  // A selection that a refill left past the end answers as Cancel.
  w->SendMsg(nullptr, UM_SCROLL, 0, 0, 0, 0);
  Sent sent = InMode([&](RecordingMode&) {
    auto [x, y] = Row(w, 1);
    Click(x, y);
    // Clearing the rows after the click leaves row 1 chosen in an empty list. OK then sends -1 for
    // both the item and the card, although a card was set.
    w->SendMsg(nullptr, UIItemIdentifyWnd::UM_LIST_CLEAR, 0, 0, 0, 0);
    Press(w, ID_OK);
  });
  EXPECT_EQ(Of(sent, MM_REQ_017C), (Sent{{MM_REQ_017C, -1, -1, 0}}));
  g_windowMgr.ProcessInput();
  w = List<UIItemCompositionWnd>(WID_ITEM_COMPOSITION, 2);
  w->SendMsg(nullptr, UIItemIdentifyWnd::UM_SET_COMPOSITION_CARD, 30, 0, 0, 0);
  sent = InMode([&](RecordingMode&) {
    auto [x, y] = Row(w, 1);
    Click(x, y);
    // Enter acts as OK here: row 1 is index 11, sent together with the card's index 30.
    Key(plat::VK_RETURN);
  });
  EXPECT_EQ(Of(sent, MM_REQ_017C), (Sent{{MM_REQ_017C, 11, 30, 0}}));
}

}  // namespace
