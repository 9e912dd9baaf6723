// Gauges: the progress bar's fill and percentage, the HP and SP gauges' pictures by share, the ratio bar's
// skin colours, warning and tooltip.
#include "UIArtFixture.h"
#include "app/ModeDraw.h"
#include "session/Session.h"
#include "ui/SkinMgr.h"
#include "ui/UIGauge.h"

namespace {

const std::string kGauge = "유저인터페이스/basic_interface/";

// Each gauge piece gets a colour of its own, so a single pixel read tells which picture was drawn
// there. The background is grey because grey reads the same in either byte order. It can be
// compared without Ref(), which the coloured pieces need.
class UIGaugeTest : public UIArtTest {
 public:
  void SetUp() override {
    UIArtTest::SetUp();
    Picture(kGauge + "gze_bg.bmp", 85, 9, 0x808080);
    for (auto [colour, left, mid, right] : {std::tuple{"blue", 0x000010, 0x000020, 0x000030},
                                            std::tuple{"red", 0x100000, 0x200000, 0x300000}}) {
      Picture(kGauge + "gze" + colour + "_left.bmp", 4, 9, left);
      Picture(kGauge + "gze" + colour + "_mid.bmp", 1, 9, mid);
      Picture(kGauge + "gze" + colour + "_right.bmp", 4, 9, right);
    }
  }
  // The gauges read g_session, which outlives the test, so the values are put back to 0 here or
  // the next test would start with them.
  void TearDown() override {
    g_session.m_hp = g_session.m_maxHp = g_session.m_sp = g_session.m_maxSp = 0;
    g_session.m_homunSp = g_session.m_homunMaxSp = 0;
    UIArtTest::TearDown();
  }
};

TEST_F(UIGaugeTest, ProgressBarFillsItsShareAndPrintsTheWholePercent) {
  auto* bar = AddAt(10, 10, 240, 15, new UIProgressBar);
  bar->SetValue(42.7f);
  g_windowMgr.Render();
  EXPECT_EQ(bar->GetPixelRef(0, 0), 0x00FFFF00u);  // frame
  // GetPixelRef gives a COLORREF with red in the lowest byte, so the bar is red 42, green 75, blue
  // 143.
  const uint32_t barRef = 42 | 75 << 8 | 143 << 16, backRef = 0x8E8E8E;
  EXPECT_EQ(bar->GetPixelRef(50, 7), barRef);
  // The frame takes one pixel on each side, which leaves 240 - 2 = 238. The share is cut to 101
  // whole columns, so the fill covers x 1 to 101 and the track begins at 102.
  EXPECT_EQ(bar->GetPixelRef(101, 1), barRef);  // 238 x 0.427 = 101.6
  EXPECT_EQ(bar->GetPixelRef(102, 1), backRef);
  EXPECT_EQ(bar->GetPixelRef(200, 7), backRef);

  // The text is " 42%" at (100, 0) in the big font, yellow.
  UIProgressBar same;
  // A second bar at exactly 42 must print the same text as 42.7, which shows that the fraction is
  // dropped and not rounded to 43. The comparison starts at x 102 because both fills end before
  // it, so only the text could differ there.
  same.Create(240, 15);
  same.SetValue(42.0f);
  same.OnDraw();
  for (int y = 0; y < 15; ++y)
    for (int x = 102; x < 150; ++x)
      ASSERT_EQ(bar->GetPixelRef(x, y), same.GetPixelRef(x, y)) << x << "," << y;
  int yellow = 0;
  for (int y = 0; y < 15; ++y)
    for (int x = 100; x < 150; ++x) yellow += bar->GetPixelRef(x, y) == 0x0000FFFFu;
  EXPECT_GT(yellow, 10);

  // Drawing again at 0 must paint the track over the old fill, text aside.
  bar->SetValue(0.0f);
  bar->OnDraw();
  EXPECT_EQ(bar->GetPixelRef(50, 7), backRef);
}

TEST_F(UIGaugeTest, HpGaugeUsesBluePiecesFromAQuarterAndKeepsItsPictureWhenOverfull) {
  auto* gauge = AddAt(0, 0, 85, 9, new UIHpGauge);
  struct Case {
    int32_t hp;
    // The ends are 4 pixels wide each, which leaves 85 - 8 = 77 for the middle. 77 x 30 / 100 =
    // 23.1 gives 23 pieces and 77 x 20 / 100 = 15.4 gives 15.
    int n;  // middle pieces
    uint32_t left, mid, right;
  } cases[] = {{30, 23, 0x000010, 0x000020, 0x000030}, {20, 15, 0x100000, 0x200000, 0x300000}};
  for (const Case& c : cases) {
    g_session.m_hp = c.hp;
    g_session.m_maxHp = 100;
    gauge->ClearSurface(0);
    gauge->OnDraw();
    EXPECT_EQ(gauge->GetPixelRef(0, 4), Ref(c.left)) << c.hp;
    EXPECT_EQ(gauge->GetPixelRef(4, 4), Ref(c.mid)) << c.hp;
    EXPECT_EQ(gauge->GetPixelRef(3 + c.n, 4), Ref(c.mid)) << c.hp;
    // For 23 pieces the middle covers x 4 to 26, the right end 27 to 30, and the background shows
    // again from 31. The checks sit on both sides of each border to catch a shift by one.
    EXPECT_EQ(gauge->GetPixelRef(4 + c.n, 4), Ref(c.right)) << c.hp;
    EXPECT_EQ(gauge->GetPixelRef(8 + c.n, 4), 0x808080u) << c.hp;
  }
  g_session.m_hp = 0;  // nothing but the background
  gauge->OnDraw();
  EXPECT_EQ(gauge->GetPixelRef(0, 4), 0x808080u);

  g_session.m_hp = 120;  // above the maximum: not even the background
  // The marker colour is in none of the pictures, so finding it afterwards proves that OnDraw
  // painted nothing.
  gauge->ClearSurface(0x123456);
  gauge->OnDraw();
  EXPECT_EQ(gauge->GetPixelRef(40, 4), 0x123456u);
  // 0 of 0 does not count as overfull: the background comes back over the marker, and the zero
  // maximum must not be divided by.
  g_session.m_maxHp = 0;
  g_session.m_hp = 0;
  gauge->OnDraw();
  EXPECT_EQ(gauge->GetPixelRef(0, 4), 0x808080u);
}

TEST_F(UIGaugeTest, SpGaugeShowsTheChosenCompanion) {
  auto* gauge = AddAt(0, 0, 85, 9, new UISpGauge);
  gauge->m_kind = kGaugeHomun;
  g_session.m_sp = 0, g_session.m_maxSp = 100;  // the player's SP is empty
  g_session.m_homunSp = 50, g_session.m_homunMaxSp = 100;
  gauge->OnDraw();
  // 38.5 is cut to 38, so the last middle piece is at x 41 and the right end starts at 42. With
  // the player's own 0 SP there would be no pieces at all.
  EXPECT_EQ(gauge->GetPixelRef(4 + 37, 4), Ref(0x000020));  // 77 x 50 / 100 = 38 pieces
  EXPECT_EQ(gauge->GetPixelRef(4 + 38, 4), Ref(0x000030));
}

// The skin's colour chip at (x, y) as COLORREF.
uint32_t Chip(int x, int y) {
  int r = 0, g = 0, b = 0;
  g_skinMgr.GetSkinColor(x, y, &r, &g, &b);
  return static_cast<uint32_t>(r | g << 8 | b << 16);
}

TEST_F(UIGaugeTest, RatioBarWarnsBelowAQuarterAndShowsItsShareOnHover) {
  // A colour chip with the frame, track and bar colours where the bar reads them.
  std::vector<uint32_t> chip(40 * 10, 0x808080);
  // The index is y x 40 + x: the frame colour is at (26, 2), the track at (30, 2) and the bar at
  // (2, 6).
  chip[2 * 40 + 26] = 0x111111, chip[2 * 40 + 30] = 0x222222, chip[6 * 40 + 2] = 0x00AA00;
  m_dir.Write("data/texture/유저인터페이스/colorchip.bmp", imgtest::Bmp24(40, 10, chip));
  int32_t current = 1, maximum = 3;
  auto* bar = AddAt(100, 200, 102, 6, new UIRatioBar);
  // The bar keeps the addresses, so a later change to current or maximum shows at the next OnDraw
  // without another call. Both variables must stay alive while the bar is drawn or hovered.
  bar->SetValuePointers(&current, &maximum);
  bar->OnDraw();
  EXPECT_EQ(bar->GetPixelRef(0, 0), Chip(26, 2));
  EXPECT_EQ(bar->GetPixelRef(1, 1), Chip(2, 6));
  EXPECT_EQ(bar->GetPixelRef(33, 1), Chip(2, 6));  // 100 / 3 = 33.3
  EXPECT_EQ(bar->GetPixelRef(34, 1), Chip(30, 2));

  // 1 of 5 is 20 %, below the quarter, whereas 1 of 3 was above it and kept the skin's colour.
  maximum = 5;
  bar->OnDraw();
  EXPECT_EQ(bar->GetPixelRef(1, 1), 0x0000FFu);  // red
  bar->m_noWarning = 1;
  bar->OnDraw();
  EXPECT_EQ(bar->GetPixelRef(1, 1), Chip(2, 6));

  maximum = 3;
  std::string text;
  InMode([&](RecordingMode& mode) {
    bar->OnMouseHover(5, 2);
    ASSERT_NE(mode.GetHelpBalloon(), nullptr);
    // The text is copied while the mode is still running, so the check below does not depend on
    // the balloon's lifetime.
    text = mode.GetHelpBalloon()->GetText();
  });
  EXPECT_EQ(text, "33.3 %");

  current = 4;  // above the maximum: nothing drawn, no tooltip
  bar->ClearSurface(0x123456);
  bar->OnDraw();
  EXPECT_EQ(bar->GetPixelRef(1, 1), 0x123456u);
  InMode([&](RecordingMode& mode) {
    bar->OnMouseHover(5, 2);
    EXPECT_EQ(mode.GetHelpBalloon(), nullptr);
  });
  UIRatioBar unset;  // no values: nothing
  unset.Create(10, 4);
  unset.OnDraw();
  // Magenta is what an undrawn surface holds, so this shows that OnDraw returned without painting
  // when it had no value pointers.
  EXPECT_EQ(unset.GetPixelRef(1, 1), 0xFF00FFu);
}

}  // namespace
