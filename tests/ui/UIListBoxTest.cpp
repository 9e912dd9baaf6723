// List boxes: selection by click and keys, reporting, colour tags over rows, paging limits, the drop-down
// list that reports to its owner and closes, the text viewer's wrapping and the server list's balloon.
#include "UIControlTestUtil.h"
#include "UITestFixture.h"
#include "ui/UIButtons.h"
#include "ui/UIListBox.h"
#include "ui/UIScrollBar.h"

namespace {

using UIListBoxTest = UITest;

UIListBox* AddList(UIWindow* parent, int x, int y, int w, int h, int rows, UIListBox* list = new UIListBox) {
  list->Init(x, y, w, h, 0);
  parent->AddChild(list);
  for (int i = 0; i < rows; ++i) list->AddRow(("row " + std::to_string(i)).c_str());
  return list;
}

TEST_F(UIListBoxTest, ClickSelectsAndDoubleClickReportsTheRow) {
  auto* dialog = AddAt(100, 100, 200, 200, new LogWindow);
  UIListBox* list = AddList(dialog, 10, 10, 150, 160, 5);
  list->SetId(42);
  Frame(120, 100 + 10 + 2 * 16 + 3);
  Click(120, 100 + 10 + 2 * 16 + 3);
  EXPECT_EQ(list->m_selected, 2);
  list->OnLBtnDblClk(5, 2 * 16 + 3);
  ASSERT_EQ(dialog->commands, (std::vector<int>{42}));
  Click(120, 100 + 10 + 7 * 16);  // below the last row
  EXPECT_EQ(list->m_selected, -1);
  list->OnLBtnDblClk(5, 7 * 16);
  EXPECT_EQ(dialog->commands.size(), 1u);  // nothing selected, nothing reported
}

TEST_F(UIListBoxTest, KeysMoveTheSelectionAndScrollItIntoView) {
  auto* dialog = AddAt(0, 0, 200, 200, new LogWindow);
  UIListBox* list = AddList(dialog, 0, 0, 150, 160, 30);
  list->m_selected = 0;
  for (int i = 0; i < 12; ++i) list->SendMsg(nullptr, UM_KEY_DOWN, 0, 0, 0, 0);
  EXPECT_EQ(list->m_selected, 12);
  EXPECT_EQ(list->m_first, 3);
  list->SendMsg(nullptr, UM_LIST_SELECTROW, 99, 0, 0, 0);
  EXPECT_EQ(list->m_selected, 29);
  for (int i = 0; i < 40; ++i) list->SendMsg(nullptr, UM_KEY_UP, 0, 0, 0, 0);
  EXPECT_EQ(list->m_selected, 0);
  list->OnWheel(-120);
  EXPECT_EQ(list->m_first, 3);
  EXPECT_EQ(list->GetVBar()->GetPos(), 3);

  // Sideways by pixels, by 15 at a time, never before the start or past the widest row.
  list->AddRow("a row that is a good deal wider than the list it is shown in");
  EXPECT_EQ(list->SendMsg(nullptr, UM_HSCROLL, 20, 0, 0, 0), 20);
  EXPECT_EQ(list->SendMsg(nullptr, UM_HSCROLL_PAGELEFT, 0, 0, 0, 0), -15);
  EXPECT_EQ(list->SendMsg(nullptr, UM_HSCROLL, -100, 0, 0, 0), -5);
  list->SendMsg(nullptr, UM_HSCROLL, 10000, 0, 0, 0);
  EXPECT_EQ(list->m_hOffset, list->m_widest + 16 - 150);

  UIListBox* shortList = AddList(dialog, 0, 0, 150, 160, 3);
  EXPECT_EQ(shortList->SendMsg(nullptr, UM_SCROLL_PAGEDOWN, 0, 0, 0, 0), 0);
  EXPECT_EQ(shortList->m_first, 0);
  EXPECT_EQ(shortList->m_scrollShown, 0);
}

TEST_F(UIListBoxTest, SelectedRowIsFilledAndColourTagsCarryIntoLaterRows) {
  auto* dialog = AddAt(0, 0, 200, 200, new LogWindow);
  auto* list = new UIListBox;
  list->Init(0, 0, 150, 64, 0);
  dialog->AddChild(list);
  list->AddRow("^ff0000red text");
  list->AddRow("still red");
  list->AddRow("^000000black");
  list->m_selected = 2;
  dialog->DoDraw(1);
  EXPECT_GT(CountRed(*list, 0, 16), 0);   // the tag starts red in its row
  EXPECT_GT(CountRed(*list, 16, 32), 0);  // and the next row goes on in red
  EXPECT_EQ(CountRed(*list, 32, 48), 0);
  EXPECT_EQ(list->GetPixelRef(140, 33), 0x00FBDFCAu);  // the selected row's band
  EXPECT_EQ(list->GetPixelRef(140, 47), 0x00FFFFFFu);  // one pixel below it stays clear
}

// A drop-down list in its holder window (id 26), reporting to the window of id 13.
UIComboListBox* OpenDropDown(int height) {
  auto* holder = OpenAs(26, 150, height, new LogWindow);
  auto* combo = new UIComboListBox;
  combo->Init(0, 0, 150, height, 0);
  holder->AddChild(combo);
  return combo;
}

TEST_F(UIListBoxTest, DropDownReportsTheRowToItsOwnerAndCloses) {
  auto* owner = OpenAs(13, 100, 20, new ReportWindow);
  UIComboListBox* combo = OpenDropDown(100);
  combo->SendMsg(nullptr, UM_MENU_SETOWNER, 13, 0, 0, 0);
  for (const char* row : {"one", "two", "three"})
    combo->SendMsg(nullptr, UM_MENU_ADDITEM, reinterpret_cast<intptr_t>(row), 0, 0, 0);
  EXPECT_EQ(combo->GetCount(), 3);

  combo->OnMouseMove(10, 16 + 3);
  EXPECT_EQ(combo->m_selected, 1);
  combo->OnLBtnUp(10, 90);  // the empty part below the rows
  ASSERT_FALSE(owner->messages.empty());
  EXPECT_EQ(owner->messages.back(), UM_COMBOBOX_SELECTED);
  EXPECT_EQ(owner->row, -1);
  g_windowMgr.ProcessInput();
  EXPECT_EQ(g_windowMgr.FindWindow(26), nullptr);
}

TEST_F(UIListBoxTest, DropDownTakesKeysAndEnter) {
  auto* owner = OpenAs(13, 100, 20, new ReportWindow);
  UIComboListBox* combo = OpenDropDown(48);
  combo->m_ownerWindowId = 13;
  for (int i = 0; i < 6; ++i) combo->AddRow(("row " + std::to_string(i)).c_str());
  combo->SendMsg(nullptr, UM_LIST_SELECTROW, 4, 0, 0, 0);
  EXPECT_EQ(combo->m_first, 2);  // the chosen row is brought into view
  combo->SendMsg(nullptr, UM_KEY_DOWN, 0, 0, 0, 0);
  EXPECT_EQ(combo->m_first, 3);
  combo->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);
  EXPECT_EQ(owner->row, 5);
}

TEST_F(UIListBoxTest, TextViewerWrapsAndCarriesColoursFromRowsAboveTheView) {
  auto* dialog = AddAt(0, 0, 300, 200, new LogWindow);
  auto* viewer = new UITextViewer;
  viewer->Init(0, 0, 200, 36, 0);
  viewer->m_backRed = viewer->m_backGreen = viewer->m_backBlue = 255;
  dialog->AddChild(viewer);
  const char* text = "^ff0000one two three four five six seven eight nine ten";
  viewer->SendMsg(nullptr, UM_SETTEXT, reinterpret_cast<intptr_t>(text), 10, 0, 0);
  ASSERT_GE(viewer->GetCount(), 4);
  for (const std::string& row : viewer->m_rows) EXPECT_LE(row.size(), 10u + 7u + 6u);
  viewer->SendMsg(nullptr, UM_SCROLL, 2, 0, 0, 0);
  EXPECT_EQ(viewer->m_first, 2);
  dialog->DoDraw(1);
  EXPECT_GT(CountRed(*viewer, 0, 36), 0);  // the red of row 0 goes on in rows 2 and 3

  viewer->Clear();
  viewer->SendMsg(nullptr, UM_SETTEXT, reinterpret_cast<intptr_t>("a\rb"), 0, 1, 0);
  EXPECT_EQ(viewer->m_rows, (std::vector<std::string>{"a", "b"}));
}

TEST_F(UIListBoxTest, ServerListShowsTheDescriptionOfTheRowUnderTheMouse) {
  auto* dialog = AddAt(50, 50, 300, 200, new LogWindow);
  auto* list = new UITooltipListBox;
  AddList(dialog, 10, 10, 200, 160, 3, list);
  list->m_balloonTexts = {"first server", "", "third"};
  list->OnMouseHover(5, 3);
  ASSERT_NE(list->GetBalloon(), nullptr);
  EXPECT_TRUE(g_windowMgr.IsInList(list->GetBalloon()));
  EXPECT_EQ(list->GetBalloon()->GetX(), 50 + 10 + 80);
  list->OnMouseHover(5, 16 + 3);  // a row without a description
  EXPECT_EQ(list->GetBalloon(), nullptr);
  g_windowMgr.ProcessInput();
  for (UIWindow* w : g_windowMgr.GetWindows()) EXPECT_EQ(dynamic_cast<UIBalloonText*>(w), nullptr);
}

}  // namespace
