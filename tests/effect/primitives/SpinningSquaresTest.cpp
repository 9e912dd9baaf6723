// Spinning squares: the slash's colour kinds and its on-top kind, the spark's sparkle window and trail
// copies, the strike frame's fade-in and a slash by pixels.
#include "../EffectFixture.h"
#include "gfx/Renderer.h"

namespace {

// Elements are filled in by hand on a long-lived effect and then checked in two ways. The draw
// tests look either at the triangles queued in the global renderer or at the pixels of a drawn
// picture, while the step test advances two primitives together and reads their element fields.
// Live resets the whole element, so positions, flags and values have to be set after it.
void Live(PrimElement& e, int16_t alpha) {
  e = PrimElement{};
  e.active = 1;
  e.alpha = alpha;
}

using SpinningDrawTest = EffectDrawTest;

TEST_F(SpinningDrawTest, SlashKindsDrawInTheirColoursAndKindSixOnTop) {
  CEffect* effect = LongEffect({0, 0, kDepth});
  CEffectPrimitive* p = effect->SpawnPrimitive(43, 0, 0, 0);
  PrimElement& e = p->m_element[0];
  struct Case {
    uint8_t kind;
    bool draws;
    uint32_t rgb;
  };
  for (const Case& c :
       {Case{0, true, 0x6496FF}, Case{4, true, 0xFF3232}, Case{6, true, 0xFA6464}, Case{7, false, 0}}) {
    Live(e, 100);
    e.pos = {0, 0, kDepth};
    e.value[1] = 5;
    e.flag[0] = c.kind;
    // The list still holds the triangles of earlier passes, so each pass counts from here. One
    // quad is two triangles.
    const size_t first = g_renderer->GetTriangleCount();
    p->Render(m_view.m_viewMatrix);
    ASSERT_EQ(g_renderer->GetTriangleCount() - first, c.draws ? 2u : 0u) << int{c.kind};
    if (!c.draws) continue;
    const RenderTriangle& t = g_renderer->GetTriangle(first);
    EXPECT_EQ(t.v[0].color & 0xFFFFFF, c.rgb) << int{c.kind};
    // Compares two truth values, so it also fails if kind 0 or 4 lands on top.
    EXPECT_EQ(t.v[0].oow == 1.0f && t.v[0].z < 1e-6f, c.kind == 6) << int{c.kind};
  }
  g_renderer->ClearRenderLists();
}

TEST_F(SpinningDrawTest, ASparksCopiesFadeByTheirPlaceAndSparkleWhite) {
  CEffect* effect = LongEffect({0, 0, kDepth});
  CEffectPrimitive* p = effect->SpawnPrimitive(52, 0, 0, 0);
  PrimElement& e = p->m_element[0];
  Live(e, 240);
  e.width = 3;
  e.pos = e.aux[0] = e.aux[1] = e.aux[2] = {0, 0, kDepth};
  size_t first = g_renderer->GetTriangleCount();
  p->Render(m_view.m_viewMatrix);
  ASSERT_EQ(g_renderer->GetTriangleCount() - first, 8u);
  const uint32_t alphas[4] = {240, 120, 80, 60};
  // Copy k has alpha 240 / (k + 1) and starts at triangle 2 * k: the third copy has 240 / 3 = 80.
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(g_renderer->GetTriangle(first + 2 * k).v[0].color, alphas[k] << 24 | 0x4646FF);
  e.flag[3] = 2;
  first = g_renderer->GetTriangleCount();
  p->Render(m_view.m_viewMatrix);
  // Triangle 2 opens the second copy, whose alpha drops from 120 to 30 as it turns white.
  EXPECT_EQ(g_renderer->GetTriangle(first + 2).v[0].color, 30u << 24 | 0xFFFFFF);
  g_renderer->ClearRenderLists();
}

TEST_F(SpinningDrawTest, AnUprightSlashShinesAtItsOrbitPoint) {
  CEffect* effect = LongEffect({0, 0, kDepth});
  CEffectPrimitive* p = effect->SpawnPrimitive(43, 0, 0, 0);
  p->m_renderFlag = 5;
  PrimElement& e = p->m_element[0];
  Live(e, 255);
  e.pos = {0, 0, kDepth};
  e.radius = 20;  // on the orbit at longitude 0: 20 along x
  e.value[1] = 8;
  e.flag[0] = 1;
  Draw();
  float x = 0, y = 0;
  ScreenOf({20, 0, kDepth}, &x, &y);
  const uint32_t c = Pixel(static_cast<int>(x), static_cast<int>(y));
  EXPECT_GT(static_cast<int>(c >> 16), 200);
  EXPECT_LT(static_cast<int>(c & 0xFF), 200);
  // The centre of the orbit must stay black, which shows that the radius moved the slash away from
  // pos.
  ScreenOf({0, 0, kDepth}, &x, &y);
  EXPECT_TRUE(ColorNear(Pixel(static_cast<int>(x), static_cast<int>(y)), 0x000000, 8));
}

using SpinningStepTest = EffectLogicTest;

TEST_F(SpinningStepTest, ASparkSparklesInItsWindowAndTheFrameFadesIn) {
  CEffect* effect = LongEffect();
  CEffectPrimitive* spark = effect->SpawnPrimitive(52, 0, 0, 0);
  spark->m_duration = 10000;
  Live(spark->m_element[0], 0);
  spark->m_element[0].flag[2] = static_cast<uint8_t>(-20);  // the window: frames 140 to 160
  CEffectPrimitive* frame = effect->SpawnPrimitive(71, 0, 0, 0);
  frame->m_duration = 10000;
  Live(frame->m_element[0], 0);
  std::vector<int> lit;
  for (int f = 1; f <= 200; ++f) {
    Step();
    // Packs frame and flag into one number: 1572 is frame 157 with flag 2.
    if (spark->m_element[0].flag[3]) lit.push_back(f * 10 + spark->m_element[0].flag[3]);
  }
  EXPECT_EQ(lit, (std::vector<int>{1551, 1572, 1591}));
  EXPECT_EQ(spark->m_element[0].flag[1], 1);  // bursting since frame 155
  // Alpha gains 1 per frame: 200 after 200 steps, 254 after 54 more, and five further steps stop
  // at 255 instead of reaching 259.
  EXPECT_EQ(frame->m_element[0].alpha, 200);
  Step(54);
  EXPECT_EQ(frame->m_element[0].alpha, 254);
  Step(5);
  EXPECT_EQ(frame->m_element[0].alpha, 255);
}

}  // namespace
