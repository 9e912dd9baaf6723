// Waving, ripple and portal rings: the delayed ripple, the flat ripple's vanishing, a portal point that rises
// and falls, the repeating ripple's end, the flared ring's lean and a flared ring by pixels.
#include "../EffectFixture.h"
#include "effect/primitives/RingWaves.h"
#include "gfx/Renderer.h"

#include <cmath>

namespace {

void SetBand(PrimElement& e, int16_t arc, float radius, int16_t tilt, float width) {
  e = PrimElement{};
  e.active = 1;
  e.arc = arc;
  e.radius = radius;
  e.tilt = tilt;
  e.width = width;
}

using RingWaveStepTest = EffectLogicTest;

TEST_F(RingWaveStepTest, ARippleWaitsForItsStartFrameAndVanishesWhenFlat) {
  CEffect* effect = LongEffect();
  CEffectPrimitive* p = effect->SpawnPrimitive(30, 0, 0, 0);
  p->m_duration = 1000;
  PrimElement& late = p->m_element[0];
  SetBand(late, 360, 3.37f, 74, 5);
  late.frame = -20;
  Step(20);
  EXPECT_EQ(late.frame, 0);
  EXPECT_FLOAT_EQ(late.radius, 3.37f);
  EXPECT_EQ(late.alpha, 0);
  Step();
  EXPECT_NEAR(late.radius, 3.44f, 1e-5);
  EXPECT_EQ(late.alpha, 10);
  EXPECT_EQ(late.tilt, 73);
  // Below a tilt of 10 the band's alpha drops to 0 (then takes its fade-in) while it keeps growing.
  CEffectPrimitive* q = effect->SpawnPrimitive(30, 0, 0, 0);
  PrimElement& flat = q->m_element[0];
  SetBand(flat, 360, 3.0f, 10, 5);
  flat.alpha = 100;
  Step();
  EXPECT_EQ(flat.tilt, 10);
  EXPECT_EQ(flat.alpha, 10);
  EXPECT_NEAR(flat.radius, 3.07f, 1e-5);
}

TEST_F(RingWaveStepTest, APortalPointOfRuleTwoRisesAndFallsThenLiesFlat) {
  CEffect* effect = LongEffect();
  CEffectPrimitive* p = effect->SpawnPrimitive(60, 0, 0, 0);
  p->m_duration = 1000;
  PrimElement& e = p->m_element[0];
  SetBand(e, 360, 10, 90, 8);
  e.flag[0] = 1;  // spin kind 1, its point the full-height rule
  e.flag[5] = 2;
  e.mode = -1;
  Step(10);
  EXPECT_NEAR(e.value[5], 8 * GetSin(40), 1e-5);
  EXPECT_NEAR(e.value[0], 8 * GetSin(10), 1e-5);
  EXPECT_EQ(e.angle, 80);
  EXPECT_EQ(e.alpha, 50);
  Step(36);  // frame 46
  EXPECT_FLOAT_EQ(e.value[5], 0);
}

TEST_F(RingWaveStepTest, ARepeatingRippleOfKindOneEndsAfterItsCount) {
  CEffect* effect = LongEffect();
  CEffectPrimitive* p = effect->SpawnPrimitive(63, 0, 0, 0);
  p->m_duration = 1000;
  p->m_element[3].mode = 1;
  SetBand(p->m_element[0], 360, 0, 90, 4);
  int restarts = 0;
  for (int i = 0; i < 200 && p->m_element[0].active; ++i) {
    Step();
    if (p->m_element[0].frame == 0) ++restarts;
  }
  EXPECT_EQ(p->m_element[0].active, 0);
  EXPECT_GT(restarts, 0);
  EXPECT_GT(p->m_element[3].frame, 120);
}

TEST_F(RingWaveStepTest, TheFlaredRingsBandsLeanOutwardAndInwardAlike) {
  CEffect* effect = LongEffect({0, 0, 0});
  CEffectPrimitive* p = effect->SpawnPrimitive(34, 0, 0, 0);
  for (PrimElement& e : p->m_element) {
    SetBand(e, 9, 10, 45, 4);  // nine one-degree steps: the last base point at angle + 8
    e.angle = 192;
    e.alpha = 100;
    for (float& v : e.value) v = 4;
  }
  RenderFlaredRing(*p, m_view.m_viewMatrix);
  const float cx = GetCos(200), sz = GetSin(200);
  float outward[4];
  for (int k = 0; k < 4; ++k) {
    const PrimElement& e = p->m_element[k];
    outward[k] = (e.aux[0].x - e.pos.x) * cx + (e.aux[0].z - e.pos.z) * sz;
    EXPECT_NEAR(e.pos.x, 10 * cx, 1e-4) << k;
    EXPECT_LT(e.aux[0].y, 0) << k;  // the top stands above the ground
  }
  EXPECT_GT(outward[0], 0);
  EXPECT_LT(outward[1], 0);
  EXPECT_FLOAT_EQ(outward[0], outward[2]);
  EXPECT_FLOAT_EQ(outward[1], outward[3]);
  // A sweep below 9 degrees has no step: nothing is drawn and the render ends.
  p->m_element[0].arc = 8;
  p->m_element[0].pos = {0, 0, 0};
  RenderFlaredRing(*p, m_view.m_viewMatrix);
  EXPECT_FLOAT_EQ(p->m_element[0].pos.x, 0);
}

using RingWaveDrawTest = EffectDrawTest;

TEST_F(RingWaveDrawTest, AFlaredRingStandsAroundItsCentreInItsPresetColour) {
  CEffect* effect = LongEffect({0, 0, kDepth});
  CEffectPrimitive* p = effect->SpawnPrimitive(34, 0, 0, 0);
  p->m_pos = {0, 0, kDepth};
  p->m_renderFlag = 5;
  p->m_scale = 18;  // preset 18: red, additive
  PrimElement& e = p->m_element[0];
  SetBand(e, 360, 10, 90, 20);
  e.alpha = 255;
  for (float& v : e.value) v = 20;
  Draw();
  float x = 0, y = 0;
  ScreenOf({0, -10, kDepth - 10}, &x, &y);
  const uint32_t wall = Pixel(static_cast<int>(x), static_cast<int>(y));
  EXPECT_GT(static_cast<int>(wall >> 16), 200);
  EXPECT_LT(static_cast<int>(wall & 0xFF), 10);
  ScreenOf({0, -20, kDepth - 10}, &x, &y);  // above the wall's top
  EXPECT_TRUE(ColorNear(Pixel(static_cast<int>(x), static_cast<int>(y) - 8), 0x000000, 8));
}

}  // namespace
