// The quest windows: the list's tabs, rows and the active switch it sends, and the details' targets and time.
#include "../GameWndFixture.h"
#include "net/Connection.h"
#include "ui/UIResizeGrip.h"
#include "ui/UIScrollBar.h"
#include "ui/UIStaticText.h"
#include "ui/UIWndInfo.h"
#include "ui/windows/items/UIQuestWnd.h"

namespace {

// Fills the session with three quests, two active and one not, and drives the list and details
// windows by messages and presses. A tab picks which quests are listed, a press on a row selects
// one, and the view button opens the details for the selection. The details then switch between
// targets through the combo box message. Quests and connection queues are global, so they are
// emptied before and after each test.
class UIQuestWndTest : public GameWndTest {
 public:
  void SetUp() override {
    GameWndTest::SetUp();
    Picture("유저인터페이스/btn_resize.bmp", 16, 16, 0x808080);  // the list's corner grip
    g_session.m_quests.clear();
    Add(1, 1, {{10, 2, "Blob"}});
    Add(2, 0, {});
    Add(3, 1, {{10, 4, "Blob"}, {11, 5, "Hopper"}, {12, 6, "Wisp"}});
    CConnection::GetInstance()->ClearQueues();
  }
  // The details window is deleted before the list, and both before the quests they show are
  // cleared.
  void TearDown() override {
    g_windowMgr.DeleteWindow(WID_QUEST_INFO);
    g_windowMgr.DeleteWindow(WID_QUEST);
    g_session.m_quests.clear();
    CConnection::GetInstance()->ClearQueues();
    GameWndTest::TearDown();
  }
  struct Target {
    int32_t id;
    int16_t count;
    const char* name;
  };
  // The target count is taken from the vector, whose entries must fit the record's fixed arrays; a
  // longer name is cut to its array. The fixed date and time make the records alike except for
  // what a test sets.
  static void Add(int32_t id, uint8_t active, std::vector<Target> targets) {
    QuestInfo q;
    q.m_questId = id, q.m_isActive = active;
    q.m_huntCount = static_cast<uint8_t>(targets.size());
    for (size_t i = 0; i < targets.size(); ++i) {
      q.m_huntIds[i] = targets[i].id, q.m_huntCounts[i] = targets[i].count;
      std::snprintf(q.m_huntNames[i], sizeof q.m_huntNames[i], "%s", targets[i].name);
    }
    q.m_month = 5, q.m_day = 6, q.m_hour = 7, q.m_minute = 8;
    g_session.UpdateQuest(q);
  }
  UIQuestWnd* Open() { return dynamic_cast<UIQuestWnd*>(g_windowMgr.MakeWindow(WID_QUEST)); }
};

TEST_F(UIQuestWndTest, TabsFilterByTheActiveFlagAndRowsAreFortyPixelsHigh) {
  UIQuestWnd* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetHeight(), 206) << "the saved record's height, to whole rows";
  // The view button stands inside the window after the record's resize.
  bool viewInside = false;
  for (UIWindow* c : w->GetChildren())
    if (c->GetId() == UIQuestWnd::kView) viewInside = c->GetY() + c->GetHeight() <= w->GetHeight();
  EXPECT_TRUE(viewInside);
  EXPECT_EQ(w->GetTab(), 0);
  EXPECT_EQ(w->ShownCount(), 2);
  EXPECT_EQ(w->QuestAtY(25), 1);
  // Quest 2 is not active, so the second row, 40 pixels further down, holds quest 3.
  EXPECT_EQ(w->QuestAtY(65), 3);
  EXPECT_EQ(w->QuestAtY(-30), 1) << "above the rows counts as the first";
  w->SendMsg(nullptr, UM_TAB_SELECTED, 1, 0, 0, 0);
  EXPECT_EQ(w->ShownCount(), 1);
  EXPECT_EQ(w->QuestAtY(25), 2);
  // A tab number past the last is taken as the last one, 2, which lists active and inactive quests
  // together.
  w->SendMsg(nullptr, UM_TAB_SELECTED, 9, 0, 0, 0);
  EXPECT_EQ(w->GetTab(), 2);
  EXPECT_EQ(w->ShownCount(), 3);
  // The rows draw the selected quest's box.
  w->OnLBtnDown(150, 25);
  EXPECT_EQ(w->GetSelected(), 1);
  Draw(w);
  // The counted area is one row high, from 18 to 58, at the first row, where quest 1 was selected.
  EXPECT_GT(Count(w, 0xC8C8C8, 88, 18, 170, 58), 100);
}

TEST_F(UIQuestWndTest, ARightClickSelectsTheQuestAndLeavesItsFlagToTheServer) {
  UIQuestWnd* w = Open();
  ASSERT_NE(w, nullptr);
  w->OnRBtnDown(150, 65);  // quest 3, active: asks to deactivate (no server here: the request is dropped)
  EXPECT_EQ(w->GetSelected(), 3);
  EXPECT_EQ(g_session.m_quests.back().m_isActive, 1) << "only the server's answer changes the record";
}

TEST_F(UIQuestWndTest, TheDetailsShowTheTargetsOneAtATime) {
  UIQuestWnd* w = Open();
  w->SendMsg(nullptr, UM_TAB_SELECTED, 2, 0, 0, 0);
  // 105 is 25 + 2 * 40, the third row of the tab that lists every quest.
  w->OnLBtnDown(150, 105);  // quest 3
  w->SendMsg(nullptr, UM_COMMAND, UIQuestWnd::kView, 0, 0, 0);
  auto* info = dynamic_cast<UIQuestInfoWnd*>(g_windowMgr.GetWindow(WID_QUEST_INFO));
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->GetQuestId(), 3);
  EXPECT_EQ(info->GetHuntCount(), 3);
  EXPECT_EQ(info->GetHuntNames(), (std::vector<std::string>{"Blob", "Hopper", "Wisp"}));
  // The target's name stands on the counter strip's light grey, not see-through.
  UIStaticText* label = info->GetHuntLabel();
  ASSERT_NE(label, nullptr);
  label->OnDraw();
  // The label's last column in its top row is read because the text should not reach it, so it
  // shows the background.
  EXPECT_EQ(label->GetPixelRef(label->GetWidth() - 1, 0), 0x00F2F2F2u);
  info->SendMsg(nullptr, UM_COMBOBOX_SELECTED, 2, 0, 0, 0);
  EXPECT_EQ(info->GetHuntSelected(), 2);
  // A choice beyond the three targets is ignored and the third stays selected.
  info->SendMsg(nullptr, UM_COMBOBOX_SELECTED, 7, 0, 0, 0);  // no such row
  EXPECT_EQ(info->GetHuntSelected(), 2);
  // Another quest shows its own first target; one without targets shows none.
  info->SendMsg(nullptr, UIQuestWnd::kSetQuest, 2, 0, 0, 0);
  EXPECT_EQ(info->GetHuntCount(), 0);
  EXPECT_TRUE(info->GetHuntNames().empty());
  info->SendMsg(nullptr, UIQuestWnd::kSetQuest, 99, 0, 0, 0);  // not in the list: texts only
  EXPECT_EQ(info->GetHuntCount(), 0);
}

TEST_F(UIQuestWndTest, TheCornerGripSizesTheListToWholeRowsAndTheBarFollows) {
  UIQuestWnd* w = Open();
  ASSERT_NE(w, nullptr);
  ASSERT_NE(w->GetResizeGrip(), nullptr);
  ASSERT_NE(w->GetScrollBar(), nullptr);
  // Widths run from 248 to 312 in steps of 32 and heights from 166 to 366 in rows of 40. A height
  // of 250 gives 246 with (246 - 46) / 40 = 5 rows, while 500 stops at eight rows.
  struct Case {
    int w, h, gotW, gotH, rows;
  } cases[] = {
      {300, 250, 280, 246, 5}, {320, 500, 312, 366, 8}, {100, 100, 248, 166, 3}, {280, 206, 280, 206, 4}};
  for (const Case& c : cases) {
    w->SendMsg(w->GetResizeGrip(), UM_RESIZE, UIResizeGrip::kBottomRight, c.w, c.h, 0);
    EXPECT_EQ(w->GetWidth(), c.gotW) << c.w << "x" << c.h;
    EXPECT_EQ(w->GetHeight(), c.gotH) << c.w << "x" << c.h;
    EXPECT_EQ(w->RowCount(), c.rows) << c.w << "x" << c.h;
    // Grip and bar keep 15 pixels from the right edge, so both have to move whenever the width
    // changes.
    EXPECT_EQ(w->GetResizeGrip()->GetX(), c.gotW - 15);
    EXPECT_EQ(w->GetScrollBar()->GetX(), c.gotW - 15);
  }
  // Three quests on the "all" tab in three rows: nothing to scroll; in four quests' worth of rows less.
  w->SendMsg(w->GetResizeGrip(), UM_RESIZE, UIResizeGrip::kBottomRight, 248, 166, 0);
  w->SendMsg(nullptr, UM_TAB_SELECTED, 2, 0, 0, 0);
  EXPECT_EQ(w->GetScrollBar()->GetMax(), 0);
  EXPECT_EQ(w->GetScrollBar()->GetTotal(), 3);
  Add(4, 0, {});
  w->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
  // Four quests in three rows leave one step to scroll.
  EXPECT_EQ(w->GetScrollBar()->GetMax(), 1);
  // The message returns the distance moved, not the one asked for: 5 is cut to 1.
  EXPECT_EQ(w->SendMsg(nullptr, UM_SCROLL, 5, 0, 0, 0), 1);
  EXPECT_EQ(w->GetScrollBar()->GetPos(), 1);
}

TEST_F(UIQuestWndTest, AHundredQuestsScrollByRowsWithinTheList) {
  g_session.m_quests.clear();
  for (int i = 1; i <= 100; ++i) Add(i, 1, {{1, 1, "A"}, {2, 2, "B"}, {3, 3, "C"}});
  UIQuestWnd* w = Open();
  const int rows = w->RowCount();
  ASSERT_GT(rows, 0);
  // The scroll stops when the last quest fills the bottom row. With four rows the offset is 96,
  // and the first row shows quest 97, since the ids start at 1.
  EXPECT_EQ(w->SendMsg(nullptr, UM_SCROLL, 1000, 0, 0, 0), 100 - rows);
  EXPECT_EQ(w->QuestAtY(25), 100 - rows + 1);
  // Going back, the return value is negative and just as large, which shows the list stopped at
  // its top.
  EXPECT_EQ(w->SendMsg(nullptr, UM_SCROLL, -5000, 0, 0, 0), -(100 - rows));
}

}  // namespace
