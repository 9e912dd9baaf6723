// The NPC menu: rows and their choice numbers, item links, the rows left out, OK, Cancel, double clicks
// and keys.
#include "../DialogWndFixture.h"
#include "session/ItemTable.h"
#include "ui/UIListBox.h"
#include "ui/windows/general/UIChooseWnd.h"

namespace {

// An arbitrary id given to the menu through UM_SETNAID. The tests expect it back in the third slot
// of each menu answer.
constexpr intptr_t kNpc = 110000009;

// Fills NPC menus row by row and checks the answer sent. An answer holds the choice number counted
// from 1, or -1 for a cancel, followed by the NPC's id.
class UIChooseWndTest : public DialogWndTest {
 public:
  void SetUp() override {
    DialogWndTest::SetUp();
    // The table must be written before LoadItemTables reads it. The underscore in the name is
    // shown as a blank, so item 501 appears in a row as "Ember Potion".
    m_dir.Write("data/item.txt", "501#Ember_Potion#\r\nA potion.#\r\nUnknown#\r\nNot known.#\r\n");
    LoadItemTables();
  }
  UIChooseWnd* Menu(std::initializer_list<const char*> rows) {
    auto* w = Open<UIChooseWnd>(WID_CHOOSE);
    for (const char* row : rows)
      w->SendMsg(nullptr, UIChooseWnd::UM_CHOOSE_ADD_ROW, reinterpret_cast<intptr_t>(row), 0, 0, 0);
    // Sent even when there are no rows, because a cancel names the NPC too.
    w->SendMsg(nullptr, UM_SETNAID, kNpc, 0, 0, 0);
    return w;
  }
  // The middle of a row of the list, in screen coordinates.
  static std::pair<int, int> Row(UIChooseWnd* w, int row) {
    // The list starts at (12, 26) inside the window and its rows are 16 pixels high. Row 2 is
    // therefore clicked at 26 + 32 + 8 = 66 below the window's top.
    return {w->GetX() + 12 + 40, w->GetY() + 26 + 16 * row + 8};
  }
};

TEST_F(UIChooseWndTest, RowsKeepTheirNumbersWhenAPieceIsLeftOutOrNamesAnItem) {
  // A row that ends in message 666 is the one left out of the list, yet it still uses up its
  // number.
  const std::string unequippable = std::string("Brier Knife") + MsgStr(666);
  UIChooseWnd* w = Menu({"Stay", unequippable.c_str(), "^nItemID^501", "^nItemID^0", "Leave"});
  EXPECT_EQ(w->GetList()->m_rows, (std::vector<std::string>{"Stay", "Ember Potion", "", "Leave"}));
  // Piece 1 is missing, so list row 1 holds choice 2 and the numbers no longer match the row
  // positions.
  EXPECT_EQ(w->GetChoices(), (std::vector<int32_t>{0, 2, 3, 4}));
  // A click on the empty row of the item link, then OK: its number is sent all the same.
  const Sent sent = InMode([&](RecordingMode&) {
    auto [x, y] = Row(w, 2);
    Click(x, y);
    Press(w, ID_OK);
  });
  ASSERT_EQ(Of(sent, MM_REQ_NPC_MENU_SELECT).size(), 1u);
  // List row 2 holds choice 3, and the answer counts from 1, so 4 is sent.
  EXPECT_EQ(Of(sent, MM_REQ_NPC_MENU_SELECT)[0],
            (std::array<intptr_t, 4>{MM_REQ_NPC_MENU_SELECT, 4, kNpc, 0}));
  EXPECT_EQ(g_windowMgr.FindWindow(WID_CHOOSE), nullptr) << "OK closes the menu";
}

// An OK with rows but no selection sends nothing and leaves the menu open. With no rows there is
// nothing to select, so the same button acts as Cancel and the player is not stuck in the menu.
TEST_F(UIChooseWndTest, OkWithoutASelectionWaitsAndWithoutRowsCancels) {
  UIChooseWnd* w = Menu({"One", "Two"});
  Sent sent = InMode([&](RecordingMode&) { Press(w, ID_OK); });
  EXPECT_TRUE(sent.empty());
  EXPECT_NE(g_windowMgr.FindWindow(WID_CHOOSE), nullptr);
  g_windowMgr.DeleteWindow(WID_CHOOSE);
  g_windowMgr.ProcessInput();
  // Moves the clock on so that the next press does not pair with the last one as a double click.
  clock.Advance(1000);
  w = Menu({});
  sent = InMode([&](RecordingMode&) { Press(w, ID_OK); });
  EXPECT_EQ(sent, (Sent{{MM_REQ_NPC_MENU_SELECT, -1, kNpc, 0}, {MM_CLOSE_SHOP_WINDOWS, 0, 0, 0}}));
}

TEST_F(UIChooseWndTest, CancelSendsMinusOneThenClosesTheShopWindows) {
  UIChooseWnd* w = Menu({"One"});
  const Sent sent = InMode([&](RecordingMode&) { Press(w, ID_CANCEL); });
  EXPECT_EQ(sent, (Sent{{MM_REQ_NPC_MENU_SELECT, -1, kNpc, 0}, {MM_CLOSE_SHOP_WINDOWS, 0, 0, 0}}));
}

TEST_F(UIChooseWndTest, ADoubleClickOrTheArrowsAndEnterChooseARow) {
  UIChooseWnd* w = Menu({"One", "Two", "Three"});
  Sent sent = InMode([&](RecordingMode&) {
    auto [x, y] = Row(w, 1);
    // The clock stands still between the two clicks, which makes them a double click. Row 1 is
    // sent as 2 without OK being pressed.
    Click(x, y);
    Click(x, y);
  });
  EXPECT_EQ(Of(sent, MM_REQ_NPC_MENU_SELECT), (Sent{{MM_REQ_NPC_MENU_SELECT, 2, kNpc, 0}}));
  clock.Advance(1000);
  g_windowMgr.ProcessInput();
  w = Menu({"One", "Two", "Three"});
  sent = InMode([&](RecordingMode&) {
    // Nothing is selected at first, so the first arrow selects row 0 and the second row 1, which
    // Enter sends as 2.
    w->SendMsg(nullptr, UM_KEY_DOWN, 0, 0, 0, 0);
    w->SendMsg(nullptr, UM_KEY_DOWN, 0, 0, 0, 0);
    Key(plat::VK_RETURN);
  });
  EXPECT_EQ(Of(sent, MM_REQ_NPC_MENU_SELECT), (Sent{{MM_REQ_NPC_MENU_SELECT, 2, kNpc, 0}}))
      << "rows 0, then 1";
}

}  // namespace
