// Bars under characters: casting and HP bars by whole percent with the low colour, the HP/SP double bar of a
// companion, and the mouse passing through them.
#include "UITestFixture.h"
#include "session/Session.h"
#include "ui/UIBarBase.h"

namespace {

using UIBarBaseTest = UITest;

constexpr uint32_t kBack = 20 | 25 << 8 | 155 << 16, kTrack = 0x444444, kBar = 22 | 234 << 8 | 37 << 16;
constexpr uint32_t kLow = 234 | 22 << 8 | 22 << 16, kBar2 = 29 | 101 << 8 | 219 << 16;

// The number of pixels of row y, from x = 1, in the colour.
int Filled(const UIWindow& w, int y, uint32_t color) {
  int n = 0;
  while (w.GetPixelRef(1 + n, y) == color) ++n;
  return n;
}

TEST_F(UIBarBaseTest, CastAndHpBarsFillTheirWholePercent) {
  UICastBar cast;
  cast.Create(60, 6);
  struct Case {
    int32_t current, maximum;
    int filled;  // p x 60 x 0.01 - 2
  } cases[] = {{50, 100, 28}, {1, 100, 0}, {100, 100, 58}, {0, 100, 0}, {7, 0, 0}, {1, 3, 17}};
  for (const Case& c : cases) {
    cast.SetValue(c.current, c.maximum);
    cast.OnDraw();
    EXPECT_EQ(cast.GetPixelRef(0, 0), kBack);
    EXPECT_EQ(Filled(cast, 2, kBar), c.filled) << c.current << "/" << c.maximum;
    if (c.filled < 58) {
      EXPECT_EQ(cast.GetPixelRef(1 + c.filled, 2), kTrack);
    }
  }
  EXPECT_FALSE(cast.IsHitTestable());

  UIHpBar hp;
  hp.Create(60, 5);
  hp.SetValue(30, 100);
  hp.OnDraw();
  EXPECT_EQ(Filled(hp, 2, kBar), 16);
  hp.SetValue(24, 100);
  hp.OnDraw();
  EXPECT_EQ(Filled(hp, 2, kLow), 12);
  // An HP from the server beyond its maximum fills the bar inside its border, no more.
  for (int32_t current : {104, 150, INT32_MAX}) {
    hp.SetValue(current, current == INT32_MAX ? 1 : 100);
    hp.OnDraw();
    EXPECT_EQ(Filled(hp, 2, kBar), 58) << current;
    EXPECT_EQ(hp.GetPixelRef(59, 2), kBack) << current;
  }
  hp.SetValue(INT32_MIN, 3);
  hp.OnDraw();
  EXPECT_EQ(Filled(hp, 2, kTrack), 58);
}

TEST_F(UIBarBaseTest, DoubleBarShowsHpOverSpOfItsKindWithoutDividingByZero) {
  UIHpSpBar bar(2);
  bar.Create(60, 9);
  g_session.m_mercHp = 20, g_session.m_mercMaxHp = 100;
  g_session.m_mercSp = 0, g_session.m_mercMaxSp = 0;
  bar.OnDraw();
  // Half height (9 - 3) / 2 = 3: HP in rows 1-3, SP in rows 5-7.
  EXPECT_EQ(Filled(bar, 1, kLow), 10);
  EXPECT_EQ(bar.GetPixelRef(1, 4), kBack);
  EXPECT_EQ(Filled(bar, 5, kTrack), 58);
  g_session.m_mercSp = 50, g_session.m_mercMaxSp = 100;
  g_session.m_mercHp = 80;
  bar.OnDraw();
  EXPECT_EQ(Filled(bar, 3, kBar), 46);
  EXPECT_EQ(Filled(bar, 7, kBar2), 28);
  EXPECT_EQ(bar.GetPixelRef(1, 8), kBack);
  EXPECT_TRUE(bar.RefreshOnDataChange());
  g_session.m_mercHp = g_session.m_mercMaxHp = g_session.m_mercSp = g_session.m_mercMaxSp = 0;
}

TEST_F(UIBarBaseTest, ClicksReachTheWindowBelow) {
  std::vector<std::string> log;
  AddAt(0, 0, 200, 200, new LogWindow(&log, "below"));
  auto* bar = new UIHpBar;
  AddAt(50, 50, 60, 5, bar);
  Click(60, 52);
  std::erase_if(log, [](const std::string& line) { return line.find("move") != std::string::npos; });
  EXPECT_EQ(log, (std::vector<std::string>{"below down 60 52", "below up 60 52"}));
}

}  // namespace
