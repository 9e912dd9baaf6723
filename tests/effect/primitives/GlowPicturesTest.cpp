// Glow pictures: the copies and halos each glow kind draws, the delayed rise, the late growth and a glow by
// pixels.
#include "../EffectFixture.h"
#include "gfx/Renderer.h"

namespace {

void SetGlow(PrimElement& e, uint8_t kind, float radius, float opacity) {
  e = PrimElement{};
  e.active = 1;
  e.flag[4] = kind;
  e.radius = radius;
  for (int j = 1; j <= 10; ++j) e.value[j] = opacity;
}

using GlowDrawTest = EffectDrawTest;

TEST_F(GlowDrawTest, EachGlowKindDrawsItsCopiesAndHalos) {
  struct Case {
    uint8_t kind;
    size_t quads;
    uint32_t firstColour;
  };
  const Case cases[] = {{0, 10, 0x64000000u}, {1, 10, 0x64FFFFFFu}, {3, 11, 0x320A0A0Au},
                        {5, 20, 0x64FFFFFFu}, {6, 20, 0x64FFFFFFu}, {7, 20, 0x64FFFFFFu}};
  CEffect* effect = LongEffect({0, 0, kDepth});
  CEffectPrimitive* p = effect->SpawnPrimitive(147, 0, 0, 0);
  for (const Case& c : cases) {
    SetGlow(p->m_element[0], c.kind, 5, 100);
    const size_t first = g_renderer->GetTriangleCount();
    p->Render(m_view.m_viewMatrix);
    ASSERT_EQ(g_renderer->GetTriangleCount() - first, 2 * c.quads) << int{c.kind};
    EXPECT_EQ(g_renderer->GetTriangle(first).v[0].color, c.firstColour) << int{c.kind};
  }
  EXPECT_EQ(g_renderer->GetTriangle(g_renderer->GetTriangleCount() - 1).v[0].color,
            0x64FF0505u);  // the red halo
  // With every opacity at 0 the live element draws nothing.
  SetGlow(p->m_element[0], 1, 5, 0);
  const size_t first = g_renderer->GetTriangleCount();
  p->Render(m_view.m_viewMatrix);
  EXPECT_EQ(g_renderer->GetTriangleCount(), first);
  g_renderer->ClearRenderLists();
}

TEST_F(GlowDrawTest, AnAdditiveGlowBrightensAboveItsEffect) {
  m_view.m_latitude = 0;
  CEffect* effect = LongEffect({0, 30, kDepth});  // below the middle: the glow stands 40 higher
  CEffectPrimitive* p = effect->SpawnPrimitive(68, 0, 0, 0);
  p->m_duration = 1000;
  p->m_renderFlag = 5;
  SetGlow(p->m_element[0], 6, 4, 0);
  Step(19);  // risen by 13 a frame, the largest copy to its ceiling of 70
  EXPECT_FLOAT_EQ(p->m_element[0].value[10], 247);
  EXPECT_FLOAT_EQ(p->m_element[0].value[1], 70);
  Draw();
  float x = 0, y = 0;
  ScreenOf({0, -10, kDepth}, &x, &y);
  const uint32_t centre = Pixel(static_cast<int>(x), static_cast<int>(y));
  EXPECT_GT(static_cast<int>(centre & 0xFF), 200);
  ScreenOf({0, 15, kDepth}, &x, &y);  // below its largest halo
  EXPECT_TRUE(ColorNear(Pixel(static_cast<int>(x), static_cast<int>(y)), 0x000000, 8));
}

using GlowStepTest = EffectLogicTest;

TEST_F(GlowStepTest, ADelayedGlowRisesLateAndKindFourGrowsAfterFrame25) {
  CEffect* effect = LongEffect();
  CEffectPrimitive* p = effect->SpawnPrimitive(68, 0, 0, 0);
  p->m_duration = 1000;
  PrimElement& late = p->m_element[0];
  SetGlow(late, 1, 10, 0);
  late.frame = -10;
  PrimElement& four = p->m_element[1];
  SetGlow(four, 4, 10, 0);
  Step(10);
  EXPECT_FLOAT_EQ(late.value[10], 0);
  EXPECT_FLOAT_EQ(late.radius, 10);
  Step();  // the eleventh frame
  EXPECT_FLOAT_EQ(late.value[10], 13);
  EXPECT_FLOAT_EQ(four.radius, 10);
  Step(14);  // frame 25 of kind 4: not yet growing
  EXPECT_FLOAT_EQ(four.radius, 10);
  Step();
  EXPECT_FLOAT_EQ(four.radius, 10 * 1.01f);
  EXPECT_FLOAT_EQ(four.value[10], 242);
  EXPECT_FLOAT_EQ(four.value[9], 230 - 7 * 5);
}

}  // namespace
