// Layered and serial billboards: the magic circle's layers and lift, the tunnel's frames and flip-book,
// the train's followers, collapsed shapes, and a magic circle by pixels.
#include "../EffectFixture.h"
#include "effect/primitives/ElementSteps.h"
#include "gfx/Renderer.h"

#include <cmath>

namespace {

using BillboardDrawTest = EffectDrawTest;

// The screen centre of quad q of a render: the middle of its corners 1 and 3.
void QuadCentre(size_t firstTriangle, size_t q, float* x, float* y) {
  // A quad is two triangles, so quad q starts 2 * q after the first. Corners v[0] and v[2] lie
  // opposite each other, which makes their midpoint the centre whatever the quad's turn.
  const RenderTriangle& t = g_renderer->GetTriangle(firstTriangle + 2 * q);
  *x = (t.v[0].x + t.v[2].x) * 0.5f;
  *y = (t.v[0].y + t.v[2].y) * 0.5f;
}

TEST_F(BillboardDrawTest, TheMagicCirclesLayersBrightenInwardAndItsKindSetsTheLift) {
  // A level camera keeps the lift a plain vertical offset on the screen, so it can be compared
  // with a projected point.
  m_view.m_latitude = 0;
  struct Case {
    uint8_t kind;
    float lift;
  };
  for (const Case c : {Case{0, 30}, Case{2, 40}}) {
    CEffect* effect = LongEffect({0, 0, kDepth});
    CEffectPrimitive* p = effect->SpawnPrimitive(131, 0, 0, 0);
    p->m_duration = 1000;
    PrimElement& e = p->m_element[0];
    e.active = 1;
    e.radius = 10;
    e.flag[4] = c.kind;
    // Starting at 100 matters for the innermost square: from 0 it gains 13 a frame for 19 frames
    // and stops at 247, short of the 250 expected below.
    for (int j = 1; j <= 10; ++j) e.value[j] = 100;  // the ramps reach their limits by frame 19
    Step(19);
    const size_t first = g_renderer->GetTriangleCount();
    p->Render(m_view.m_viewMatrix);
    ASSERT_EQ(g_renderer->GetTriangleCount() - first, 20u) << int{c.kind};
    for (int q = 0; q < 10; ++q)  // drawn from the innermost, alpha 250, out to the outermost, 70
      EXPECT_EQ(g_renderer->GetTriangle(first + 2 * q).v[0].color >> 24, static_cast<uint32_t>(250 - 20 * q));
    // Only the innermost square has the paler blue; the next one out already drops red and green
    // from 0x37 to 0x05.
    EXPECT_EQ(g_renderer->GetTriangle(first).v[0].color & 0xFFFFFF, 0x3737FFu);
    EXPECT_EQ(g_renderer->GetTriangle(first + 2).v[0].color & 0xFFFFFF, 0x0505FFu);
    float x = 0, y = 0, cx = 0, cy = 0;
    QuadCentre(first, 0, &x, &y);
    ScreenOf({0, -c.lift, kDepth}, &cx, &cy);
    EXPECT_NEAR(y, cy, 0.5) << int{c.kind};
    // The outermost square is 9 steps wider: 1 unit each for kind 2, 3 otherwise.
    const RenderTriangle& inner = g_renderer->GetTriangle(first);
    // Squares are queued from the inside out, so the tenth and outermost starts at 2 x 9 = 18.
    const RenderTriangle& outer = g_renderer->GetTriangle(first + 18);
    float ex = 0, ey = 0;
    ScreenOf({0, -c.lift, kDepth}, &cx, &cy);
    ScreenOf({c.kind == 2 ? 9.0f : 27.0f, -c.lift, kDepth}, &ex, &ey);
    // A corner sits at 45 degrees from the centre, so only cos 45 of the extra size shows along x:
    // 27 units wider moves the corner by about 19. ex - cx turns those units into pixels at this
    // depth.
    EXPECT_NEAR(std::fabs(outer.v[0].x - inner.v[0].x), (ex - cx) * std::cos(3.14159265f / 4), 0.6);
    // The circle is switched off because its effect is still there when the next case runs its own
    // 19 steps.
    p->m_element[0].active = 0;
  }
  g_renderer->ClearRenderLists();
}

TEST_F(BillboardDrawTest, TunnelAndTrainDrawTheirQuadsAndUnknownShapesCollapse) {
  m_view.m_latitude = 0;
  CEffect* effect = LongEffect({0, 0, kDepth});
  struct Case {
    int kind;
    uint8_t colourKind;
    float shape;
    size_t quads;
  };
  // The tunnel queues 14 quads and the train 5, but each has a colour kind that draws nothing: 1
  // for the tunnel, 4 for the train.
  const Case cases[] = {{133, 0, 0, 14}, {133, 4, 1, 14}, {133, 1, 0, 0}, {133, 3, 2, 14},
                        {134, 0, 0, 5},  {134, 3, 2, 5},  {134, 4, 0, 0}};
  for (const Case& c : cases) {
    CEffectPrimitive* p = effect->SpawnPrimitive(c.kind, 0, 0, 0);
    PrimElement& e = p->m_element[0];
    e.active = 1;
    e.frame = 5;
    e.alpha = 200;
    e.radius = 10;
    e.value[10] = c.shape;
    e.flag[2] = c.colourKind;
    e.flag[5] = 10;
    e.pos = {100, 0, kDepth};
    // No Step runs before this render, so the test calls FaceCamera itself.
    FaceCamera(*p);
    const size_t first = g_renderer->GetTriangleCount();
    p->Render(m_view.m_viewMatrix);
    EXPECT_EQ(g_renderer->GetTriangleCount() - first, 2 * c.quads) << c.kind << " " << int{c.colourKind};
  }
  // A shape other than 0, 1 or 2 puts every corner on the first.
  CEffectPrimitive* p = effect->SpawnPrimitive(134, 0, 0, 0);
  PrimElement& e = p->m_element[0];
  e.active = 1;
  e.frame = 5;
  e.alpha = 200;
  e.radius = 10;
  // The shape is a float, and 1.5 falls between the known values. The quad is still queued, but
  // with its corners on one spot it covers no area.
  e.value[10] = 1.5f;
  e.flag[5] = 10;
  FaceCamera(*p);
  const size_t first = g_renderer->GetTriangleCount();
  p->Render(m_view.m_viewMatrix);
  const RenderTriangle& t = g_renderer->GetTriangle(first);
  EXPECT_NEAR(t.v[0].x, t.v[1].x, 1e-4);
  EXPECT_NEAR(t.v[0].y, t.v[2].y, 1e-4);
  g_renderer->ClearRenderLists();
}

TEST_F(BillboardDrawTest, TheTrainsFollowersHideWhileItIsFaint) {
  CEffect* effect = LongEffect({0, 0, kDepth});
  CEffectPrimitive* p = effect->SpawnPrimitive(134, 0, 0, 0);
  PrimElement& e = p->m_element[0];
  e.active = 1;
  e.frame = 3;
  e.radius = 10;
  e.flag[5] = 6;
  e.pos = {60, 0, kDepth};
  // Followers lose 20 x (5 + i) from the leader's alpha. At 120 the first gets 120 - 120 = 0 and
  // the rest are held at 0; at 200 they get 80, 60, 40 and 20. All five quads are queued in both
  // cases, so hiding is done by alpha alone.
  for (const int16_t alpha : {120, 200}) {
    e.alpha = alpha;
    const size_t first = g_renderer->GetTriangleCount();
    p->Render(m_view.m_viewMatrix);
    ASSERT_EQ(g_renderer->GetTriangleCount() - first, 10u);
    EXPECT_EQ(g_renderer->GetTriangle(first).v[0].color >> 24, static_cast<uint32_t>(alpha));
    for (int i = 1; i < 5; ++i)
      EXPECT_EQ(g_renderer->GetTriangle(first + 2 * i).v[0].color >> 24,
                static_cast<uint32_t>(std::max(alpha - 20 * (5 + i), 0)));
  }
  g_renderer->ClearRenderLists();
}

TEST_F(BillboardDrawTest, AMagicCircleGlowsBlueAboveItsEffect) {
  m_view.m_latitude = 0;
  CEffect* effect = LongEffect({0, 0, kDepth});
  CEffectPrimitive* p = effect->SpawnPrimitive(131, 0, 0, 0);
  p->m_duration = 1000;
  p->m_renderFlag = 5;
  PrimElement& e = p->m_element[0];
  e.active = 1;
  e.radius = 8;
  // The ramps start from 0 here, and 19 frames bring the centre to its brightest before the outer
  // squares fade.
  Step(19);
  Draw();
  float x = 0, y = 0;
  ScreenOf({0, -30, kDepth}, &x, &y);
  const uint32_t c = Pixel(static_cast<int>(x), static_cast<int>(y));
  EXPECT_GT(static_cast<int>(c & 0xFF), 200);
  EXPECT_LT(static_cast<int>(c >> 16 & 0xFF), 150);
  // The mirrored point below the effect must stay black, which shows that the circle is lifted and
  // not centred on the effect.
  ScreenOf({0, 30, kDepth}, &x, &y);
  EXPECT_TRUE(ColorNear(Pixel(static_cast<int>(x), static_cast<int>(y)), 0x000000, 8));
}

using BillboardStepTest = EffectLogicTest;

TEST_F(BillboardStepTest, TheTunnelsFlipBookTurnsEveryFourthFrameWithinItsPages) {
  CEffect* effect = LongEffect({0, 0, 0});
  CEffectPrimitive* p = effect->SpawnPrimitive(133, 0, 0, 0);
  p->m_duration = 1000;
  p->m_numTexture = 13;
  PrimElement& e = p->m_element[0];
  e.active = 1;
  e.flag[0] = 11;
  // Eight steps are two page turns, and they also raise the alpha by 10 a frame to 80.
  Step(8);
  EXPECT_EQ(e.flag[0], 0);  // 12, then back to 0 at 13
  EXPECT_EQ(e.alpha, 80);
  p->m_numTexture = 0;  // no pages at all: stays on the first
  Step(8);
  EXPECT_EQ(e.flag[0], 0);
  // This reaches frame 216, well inside the duration of 1000, so the fade to 0 comes from the
  // tunnel's own timing and not from the end of its life.
  Step(200);
  EXPECT_EQ(e.alpha, 0);
}

TEST_F(BillboardStepTest, TheMagicCircleFadesItsOuterSquaresFirstAndItsCentreLast) {
  CEffect* effect = LongEffect({0, 0, 0});
  CEffectPrimitive* p = effect->SpawnPrimitive(131, 0, 0, 0);
  p->m_duration = 1000;
  PrimElement& e = p->m_element[0];
  e.active = 1;
  e.radius = 10;
  Step(40);
  EXPECT_FLOAT_EQ(e.value[1], 0);
  EXPECT_FLOAT_EQ(e.value[10], 13 * 19);  // the innermost holds until frame 100
  // Frame 110 is 10 frames past the hold at 5 a frame, hence the 50 lost. The remaining 197 needs
  // about 40 more frames, so by frame 210 the value has stopped at 0 and not gone negative.
  Step(70);
  EXPECT_FLOAT_EQ(e.value[10], 13 * 19 - 50);
  Step(100);
  EXPECT_FLOAT_EQ(e.value[10], 0);
}

}  // namespace
