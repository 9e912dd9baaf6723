// Aura wisps and the thunder core: a wisp's life cycle, the glow's fade-in, the core's orbit speeds and
// places, and a core by pixels.
#include "../EffectFixture.h"
#include "effect/primitives/DriftingPuffs.h"
#include "gfx/Renderer.h"

#include <cmath>

namespace {

using AuraStepTest = EffectLogicTest;

// Wisp 0 keeps its age in value[0] and its alpha in value[1]. Nine steps bring the alpha to 225,
// 25 a step; from then on it loses 12 a step, so age 10 has 213 and age 26 has 213 - 16 * 12 = 21.
TEST_F(AuraStepTest, AWispFlaresFadesAndIsBornAgainElsewhere) {
  CEffect* effect = LongEffect();
  CEffectPrimitive* p = effect->SpawnPrimitive(35, 0, 0, 0);
  // The life in frames must outlast all the steps below: a primitive past its duration is deleted,
  // and p and e would dangle.
  p->m_duration = 1000;
  PrimElement& e = p->m_element[0];
  e.active = 1;
  Step(9);
  EXPECT_FLOAT_EQ(e.value[1], 225);
  Step();
  EXPECT_FLOAT_EQ(e.value[1], 213);
  Step(16);  // age 26: alpha 21
  EXPECT_FLOAT_EQ(e.value[0], 26);
  EXPECT_FLOAT_EQ(e.value[1], 21);
  Step();  // age 27, alpha 9: born again
  EXPECT_FLOAT_EQ(e.value[0], 0);
  EXPECT_FLOAT_EQ(e.value[1], 0);
  // The new place varies, so only its bounds are checked. Heights are negative upwards: 3 to 10
  // above the ground.
  EXPECT_GE(e.value[2], 0);
  EXPECT_LT(e.value[2], 5);
  EXPECT_LE(PuffPoint(e, 0).y, -3);
  EXPECT_GE(PuffPoint(e, 0).y, -10);
}

TEST_F(AuraStepTest, TheThunderCoreCirclesAtTheSpeedAndRadiusOfItsKind) {
  struct Case {
    int8_t kind;
    float small;
    float orbitAfter30;
    float radius;
    float jitter;
  };
  // Over 30 steps the orbit angles 30, 15 and 10 mean 1, 1/2 and 1/3 of a degree a frame. The row
  // with small at 1 has the tighter circle but the wider jitter.
  const Case cases[] = {
      {0, 1.0f, 30, 5.5f, 0.7f}, {10, 0, 30, 7, 0.5f}, {12, 0, 10, 7, 0.5f}, {3, 0, 15, 7, 0.5f}};
  for (const Case& c : cases) {
    CEffect* effect = LongEffect({0, 0, 0});
    CEffectPrimitive* p = effect->SpawnPrimitive(32, 0, 0, 0);
    p->m_duration = 1000;
    PrimElement& e = p->m_element[0];
    e.active = 1;
    e.flag[0] = static_cast<uint8_t>(c.kind);
    e.value[10] = c.small;
    e.value[7] = -12;
    Step(30);
    EXPECT_FLOAT_EQ(e.value[6], c.orbitAfter30) << int{c.kind};
    EXPECT_EQ(e.alpha, 30);
    // Taking the circle's point at the present angle away from the position leaves only the
    // jitter, which must stay within its bound on each axis.
    const float dx = e.pos.x - c.radius * GetSin(static_cast<int>(e.value[6]));
    const float dz = e.pos.z - c.radius * GetCos(static_cast<int>(e.value[6]));
    EXPECT_LE(std::fabs(dx), c.jitter + 1e-4) << int{c.kind};
    EXPECT_LE(std::fabs(dz), c.jitter + 1e-4) << int{c.kind};
    EXPECT_LE(std::fabs(e.pos.y + 12), c.jitter + 1e-4) << int{c.kind};
    EXPECT_LT(e.value[8], 360);
  }
}

using AuraDrawTest = EffectDrawTest;

TEST_F(AuraDrawTest, TheGlowFadesInWithItsFramesInThreeLayers) {
  CEffect* effect = LongEffect({0, 0, kDepth});
  CEffectPrimitive* p = effect->SpawnPrimitive(99, 0, 0, 0);
  PrimElement& e = p->m_element[0];
  e.active = 1;
  e.radius = 3;
  // Rendering without a step keeps the frame at 40, and that becomes the outer layers' alpha,
  // 0x28, although the wisps' own alpha is 200.
  e.frame = 40;
  for (int i = 0; i < 4; ++i) e.value[4 * i + 1] = 200;
  const size_t first = g_renderer->GetTriangleCount();
  p->Render(m_view.m_viewMatrix);
  ASSERT_EQ(g_renderer->GetTriangleCount() - first, 24u);  // three passes of four wisps
  EXPECT_EQ(g_renderer->GetTriangle(first).v[0].color, 0x286464FFu);
  // Each layer queues four wisps of two triangles, so index 8 is the first triangle of the second
  // layer.
  EXPECT_EQ(g_renderer->GetTriangle(first + 8).v[0].color, 0x28000078u);
  g_renderer->ClearRenderLists();
}

TEST_F(AuraDrawTest, ATrembleCoreGlowsAroundItsPlace) {
  m_view.m_latitude = 0;
  CEffect* effect = LongEffect({0, 0, kDepth});
  CEffectPrimitive* p = effect->SpawnPrimitive(32, 0, 0, 0);
  p->m_duration = 1000;
  p->m_renderFlag = 5;
  PrimElement& e = p->m_element[0];
  e.active = 1;
  e.radius = 10;
  e.value[7] = -20;
  Step(200);  // faded in: alpha 200
  e.alpha = 255;
  Draw();
  float x = 0, y = 0;
  // The position is relative to the primitive and changes as the core circles, so the sample point
  // is worked out after the steps.
  ScreenOf({p->m_pos.x + e.pos.x, p->m_pos.y + e.pos.y, p->m_pos.z + e.pos.z}, &x, &y);
  const uint32_t centre = Pixel(static_cast<int>(x), static_cast<int>(y));
  EXPECT_GT(static_cast<int>(centre >> 16), 200);  // blue outer and yellow inner add up to white
  EXPECT_GT(static_cast<int>(centre & 0xFF), 200);
  // 8 units out is still inside the outer square of radius 10 but past the yellow inner one, so
  // red stays low.
  ScreenOf({p->m_pos.x + e.pos.x + 8, p->m_pos.y + e.pos.y, p->m_pos.z + e.pos.z}, &x, &y);
  const uint32_t rim = Pixel(static_cast<int>(x), static_cast<int>(y));  // the outer square alone
  EXPECT_LT(static_cast<int>(rim >> 16), 40);
  EXPECT_GT(static_cast<int>(rim & 0xFF), 200);
}

}  // namespace
