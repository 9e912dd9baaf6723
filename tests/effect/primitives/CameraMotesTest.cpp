// Camera-facing motes: squares by kind above and below the reference, triplet and firefly colours, the
// pendulum's launches, the fireflies' single mode and their boxes, wandering phases, and a mote by pixels.
#include "../EffectFixture.h"
#include "effect/primitives/ElementSteps.h"
#include "gfx/Renderer.h"

#include <cmath>

namespace {

// One mote element with every point at the same place and every alpha at 100.
void Mote(PrimElement& e, const vector3d& at) {
  e = PrimElement{};
  e.active = 1;
  e.frame = 1;
  e.alpha = 100;
  e.radius = 4;
  e.pos = e.aux[0] = e.aux[1] = e.aux[2] = at;
  e.value[12] = e.value[13] = e.value[14] = 100;
  e.flag[11] = e.flag[12] = e.flag[13] = e.flag[14] = 50;
}

using MoteDrawTest = EffectDrawTest;

TEST_F(MoteDrawTest, EachKindDrawsItsSquaresAboveTheReference) {
  m_view.m_latitude = 0;  // the squares stand upright before the camera
  struct Case {
    int kind;
    float y;           // height of every point
    float colourKind;  // value[15] of the triplets
    size_t quads;
    uint32_t firstColor;
  };
  const Case cases[] = {
      {94, 20, 0, 1, 0x64FFFFFF},   // the hop has no reference: drawn below too
      {96, -10, 0, 1, 0x64FFFFFF},  // above
      {96, 0, 0, 0, 0},             // its first corner below the reference
      {111, -10, 0, 3, 0x645050FF},
      {111, -10, 4, 3, 0x642828FF},
      {111, -10, 5, 0, 0},
      {115, -10, 1, 3, 0x64FFC8C8},
      {115, 10, 1, 0, 0},
      {130, 20, 0, 4, 0x64467864},  // no reference; alphas doubled
  };
  CEffect* effect = LongEffect({0, 0, kDepth});
  for (const Case& c : cases) {
    CEffectPrimitive* p = effect->SpawnPrimitive(c.kind, 0, 0, 0);
    Mote(p->m_element[0], {0, c.y, 0});
    p->m_element[0].value[15] = c.colourKind;
    FaceCamera(*p);
    const size_t first = g_renderer->GetTriangleCount();
    p->Render(m_view.m_viewMatrix);
    ASSERT_EQ(g_renderer->GetTriangleCount() - first, 2 * c.quads) << c.kind << " at " << c.y;
    if (c.quads) {
      EXPECT_EQ(g_renderer->GetTriangle(first).v[0].color, c.firstColor) << c.kind;
    }
  }
  g_renderer->ClearRenderLists();
}

TEST_F(MoteDrawTest, ThePendulumLaunchesOnItsTargetInEveryDrawnFrameWhileYoung) {
  m_view.m_latitude = 0;
  CGameActor* target = AddOwner({0, 0, kDepth + 50});
  target->SetAid(4500);
  CEffect* effect = LongEffect({0, 0, kDepth});
  CEffectPrimitive* p = effect->SpawnPrimitive(109, 0, 0, 0);
  p->m_duration = 1000;
  PrimElement& e = p->m_element[0];
  e.active = 1;
  e.radius = 4;
  e.value[10] = 4500;
  Step(2);
  EXPECT_FLOAT_EQ(e.value[13], 40);
  EXPECT_FLOAT_EQ(e.aux[1].y, -40);  // the swing angle is still 0
  auto launches = [&] {
    size_t n = 0;
    for (const CEffect* launched : target->m_effectList) n += launched->GetEffectId() == 506;
    return n;
  };
  p->Render(m_view.m_viewMatrix);
  p->Render(m_view.m_viewMatrix);
  EXPECT_EQ(launches(), 2u);
  CEffect* last = target->m_effectList.back();
  EXPECT_FLOAT_EQ(last->m_launchOffset.y, -40);
  // Without its target it still draws but launches nothing; then it grows too old to launch.
  e.value[10] = 9999;
  size_t first = g_renderer->GetTriangleCount();
  p->Render(m_view.m_viewMatrix);
  EXPECT_EQ(g_renderer->GetTriangleCount() - first, 2u);
  e.value[10] = 4500;
  e.frame = 180;
  p->Render(m_view.m_viewMatrix);
  EXPECT_EQ(launches(), 2u);
  // The target goes while the mote swings: nothing dangles.
  e.frame = 10;
  ASSERT_TRUE(m_world.RemoveActor(4500));
  Step(3);
  first = g_renderer->GetTriangleCount();
  p->Render(m_view.m_viewMatrix);
  EXPECT_EQ(g_renderer->GetTriangleCount() - first, 2u);
  g_renderer->ClearRenderLists();
}

TEST_F(MoteDrawTest, ARisingMoteGlowsAboveItsEffect) {
  m_view.m_latitude = 0;
  CEffect* effect = LongEffect({0, 0, kDepth});
  CEffectPrimitive* p = effect->SpawnPrimitive(96, 0, 0, 0);
  p->m_duration = 1000;
  p->m_renderFlag = 5;
  PrimElement& e = p->m_element[0];
  e.active = 1;
  e.radius = 8;
  e.width = 1;
  e.aux[1] = {0, -10, 0};
  e.flag[0] = 2;  // blue white
  Step(20);
  EXPECT_EQ(e.alpha, 100);
  EXPECT_NEAR(e.aux[1].y, -30, 1e-3);
  Draw();
  float x = 0, y = 0;
  ScreenOf({e.aux[1].x, -30, kDepth}, &x, &y);
  const uint32_t c = Pixel(static_cast<int>(x), static_cast<int>(y));
  EXPECT_GT(static_cast<int>(c & 0xFF), 60);
  EXPECT_LT(static_cast<int>(c >> 16 & 0xFF), static_cast<int>(c & 0xFF));
  ScreenOf({0, 0, kDepth}, &x, &y);
  EXPECT_TRUE(ColorNear(Pixel(static_cast<int>(x), static_cast<int>(y)), 0x000000, 8));
}

using MoteStepTest = EffectLogicTest;

TEST_F(MoteStepTest, ASingleFireflyHoldsBackTheOtherElements) {
  CEffect* effect = LongEffect({0, 0, 0});
  CEffectPrimitive* p = effect->SpawnPrimitive(130, 0, 0, 0);
  p->m_duration = 5000;
  for (PrimElement& e : p->m_element) Mote(e, {0, 0, 0});
  p->m_element[0].flag[0] = 1;
  Step(10);
  EXPECT_EQ(p->m_element[0].frame, 11);
  EXPECT_EQ(p->m_element[0].flag[11], 60);
  EXPECT_EQ(p->m_element[0].flag[12], 50);  // only mote 1 brightens
  for (int k = 1; k < 4; ++k) EXPECT_EQ(p->m_element[k].frame, 1) << k;
  // An old single mote counts as astray: it fades and starts over at the centre.
  p->m_element[0].frame = 3001;
  p->m_element[0].flag[11] = 2;  // +1, then -2: down to 1
  p->m_element[0].aux[1] = {0, 5, 0};
  Step();
  EXPECT_EQ(p->m_element[0].frame, 0);
  EXPECT_FLOAT_EQ(p->m_element[0].aux[1].y, 0);
}

TEST_F(MoteStepTest, FirefliesStrayAtTheEdgeOfTheirBoxes) {
  CEffect* effect = LongEffect({0, 0, 0});
  CEffectPrimitive* p = effect->SpawnPrimitive(130, 0, 0, 0);
  p->m_duration = 5000;
  PrimElement& e = p->m_element[0];
  Mote(e, {0, 0, 0});
  e.flag[11] = e.flag[12] = e.flag[13] = e.flag[14] = 100;
  // Motes 1 and 2 stray from 30, motes 3 and 4 only from 31.
  e.aux[1] = {30.5f, 0, 0};
  e.pos = {30.5f, 0, 0};
  e.aux[2] = {30.5f, 0, 0};
  e.aux[0] = {30.5f, 0, 0};
  for (float& v : e.value) v = 0;  // phases at 0: no drift this frame
  Step();
  EXPECT_EQ(e.flag[11], 99);  // +1, then -2
  EXPECT_EQ(e.flag[12], 99);
  EXPECT_EQ(e.flag[13], 101);  // inside its box
  EXPECT_EQ(e.flag[14], 101);
  // Faded out, a mote respawns inside its box.
  e.flag[11] = 2;
  Step();
  EXPECT_LE(std::fabs(e.aux[1].x), 15.1f);
  for (int i = 0; i < 3000; ++i) {
    Step();
    ASSERT_LE(e.flag[11], 120);
  }
  EXPECT_LT(std::fabs(e.aux[1].x), 31);
}

TEST_F(MoteStepTest, APhaseBelowOneDegreePicksItsTargetWithoutRand) {
  float cur = 0.5f, target = 0;
  WanderAngle(cur, target, 3, 2);  // target 0 is not above: sinks and picks 359
  EXPECT_FLOAT_EQ(cur, 0);
  EXPECT_FLOAT_EQ(target, 359);
  cur = 0, target = 0.5f;
  WanderAngle(cur, target, 3, 2);
  EXPECT_FLOAT_EQ(cur, 3);
  EXPECT_LT(target, 3);
}

TEST_F(MoteStepTest, TripletsFlyOutAndSlowDown) {
  CEffect* effect = LongEffect({0, 0, 0});
  CEffectPrimitive* p = effect->SpawnPrimitive(115, 0, 0, 0);
  p->m_duration = 1000;
  PrimElement& e = p->m_element[0];
  Mote(e, {0, 0, 0});
  e.frame = 0;
  e.width = 2;
  e.value[0] = 90, e.value[2] = 0;  // flat along +x
  e.value[4] = 0, e.value[6] = 90;  // straight up
  e.value[8] = 0, e.value[10] = 0;  // flat along +z
  Step(25);
  EXPECT_NEAR(e.aux[1].x, 50, 1e-3);
  EXPECT_NEAR(e.pos.y, -50, 1e-3);
  EXPECT_NEAR(e.aux[2].z, 50, 1e-3);
  Step();
  EXPECT_NEAR(e.width, 1.8f, 1e-5);
  EXPECT_FLOAT_EQ(e.value[12], 94);
  Step(200);
  EXPECT_FLOAT_EQ(e.value[12], 0);
  EXPECT_LT(e.aux[1].x, 70);  // it slows to a stop
}

TEST_F(MoteStepTest, AHoppingMoteArcsOutAndFades) {
  CEffect* effect = LongEffect({0, 0, 0});
  CEffectPrimitive* p = effect->SpawnPrimitive(94, 0, 0, 0);
  p->m_duration = 1000;
  PrimElement& e = p->m_element[0];
  e.active = 1;
  e.width = 0.5f;
  e.tilt = 0;
  Step(45);  // the top of the hop
  EXPECT_NEAR(e.aux[1].x, 22.5f, 1e-3);
  EXPECT_NEAR(e.aux[1].y, -25, 1e-3);
  Step(45);
  EXPECT_NEAR(e.aux[1].y, 0, 1e-3);
  EXPECT_EQ(e.alpha, 50 - 20);
  Step(10);
  EXPECT_NEAR(e.aux[1].x, 45, 1e-3);  // the hop is over
  Step(100);
  EXPECT_EQ(e.alpha, 0);
}

}  // namespace
