// Arc and bolt tubes: segments and quads per kind, the filled arch, the travelling wave, degenerate
// segments, histories at their limits, and a spark by pixels.
#include "../EffectFixture.h"
#include "gfx/Renderer.h"

namespace {

void Curve(PrimElement& e, const vector3d& pos, float segments, int16_t alpha) {
  e = PrimElement{};
  e.active = 1;
  e.frame = 1;
  e.alpha = alpha;
  e.width = 1;
  e.radius = 10;
  e.pos = pos;
  e.aux[0] = {1, segments, 0};
  for (int j = 0; j <= 20; ++j) e.value[j] = static_cast<float>(180 - 6 * j);
}

using ArcTubeDrawTest = EffectDrawTest;

TEST_F(ArcTubeDrawTest, EachKindDrawsItsSegmentsAsTriangularTubes) {
  struct Case {
    int kind;
    int16_t mode;    // colour kind of 100
    float segments;  // aux[0].y
    int16_t alpha;
    size_t quads;
  };
  const Case cases[] = {
      {100, 0, 3, 200, 9},                         // three segments of three quads
      {100, 3, 3, 200, 18},                        // with the glow: six per segment
      {100, -1, 3, 200, 0},                        // a negative colour kind draws nothing
      {100, 1, 3, 15, 6},                          // the third segment's alpha is gone
      {100, 0, 0, 200, 0},                         // no segments
      {100, 0, 99, 250, 60},                       // the history holds 20 segments at most
      {101, 0, 20, 200, 54},                       // segments 1 to 18 only
      {101, 0, 40, 200, 54},                       // beyond the jitter table: still 18
      {101, 0, 2, 200, 3},                         // segment 1 only
      {102, 0, 20, 200, 54}, {102, 0, 1, 200, 0},  // segment 0 is never drawn
  };
  CEffect* effect = LongEffect({0, 0, kDepth});
  for (const Case& c : cases) {
    CEffectPrimitive* p = effect->SpawnPrimitive(c.kind, 0, 0, 0);
    Curve(p->m_element[0], {0, 0, kDepth}, c.segments, c.alpha);
    p->m_element[0].mode = c.mode;
    const size_t first = g_renderer->GetTriangleCount();
    p->Render(m_view.m_viewMatrix);
    EXPECT_EQ(g_renderer->GetTriangleCount() - first, 2 * c.quads)
        << c.kind << " " << c.mode << " " << c.segments;
    if (c.kind == 100 && c.quads >= 6) {
      // Each segment 10 less alpha than the one before.
      EXPECT_EQ(g_renderer->GetTriangle(first).v[0].color >> 24, static_cast<uint32_t>(c.alpha));
      const size_t second = first + (c.mode == 3 ? 12 : 6);
      EXPECT_EQ(g_renderer->GetTriangle(second).v[0].color >> 24, static_cast<uint32_t>(c.alpha - 10));
    }
  }
  g_renderer->ClearRenderLists();
}

TEST_F(ArcTubeDrawTest, ASegmentOnOnePointTakesThePerpendicularHeading270) {
  CEffect* effect = LongEffect({0, 0, kDepth});
  CEffectPrimitive* p = effect->SpawnPrimitive(100, 0, 0, 0);
  Curve(p->m_element[0], {0, 0, kDepth}, 1, 200);
  p->m_element[0].value[0] = p->m_element[0].value[1] = 0;  // both at the foot
  const size_t first = g_renderer->GetTriangleCount();
  p->Render(m_view.m_viewMatrix);
  ASSERT_EQ(g_renderer->GetTriangleCount() - first, 6u);
  // The ring turns about heading 270: its points spread along z only, not x.
  for (int k = 0; k < 3; ++k) {
    const RenderTriangle& t = g_renderer->GetTriangle(first + 2 * k);
    float x = 0, y = 0;
    ScreenOf({0, 0, kDepth}, &x, &y);
    EXPECT_NEAR(t.v[0].x, x, 0.5) << k;
  }
  g_renderer->ClearRenderLists();
}

TEST_F(ArcTubeDrawTest, ASparkRunsAlongItsArchInItsColour) {
  CEffect* effect = LongEffect({-30, 0, kDepth});
  CEffectPrimitive* p = effect->SpawnPrimitive(100, 0, 0, 0);
  p->m_duration = 1000;
  p->m_renderFlag = 5;
  PrimElement& e = p->m_element[0];
  e.active = 1;
  e.frame = -2;  // starts after two frames
  e.alpha = 250;
  e.width = 3;
  e.radius = 30;
  e.aux[0] = {1, 20, 0};
  Step(2);
  EXPECT_FLOAT_EQ(e.value[0], 0);
  Step(30);
  EXPECT_FLOAT_EQ(e.value[0], 180);
  EXPECT_FLOAT_EQ(e.value[20], 66);  // the head of frame 11
  EXPECT_FLOAT_EQ(e.pos.x, -30);
  Draw();
  float x = 0, y = 0;
  ScreenOf({28, -7, kDepth}, &x, &y);  // near the head: orange
  const uint32_t c = Pixel(static_cast<int>(x), static_cast<int>(y));
  EXPECT_GT(static_cast<int>(c >> 16 & 0xFF), 150);
  EXPECT_LT(static_cast<int>(c & 0xFF), static_cast<int>(c >> 16 & 0xFF));
  ScreenOf({-30 + 6, -8, kDepth}, &x, &y);  // the foot's part of the arch is not reached yet
  EXPECT_TRUE(ColorNear(Pixel(static_cast<int>(x), static_cast<int>(y)), 0x000000, 8));
}

using ArcTubeStepTest = EffectLogicTest;

TEST_F(ArcTubeStepTest, AnElectricArchIsWholeAfterItsFirstFrame) {
  CEffect* effect = LongEffect({0, 0, 0});
  CEffectPrimitive* p = effect->SpawnPrimitive(101, 0, 0, 0);
  p->m_duration = 1000;
  PrimElement& e = p->m_element[0];
  e.active = 1;
  e.aux[0] = {1, 20, 0};
  Step();
  EXPECT_FLOAT_EQ(e.value[0], 180);
  EXPECT_FLOAT_EQ(e.value[1], 180);
  EXPECT_FLOAT_EQ(e.value[2], 171);
  EXPECT_FLOAT_EQ(e.value[20], 9);
  EXPECT_NEAR(e.radius, 0.4f, 1e-5);
  EXPECT_GE(e.alpha, 5);
  EXPECT_LE(e.alpha, 8);
  Step(40);  // grows, then fades once wider than 15
  EXPECT_NEAR(e.radius, 41 * 0.4f, 1e-3);
  Step(200);
  EXPECT_EQ(e.alpha, 0);
}

TEST_F(ArcTubeStepTest, TheBoltsWaveTravelsAndStaysWithinATurn) {
  CEffect* effect = LongEffect({0, 0, 0});
  CEffectPrimitive* p = effect->SpawnPrimitive(102, 0, 0, 0);
  p->m_duration = 1000;
  PrimElement& e = p->m_element[0];
  e.active = 1;
  e.aux[0] = {1, 20, 0};
  Step();
  // 21 steps of 18: the twentieth reaches 360 and starts over without a shift.
  EXPECT_FLOAT_EQ(e.value[0], 18);
  EXPECT_FLOAT_EQ(e.value[1], 18);
  EXPECT_FLOAT_EQ(e.value[2], 342);
  EXPECT_FLOAT_EQ(e.value[20], 18);
  Step();
  EXPECT_FLOAT_EQ(e.value[0], 26);
  EXPECT_FLOAT_EQ(e.value[2], 350);
  Step(2);
  EXPECT_FLOAT_EQ(e.value[2], 6);  // past a whole turn it starts over
  Step(500);
  for (float v : e.value) {
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 360);
  }
}

TEST_F(ArcTubeStepTest, SparksFollowTheirEffectAndHistoriesStayInTheirTable) {
  CGameActor* owner = AddOwner({5, 0, 5});
  owner->SetAid(4400);
  CEffect* effect = owner->LaunchEffect(kPlainEffect, 0, 0, 0, 0);
  effect->m_duration = CEffect::kUntilStopped;
  const auto p = Watch(effect->SpawnPrimitive(100, 0, 0, 0));
  p->m_duration = 1000;
  for (PrimElement& e : p->m_element) {
    e.active = 1;
    e.aux[0].y = 1e9f;  // far beyond the 21 values
  }
  p->m_element[3].aux[0].y = -5;
  Step(3);
  EXPECT_FLOAT_EQ(p->m_element[0].pos.x, 5);
  EXPECT_FLOAT_EQ(p->m_element[0].value[2], 12);
  ASSERT_TRUE(m_world.RemoveActor(4400));
  Step(2);
  EXPECT_FALSE(Alive(p));
}

}  // namespace
