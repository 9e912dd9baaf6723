// Tubes: the skipping trail's segments by alpha, the link to its target actor and its end, and a beam by
// pixels.
#include "../EffectFixture.h"
#include "gfx/Renderer.h"

namespace {

// Checks tubes by the triangles they queue at a given alpha, by the pixels along a beam and by the
// end points that a step works out. The beam and the link need a Step before their ends can be
// checked, because it fills the aux points from the position and length or from the target actor.
void Live(PrimElement& e, int16_t alpha) {
  e = PrimElement{};
  e.active = 1;
  e.alpha = alpha;
}

using TubeDrawTest = EffectDrawTest;

TEST_F(TubeDrawTest, AFadedSkipTrailDrawsOnlyItsVisibleSegments) {
  CEffect* effect = LongEffect({0, 0, kDepth});
  CEffectPrimitive* p = effect->SpawnPrimitive(70, 0, 0, 0);
  PrimElement& e = p->m_element[0];
  Live(e, 95);
  e.frame = 1;
  e.width = 2;
  e.radius = 10;
  e.pos = {0, 0, kDepth};
  const size_t first = g_renderer->GetTriangleCount();
  p->Render(m_view.m_viewMatrix);
  // Alpha loses 5 per segment: 95 - 5 * 18 = 5 is still drawn, 95 - 5 * 19 = 0 is not. Each
  // visible segment takes three quads.
  EXPECT_EQ(g_renderer->GetTriangleCount() - first, 2u * 3 * 19);  // segment 19 would have alpha 0
  EXPECT_EQ(g_renderer->GetTriangle(first).v[0].color, 0x5FFFC80Au);
  g_renderer->ClearRenderLists();
}

TEST_F(TubeDrawTest, ABeamShinesAlongItsHeading) {
  CEffect* effect = LongEffect({0, 0, kDepth});
  CEffectPrimitive* p = effect->SpawnPrimitive(69, 0, 0, 0);
  p->m_duration = 1000;
  p->m_renderFlag = 5;
  PrimElement& e = p->m_element[0];
  Live(e, 200);
  e.pos = {-30, 0, kDepth};
  e.radius = 60;
  e.width = 3;
  e.value[4] = 2.0f;  // white
  Step();
  // The far end lies radius units along x: -30 + 60 = 30.
  EXPECT_FLOAT_EQ(e.aux[0].x, 30);
  Draw();
  float x = 0, y = 0;
  ScreenOf({0, 0, kDepth}, &x, &y);
  EXPECT_GT(static_cast<int>(Pixel(static_cast<int>(x), static_cast<int>(y)) & 0xFF), 200);
  ScreenOf({0, -10, kDepth}, &x, &y);
  EXPECT_TRUE(ColorNear(Pixel(static_cast<int>(x), static_cast<int>(y)), 0x000000, 8));
}

using TubeStepTest = EffectLogicTest;

TEST_F(TubeStepTest, ALinkBindsToItsTargetAndEndsWithoutOne) {
  CEffect* effect = LongEffect({0, 0, 0});
  CGameActor* target = new CGameActor;
  target->m_aid = 5000;
  target->m_pos = {0, 0, 40};
  m_world.AddActor(target);
  CEffectPrimitive* p = effect->SpawnPrimitive(38, 0, 0, 0);
  p->m_duration = 1000;
  PrimElement& e = p->m_element[0];
  Live(e, 45);
  // The target's actor id is held as a float here and has to equal m_aid above.
  e.value[0] = 5000;
  Step();
  EXPECT_FLOAT_EQ(e.aux[2].z, 40);
  // Both ends are lifted 8 units off the ground height of 0, since up is negative y.
  EXPECT_FLOAT_EQ(e.aux[2].y, -8);
  EXPECT_FLOAT_EQ(e.aux[0].y, -8);
  EXPECT_EQ(e.alpha, 47);  // frame 1 of the flicker: brighter
  EXPECT_EQ(e.active, 1);
  e.value[0] = 5001;  // nobody
  Step();
  EXPECT_EQ(e.active, 0);
  EXPECT_EQ(e.alpha, 0);
}

}  // namespace
