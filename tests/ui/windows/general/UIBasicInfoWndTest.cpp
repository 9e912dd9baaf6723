// The basic info panel: its two layouts and their record, the gauges at the level limits, the weight colour
// and balloon, the mini line's experience percentage, and the commands of its buttons and hot keys.
#include "../GameWndFixture.h"
#include "app/ClientInfo.h"
#include "platform/Keys.h"
#include "ui/LabelColumn.h"
#include "ui/UIButtons.h"
#include "ui/UIGauge.h"
#include "ui/UIStaticText.h"
#include "ui/UIWndInfo.h"
#include "ui/windows/general/UIBasicInfoWnd.h"

#include <algorithm>
#include <cstdio>

namespace {

// Each test gets a panel over plain coloured pictures and a known character, then changes the
// session and looks at the panel's controls, its pixels or the windows it opens. The two
// backgrounds have different colours, so a single pixel tells the full layout from the mini one.
class UIBasicInfoWndTest : public GameWndTest {
 public:
  void SetUp() override {
    GameWndTest::SetUp();
    Picture("유저인터페이스/basic_interface/basewin_bg.bmp", 280, 120, wndart::kBasewin);
    Picture("유저인터페이스/basic_interface/basewin_mini.bmp", 280, 34, wndart::kMini);
    for (const char* name : {"status", "option", "items", "equip", "skill", "map", "comm", "friend"}) {
      Picture(std::string("유저인터페이스/basic_interface/btn_") + name + "_off.bmp", 30, 20, 0x808080);
      Picture(std::string("유저인터페이스/basic_interface/btn_") + name + "_on.bmp", 30, 20, 0x909090);
    }
    g_session.SetCharName("Hero");
    g_session.m_job = 0;
    // Both levels lie below the limits of job 0, so the experience gauges are in view unless a
    // test raises the levels.
    g_session.m_baseLevel = 10, g_session.m_jobLevel = 5;
    g_session.m_hp = 30, g_session.m_maxHp = 40, g_session.m_sp = 5, g_session.m_maxSp = 11;
    g_session.m_weight = 10, g_session.m_maxWeight = 100, g_session.m_money = 1234567;
    g_session.m_baseExp = 50, g_session.m_nextBaseExp = 200;
  }
  // The panel takes its place and layout from the WI_BASICINFO record while it is made, so a test
  // must write the record before calling this. The result is null if the manager makes no panel.
  UIBasicInfoWnd* Open() { return dynamic_cast<UIBasicInfoWnd*>(g_windowMgr.MakeWindow(WID_BASIC_INFO)); }
};

TEST_F(UIBasicInfoWndTest, TheRecordChoosesTheLayoutOrGivesTheFullPanelInTheCorner) {
  struct Case {
    UIWndInfo record;
    int x, y, h;
  };
  // Only width 280 with height 34 or 120 is accepted, and the panel must fit on the screen. Height
  // 100 and width 300 fail the size; 600 + 280 = 880 and 400 + 120 = 520 run past the right and
  // bottom edges. A refused record loses its position as well as its layout.
  const Case cases[] = {
      {{30, 40, 280, 34}, 30, 40, 34}, {{30, 40, 280, 120}, 30, 40, 120}, {{30, 40, 280, 100}, 0, 0, 120},
      {{30, 40, 300, 120}, 0, 0, 120}, {{600, 40, 280, 120}, 0, 0, 120},  {{30, 400, 280, 120}, 0, 0, 120},
  };
  for (const Case& c : cases) {
    *g_windowMgr.GetWndInfo(WI_BASICINFO) = c.record;
    UIBasicInfoWnd* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetX(), c.x) << c.record.x << "," << c.record.h;
    EXPECT_EQ(w->GetY(), c.y);
    EXPECT_EQ(w->GetHeight(), c.h);
    // The panel must be gone before the next round, so that Open makes a new one from the next
    // record.
    g_windowMgr.RemoveAllWindows();
  }
}

TEST_F(UIBasicInfoWndTest, LayoutsPlaceTheButtonsAndGaugesAndTheTitleStripSwitchesThem) {
  *g_windowMgr.GetWndInfo(WI_BASICINFO) =
      UIWndInfo{300, 300, 280, 34};  // clear of the chat window the panel opens
  UIBasicInfoWnd* w = Open();
  EXPECT_EQ(w->GetButton(3)->GetX(), 243);
  // At y 86 the button lies below the mini panel's height of 34, so it is out of view. The gauge
  // is parked at a negative x for the same end.
  EXPECT_EQ(w->GetButton(3)->GetY(), 62 + 24);
  EXPECT_EQ(w->GetHpGauge()->GetX(), -100);
  EXPECT_EQ(w->GetNameLabel()->GetWidth(), 59);
  Draw(w);
  EXPECT_EQ(w->GetPixelRef(100, 30), Ref(wndart::kMini));
  InMode([&](RecordingMode&) {
    // The panel stands at 300, 300, so this point is 100, 8 inside it. Click, press and release
    // together make the double click.
    Click(400, 308);
    Frame(400, 308, true);  // a double click at y 8
    Frame(400, 308);
  });
  EXPECT_EQ(w->GetHeight(), 120);
  EXPECT_EQ(w->GetButton(3)->GetY(), 22 + 24);
  EXPECT_EQ(w->GetHpGauge()->GetX(), 110);
  EXPECT_EQ(w->GetNameLabel()->GetX(), 9);
  EXPECT_EQ(w->GetNameLabel()->GetFullText(), "Hero");
  Draw(w);
  EXPECT_EQ(w->GetPixelRef(150, 110), Ref(wndart::kBasewin));
  // A double click at y 17 is below the strip.
  InMode([&](RecordingMode&) {
    Click(400, 317);
    Frame(400, 317, true);
    Frame(400, 317);
  });
  EXPECT_EQ(w->GetHeight(), 120);
  w->StoreInfo();
  // The stored height is one of the two that Open accepts, so the next panel starts in the full
  // layout.
  EXPECT_EQ(g_windowMgr.GetWndInfo(WI_BASICINFO)->h, 120);
}

// A gauge that leaves is not destroyed but moved to x -200; a shown one stands at 85. Base and job
// level are judged separately, so one gauge can go while the other stays.
TEST_F(UIBasicInfoWndTest, ExperienceGaugesLeaveAtTheJobsLevelLimits) {
  struct Case {
    int job, baseLevel, jobLevel;
    bool baseShown, jobShown;
  };
  // The rows pair a level just below a limit with the limit itself. Job 0 ends at 99 and 50, job
  // 4054 at 150 and 50, job 4008 at 99 and 70, job 4045 at 99 and 99.
  const Case cases[] = {
      {0, 98, 49, true, true},       {0, 99, 50, false, false},    {4054, 99, 49, true, true},
      {4054, 150, 50, false, false}, {4008, 99, 70, false, false}, {4008, 99, 69, false, true},
      {4045, 99, 98, false, true},   {4045, 99, 99, false, false}, {23, 99, 99, false, false},
  };
  *g_windowMgr.GetWndInfo(WI_BASICINFO) = UIWndInfo{0, 0, 280, 120};
  for (const Case& c : cases) {
    // The levels are set before Open, because the gauges are checked right after the panel is
    // made, with no redraw or update between.
    g_session.m_job = c.job, g_session.m_baseLevel = c.baseLevel, g_session.m_jobLevel = c.jobLevel;
    UIBasicInfoWnd* w = Open();
    EXPECT_EQ(w->GetBaseExpGauge()->GetX(), c.baseShown ? 85 : -200) << c.job << " " << c.baseLevel;
    EXPECT_EQ(w->GetJobExpGauge()->GetX(), c.jobShown ? 85 : -200) << c.job << " " << c.jobLevel;
    g_windowMgr.RemoveAllWindows();
  }
}

TEST_F(UIBasicInfoWndTest, PercentagesOfExperienceAndWeight) {
  EXPECT_EQ(UIBasicInfoWnd::ExpPercent(50, 200, 10), 25);
  EXPECT_EQ(UIBasicInfoWnd::ExpPercent(5, 200, 99), 100) << "level 99 is full whatever the experience";
  EXPECT_EQ(UIBasicInfoWnd::ExpPercent(-5, 200, 10), 0);
  // 7 * 100 / 8 is 87.5, and the fraction is dropped.
  EXPECT_EQ(UIBasicInfoWnd::ExpPercent(7, 0, 10), 87) << "no requirement: 7 of 8";
  EXPECT_EQ(UIBasicInfoWnd::WeightPercent(50, 100), 50);
  EXPECT_EQ(UIBasicInfoWnd::WeightPercent(49, 100), 49);
  // A maximum of 0 counts as 1, which avoids a division by zero: 3 * 100 / 1 = 300.
  EXPECT_EQ(UIBasicInfoWnd::WeightPercent(3, 0), 300);
  // The product 2000000000 * 100 does not fit in 32 bits, so the calculation needs a wider type.
  EXPECT_EQ(UIBasicInfoWnd::WeightPercent(2000000000, 2000000000), 100) << "no overflow";
}

TEST_F(UIBasicInfoWndTest, WeightTurnsRedAtHalfTheMaximum) {
  *g_windowMgr.GetWndInfo(WI_BASICINFO) = UIWndInfo{0, 0, 280, 120};
  UIBasicInfoWnd* w = Open();
  // Draws again before counting, since a changed weight shows only in a new picture. The area ends
  // at x 106, short of the money's usual column at 107.
  auto redPixels = [&] {
    Draw(w);
    return Count(w, 0xFF0000, 0, 100, 106, 120);
  };
  g_session.m_weight = 49;
  EXPECT_EQ(redPixels(), 0);
  g_session.m_weight = 50;
  EXPECT_GT(redPixels(), 0);
}

TEST_F(UIBasicInfoWndTest, ALongWeightLineDoesNotRunIntoTheMoney) {
  *g_windowMgr.GetWndInfo(WI_BASICINFO) = UIWndInfo{0, 0, 280, 120};
  UIBasicInfoWnd* w = Open();
  // The weight in red (over half), the money in black: the last red column lies left of the first black one.
  auto columns = [&](uint32_t rgb) {
    std::vector<int> found;
    // Tests strips one pixel wide from left to right, so the result is in ascending order and
    // front and back are the outermost columns of that colour.
    for (int x = 0; x < 280; ++x)
      if (Count(w, rgb, x, 100, x + 1, 120) > 0) found.push_back(x);
    return found;
  };
  for (int32_t max : {100, 2400, 24000}) {
    // Three quarters of the maximum keeps the line red while it grows: 75 / 100, 1800 / 2400,
    // 18000 / 24000.
    g_session.m_weight = max * 3 / 4, g_session.m_maxWeight = max, g_session.m_money = 12345;
    Draw(w);
    const std::vector<int> red = columns(0xFF0000), black = columns(0x000000);
    ASSERT_FALSE(red.empty());
    ASSERT_FALSE(black.empty());
    EXPECT_LT(red.back(), black.front()) << max;
    EXPECT_LT(black.back(), 280) << max;
    // The money starts at its column, or kLabelGap past the line's end where our font draws the line wider.
    char line[64];
    std::snprintf(line, sizeof line, "Weight : %3d / %3d", max * 3 / 4, max);
    // The line begins at x 5. If it were 120 wide it would end at 125, past 107, and the money
    // would start at 125 + kLabelGap.
    const int money = std::max(107, 5 + w->GetTextWidth(line, 0, 1, 14, 0) + kLabelGap);
    // The first black pixel need not lie exactly on the text's origin, so a few pixels either way
    // are allowed.
    EXPECT_GE(black.front(), money - 1) << max;
    EXPECT_LE(black.front(), money + 3) << max;
  }
  g_session.m_weight = 10, g_session.m_maxWeight = 100;
}

TEST_F(UIBasicInfoWndTest, ButtonsAndHotKeysToggleTheirWindows) {
  *g_windowMgr.GetWndInfo(WI_BASICINFO) = UIWndInfo{0, 0, 280, 120};
  UIBasicInfoWnd* w = Open();
  struct Case {
    int command, window;
  };
  // The same command opens the window and closes it again. The second check runs without
  // ProcessInput, so the window must leave the manager's list at once.
  for (Case c : {Case{126, WID_STATUS}, Case{128, WID_ITEM}, Case{129, WID_EQUIP}, Case{295, WID_QUEST}}) {
    w->SendMsg(nullptr, UM_COMMAND, c.command, 0, 0, 0);
    EXPECT_NE(g_windowMgr.FindWindow(c.window), nullptr) << c.command;
    w->SendMsg(nullptr, UM_COMMAND, c.command, 0, 0, 0);
    EXPECT_EQ(g_windowMgr.FindWindow(c.window), nullptr) << c.command;
  }
  // Alt+E reaches the panel through the window manager's key handling.
  g_windowMgr.SetModifiers(kModAlt);
  g_windowMgr.OnKeyDown('E', 0, 1);
  // Cleared so that the F11 press further down arrives without Alt.
  g_windowMgr.SetModifiers(0);
  EXPECT_NE(g_windowMgr.FindWindow(WID_ITEM), nullptr);
  // The cart opens only with a cart.
  w->SendMsg(nullptr, UM_COMMAND, UIBasicInfoWnd::kCart, 0, 0, 0);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_MERCHANT_ITEM), nullptr);
  // Bit 0x8 of the effect state stands for having a cart; the same command that did nothing before
  // now opens its window.
  g_session.m_effectState = 0x8;
  w->SendMsg(nullptr, UM_COMMAND, UIBasicInfoWnd::kCart, 0, 0, 0);
  EXPECT_NE(g_windowMgr.FindWindow(WID_MERCHANT_ITEM), nullptr);
  // F11 closes the main windows and leaves the panel mini.
  g_windowMgr.MakeWindow(WID_STATUS);
  g_windowMgr.OnKeyDown(plat::VK_F10 + 1, 0, 1);  // F11
  // Item, cart and status windows were all open before F11, so a null here means that the key
  // closed them.
  EXPECT_EQ(g_windowMgr.FindWindow(WID_ITEM), nullptr);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_STATUS), nullptr);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_MERCHANT_ITEM), nullptr);
  EXPECT_EQ(w->GetHeight(), 34);
}

TEST_F(UIBasicInfoWndTest, TheMapButtonCyclesTheMinimapOnlyOnMapsWithOne) {
  *g_windowMgr.GetWndInfo(WI_BASICINFO) = UIWndInfo{0, 0, 280, 120};
  g_session.m_minimapZoomWanted = 0;
  UIBasicInfoWnd* w = Open();
  g_windowMgr.m_minimapColor = 0xFFFFFFFFu;
  // With no minimap wanted the command leaves even the colour alone.
  w->SendMsg(nullptr, UM_COMMAND, UIBasicInfoWnd::kMap, 0, 0, 0);
  EXPECT_EQ(g_windowMgr.m_minimapColor, 0xFFFFFFFFu);
  g_session.m_minimapZoomWanted = 1;
  g_windowMgr.MakeWindow(WID_MINIMAP_ZOOM);
  w->SendMsg(nullptr, UM_COMMAND, UIBasicInfoWnd::kMap, 0, 0, 0);
  // The presses go round three states: full colour, then the top byte lowered to AA with the
  // window still open, then closed. The next press opens it again in full colour.
  EXPECT_EQ(g_windowMgr.m_minimapColor, 0xAAFFFFFFu);
  EXPECT_NE(g_windowMgr.FindWindow(WID_MINIMAP_ZOOM), nullptr);
  w->SendMsg(nullptr, UM_COMMAND, UIBasicInfoWnd::kMap, 0, 0, 0);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_MINIMAP_ZOOM), nullptr);
  w->SendMsg(nullptr, UM_COMMAND, UIBasicInfoWnd::kMap, 0, 0, 0);
  EXPECT_NE(g_windowMgr.FindWindow(WID_MINIMAP_ZOOM), nullptr);
  EXPECT_EQ(g_windowMgr.m_minimapColor, 0xFFFFFFFFu);
}

TEST_F(UIBasicInfoWndTest, TheWeightBalloonShowsThePercentageOnlyOverTheWeightInTheFullLayout) {
  *g_windowMgr.GetWndInfo(WI_BASICINFO) = UIWndInfo{0, 0, 280, 120};
  UIBasicInfoWnd* w = Open();
  g_session.m_weight = 33;
  InMode([&](RecordingMode& mode) {
    // Both points have the same y, so only x decides: 120 is over the money, 50 over the weight.
    w->OnMouseHover(120, 110);
    EXPECT_EQ(mode.GetHelpBalloon(), nullptr);
    w->OnMouseHover(50, 110);
    ASSERT_NE(mode.GetHelpBalloon(), nullptr);
    ASSERT_FALSE(mode.GetHelpBalloon()->GetLines().empty());
    // SetUp leaves the maximum at 100, so a weight of 33 is 33%.
    EXPECT_EQ(mode.GetHelpBalloon()->GetLines()[0], "Weight 33%");
  });
}

}  // namespace
