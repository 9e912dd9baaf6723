// Swept bands, spheres and emitters: quads per sweep and kind, closed circles, the scan's fade, the ring
// wall's profile and fade by distance, the emitter's launches and their beat, and a rainbow by pixels.
#include "../EffectFixture.h"
#include "gfx/Renderer.h"
#include "world/LocalPlayer.h"

namespace {

void Band(PrimElement& e, int16_t arc) {
  e = PrimElement{};
  e.active = 1;
  e.frame = 1;
  e.alpha = 100;
  e.arc = arc;
  e.radius = 10;
  e.width = 5;
  e.value[0] = 2;
  e.aux[0] = {0, 0, 0};
  e.aux[2] = {0, -10, 0};
  for (int i = 0; i <= 20; ++i) e.value[i] = 3;
}

using SweptBandDrawTest = EffectDrawTest;

TEST_F(SweptBandDrawTest, EachKindSweepsItsStrip) {
  struct Case {
    int kind;
    int16_t arc;
    size_t quads;
  };
  const Case cases[] = {
      {104, 180, 100}, {104, 360, 100}, {104, 9, 0},  // ten latitudes of ten quads; no step below 10
      {105, 180, 20},  {105, 19, 0},                  // one quad per step
      {106, 360, 40},                                 // drawn double
      {93, 180, 147},                                 // seven bands of 21 quads
      {121, 360, 20},  {129, 0, 10},                  // the cone always closes in ten quads
  };
  CEffect* effect = LongEffect({0, 0, kDepth});
  for (const Case& c : cases) {
    CEffectPrimitive* p = effect->SpawnPrimitive(c.kind, 0, 0, 0);
    Band(p->m_element[0], c.arc);
    const size_t first = g_renderer->GetTriangleCount();
    p->Render(m_view.m_viewMatrix);
    EXPECT_EQ(g_renderer->GetTriangleCount() - first, 2 * c.quads) << c.kind << " arc " << c.arc;
  }
  g_renderer->ClearRenderLists();
}

TEST_F(SweptBandDrawTest, AFullCircleEndsOnItsStart) {
  CEffect* effect = LongEffect({0, 0, kDepth});
  CEffectPrimitive* p = effect->SpawnPrimitive(121, 0, 0, 0);
  Band(p->m_element[0], 360);
  p->m_element[0].angle = 7;
  p->m_offset = {0, 0, kDepth};
  const size_t first = g_renderer->GetTriangleCount();
  p->Render(m_view.m_viewMatrix);
  ASSERT_EQ(g_renderer->GetTriangleCount() - first, 40u);
  // The first quad starts where the last one ends (P1 of the first, P2 of the last).
  const RenderTriangle& head = g_renderer->GetTriangle(first);
  const RenderTriangle& tail = g_renderer->GetTriangle(first + 38);
  EXPECT_NEAR(head.v[0].x, tail.v[1].x, 1e-3);
  EXPECT_NEAR(head.v[0].y, tail.v[1].y, 1e-3);
  // Its texture runs a 21st per segment: the last ends at 20/21.
  EXPECT_NEAR(tail.v[1].tu, 20.0f / 21.0f, 1e-5);
  g_renderer->ClearRenderLists();
}

TEST_F(SweptBandDrawTest, ARainbowHasRedOutsideAndVioletInside) {
  CEffect* effect = LongEffect({0, -40, kDepth});
  CEffectPrimitive* p = effect->SpawnPrimitive(93, 0, 0, 0);
  p->m_duration = 1000;
  p->m_renderFlag = 5;
  PrimElement& e = p->m_element[0];
  e.active = 1;
  e.arc = 180;
  e.radius = 30;
  Step(200);  // full at frame 180, then fading
  EXPECT_EQ(e.alpha, 160);
  EXPECT_EQ(e.angle, 200);
  e.angle = 0;
  e.alpha = 250;
  Draw();
  float x = 0, y = 0;
  ScreenOf({0, -40 + 2 * 30 * 0.975f, kDepth}, &x, &y);  // the middle of band 0
  const uint32_t red = Pixel(static_cast<int>(x), static_cast<int>(y));
  EXPECT_GT(static_cast<int>(red >> 16 & 0xFF), 200);
  EXPECT_LT(static_cast<int>(red >> 8 & 0xFF), 60);
  EXPECT_LT(static_cast<int>(red & 0xFF), 60);
  ScreenOf({0, -40 + 2 * 30 * 0.675f, kDepth}, &x, &y);  // band 6
  const uint32_t violet = Pixel(static_cast<int>(x), static_cast<int>(y));
  EXPECT_GT(static_cast<int>(violet >> 16 & 0xFF), 200);
  EXPECT_GT(static_cast<int>(violet & 0xFF), 200);
  EXPECT_LT(static_cast<int>(violet >> 8 & 0xFF), 60);
}

TEST_F(SweptBandDrawTest, TheEmitterLaunchesItsEffectsOnTheDrawnBeat) {
  m_world.CreatePlayer();
  CLocalPlayer* player = m_world.GetPlayer();
  CEffect* effect = LongEffect({0, 0, 0});
  CEffectPrimitive* p = effect->SpawnPrimitive(120, 0, 0, 0);
  p->m_duration = 1000;
  p->m_offset = {0, 0, 100};
  PrimElement& e = p->m_element[0];
  e.active = 1;
  e.value[1] = 2;
  auto launched = [&](int id) {
    std::vector<const CEffect*> out;
    for (const CEffect* l : player->m_effectList)
      if (l->GetEffectId() == id) out.push_back(l);
    return out;
  };
  p->Render(m_view.m_viewMatrix);  // frame 0 launches too
  for (int f = 1; f <= 40; ++f) {
    Step();
    p->Render(m_view.m_viewMatrix);
  }
  const auto rings = launched(552);
  ASSERT_EQ(rings.size(), 6u);  // frames 0, 8, 16, 24, 32, 40
  const float beats[6] = {0, 1, 0, 1, 0, 1};
  for (size_t i = 0; i < rings.size(); ++i) {
    EXPECT_FLOAT_EQ(rings[i]->m_vec2.x, 8.0f * static_cast<float>(i)) << i;
    EXPECT_FLOAT_EQ(rings[i]->m_vec2.y, beats[i]) << i;
  }
  EXPECT_NEAR(rings[5]->m_launchOffset.z, 80, 0.05);  // 40 frames of 2 along +z
  // The trail kind launches in every drawn frame; with effects off, nothing.
  e.flag[0] = 1;
  p->Render(m_view.m_viewMatrix);
  p->Render(m_view.m_viewMatrix);
  EXPECT_EQ(launched(556).size(), 2u);
  g_isEffectOn = 0;
  p->Render(m_view.m_viewMatrix);
  EXPECT_EQ(launched(556).size(), 2u);
  e.flag[0] = 2;  // launches nothing
  g_isEffectOn = 1;
  p->Render(m_view.m_viewMatrix);
  EXPECT_EQ(launched(556).size(), 2u);
}

using SweptBandStepTest = EffectLogicTest;

TEST_F(SweptBandStepTest, TheRingWallRisesAndFadesByItsDistance) {
  CEffect* effect = LongEffect({0, 0, 0});
  struct Case {
    float distance;
    int alphaAt40;
  };
  const Case cases[] = {{0, 180}, {60, 150}, {90, 0}, {200, 0}};
  std::vector<CEffectPrimitive*> walls;
  for (const Case& c : cases) {
    CEffectPrimitive* p = effect->SpawnPrimitive(121, 0, 0, 0);
    p->m_duration = 200;
    p->m_anchorOffset.x = c.distance;
    Band(p->m_element[0], 360);
    p->m_element[0].frame = 0;
    p->m_element[0].alpha = 0;
    p->m_element[0].width = 10;
    walls.push_back(p);
  }
  Step(40);
  for (size_t i = 0; i < walls.size(); ++i) EXPECT_EQ(walls[i]->m_element[0].alpha, cases[i].alphaAt40) << i;
  Step(50);  // frame 90: the profile stands at its full half sine
  const PrimElement& e = walls[0]->m_element[0];
  EXPECT_NEAR(e.value[10], 10, 1e-4);
  EXPECT_NEAR(e.value[0], 0, 1e-4);
  Step(80);  // the last 40 frames fade
  EXPECT_EQ(e.alpha, 180 - 5 * 11);
}

TEST_F(SweptBandStepTest, TheScanBandsRunAQuarterApartAndGoDark) {
  CEffect* effect = LongEffect({0, 0, 0});
  CEffectPrimitive* p = effect->SpawnPrimitive(106, 0, 0, 0);
  p->m_duration = 1000;
  const float starts[4] = {0, 22, 44, 66};
  for (int k = 0; k < 4; ++k) {
    Band(p->m_element[k], 360);
    p->m_element[k].frame = 0;
    p->m_element[k].alpha = 0;
    p->m_element[k].value[1] = starts[k];
  }
  Step(25);
  EXPECT_FLOAT_EQ(p->m_element[0].value[1], 25);
  EXPECT_FLOAT_EQ(p->m_element[3].value[1], 0);  // at 90 it starts again
  EXPECT_EQ(p->m_element[3].alpha, 10);
  Step(20);  // frame 45
  for (const PrimElement& e : p->m_element) EXPECT_EQ(e.alpha, 0);
  Step(100);
  for (const PrimElement& e : p->m_element) EXPECT_EQ(e.alpha, 0);
}

TEST_F(SweptBandStepTest, TheSideSphereSitsBehindItsOwnerAndKeepsItsPlaceWhenTheOwnerGoes) {
  CGameActor* owner = AddOwner({0, 0, 0});
  owner->SetAid(4600);
  owner->m_roty = 270;
  CEffect* effect = owner->LaunchEffect(kPlainEffect, 0, 0, 0, 0);
  effect->m_duration = CEffect::kUntilStopped;
  const auto p = Watch(effect->SpawnPrimitive(104, 0, 0, 0));
  p->m_duration = 1000;
  Band(p->m_element[0], 360);
  p->m_element[0].alpha = 0;
  Step();
  EXPECT_EQ(p->m_element[0].angle, 90);
  EXPECT_NEAR(p->m_element[0].aux[0].x, -5, 1e-4);  // at 180 degrees
  EXPECT_EQ(p->m_element[0].alpha, 5);
  ASSERT_TRUE(m_world.RemoveActor(4600));
  Step(3);
  EXPECT_FALSE(Alive(p));
}

}  // namespace
