// Ground squares: the layers and colours of the presets, the 23-degree fan, the popping and fading steps,
// and a square on the ground seen from above by pixels.
#include "../EffectFixture.h"
#include "gfx/Renderer.h"

#include <cmath>

namespace {

void SetSquare(PrimElement& e, float radius, int16_t alpha, int16_t angle) {
  e = PrimElement{};
  e.active = 1;
  e.radius = radius;
  e.alpha = alpha;
  e.angle = angle;
  e.tilt = 270;  // sin -1: the square at 0.8 of its radius
}

using GroundSquareTest = EffectDrawTest;

TEST_F(GroundSquareTest, PresetsGiveTheirLayersColoursAndAngles) {
  struct Case {
    float preset;
    size_t quads;
    uint32_t rgb;
    uint32_t dest;
  };
  const uint32_t add = plat::kBlendOne, blend = plat::kBlendInvSrcAlpha;
  const Case cases[] = {{101, 2, 0xFF0000, add}, {102, 1, 0xFFFF00, add}, {111, 1, 0x3737FF, add},
                        {112, 1, 0x69E169, add}, {100, 2, 0xFFFFFF, add}, {110, 1, 0xFFFFFF, blend},
                        {15, 1, 0x23FF23, add},  {0, 1, 0xFFFFFF, blend}, {50, 1, 0xFFFFFF, add}};
  CEffect* effect = LongEffect({0, 0, kDepth});
  CEffectPrimitive* p = effect->SpawnPrimitive(39, 0, 0, 0);
  SetSquare(p->m_element[0], 10, 200, 30);
  for (const Case& c : cases) {
    p->m_scale = c.preset;
    const size_t first = g_renderer->GetTriangleCount();
    p->Render(m_view.m_viewMatrix);
    ASSERT_EQ(g_renderer->GetTriangleCount() - first, 2 * c.quads) << c.preset;
    EXPECT_EQ(g_renderer->GetTriangle(first).v[0].color & 0xFFFFFF, c.rgb) << c.preset;
    EXPECT_EQ(g_renderer->GetTriangle(first).destBlend, c.dest) << c.preset;
  }
  // Preset 50 lays the four squares 23 degrees apart whatever their angle; 110 turns each by its own.
  for (int k = 0; k < 4; ++k) SetSquare(p->m_element[k], 10, 200, 30);
  p->m_scale = 50;
  p->Render(m_view.m_viewMatrix);
  for (int k = 0; k < 4; ++k) {
    const vector3d& q1 = p->m_element[k].aux[1];
    EXPECT_NEAR(q1.x, 8 * GetCos(23 * k), 1e-4) << k;
    EXPECT_NEAR(q1.z, 8 * GetSin(23 * k), 1e-4) << k;
  }
  p->m_scale = 110;
  p->Render(m_view.m_viewMatrix);
  EXPECT_NEAR(p->m_element[3].aux[1].x, 8 * GetCos(30), 1e-4);
  g_renderer->ClearRenderLists();
}

TEST_F(GroundSquareTest, ASquareLiesOnTheGroundAroundItsEffect) {
  // A camera looking down on the ground from 300 units away.
  m_view.m_viewMatrix.MakeXRotation(GetRadian(300));
  m_view.m_viewMatrix.AppendTranslate({0, 0, kDepth});
  CEffect* effect = LongEffect({0, 0, 0});
  CEffectPrimitive* p = effect->SpawnPrimitive(28, 0, 0, 0);
  p->m_duration = 1000;
  p->m_renderFlag = 5;
  p->m_scale = 101;  // red, two additive layers
  SetSquare(p->m_element[0], 30, 100, 0);
  Step(30);  // the pulse goes on: tilt 270 + 90 = 0, wrapped
  EXPECT_EQ(p->m_element[0].tilt, 0);
  Draw();
  float x = 0, y = 0;
  ScreenOf({0, 0, 0}, &x, &y);
  const uint32_t c = Pixel(static_cast<int>(x), static_cast<int>(y));
  EXPECT_GT(static_cast<int>(c >> 16), 140);  // two layers of alpha 100
  EXPECT_LT(static_cast<int>((c >> 8) & 0xFF), 10);
  ScreenOf({40, 0, 0}, &x, &y);  // beyond its corner
  EXPECT_TRUE(ColorNear(Pixel(static_cast<int>(x), static_cast<int>(y)), 0x000000, 8));
}

using GroundSquareStepTest = EffectLogicTest;

TEST_F(GroundSquareStepTest, PopSquaresGrowWhileTheyFadeAndFootprintsFadeEverySecondFrame) {
  CEffect* effect = LongEffect();
  CEffectPrimitive* pop = effect->SpawnPrimitive(88, 0, 0, 0);
  pop->m_duration = 1000;
  SetSquare(pop->m_element[0], 10, 0, 0);
  CEffectPrimitive* foot = effect->SpawnPrimitive(67, 0, 0, 0);
  foot->m_duration = 1000;
  SetSquare(foot->m_element[0], 10, 60, 0);
  Step(10);
  EXPECT_NEAR(pop->m_element[0].radius, 10 * std::pow(1.07f, 10), 1e-3);
  EXPECT_EQ(pop->m_element[0].alpha, 20);
  Step();
  EXPECT_NEAR(pop->m_element[0].radius, 10 * std::pow(1.07f, 11), 1e-3);
  EXPECT_EQ(pop->m_element[0].alpha, 19);
  Step(108);  // frame 119
  EXPECT_EQ(foot->m_element[0].alpha, 0);
  EXPECT_EQ(foot->m_element[0].frame, 119);
}

}  // namespace
