// The status window: the raise buttons by cost and free points, the raise requests, the pages, the bonus
// drawing, attack speed, balloons, the record's one-line state, and the level-up and minimap buttons.
#include "../GameWndFixture.h"
#include "ui/UIButtons.h"
#include "ui/UIWndInfo.h"
#include "ui/windows/general/UIMinimapZoomWnd.h"
#include "ui/windows/general/UIStatusLevelUpWnd.h"
#include "ui/windows/general/UIStatusWnd.h"

#include <cmath>

namespace {

// Sets parameters, costs and points in the global session, opens the status window and checks
// button positions, drawn pixels and recorded requests. Drawing reads the session afresh, while
// the raise buttons move only on opening, on a page change or when kPlaceButtons arrives. SetUp
// therefore gives a state in which every parameter can be raised, and a test changes it before
// Open() or sends the message afterwards. TearDown clears the status values, which outlive a test.
class UIStatusWndTest : public GameWndTest {
 public:
  void SetUp() override {
    GameWndTest::SetUp();
    Picture("유저인터페이스/basic_interface/arw_right.bmp", 11, 11, 0x00A000);
    Picture("유저인터페이스/basic_interface/statwin0_bg.bmp", 280, 103, wndart::kStatBg);
    Picture("유저인터페이스/basic_interface/statwin2_bg.bmp", 280, 103, 0x707070);
    g_session.m_statusPoints = 5;
    // A cost of 2 against 5 points leaves all six parameters raisable until a test changes a cost.
    for (int k = 0; k < 6; ++k)
      g_session.m_stats[k] = 9, g_session.m_statCosts[k] = 2, g_session.m_statBonuses[k] = 0;
    *g_windowMgr.GetWndInfo(WI_STATUS) = UIWndInfo{185, 300, 280, 120, 120};
  }
  void TearDown() override {
    for (int32_t& v : g_session.m_statusValues) v = 0;
    GameWndTest::TearDown();
  }
  UIStatusWnd* Open() { return dynamic_cast<UIStatusWnd*>(g_windowMgr.MakeWindow(WID_STATUS)); }
};

TEST_F(UIStatusWndTest, RaiseButtonsShowWhereTheCostIsPaidAndRaisesAskTheServer) {
  // The costs are set around the 5 free points: 5 is just affordable, 6 is one too many, and 0
  // marks a parameter that cannot be raised however many points there are.
  g_session.m_statCosts[1] = 5;
  g_session.m_statCosts[2] = 6;
  g_session.m_statCosts[3] = 0;  // cannot be raised
  UIStatusWnd* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetRaiseButton(0)->GetX(), 90);
  EXPECT_EQ(w->GetRaiseButton(1)->GetX(), 90) << "a cost of 5 with 5 points";
  // A hidden button is not removed but parked at x -250, outside the window; a shown one sits at x
  // 90.
  EXPECT_EQ(w->GetRaiseButton(2)->GetX(), -250) << "a cost of 6 with 5 points";
  EXPECT_EQ(w->GetRaiseButton(3)->GetX(), -250);
  auto sent = InMode([&](RecordingMode&) {
    // The rows are 16 pixels apart from y 23, so 23 + 16 is the second row, and the extra 4 pixels
    // fall inside the button.
    Click(w->GetX() + 94, w->GetY() + 23 + 16 + 4);                          // agility's button
    w->SendMsg(nullptr, UM_COMMAND, UIStatusWnd::kFirstRaise + 2, 0, 0, 0);  // too dear: nothing
  });
  // Only the click got through: the command sent directly for button 2 bypasses the hidden button,
  // so the handler has to check the cost itself.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][0], MM_REQ_STATUS_UP);
  EXPECT_EQ(sent[0][1], 14);
  EXPECT_EQ(sent[0][2], 1);
  // Points that arrive move the buttons only when the window is told.
  g_session.m_statusPoints = 6;
  EXPECT_EQ(w->GetRaiseButton(2)->GetX(), -250);
  // With 6 points the cost of 6 is now met, and the message brings button 2 back to x 90.
  w->SendMsg(nullptr, UIStatusWnd::kPlaceButtons, 0, 0, 0, 0);
  EXPECT_EQ(w->GetRaiseButton(2)->GetX(), 90);
}

TEST_F(UIStatusWndTest, PagesHideTheButtonsAndShowTheServersTexts) {
  g_session.m_packet021fTexts[0] = "First";
  UIStatusWnd* w = Open();
  Draw(w);
  // The two pages have backgrounds of different colours, so one pixel tells which page is drawn.
  EXPECT_EQ(w->GetPixelRef(150, 110), Ref(wndart::kStatBg));
  InMode([&](RecordingMode&) { Click(w->GetX() + 10, w->GetY() + 50); });
  EXPECT_EQ(w->GetPage(), 1);
  EXPECT_EQ(w->GetRaiseButton(0)->GetX(), -250);
  Draw(w);
  EXPECT_EQ(w->GetPixelRef(150, 110), Ref(0x707070));
  // Count leaves out its right and bottom edges, so 118 takes in the last text column, 117.
  EXPECT_GT(Count(w, 0x000000, 60, 59, 118, 75), 0) << "the first text, right-aligned at 117";
  EXPECT_EQ(Count(w, 0x000000, 60, 84, 118, 100), 0) << "no second text";
  InMode([&](RecordingMode&) { Click(w->GetX() + 10, w->GetY() + 20); });
  EXPECT_EQ(w->GetPage(), 0);
  EXPECT_EQ(w->GetRaiseButton(0)->GetX(), 90);
  // TearDown in this class resets only m_statusValues, so the text is cleared here.
  g_session.m_packet021fTexts[0].clear();
}

TEST_F(UIStatusWndTest, BonusesOfHighParametersUseTheSmallFontAndAttackSpeedComesFromTheDelay) {
  UIStatusWnd* w = Open();
  g_session.m_stats[0] = 99, g_session.m_statBonuses[0] = 4;
  g_session.m_stats[1] = 100, g_session.m_statBonuses[1] = 4;
  Draw(w);
  // The 99 row's bonus ends at x 74; the 100 row's, in the smaller font, at x 78.
  EXPECT_GT(Count(w, 0x000000, 68, 22, 75, 36), 0);
  EXPECT_EQ(Count(w, 0x000000, 75, 22, 79, 36), 0);
  EXPECT_GT(Count(w, 0x000000, 75, 38, 79, 54), 0);
  auto speed = [&](int32_t delay) {
    // The array starts at status id 41, so id 53 is element 12.
    g_session.m_statusValues[53 - 41] = delay;
    Draw(w);
    // The number of black pixels stands in for the text: the same digits give the same count, and
    // a different count proves different digits.
    return Count(w, 0x000000, 230, 69, 274, 83);
  };
  EXPECT_EQ(speed(2000), speed(2009)) << "both show 0";
  EXPECT_NE(speed(500), speed(2000));
}

TEST_F(UIStatusWndTest, BalloonsNameTheValuesOnTheFirstPageOnly) {
  int x = 0, y = 0;
  EXPECT_EQ(UIStatusWnd::BalloonTextAt(30, 40, &x, &y), 249);
  EXPECT_EQ(UIStatusWnd::BalloonTextAt(200, 71, &x, &y), 263);
  // Column 227 is the first one past this value's area, so no text is found there.
  EXPECT_EQ(UIStatusWnd::BalloonTextAt(199 + 28, 71, &x, &y), 0);
  EXPECT_EQ(UIStatusWnd::BalloonTextAt(120, 103, &x, &y), 258);
  UIStatusWnd* w = Open();
  InMode([&](RecordingMode& mode) {
    w->OnMouseHover(30, 40);
    ASSERT_NE(mode.GetHelpBalloon(), nullptr);
    EXPECT_EQ(mode.GetHelpBalloon()->GetLines()[0], MsgStr(249));
  });
  // The same spot on the left edge that opens the second page in the page test, here in window
  // coordinates.
  w->OnLBtnDown(10, 50);
  InMode([&](RecordingMode& mode) {
    w->OnMouseHover(30, 40);
    EXPECT_EQ(mode.GetHelpBalloon(), nullptr);
  });
}

TEST_F(UIStatusWndTest, TheRecordReopensAsOneLineOrFallsBackToTheDefault) {
  *g_windowMgr.GetWndInfo(WI_STATUS) = UIWndInfo{10, 10, 280, 17, 120};
  UIStatusWnd* w = Open();
  EXPECT_EQ(w->GetHeight(), 17);
  EXPECT_EQ(w->GetX(), 10);
  w->SendMsg(nullptr, UM_COMMAND, UIStatusWnd::kLayout, 0, 0, 0);
  EXPECT_EQ(w->GetHeight(), 120);
  g_windowMgr.DeleteWindow(WID_STATUS);
  // The old window is closed and a frame has run before the record is rewritten, so closing cannot
  // disturb the values under test.
  Frame(0, 0);
  *g_windowMgr.GetWndInfo(WI_STATUS) = UIWndInfo{10, 10, 280, 17, 147};
  w = Open();
  // An orgHeight of 147 does not fit this window, so the whole record is dropped, its place
  // included: x becomes 185, not 10.
  EXPECT_EQ(w->GetHeight(), 120);
  EXPECT_EQ(w->GetX(), 185);
}

TEST_F(UIStatusWndTest, LevelUpButtonsOpenTheirWindowsWhichClearThem) {
  g_windowMgr.MakeWindow(WID_STATUS_LEVEL_UP);
  UIWindow* notice = g_windowMgr.FindWindow(WID_STATUS_LEVEL_UP);
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->GetX(), 640 - 43);
  EXPECT_EQ(notice->GetY(), 480 - 43);
  // A second request returns the window already open instead of stacking another.
  EXPECT_EQ(g_windowMgr.MakeWindow(WID_STATUS_LEVEL_UP), notice) << "one notice per kind";
  *g_windowMgr.GetWndInfo(WI_STATUS) = UIWndInfo{185, 300, 280, 17, 120};
  notice->SendMsg(nullptr, UM_COMMAND, UIStatusLevelUpWnd::kButton, 0, 0, 0);
  UIWindow* status = g_windowMgr.FindWindow(WID_STATUS);
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->GetHeight(), 120) << "a folded status window unfolds";
  EXPECT_EQ(g_windowMgr.FindWindow(WID_STATUS_LEVEL_UP), nullptr);
  g_windowMgr.MakeWindow(WID_SKILL_LEVEL_UP);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_SKILL_LEVEL_UP)->GetX(), 0);
  g_windowMgr.FindWindow(WID_SKILL_LEVEL_UP)
      ->SendMsg(nullptr, UM_COMMAND, UIStatusLevelUpWnd::kButton, 0, 0, 0);
  EXPECT_NE(g_windowMgr.FindWindow(WID_SKILL_LIST), nullptr);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_SKILL_LEVEL_UP), nullptr);
}

TEST_F(UIStatusWndTest, MinimapZoomStepsUpAndDownWithinOneToFour) {
  UIWindow* zoom = g_windowMgr.MakeWindow(WID_MINIMAP_ZOOM);
  ASSERT_NE(zoom, nullptr);
  EXPECT_EQ(zoom->GetX(), 640 - 29);
  g_windowMgr.m_minimapZoom = 1.0f;
  // Each step multiplies by 4/3: 1, 1.3333, 1.7778, 2.3704, 3.1605. The next would be 4.2140 and
  // is held at 4.
  const float up[] = {1.3333f, 1.7778f, 2.3704f, 3.1605f, 4.0f};
  for (float want : up) {
    zoom->SendMsg(nullptr, UM_COMMAND, UIMinimapZoomWnd::kPlus, 0, 0, 0);
    EXPECT_NEAR(g_windowMgr.m_minimapZoom, want, 0.0001f);
  }
  // Each step multiplies by 3/4 from 4. After 1.2656 the next would be 0.9492 and is held at 1.
  const float down[] = {3.0f, 2.25f, 1.6875f, 1.2656f, 1.0f};
  for (float want : down) {
    zoom->SendMsg(nullptr, UM_COMMAND, UIMinimapZoomWnd::kMinus, 0, 0, 0);
    EXPECT_NEAR(g_windowMgr.m_minimapZoom, want, 0.0001f);
  }
}

}  // namespace
