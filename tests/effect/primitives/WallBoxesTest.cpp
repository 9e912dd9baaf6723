// Walls and boxes: the light box's life, the wave box's quads by colour kind, the still prism and a box by
// pixels.
#include "../EffectFixture.h"
#include "gfx/Renderer.h"

namespace {

// Follows boxes through their life by stepping them, and checks their walls by queued triangles
// and by pixels. Stepping works out a light box's alpha and its height in value[2]; the draw tests
// run no step, so they set these fields themselves. Live wipes the values along with the rest and
// therefore comes first in each setup.
void Live(PrimElement& e, int16_t alpha) {
  e = PrimElement{};
  e.active = 1;
  e.alpha = alpha;
}

using WallBoxStepTest = EffectLogicTest;

TEST_F(WallBoxStepTest, ALightBoxFlaresFadesAndEndsOnFrameNinety) {
  CEffect* effect = LongEffect();
  CEffectPrimitive* p = effect->SpawnPrimitive(37, 0, 0, 0);
  p->m_duration = 1000;
  PrimElement& e = p->m_element[0];
  Live(e, 0);
  e.width = 10;
  CEffectPrimitive* prism = effect->SpawnPrimitive(66, 0, 0, 0);
  prism->m_duration = 1000;
  Live(prism->m_element[0], 77);
  prism->m_element[0].flag[0] = 5;
  Step(9);
  // The checks lie on 90 minus the frame: 81 at frame 9, 1 at frame 89 and 0 at frame 90, where
  // the element also turns inactive.
  EXPECT_EQ(e.alpha, 81);
  // The height uses the frame number as the angle of a sine, scaled by the width of 10.
  EXPECT_NEAR(e.value[2], 10 * GetSin(9), 1e-5);
  Step(80);  // frame 89
  EXPECT_EQ(e.alpha, 1);
  EXPECT_EQ(e.active, 1);
  Step();
  EXPECT_EQ(e.alpha, 0);
  EXPECT_EQ(e.active, 0);
  EXPECT_EQ(prism->m_element[0].alpha, 77);  // fade kind 5 keeps its alpha
}

using WallBoxDrawTest = EffectDrawTest;

TEST_F(WallBoxDrawTest, WaveBoxesDrawFourWallsOrSixInGrey) {
  CEffect* effect = LongEffect({0, 0, kDepth});
  CEffectPrimitive* p = effect->SpawnPrimitive(64, 0, 0, 0);
  PrimElement& e = p->m_element[0];
  for (const auto& [kind, quads] : {std::pair{0.0f, 4u}, {1.0f, 4u}, {2.0f, 6u}}) {
    Live(e, 200);
    e.value[0] = e.value[1] = 10;
    e.value[2] = 5;
    e.value[3] = kind;
    const size_t first = g_renderer->GetTriangleCount();
    p->Render(m_view.m_viewMatrix);
    ASSERT_EQ(g_renderer->GetTriangleCount() - first, 2 * quads) << kind;
    if (kind == 2.0f) {
      // Triangle 8 opens the fifth quad, the first one beyond the four walls. Its alpha is 200 * 2
      // = 400, held at 255.
      EXPECT_EQ(g_renderer->GetTriangle(first + 8).v[0].color, 0xFF505050u);  // doubled, capped
    }
  }
  g_renderer->ClearRenderLists();
}

TEST_F(WallBoxDrawTest, ALightBoxStandsAroundItsSpot) {
  CEffect* effect = LongEffect({0, 0, kDepth});
  CEffectPrimitive* p = effect->SpawnPrimitive(37, 0, 0, 0);
  p->m_pos = {0, 0, kDepth};
  PrimElement& e = p->m_element[0];
  Live(e, 255);
  e.value[0] = e.value[1] = 10;
  e.value[2] = 20;
  Draw();
  float x = 0, y = 0;
  // Half way up a wall 20 units high, and 10 units nearer than the centre.
  ScreenOf({0, -10, kDepth - 10}, &x, &y);  // the front wall
  EXPECT_GT(static_cast<int>(Pixel(static_cast<int>(x), static_cast<int>(y)) & 0xFF), 200);
  ScreenOf({0, -21, kDepth - 10}, &x, &y);
  // One unit above the top edge, then 8 pixels further up to keep clear of the edge itself.
  EXPECT_TRUE(ColorNear(Pixel(static_cast<int>(x), static_cast<int>(y) - 8), 0x000000, 8));
}

}  // namespace
