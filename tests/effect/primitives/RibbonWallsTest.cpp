// Ribbons and wall bands: the closing ribbon, the wall's points and columns, the steps' fades and a wall by
// pixels.
#include "../EffectFixture.h"
#include "gfx/Renderer.h"

namespace {

// Replaces the whole element with a default one before filling it, so width, value, angle and
// frame must be set after this call; anything set earlier is lost.
void SetArc(PrimElement& e, int16_t arc, float radius, int16_t tilt) {
  e = PrimElement{};
  e.active = 1;
  e.alpha = 200;
  e.arc = arc;
  e.radius = radius;
  e.tilt = tilt;
}

using RibbonDrawTest = EffectDrawTest;

TEST_F(RibbonDrawTest, AFullRibbonClosesAndANinetyDegreeWallHasTwentyThreePoints) {
  CEffect* effect = LongEffect({0, 0, kDepth});
  CEffectPrimitive* ribbon = effect->SpawnPrimitive(77, 0, 0, 0);
  ribbon->m_pos = {0, 0, kDepth};
  SetArc(ribbon->m_element[0], 360, 20, 0);
  ribbon->m_element[0].width = 3;
  // The renderer's list keeps growing across renders, so each check counts from the total taken
  // just before its own Render.
  size_t first = g_renderer->GetTriangleCount();
  ribbon->Render(m_view.m_viewMatrix);
  // 40 triangles are 20 quads of two, so first + 38 opens the last quad, whose v[1] is the closing
  // point. A step of 18 degrees lands exactly on 360.
  ASSERT_EQ(g_renderer->GetTriangleCount() - first, 40u);
  EXPECT_EQ(g_renderer->GetTriangle(first + 38).v[1].x, g_renderer->GetTriangle(first).v[0].x);
  ribbon->m_element[0].arc = 359;  // a step of 17: the last point short of the start
  first = g_renderer->GetTriangleCount();
  ribbon->Render(m_view.m_viewMatrix);
  const size_t n = g_renderer->GetTriangleCount() - first;
  // The uneven step changes the number of quads, so the last one is found from the measured count
  // n, not from a fixed 38.
  EXPECT_NE(g_renderer->GetTriangle(first + n - 2).v[1].x, g_renderer->GetTriangle(first).v[0].x);

  CEffectPrimitive* wall = effect->SpawnPrimitive(62, 0, 0, 0);
  wall->m_pos = {0, 0, kDepth};
  SetArc(wall->m_element[0], 90, 10, 90);
  for (float& h : wall->m_element[0].value) h = 5;
  first = g_renderer->GetTriangleCount();
  wall->Render(m_view.m_viewMatrix);
  ASSERT_EQ(g_renderer->GetTriangleCount() - first, 44u);  // 23 points, 22 quads
  // The points run on past the last column: quads 19, 20 and 21 all keep column 19, while quads
  // before them advance through the texture.
  for (int q = 19; q < 22; ++q)
    EXPECT_FLOAT_EQ(g_renderer->GetTriangle(first + 2 * q).v[0].tu, 19 / 21.0f) << q;
  // Ten passes of a full circle: 10 x 11 points joined into one strip.
  CEffectPrimitive* ten = effect->SpawnPrimitive(74, 0, 0, 0);
  SetArc(ten->m_element[0], 360, 10, 90);
  first = g_renderer->GetTriangleCount();
  ten->Render(m_view.m_viewMatrix);
  // Each pass gives 10 quads, and joining the passes adds 9 linking quads between them: 110 points
  // in one strip make 109 quads.
  EXPECT_EQ(g_renderer->GetTriangleCount() - first, 2u * 109);
  g_renderer->ClearRenderLists();
}

TEST_F(RibbonDrawTest, ACloudWallStandsInItsPresetColour) {
  CEffect* effect = LongEffect({0, 0, kDepth});
  CEffectPrimitive* p = effect->SpawnPrimitive(62, 0, 0, 0);
  p->m_pos = {0, 0, kDepth};
  p->m_renderFlag = 5;
  p->m_scale = 18;  // preset 18: red, additive
  SetArc(p->m_element[0], 180, 10, 90);
  p->m_element[0].angle = 180;  // the half circle toward the camera
  p->m_element[0].alpha = 255;
  for (float& h : p->m_element[0].value) h = 20;
  Draw();
  float x = 0, y = 0;
  // Up is negative y, so -10 is halfway up a wall 20 high, and kDepth - 10 is its nearest point at
  // radius 10.
  ScreenOf({0, -10, kDepth - 10}, &x, &y);
  const uint32_t c = Pixel(static_cast<int>(x), static_cast<int>(y));
  EXPECT_GT(static_cast<int>(c >> 16), 200);
  EXPECT_LT(static_cast<int>(c & 0xFF), 10);
  ScreenOf({0, -20, kDepth - 10}, &x, &y);
  EXPECT_TRUE(ColorNear(Pixel(static_cast<int>(x), static_cast<int>(y) - 8), 0x000000, 8));
}

using RibbonStepTest = EffectLogicTest;

TEST_F(RibbonStepTest, AWallWidensAndFadesInAndADelayedVineWaitsItsTurn) {
  CEffect* effect = LongEffect();
  CEffectPrimitive* wall = effect->SpawnPrimitive(62, 0, 0, 0);
  wall->m_duration = 2000;
  SetArc(wall->m_element[0], 30, 10, 90);
  wall->m_element[0].alpha = 0;
  CEffectPrimitive* vine = effect->SpawnPrimitive(91, 0, 0, 0);
  vine->m_duration = 2000;
  SetArc(vine->m_element[0], 180, 10, 0);
  vine->m_element[0].alpha = 0;
  // The delay is a negative start frame: 19 steps only bring it to 0, with alpha and radius
  // untouched, and the 20th step is the first that fades the vine in.
  vine->m_element[0].frame = -19;
  Step(19);
  EXPECT_EQ(vine->m_element[0].alpha, 0);
  EXPECT_FLOAT_EQ(vine->m_element[0].radius, 10);
  Step();
  EXPECT_EQ(vine->m_element[0].alpha, 2);
  EXPECT_EQ(wall->m_element[0].alpha, 110);  // 10 a frame up to frame 11
  // The sweep grows 3 degrees a frame: 30 + 20 x 3 = 90 here, and 30 + 30 x 3 = 120 ten frames
  // later, when the alpha has long stopped rising.
  EXPECT_EQ(wall->m_element[0].arc, 90);
  Step(10);
  EXPECT_EQ(wall->m_element[0].arc, 120);
  EXPECT_EQ(wall->m_element[0].alpha, 110);
}

}  // namespace
