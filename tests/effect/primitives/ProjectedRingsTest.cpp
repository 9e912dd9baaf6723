// Projected rings, bands and the sphere: the spiral's trail, the ring and sphere layouts, the band's turn
// and closing, the idle kind and a sphere by pixels.
#include "../EffectFixture.h"
#include "gfx/Renderer.h"

#include <cmath>

namespace {

using ProjectedRingStepTest = EffectLogicTest;

TEST_F(ProjectedRingStepTest, TheSpiralLeavesItsSegmentsBehindFadingAndLower) {
  CEffect* effect = LongEffect({0, 0, 0});
  CEffectPrimitive* p = effect->SpawnPrimitive(10, 0, 0, 0);
  p->m_duration = 1000;
  p->m_numTrail = 10;
  p->m_headingSpeed = 20;
  p->m_radius = 30;
  p->m_heightSpeed = -2;
  p->m_scale = 4;
  p->ResetTrail();
  Step(12);
  EXPECT_FLOAT_EQ(p->m_trail[0].alpha, 254);
  for (int k = 1; k < 10; ++k) {
    const TrailRecord &newer = p->m_trail[k - 1], &older = p->m_trail[k];
    EXPECT_NEAR(older.corner[0].y - newer.corner[0].y, 2, 1e-4) << k;  // 2 lower
    const float angleNewer = std::atan2(newer.corner[0].x, -newer.corner[0].z) * 180 / 3.14159265f;
    const float angleOlder = std::atan2(older.corner[0].x, -older.corner[0].z) * 180 / 3.14159265f;
    EXPECT_NEAR(std::remainder(angleNewer - angleOlder, 360.0f), 20, 0.01) << k;
    EXPECT_LT(older.alpha, newer.alpha) << k;
  }
}

TEST_F(ProjectedRingStepTest, TheBandTurnsTwiceItsSpeedAndItsUpperRingCloses) {
  CEffect* effect = LongEffect();
  CEffectPrimitive* p = effect->SpawnPrimitive(13, 0, 0, 0);
  p->m_headingSpeed = 5;
  p->m_flags = 0x1;
  p->m_innerRadius = 30;
  p->m_fadeOutFrame = 70;
  Step(2);
  EXPECT_FLOAT_EQ(p->m_heading, 20);
  Step(68);  // frame 69
  EXPECT_FLOAT_EQ(p->m_innerRadiusSpeed, 0);
  Step();  // frame 70
  EXPECT_FLOAT_EQ(p->m_innerRadiusSpeed, -30.0f / 31);
  Step(29);  // frames 71 to 99 narrow it by 30/31 each
  EXPECT_NEAR(p->m_innerRadius, 30 - 29 * 30.0f / 31, 1e-3);
  EXPECT_LT(p->m_alpha, 10);
  // The invisible twin turns once its speed a frame.
  CEffectPrimitive* twin = effect->SpawnPrimitive(18, 0, 0, 0);
  twin->m_headingSpeed = 5;
  Step(2);
  EXPECT_FLOAT_EQ(twin->m_heading, 10);
}

TEST_F(ProjectedRingStepTest, TheIdleKindLivesItsLifeAndDrawsNothing) {
  CEffect* effect = LongEffect();
  CEffectPrimitive* p = effect->SpawnPrimitive(17, 0, 0, 0);
  p->m_duration = 5;
  Step(5);
  EXPECT_TRUE(Alive(p));
  EXPECT_FLOAT_EQ(p->m_pos.z, 300);
  Step();
  EXPECT_FALSE(Alive(p));
  EXPECT_TRUE(m_boxes.shown.empty());
}

using ProjectedRingDrawTest = EffectDrawTest;

TEST_F(ProjectedRingDrawTest, RingsAndTheSphereLayTheirCellsOut) {
  CEffect* effect = LongEffect({0, 0, kDepth});
  CEffectPrimitive* rings = effect->SpawnPrimitive(12, 0, 0, 0);
  rings->m_numTrail = 3;
  rings->m_radius = 10;
  rings->ResetTrail();
  size_t first = g_renderer->GetTriangleCount();
  rings->Render(m_view.m_viewMatrix);
  ASSERT_EQ(g_renderer->GetTriangleCount() - first, 60u);
  EXPECT_FLOAT_EQ(g_renderer->GetTriangle(first + 20).v[0].tu, 0.5f);  // the second ring's first cell

  CEffectPrimitive* sphere = effect->SpawnPrimitive(14, 0, 0, 0);
  sphere->m_radius = 10;
  first = g_renderer->GetTriangleCount();
  sphere->Render(m_view.m_viewMatrix);
  ASSERT_EQ(g_renderer->GetTriangleCount() - first, 100u);
  const RenderTriangle& last = g_renderer->GetTriangle(first + 98);
  EXPECT_NEAR(last.v[0].tu, 0.9f, 1e-5);
  EXPECT_NEAR(last.v[0].tv, 0.8f, 1e-5);
  EXPECT_NEAR(last.v[1].tv, 1.0f, 1e-5);
  // A step too fine for the records is cut at 512 instead of overrunning.
  sphere->m_arcAngle = 10;
  first = g_renderer->GetTriangleCount();
  sphere->Render(m_view.m_viewMatrix);
  EXPECT_LE(g_renderer->GetTriangleCount() - first, 512u);
  g_renderer->ClearRenderLists();
}

TEST_F(ProjectedRingDrawTest, ASphereCoversItsCentreInItsColour) {
  CEffect* effect = LongEffect({0, 0, kDepth});
  CEffectPrimitive* p = effect->SpawnPrimitive(14, 0, 0, 0);
  p->m_duration = 1000;
  p->m_radius = 20;
  p->m_red = 0, p->m_green = 0;
  p->m_arcAngle = 18;
  Step();
  Draw();
  float x = 0, y = 0;
  ScreenOf({0, 0, kDepth}, &x, &y);
  EXPECT_GT(static_cast<int>(Pixel(static_cast<int>(x), static_cast<int>(y)) & 0xFF), 200);
  ScreenOf({30, 0, kDepth}, &x, &y);
  EXPECT_TRUE(ColorNear(Pixel(static_cast<int>(x), static_cast<int>(y)), 0x000000, 8));
}

}  // namespace
