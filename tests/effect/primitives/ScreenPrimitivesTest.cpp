// Screen-space primitives: drift, colour wrap, the bouncing wedge, ring segments, the diamond's tips, and
// the status icon column with its countdown gauges by pixels.
#include "../../gfx/ImageWriters.h"
#include "../EffectFixture.h"
#include "gfx/Renderer.h"
#include "ui/UIWindowMgr.h"
#include "world/ActorMsgIds.h"

#include <vector>

namespace {

class ScreenPrimitiveTest : public EffectLogicTest {
 protected:
  CEffectPrimitive* Spawn(int kind) {
    if (!m_effect) {
      m_effect = LongEffect();
      m_effect->m_screenPos = {100, 50, 0};
    }
    CEffectPrimitive* p = m_effect->SpawnPrimitive(kind, 0, 0, 0);
    p->m_duration = 1000;
    return p;
  }
  CEffect* m_effect = nullptr;
};

TEST_F(ScreenPrimitiveTest, AQuadDriftsAlongItsHeadingOverTheAnchor) {
  CEffectPrimitive* p = Spawn(0);
  p->m_heading = 90;
  p->m_speed = 2;
  for (int f = 1; f <= 3; ++f) {
    Step();
    EXPECT_NEAR(p->m_pos.x, 100 + 2 * f, 1e-4) << f;
    EXPECT_NEAR(p->m_pos.y, 50, 1e-4) << f;
  }
  m_effect->m_screenPos.x = 200;  // the anchor moves: the quad goes with it
  Step();
  EXPECT_NEAR(p->m_pos.x, 208, 1e-4);
}

TEST_F(ScreenPrimitiveTest, RedWrapsWhileGreenAndBlueStopAtTheirEnds) {
  CEffectPrimitive* p = Spawn(2);
  p->m_red = p->m_green = 250;
  p->m_redSpeed = p->m_greenSpeed = 10;
  p->m_blue = 5;
  p->m_blueSpeed = -10;
  Step();
  EXPECT_EQ(p->m_red, 260);
  EXPECT_EQ(p->m_green, 255);
  EXPECT_EQ(p->m_blue, 0);
  Step();
  EXPECT_EQ(p->m_red, 0);
  Step();
  EXPECT_EQ(p->m_red, 10);
}

TEST_F(ScreenPrimitiveTest, AWedgeThatShrinksPastZeroBouncesBack) {
  CEffectPrimitive* p = Spawn(3);
  p->m_heightSize = 10;
  p->m_heightSpeed = -15;
  Step();
  EXPECT_FLOAT_EQ(p->m_heightSize, -5);
  Step();
  EXPECT_FLOAT_EQ(p->m_heightSpeed, 15);
  EXPECT_FLOAT_EQ(p->m_heightSize, 15);
  CEffectPrimitive* held = Spawn(3);  // flag 0x1: growth stops at 0
  held->m_flags = 0x1;
  held->m_heightSize = 10;
  held->m_heightSpeed = -15;
  Step(3);
  EXPECT_FLOAT_EQ(held->m_heightSize, 0);
}

TEST_F(ScreenPrimitiveTest, AFlatRingsThicknessStopsAtItsCap) {
  CEffectPrimitive* p = Spawn(4);
  p->m_radiusSpeed = 5;
  p->m_outerRadius = 12;
  Step(2);
  EXPECT_FLOAT_EQ(p->m_scale, 10);
  Step();
  EXPECT_FLOAT_EQ(p->m_scale, 12);
  EXPECT_FLOAT_EQ(p->m_radius, 15);
}

TEST_F(ScreenPrimitiveTest, AStatusIconCountsTheSecondsLeftOfItsStatus) {
  CEffectPrimitive* p = Spawn(0);
  p->m_element[0].active = 'b';
  p->m_element[0].angle = 250;
  struct Case {
    uint32_t endTime;
    int32_t seconds;
  } cases[] = {{300500, 200}, {140500, 40}, {100500, 0}, {StatusIconInfo::kNoEnd, 999},
               {90000, 999},  {0, 999}};
  for (const Case& c : cases) {
    g_windowMgr.m_statusIcons = {{250, c.endTime, 0}};
    Step();
    EXPECT_EQ(p->m_element[0].frame, c.seconds) << c.endTime;
  }
  g_windowMgr.m_statusIcons.clear();
  Step();
  EXPECT_EQ(p->m_element[0].frame, 999);
}

using ScreenPrimitiveDrawTest = EffectDrawTest;

TEST_F(ScreenPrimitiveDrawTest, RingSegmentsAndTheDiamondsTips) {
  CEffect* effect = AddOwner()->LaunchEffect(kPlainEffect, 0, 0, 0, 0);
  CEffectPrimitive* ring = effect->SpawnPrimitive(4, 0, 0, 0);
  ring->m_pos = {100, 100, 0};
  ring->m_radius = 20;
  ring->m_scale = 5;
  ring->m_arcAngle = 36;
  size_t first = g_renderer->GetTriangleCount();
  ring->Render(m_view.m_viewMatrix);
  ASSERT_EQ(g_renderer->GetTriangleCount() - first, 20u);
  const float us[5] = {0, 0.25f, 0.5f, 0.75f, 0};
  for (int s = 0; s < 5; ++s) EXPECT_FLOAT_EQ(g_renderer->GetTriangle(first + 2 * s).v[0].tu, us[s]) << s;
  EXPECT_FLOAT_EQ(g_renderer->GetTriangle(first).v[0].x, 115);  // inner point at angle 0
  EXPECT_FLOAT_EQ(g_renderer->GetTriangle(first).v[0].z, 0.000001f);

  CEffectPrimitive* diamond = effect->SpawnPrimitive(2, 0, 0, 0);
  diamond->m_pos = {50, 50, 0};
  diamond->m_widthSize = 20;
  diamond->m_heightSize = 12;
  first = g_renderer->GetTriangleCount();
  diamond->Render(m_view.m_viewMatrix);
  ASSERT_EQ(g_renderer->GetTriangleCount() - first, 2u);
  EXPECT_FLOAT_EQ(g_renderer->GetTriangle(first).v[0].y, 50 - 1);      // left tip h/6 above
  EXPECT_FLOAT_EQ(g_renderer->GetTriangle(first + 1).v[0].y, 50 + 1);  // right tip h/6 below
  EXPECT_EQ(g_renderer->GetTriangle(first).v[1].color, 0xFFFFFFFFu);
  g_renderer->ClearRenderLists();
}

TEST_F(ScreenPrimitiveDrawTest, TheStatusIconColumnShowsEachIconWithItsGauge) {
  const std::vector<uint32_t> blue(32 * 32, 0xFF0000FFu);
  for (const char* name : {"exp", "death", "item"})
    m_dir.Write(std::string("data/texture/effect/") + name + ".tga", imgtest::Tga(32, 32, 32, blue));
  m_dir.Write("data/texture/effect/white02.bmp", imgtest::Bmp24(4, 4, std::vector<uint32_t>(16, 0xFFFFFF)));
  const uint32_t now = plat::TimeMs();
  g_windowMgr.m_statusIcons = {{250, now + 40000, 0},             // 40 s left: gauge filled from 20 px down
                               {251, StatusIconInfo::kNoEnd, 0},  // no end: no gauge
                               {252, now + 200000, 0}};           // 200 s left: full gauge
  CEffect* column = AddPlayer()->LaunchEffect(164, 0, 0, 0, 0);
  ASSERT_NE(column, nullptr);
  Step();
  ASSERT_EQ(column->m_primList.size(), 3u);
  Draw();
  // First column at x 288 (320 - 32), rows at y 185 and 220; the third icon
  // starts a second column 45 pixels to the left (the screen is 240 high).
  EXPECT_TRUE(ColorNear(Pixel(288, 185), 0x0000FE, 8));
  EXPECT_TRUE(ColorNear(Pixel(288, 220), 0x0000FE, 8));
  EXPECT_TRUE(ColorNear(Pixel(243, 185), 0x0000FE, 8));
  EXPECT_TRUE(ColorNear(Pixel(243, 220), 0x000000, 8));
  auto red = [this](int x, int y) { return static_cast<int>(Pixel(x, y) >> 16); };
  // Icon 1: the strip's background alone above the fill, the fill below.
  EXPECT_GT(red(308, 175), 15);
  EXPECT_LT(red(308, 175), 45);
  EXPECT_GT(red(308, 195), 80);
  EXPECT_LT(red(305, 185), 8);  // between icon and strip
  // Icon 2: no gauge. Icon 3: filled from the top.
  EXPECT_LT(red(308, 215), 8);
  EXPECT_GT(red(263, 172), 80);
  // A rebuild request after a change of statuses builds the column again.
  g_windowMgr.m_statusIcons.pop_back();
  column->SendMsg(nullptr, AM_EFFECT_PARAM, 1, 0, 0);
  Step(2);
  EXPECT_EQ(column->m_primList.size(), 2u);
  Draw();
  EXPECT_TRUE(ColorNear(Pixel(243, 185), 0x000000, 8));
  g_windowMgr.m_statusIcons.clear();
}

}  // namespace
