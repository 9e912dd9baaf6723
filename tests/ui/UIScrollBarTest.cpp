// Scroll bars: thumb geometry, buttons and paging, dragging that follows the parent's answers, empty bars
// that pass the mouse on, and the dialog bars' pictures read back.
#include "UITestFixture.h"
#include "ui/UIListBox.h"
#include "ui/UIScrollBar.h"

#include <algorithm>

namespace {

using UIScrollBarTest = UITest;

// A list of n rows, 10 visible, 160 pixels high, in a dialog at (100, 100).
UIListBox* AddList(LogWindow* dialog, int rows) {
  auto* list = new UIListBox;
  list->Init(10, 10, 150, 160, 0);
  dialog->AddChild(list);
  for (int i = 0; i < rows; ++i) list->AddRow(("row " + std::to_string(i)).c_str());
  return list;
}

TEST_F(UIScrollBarTest, ThumbLengthAndTrackFollowTheRange) {
  UIScrollBar bar;
  bar.Init(0, 0, 1, 200);
  EXPECT_EQ(bar.GetWidth(), 13);
  EXPECT_EQ(bar.GetHeight(), 200);
  bar.SetRange(90, 10, 100);
  EXPECT_EQ(bar.GetTrack(), 174);
  EXPECT_EQ(bar.GetThumbLength(), 17);
  bar.SetRange(90, 1, 1000);
  EXPECT_EQ(bar.GetThumbLength(), 8);  // never shorter than 8
  bar.SetRange(1, 0, 0);
  EXPECT_EQ(bar.GetThumbLength(), bar.GetTrack());  // nothing counted: the whole track

  bar.SetRange(10, 5, 15);
  bar.SetPos(50);
  EXPECT_EQ(bar.GetPos(), 50);  // stored as given
  bar.SetRange(20, 5, 25);
  EXPECT_EQ(bar.GetPos(), 20);  // the next range cuts it

  UIScrollBar flat;
  flat.Init(5, 6, 0, 120);
  EXPECT_EQ(flat.GetWidth(), 120);
  EXPECT_EQ(flat.GetHeight(), 13);
  flat.Resize(80, 40);
  EXPECT_EQ(flat.GetHeight(), 13);  // the thickness stays across the bar
}

TEST_F(UIScrollBarTest, ButtonsAndTrackPageTheList) {
  auto* dialog = AddAt(100, 100, 200, 200, new LogWindow);
  UIListBox* list = AddList(dialog, 30);
  UIScrollBar* bar = list->GetVBar();
  ASSERT_EQ(bar->GetMax(), 20);
  const int barX = 100 + 10 + bar->GetX() + 5, top = 100 + 10;
  Click(barX, top + 160 - 5);  // second button
  EXPECT_EQ(list->m_first, 1);
  EXPECT_EQ(bar->GetPos(), 1);
  Click(barX, top + 120);  // the track after the thumb: a page of 9
  EXPECT_EQ(list->m_first, 10);
  Click(barX, top + 20);  // before the thumb
  EXPECT_EQ(list->m_first, 1);
  Click(barX, top + 3);  // first button
  Click(barX, top + 3);
  Click(barX, top + 3);
  EXPECT_EQ(list->m_first, 0);  // never above the first row
}

TEST_F(UIScrollBarTest, DraggingTheThumbFollowsWhatTheListReallyScrolled) {
  auto* dialog = AddAt(100, 100, 200, 200, new LogWindow);
  UIListBox* list = AddList(dialog, 30);
  UIScrollBar* bar = list->GetVBar();
  const int barX = 100 + 10 + bar->GetX() + 5, top = 100 + 10;
  const int thumbY = top + bar->GetButtonLength() + bar->GetThumbOffset() + 2;
  Frame(barX, thumbY);
  Frame(barX, thumbY, true);
  EXPECT_EQ(g_windowMgr.GetCapture(), bar);
  const int room = bar->GetTrack() - bar->GetThumbLength();
  Frame(barX, thumbY + room / 2, true);
  EXPECT_EQ(list->m_first, (room / 2) * 21 / room);
  Frame(barX, thumbY + room * 3, true);  // far past the end: the list stops at its last page
  EXPECT_EQ(list->m_first, 20);
  Frame(barX, thumbY + room / 2, true);  // back up: the thumb is where the list is, not where the mouse went
  EXPECT_EQ(list->m_first, (room / 2) * 21 / room);
  Frame(barX, thumbY + room / 2, false);
  EXPECT_EQ(g_windowMgr.GetCapture(), nullptr);
}

TEST_F(UIScrollBarTest, AnEmptyBarIsInvisibleAndPassesTheMouseOn) {
  std::vector<std::string> log;
  auto* dialog = AddAt(100, 100, 200, 200, new LogWindow(&log, "dialog"));
  auto* bar = new UIDialogScrollBar;
  bar->Init(50, 20, 1, 100);
  dialog->AddChild(bar);
  dialog->DoDraw(1);
  for (int y = 0; y < 100; y += 7) EXPECT_EQ(bar->GetPixelRef(5, y), 0x00FF00FFu);
  Frame(155, 125);
  Click(155, 125);
  EXPECT_NE(std::find(log.begin(), log.end(), "dialog down 55 25"), log.end());

  bar->SetRange(10, 10, 20);
  bar->SetPos(10);
  dialog->DoDraw(0);
  const int thumbTop = 10 + bar->GetThumbOffset() + 1;
  EXPECT_EQ(bar->GetPixelRef(5, thumbTop + 2), 0x00AFAAA5u);  // the thumb, at the end of the track
  EXPECT_EQ(bar->GetPixelRef(5, 15), 0u);                     // the black track above it
  log.clear();
  Click(155, 125);
  EXPECT_TRUE(log.empty());  // a bar with a range keeps its clicks
}

TEST_F(UIScrollBarTest, SmallBarThumbMayShrinkAfterItsFirstDrawing) {
  UISmallScrollBar bar;
  bar.Init(0, 0, 1, 100);
  bar.SetRange(99, 1, 100);
  EXPECT_EQ(bar.GetThumbLength(), 8);
  bar.OnDraw();
  EXPECT_EQ(bar.GetThumbLength(), 0);
  EXPECT_EQ(bar.GetPixelRef(4, 50), 0x00F1F1F1u);
}

}  // namespace
