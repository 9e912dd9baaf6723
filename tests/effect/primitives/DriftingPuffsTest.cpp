// Drifting puffs and circling lights: the falling and spreading puffs, the alpha by height, the turned spray
// strip and puffs by pixels.
#include "../EffectFixture.h"
#include "effect/primitives/DriftingPuffs.h"
#include "gfx/Renderer.h"

#include <cmath>

namespace {

void SetPuffs(PrimElement& e, int8_t kind, float radius, float width) {
  e = PrimElement{};
  e.active = 1;
  e.flag[0] = static_cast<uint8_t>(kind);
  e.radius = radius;
  e.width = width;
}

using PuffStepTest = EffectLogicTest;

TEST_F(PuffStepTest, FallingPuffsStartOverAboveTheCentreAndSpreadingOnesFadeOut) {
  CEffect* effect = LongEffect();
  CEffectPrimitive* p = effect->SpawnPrimitive(29, 0, 0, 0);
  p->m_duration = 1000;
  PrimElement& falling = p->m_element[0];
  SetPuffs(falling, 14, 3, 0.5f);
  PuffPoint(falling, 0) = {7, 0.2f, 7};  // past the ground by the next fall
  PrimElement& spreading = p->m_element[1];
  SetPuffs(spreading, 15, 3, 0);
  PuffPoint(spreading, 0) = {30, -5, 0};  // more than 10 out
  Step();
  EXPECT_FLOAT_EQ(PuffPoint(falling, 0).x, 0);
  EXPECT_FLOAT_EQ(PuffPoint(falling, 0).y, -39.5f);
  EXPECT_EQ(spreading.flag[1], 5);  // its alpha is 10 lower
  Step(22);
  EXPECT_EQ(spreading.flag[1], 115);
  Step();  // 120: back at the centre
  EXPECT_EQ(spreading.flag[1], 0);
  EXPECT_FLOAT_EQ(PuffPoint(spreading, 0).x, 0);
  EXPECT_FLOAT_EQ(PuffPoint(spreading, 0).y, -5);
}

TEST_F(PuffStepTest, TheTurnedSprayStripIsLongInZAndNarrowInX) {
  CEffect* effect = LongEffect();
  CEffectPrimitive* p = effect->SpawnPrimitive(80, 0, 0, 0);
  p->m_duration = 1000;
  PrimElement& e = p->m_element[0];
  SetPuffs(e, 0, 2, 1);
  e.flag[11] = 1;
  float widestZ = 0;
  for (int n = 0; n < 200; ++n) {
    for (int i = 0; i < 4; ++i) PuffPoint(e, i).y = -9;  // all start again this frame
    Step();
    for (int i = 0; i < 4; ++i) {
      EXPECT_LE(std::fabs(PuffPoint(e, i).x), 5);
      widestZ = std::max(widestZ, std::fabs(PuffPoint(e, i).z));
    }
  }
  EXPECT_GT(widestZ, 15);
  EXPECT_LE(widestZ, 22);
}

using PuffDrawTest = EffectDrawTest;

TEST_F(PuffDrawTest, FallingPuffsShowByTheirHeight) {
  CEffect* effect = LongEffect({0, 0, kDepth});
  CEffectPrimitive* p = effect->SpawnPrimitive(29, 0, 0, 0);
  p->m_pos = {0, 0, kDepth};
  PrimElement& e = p->m_element[0];
  SetPuffs(e, 14, 3, 0);
  // No turn: the squares lie flat, each height its point's own.
  const float heights[4] = {-9.9f, -10, -45, 2};
  for (int i = 0; i < 4; ++i) PuffPoint(e, i) = {0, heights[i], 0};
  const size_t first = g_renderer->GetTriangleCount();
  p->Render(m_view.m_viewMatrix);
  ASSERT_EQ(g_renderer->GetTriangleCount() - first, 6u);  // the point under the ground is not drawn
  EXPECT_EQ(g_renderer->GetTriangle(first).v[0].color >> 24, 148u);
  EXPECT_EQ(g_renderer->GetTriangle(first + 2).v[0].color >> 24, 100u);
  EXPECT_EQ(g_renderer->GetTriangle(first + 4).v[0].color >> 24, 0u);
  g_renderer->ClearRenderLists();
}

TEST_F(PuffDrawTest, CirclingLightsShineAroundTheirOwner) {
  m_view.m_latitude = 0;
  CEffect* effect = LongEffect({0, 0, kDepth});
  CEffectPrimitive* p = effect->SpawnPrimitive(27, 0, 0, 0);
  p->m_duration = 1000;
  p->m_renderFlag = 5;
  PrimElement& e = p->m_element[0];
  SetPuffs(e, 0, 4, 0);
  e.flag[1] = 2;  // green
  for (int i = 0; i < 4; ++i) {
    e.value[4 + i] = 91.0f + 90 * i;  // one degree before the circle's quarters
    PuffPoint(e, i).y = -4;           // its turned square's first corner 1.2 above the ground
  }
  Step();
  EXPECT_NEAR(PuffPoint(e, 0).x, 20, 1e-4);  // at 90 degrees: 20 along x
  Draw();
  float x = 0, y = 0;
  ScreenOf({20, -4, kDepth}, &x, &y);
  const uint32_t c = Pixel(static_cast<int>(x), static_cast<int>(y));
  EXPECT_GT(static_cast<int>((c >> 8) & 0xFF), 120);
  EXPECT_GT((c >> 8) & 0xFF, c >> 16);
  ScreenOf({0, 0, kDepth}, &x, &y);
  EXPECT_TRUE(ColorNear(Pixel(static_cast<int>(x), static_cast<int>(y)), 0x000000, 8));
}

}  // namespace
