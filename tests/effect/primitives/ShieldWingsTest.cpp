// Shields, wings and waterfalls: the shield's layers and spin, the wings' root height by the camera, the
// waterfall's cut segments and a waterfall by pixels.
#include "../EffectFixture.h"
#include "gfx/Renderer.h"

namespace {

// Clears the element first, so a test sets its radius, width and flags after this call. A field
// left alone is 0, which the waterfall test relies on for a width without flow.
void Live(PrimElement& e, int16_t alpha) {
  e = PrimElement{};
  e.active = 1;
  e.alpha = alpha;
}

using ShieldDrawTest = EffectDrawTest;

TEST_F(ShieldDrawTest, AnOrangeShieldDrawsItsThreeLayersOrange) {
  CEffect* effect = LongEffect({0, 0, kDepth});
  CEffectPrimitive* p = effect->SpawnPrimitive(61, 0, 0, 0);
  PrimElement& e = p->m_element[0];
  Live(e, 100);
  e.width = 10;
  e.flag[0] = 2;
  size_t first = g_renderer->GetTriangleCount();
  p->Render(m_view.m_viewMatrix);
  ASSERT_EQ(g_renderer->GetTriangleCount() - first, 90u);  // 15 tiles in three layers
  // The three layers of a tile are queued one after another, so the first three quads are the
  // first tile's layers. The top byte 0x64 is the element's alpha of 100.
  for (int layer = 0; layer < 3; ++layer)
    EXPECT_EQ(g_renderer->GetTriangle(first + 2 * layer).v[0].color, 0x64FF9B00u) << layer;
  e.flag[0] = 0;  // green, the outer layer lighter and blended
  first = g_renderer->GetTriangleCount();
  p->Render(m_view.m_viewMatrix);
  // Third quad of the first tile, its outer layer: the kind changes the colour and blend mode,
  // while the alpha stays 100.
  EXPECT_EQ(g_renderer->GetTriangle(first + 4).v[0].color, 0x64E1FFE1u);
  EXPECT_EQ(g_renderer->GetTriangle(first + 4).destBlend, plat::kBlendInvSrcAlpha);
  g_renderer->ClearRenderLists();
}

TEST_F(ShieldDrawTest, AWaterfallWithoutFlowIsCutAwayOrWholeByItsKind) {
  CEffect* effect = LongEffect({0, 0, kDepth});
  CEffectPrimitive* p = effect->SpawnPrimitive(79, 0, 0, 0);
  PrimElement& e = p->m_element[0];
  Live(e, 200);
  e.radius = 20;
  for (int j = 0; j < 6; ++j) e.value[j] = 10.0f * j;
  size_t first = g_renderer->GetTriangleCount();
  p->Render(m_view.m_viewMatrix);
  // One quad is queued even when the flow leaves nothing to show; the cut appears as equal top and
  // bottom y, not as a missing quad.
  ASSERT_EQ(g_renderer->GetTriangleCount() - first, 2u);
  const RenderTriangle& cut = g_renderer->GetTriangle(first);
  EXPECT_FLOAT_EQ(cut.v[0].y, cut.v[2].y);  // zero height
  // With this flag set, the same still waterfall keeps its full height: v[0] lies above v[2], as
  // screen y grows downward.
  e.flag[1] = 1;
  first = g_renderer->GetTriangleCount();
  p->Render(m_view.m_viewMatrix);
  const RenderTriangle& whole = g_renderer->GetTriangle(first);
  EXPECT_LT(whole.v[0].y, whole.v[2].y);
  EXPECT_FLOAT_EQ(whole.v[2].tv, 0);
  g_renderer->ClearRenderLists();
}

TEST_F(ShieldDrawTest, AFlowingWaterfallShowsItsStrip) {
  CEffect* effect = LongEffect({0, 20, kDepth});
  CEffectPrimitive* p = effect->SpawnPrimitive(79, 0, 0, 0);
  p->m_duration = 1000;
  p->m_renderFlag = 5;
  PrimElement& e = p->m_element[0];
  Live(e, 255);
  e.radius = 30;
  e.width = 4;  // a flow period of 4 frames
  for (int j = 0; j < 6; ++j) e.value[j] = 10.0f * j;
  // Six frames go past one whole flow period of 4, so the strip is showing when it is drawn.
  Step(6);
  Draw();
  float x = 0, y = 0;
  ScreenOf({0, 25, kDepth}, &x, &y);  // inside the strip (from 25 above the effect to 15 below)
  EXPECT_GT(static_cast<int>(Pixel(static_cast<int>(x), static_cast<int>(y)) & 0xFF), 200);
  // Same height as the lit sample but 25 units to the side, so black here bounds the strip's
  // width.
  ScreenOf({25, 25, kDepth}, &x, &y);
  EXPECT_TRUE(ColorNear(Pixel(static_cast<int>(x), static_cast<int>(y)), 0x000000, 8));
}

using ShieldStepTest = EffectLogicTest;

TEST_F(ShieldStepTest, ATurningShieldSpinsAndTheWingsRootFollowsTheCamera) {
  CEffect* effect = LongEffect();
  CEffectPrimitive* shield = effect->SpawnPrimitive(61, 0, 0, 0);
  shield->m_duration = 1000;
  Live(shield->m_element[0], 0);
  shield->m_element[0].flag[0] = 1;
  CEffectPrimitive* wings = effect->SpawnPrimitive(76, 0, 0, 0);
  wings->m_duration = 1000;
  Live(wings->m_element[0], 200);
  Step();
  EXPECT_EQ(shield->m_element[0].angle, 270);  // frame 1: the owner's facing
  Step(3);
  // Three more frames at 10 degrees each: 270 + 30. The first step had replaced the 0 left by
  // Live.
  EXPECT_EQ(shield->m_element[0].angle, 300);
  EXPECT_NEAR(wings->m_element[0].value[0], -12.4f, 1e-4);
  // The root height is worked out during the step, so the new latitude shows only after another
  // Step: tilting to -60 moves it from -12.4 to -14.95.
  m_view.m_latitude = -60;
  Step();
  EXPECT_NEAR(wings->m_element[0].value[0], -14.95f, 1e-4);
}

}  // namespace
