// Flat quads: the sonic wave's first step, the line's wrap, the colour kinds that draw nothing, the petal's
// falls, the collapsed blade, the tile grid and a ground slash by pixels.
#include "../EffectFixture.h"
#include "gfx/Renderer.h"

#include <cmath>

namespace {

// Checks flat quad primitives by stepping their elements and comparing positions, alpha and
// counters, or by drawing them and counting triangles or reading pixels. Live resets an element
// and only switches it on, so each test then sets the size, speed or alpha its kind needs. Draw
// tests that never step must supply the alpha themselves, since no fade-in has run.
void Live(PrimElement& e) {
  e = PrimElement{};
  e.active = 1;
}

using FlatQuadStepTest = EffectLogicTest;

TEST_F(FlatQuadStepTest, ASonicWaveAimsAndMovesOnItsFirstFrameAndShowsOnTheNext) {
  CEffect* effect = LongEffect({0, 0, 0});
  CEffectPrimitive* p = effect->SpawnPrimitive(86, 0, 0, 0);
  p->m_duration = 1000;
  p->m_offset = {100, 0, 0};
  PrimElement& e = p->m_element[0];
  Live(e);
  // A negative frame is a delay: two steps bring it to 0 without moving the wave, and the third is
  // its first real step.
  e.frame = -2;
  e.value[1] = 1;
  e.flag[1] = 1;  // turns by at most 5 degrees
  Step(2);
  EXPECT_FLOAT_EQ(e.pos.x, 0);
  Step();  // its first step after the delay
  EXPECT_TRUE(e.angle <= 5 || e.angle >= 355);
  // At speed 1 and a turn of at most 5 degrees, x advances by at least cos 5 = 0.996.
  EXPECT_GT(e.pos.x, 0.99f);
  EXPECT_EQ(e.alpha, 0);
  Step();
  EXPECT_EQ(e.alpha, 10);
  EXPECT_FLOAT_EQ(e.value[1], 1.02f);
}

TEST_F(FlatQuadStepTest, ALineWrapsOnItsTrackAndAPetalFallsThreeTimes) {
  CEffect* effect = LongEffect({0, 0, 0});
  CEffectPrimitive* line = effect->SpawnPrimitive(56, 0, 0, 0);
  line->m_duration = 1000;
  Live(line->m_element[0]);
  // 199 + 2 = 201 passes the end of a track 200 long and comes out as 1.
  line->m_element[0].value[1] = 199;
  line->m_element[0].value[3] = 2;
  CEffectPrimitive* petal = effect->SpawnPrimitive(78, 0, 0, 0);
  petal->m_duration = 100000;
  PrimElement& e = petal->m_element[0];
  Live(e);
  e.pos = {0, -30, 0};
  e.radius = 2;
  Step();
  EXPECT_FLOAT_EQ(line->m_element[0].value[1], 1);
  int restarts = 0;
  float lastY = e.pos.y;
  for (int i = 0; i < 1000; ++i) {
    Step();
    // Falling increases y, so a smaller y than before can only be a jump back to the top.
    if (e.pos.y < lastY) ++restarts;
    lastY = e.pos.y;
  }
  EXPECT_EQ(restarts, 2);  // the first fall and two more
  EXPECT_EQ(e.arc, 3);
  EXPECT_EQ(e.alpha, 0);
}

using FlatQuadDrawTest = EffectDrawTest;

TEST_F(FlatQuadDrawTest, OnlyKnownLineColoursDrawAndABladeWithoutLengthCollapses) {
  CEffect* effect = LongEffect({0, 0, kDepth});
  CEffectPrimitive* line = effect->SpawnPrimitive(56, 0, 0, 0);
  Live(line->m_element[0]);
  line->m_element[0].alpha = 100;
  line->m_element[0].radius = 100;
  line->m_element[0].width = 3;
  for (const auto& [kind, quads] : {std::pair{0, 1u}, {5, 0u}, {12, 1u}, {22, 1u}, {23, 0u}}) {
    line->m_element[0].flag[0] = static_cast<uint8_t>(kind);
    const size_t first = g_renderer->GetTriangleCount();
    line->Render(m_view.m_viewMatrix);
    EXPECT_EQ(g_renderer->GetTriangleCount() - first, 2 * quads) << kind;
  }
  CEffectPrimitive* blade = effect->SpawnPrimitive(44, 0, 0, 0);
  Live(blade->m_element[0]);
  blade->m_element[0].alpha = 100;
  blade->m_element[0].radius = 10;
  blade->m_element[0].value[1] = 5;
  // The lists still hold the line's triangles, so the count is taken anew before the blade and
  // again before the grid.
  size_t first = g_renderer->GetTriangleCount();
  blade->Render(m_view.m_viewMatrix);
  ASSERT_EQ(g_renderer->GetTriangleCount() - first, 2u);
  const RenderTriangle& t = g_renderer->GetTriangle(first);
  EXPECT_FLOAT_EQ(t.v[0].x, t.v[2].x);  // n = 0: both ends at the same distance
  CEffectPrimitive* grid = effect->SpawnPrimitive(72, 0, 0, 0);
  Live(grid->m_element[0]);
  grid->m_element[0].alpha = 40;
  grid->m_element[0].radius = 30;
  first = g_renderer->GetTriangleCount();
  grid->Render(m_view.m_viewMatrix);
  EXPECT_EQ(g_renderer->GetTriangleCount() - first, 84u);  // 7 x 6 tiles
  g_renderer->ClearRenderLists();
}

TEST_F(FlatQuadDrawTest, AGroundSlashLiesAcrossItsEffectSeenFromAbove) {
  // Turn about the origin first, then push away by kDepth; in the other order the turn would swing
  // the effect at the origin away from the view axis.
  m_view.m_viewMatrix.MakeXRotation(GetRadian(300));
  m_view.m_viewMatrix.AppendTranslate({0, 0, kDepth});
  CEffect* effect = LongEffect({0, 0, 0});
  CEffectPrimitive* p = effect->SpawnPrimitive(55, 0, 0, 0);
  p->m_duration = 1000;
  PrimElement& e = p->m_element[0];
  Live(e);
  e.radius = 30;  // half length along x
  e.width = 6;
  Step(20);
  EXPECT_EQ(e.alpha, 80);
  // Twenty steps of 4 gave only 80, too faint for the threshold of 200 below.
  e.alpha = 255;
  Draw();
  float x = 0, y = 0;
  // Both probes lie 20 units from the centre: along x that is inside the half length of 30, along
  // z it is well outside the width of 6, so a slash turned the wrong way fails.
  ScreenOf({20, 0, 0}, &x, &y);
  EXPECT_GT(static_cast<int>(Pixel(static_cast<int>(x), static_cast<int>(y)) & 0xFF), 200);
  ScreenOf({0, 0, 20}, &x, &y);  // beside the slash
  EXPECT_TRUE(ColorNear(Pixel(static_cast<int>(x), static_cast<int>(y)), 0x000000, 8));
}

}  // namespace
