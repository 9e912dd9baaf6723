// Rays and spikes: the blade's life, the flash ray's growth and colours, the collapsed spike and a flash ray
// seen from above by pixels.
#include "../EffectFixture.h"
#include "gfx/Renderer.h"

#include <cmath>

namespace {

// Checks blades, flash rays and spikes through their element fields, their queued triangles and
// finished pixels. Live resets an element and makes it active with a given alpha, so the tests set
// radius, arc and kind values after it. The first test steps frames to follow fading and growth,
// while the drawing tests render without stepping, so the fields are used just as they were set.
void Live(PrimElement& e, int16_t alpha) {
  e = PrimElement{};
  e.active = 1;
  e.alpha = alpha;
}

using RayStepTest = EffectLogicTest;

TEST_F(RayStepTest, ASlowBladeFadesInThenEndsAndAFlashRayGrowsFifteenPercentAFrame) {
  CEffect* effect = LongEffect();
  CEffectPrimitive* blade = effect->SpawnPrimitive(75, 0, 0, 0);
  blade->m_duration = 1000;
  Live(blade->m_element[0], 0);
  blade->m_element[0].flag[0] = 1;
  blade->m_element[0].value[0] = -100;  // far inside
  CEffectPrimitive* ray = effect->SpawnPrimitive(89, 0, 0, 0);
  ray->m_duration = 1000;
  Live(ray->m_element[0], 0);
  ray->m_element[0].radius = 1;
  Step(5);
  EXPECT_EQ(blade->m_element[0].alpha, 25);
  // Thirty frames have now run, and 1.15 to the power of 30 is about 66.2, the radius expected of
  // the ray.
  Step(25);
  EXPECT_NEAR(ray->m_element[0].radius, std::pow(1.15f, 30), 0.01f);
  EXPECT_GT(ray->m_element[0].radius, 66);
  int steps = 0;
  // The limit of 200 turns a blade that never ends into a failed check instead of an endless loop.
  while (blade->m_element[0].active && steps < 200) {
    Step();
    ++steps;
  }
  EXPECT_EQ(blade->m_element[0].active, 0);
  EXPECT_EQ(blade->m_element[0].alpha, 0);
  // The value moves by 1 a frame, the ending frame included: 30 frames before the loop bring -100
  // to -70, and the loop adds its own count.
  EXPECT_FLOAT_EQ(blade->m_element[0].value[0], -100 + 30 + steps);
}

using RayDrawTest = EffectDrawTest;

TEST_F(RayDrawTest, FlashRayKindsAndTheSpikesPulse) {
  CEffect* effect = LongEffect({0, 0, kDepth});
  CEffectPrimitive* ray = effect->SpawnPrimitive(89, 0, 0, 0);
  Live(ray->m_element[0], 100);
  ray->m_element[0].radius = 20;
  ray->m_element[0].value[4] = 4.0f;
  size_t first = g_renderer->GetTriangleCount();
  ray->Render(m_view.m_viewMatrix);
  ASSERT_EQ(g_renderer->GetTriangleCount() - first, 4u);
  // The top byte 0x64 is the element's alpha of 100. Triangles 0 and 1 belong to the inner ray, 2
  // and 3 to the outer one.
  EXPECT_EQ(g_renderer->GetTriangle(first).v[0].color, 0x640000FAu);      // blue inner ray, additive
  EXPECT_EQ(g_renderer->GetTriangle(first + 2).v[0].color, 0x64FAFA00u);  // yellow outer ray, blended
  EXPECT_EQ(g_renderer->GetTriangle(first + 2).destBlend, plat::kBlendInvSrcAlpha);
  CEffectPrimitive* spike = effect->SpawnPrimitive(81, 0, 0, 0);
  Live(spike->m_element[0], 100);
  spike->m_element[0].radius = 10;
  spike->m_element[0].arc = 270;  // length 0: its slivers meet at the foot
  first = g_renderer->GetTriangleCount();
  spike->Render(m_view.m_viewMatrix);
  ASSERT_EQ(g_renderer->GetTriangleCount() - first, 4u);
  // The radius is not zero, so the shared x of the two slivers comes from the arc.
  EXPECT_FLOAT_EQ(g_renderer->GetTriangle(first).v[1].x, g_renderer->GetTriangle(first + 2).v[1].x);
  g_renderer->ClearRenderLists();
}

TEST_F(RayDrawTest, AWhiteFlashRayLiesAlongItsHeading) {
  m_view.m_viewMatrix.MakeXRotation(GetRadian(300));
  // The translation follows the rotation, so the scene turns about the origin, where the effect
  // stands, and is then pushed away from the camera.
  m_view.m_viewMatrix.AppendTranslate({0, 0, kDepth});
  CEffect* effect = LongEffect({0, 0, 0});
  CEffectPrimitive* p = effect->SpawnPrimitive(89, 0, 0, 0);
  p->m_pos = {0, 0, 0};
  p->m_renderFlag = 5;
  PrimElement& e = p->m_element[0];
  Live(e, 255);
  e.radius = 60;
  e.value[4] = 3.0f;
  Draw();
  float x = 0, y = 0;
  // The point at 40 lies within the ray's length of 60. Its mirror at -40 must stay dark, which
  // shows that the ray runs one way from the centre.
  ScreenOf({40, 0, 0}, &x, &y);
  EXPECT_GT(static_cast<int>(Pixel(static_cast<int>(x), static_cast<int>(y)) & 0xFF), 200);
  ScreenOf({-40, 0, 0}, &x, &y);  // the other side of the centre
  EXPECT_TRUE(ColorNear(Pixel(static_cast<int>(x), static_cast<int>(y)), 0x000000, 8));
}

}  // namespace
