// Ring bands: closed and open sweeps, the lifted bands, the pulse and cast rings' steps, the rising wall,
// a band and a cast circle by pixels.
#include "../../gfx/ImageWriters.h"
#include "../EffectFixture.h"
#include "gfx/Renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A band on element k: active, fully opaque, heights all h and finished.
void SetBand(PrimElement& e, int16_t arc, float radius, int16_t tilt, float h) {
  e = PrimElement{};
  e.active = 1;
  e.alpha = 255;
  e.arc = arc;
  e.radius = radius;
  e.tilt = tilt;
  e.width = h;
  for (int j = 0; j < 21; ++j) e.value[j] = h, e.flag[j] = 1;
}

using RingBandTest = EffectDrawTest;

TEST_F(RingBandTest, ClosedAndOpenSweepsHaveTheirPointsAndSegments) {
  CEffect* effect = LongEffect({0, 0, kDepth});
  CEffectPrimitive* p = effect->SpawnPrimitive(23, 0, 0, 0);
  p->m_pos = {0, 0, kDepth};
  SetBand(p->m_element[0], 360, 10, 90, 5);
  size_t first = g_renderer->GetTriangleCount();
  p->Render(m_view.m_viewMatrix);
  ASSERT_EQ(g_renderer->GetTriangleCount() - first, 40u);  // 20 quads
  // The last quad's base point is exactly the first one's: the ring closes.
  EXPECT_EQ(g_renderer->GetTriangle(first + 38).v[1].x, g_renderer->GetTriangle(first).v[0].x);
  EXPECT_EQ(g_renderer->GetTriangle(first + 38).v[1].y, g_renderer->GetTriangle(first).v[0].y);

  SetBand(p->m_element[0], 315, 10, 90, 5);
  first = g_renderer->GetTriangleCount();
  p->Render(m_view.m_viewMatrix);
  ASSERT_EQ(g_renderer->GetTriangleCount() - first, 42u);  // 22 points, 21 quads
  // The index stops at 20: the last two quads both carry segment 19.
  EXPECT_FLOAT_EQ(g_renderer->GetTriangle(first + 38).v[0].tu, 19 / 21.0f);
  EXPECT_FLOAT_EQ(g_renderer->GetTriangle(first + 40).v[0].tu, 19 / 21.0f);

  // Sweeps below 20 degrees draw nothing (and do not loop).
  SetBand(p->m_element[0], 19, 10, 90, 5);
  first = g_renderer->GetTriangleCount();
  p->Render(m_view.m_viewMatrix);
  EXPECT_EQ(g_renderer->GetTriangleCount(), first);
  g_renderer->ClearRenderLists();
}

TEST_F(RingBandTest, TwoExactHeightsLiftTheWholeBand) {
  CEffect* effect = LongEffect({0, 0, kDepth});
  CEffectPrimitive* p = effect->SpawnPrimitive(23, 0, 0, 0);
  p->m_pos = {0, 0, kDepth};
  float baseY[3];
  const float widths[3] = {6.0f, 6.001f, 24.001f};
  for (int k = 0; k < 3; ++k) {
    SetBand(p->m_element[0], 360, 10, 90, widths[k]);
    const size_t first = g_renderer->GetTriangleCount();
    p->Render(m_view.m_viewMatrix);
    baseY[k] = g_renderer->GetTriangle(first).v[0].y;
  }
  float y0 = 0, y2 = 0, x = 0;
  ScreenOf({10, 0, kDepth}, &x, &y0);
  ScreenOf({10, -2, kDepth}, &x, &y2);
  EXPECT_NEAR(baseY[0], y0, 1e-3);
  EXPECT_NEAR(baseY[1], y2, 1e-3);
  EXPECT_LT(baseY[2], y0);
  EXPECT_GT(baseY[2], y2);
  g_renderer->ClearRenderLists();
}

using RingStepTest = EffectLogicTest;

TEST_F(RingStepTest, PulseRingsGrowAlongAHalfSineAndPresetThreeRunsTheColumnAlone) {
  CEffect* effect = LongEffect();
  CEffectPrimitive* p = effect->SpawnPrimitive(23, 0, 0, 0);
  p->m_duration = 500;
  for (PrimElement& e : p->m_element) {
    e.active = 1;
    e.width = 20;
    e.arc = 360;
  }
  Step(90);
  const PrimElement& e0 = p->m_element[0];
  EXPECT_EQ(e0.frame, 90);
  EXPECT_EQ(e0.angle, 270);  // 3 degrees a frame, wrapped
  EXPECT_EQ(p->m_element[3].angle, 0);
  EXPECT_EQ(e0.alpha, 180);
  EXPECT_EQ(p->m_element[3].alpha, 60);
  for (int j = 0; j < 21; ++j) {
    EXPECT_FLOAT_EQ(e0.value[j], 20 * GetSin(9 * j)) << j;
    EXPECT_EQ(e0.flag[j], 0) << j;  // the test is strict: equal is not finished
  }
  Step(10);
  EXPECT_FLOAT_EQ(e0.value[10], 20);  // kept after frame 90
  // The fade-out window: the last 40 frames of the primitive's life.
  p->m_duration = 140;
  Step();
  EXPECT_EQ(e0.alpha, 175);
  EXPECT_EQ(p->m_element[3].alpha, 58);

  CEffectPrimitive* column = effect->SpawnPrimitive(23, 0, 0, 0);
  column->m_scale = 3.0f;
  for (PrimElement& e : column->m_element) e.active = 1;
  Step(5);
  EXPECT_EQ(column->m_element[0].frame, 0);
  EXPECT_EQ(column->m_element[0].angle, 0);
  EXPECT_EQ(column->m_element[3].frame, 5);
}

TEST_F(RingStepTest, TheRisingWallWaitsTwoHundredFramesThenStandsUp) {
  CEffect* effect = LongEffect();
  CEffectPrimitive* p = effect->SpawnPrimitive(41, 0, 0, 0);
  p->m_duration = 1000;
  PrimElement& e = p->m_element[0];
  e.active = 1;
  e.width = 30;
  Step(199);
  EXPECT_FLOAT_EQ(e.value[10], 0);
  Step(31);  // frame 230
  EXPECT_NEAR(e.value[0], 30 * GetSin(30), 1e-4);
  Step(70);
  EXPECT_FLOAT_EQ(e.value[20], 30);
}

TEST_F(RingStepTest, TheBobbingRingsHeightSwingsAroundItsBase) {
  CEffect* effect = LongEffect();
  CEffectPrimitive* p = effect->SpawnPrimitive(108, 0, 0, 0);
  p->m_duration = 1000;
  PrimElement& e = p->m_element[0];
  e.active = 1;
  e.aux[0].y = 10;
  Step(100);  // frame 100: 2.5 x sin(40) above the base
  EXPECT_NEAR(e.width, 10 + 2.5f * GetSin(40), 1e-5);
  // Past frame 90 the points take their target at once.
  for (int j = 0; j < 21; ++j) EXPECT_FLOAT_EQ(e.value[j], std::max(e.width * GetSin(9 * j), 0.0f)) << j;
  EXPECT_EQ(e.alpha, 95);  // faded in by 5 a frame up to frame 19; out only after frame 110
  EXPECT_EQ(e.angle, 0);
}

TEST_F(RingBandTest, ABandDrawsAWallOfItsPresetColourAroundItsCentre) {
  CEffect* effect = LongEffect({0, 0, kDepth});
  CEffectPrimitive* p = effect->SpawnPrimitive(23, 0, 0, 0);
  p->m_pos = {0, 0, kDepth};
  p->m_renderFlag = 5;
  p->m_scale = 18;  // preset 18: red, additive
  SetBand(p->m_element[0], 360, 10, 90, 20);
  Draw();
  float x = 0, yGround = 0, yTop = 0;
  ScreenOf({0, 0, kDepth - 10}, &x, &yGround);
  ScreenOf({0, -20, kDepth - 10}, &x, &yTop);
  const uint32_t inside = Pixel(static_cast<int>(x), static_cast<int>((yGround + yTop) / 2));
  EXPECT_GT(static_cast<int>(inside >> 16), 200);
  EXPECT_LT(static_cast<int>(inside & 0xFF), 10);
  EXPECT_TRUE(
      ColorNear(Pixel(static_cast<int>(x), static_cast<int>(yTop) - 8), 0x000000, 8));  // above the wall
}

TEST_F(RingBandTest, ACastCircleRisesUnderItsCasterAndEndsWithItsLife) {
  m_dir.Write("data/texture/effect/ring_blue.tga",
              imgtest::Tga(8, 8, 32, std::vector<uint32_t>(64, 0xFFFFFFFFu)));
  CGameActor* caster = AddOwner({0, 0, kDepth});
  const auto cast = Watch(caster->LaunchEffect(54, 0, 0, 0, 0));
  ASSERT_NE(cast, nullptr);
  Step(30);
  EXPECT_EQ(cast->m_duration, 70);  // raised for the circle
  ASSERT_EQ(cast->m_primList.size(), 1u);
  const auto circle = Watch(cast->m_primList[0]);
  EXPECT_EQ(circle->m_primId, 23);
  EXPECT_FLOAT_EQ(circle->m_scale, 2);
  Draw();
  // The column of light above the feet: preset 2, a pale blue.
  float x = 0, y = 0;
  ScreenOf(caster->m_pos, &x, &y);
  int lit = 0;
  for (int dy = 4; dy < 60; dy += 4) {
    const uint32_t c = Pixel(static_cast<int>(x), static_cast<int>(y) - dy);
    lit += (c & 0xFF) > 30 && (c & 0xFF) >= (c >> 16);
  }
  EXPECT_GT(lit, 5);
  Step(41);
  EXPECT_FALSE(Alive(cast));
  EXPECT_FALSE(Alive(circle));
}

}  // namespace
