// Projected quads, pyramids and streaks: the keep mark of the next values, homing, the ground stop, colour
// cycling, texture scroll, the pulsing pyramid and a flying quad by pixels.
#include "../EffectFixture.h"
#include "gfx/Renderer.h"

#include <vector>

namespace {

using ProjectedQuadStepTest = EffectLogicTest;

TEST_F(ProjectedQuadStepTest, NextValuesHoldingTheKeepMarkLeaveTheirFieldAlone) {
  CEffect* effect = LongEffect();
  CEffectPrimitive* quad = effect->SpawnPrimitive(15, 0, 0, 0);
  quad->m_changeFrame = 0;
  quad->m_speed = 2;
  quad->m_nextWidthSpeed = 3;
  quad->m_nextAcceleration = {0, CEffectPrimitive::kKeep, 0.5f};
  quad->m_acceleration = {1, 1, 1};
  CEffectPrimitive* facing = effect->SpawnPrimitive(22, 0, 0, 0);
  facing->m_changeFrame = 0;
  facing->m_nextAcceleration = {0, CEffectPrimitive::kKeep, 0.5f};
  facing->m_acceleration = {1, 1, 1};
  Step();
  EXPECT_FLOAT_EQ(quad->m_speed, 2);
  EXPECT_FLOAT_EQ(quad->m_widthSpeed, 3);
  EXPECT_FLOAT_EQ(quad->m_widthSize, 3);
  EXPECT_FLOAT_EQ(quad->m_acceleration.z, 1);  // kind 15 takes no next acceleration
  EXPECT_FLOAT_EQ(facing->m_acceleration.x, 0);
  EXPECT_FLOAT_EQ(facing->m_acceleration.y, 1);
  EXPECT_FLOAT_EQ(facing->m_acceleration.z, 0.5f);
}

TEST_F(ProjectedQuadStepTest, AHomingQuadEndsOrHoldsAtItsTarget) {
  CEffect* effect = LongEffect({0, 0, 0});
  effect->m_launchOffset = {10, 0, 0};
  const auto facing = Watch(effect->SpawnPrimitive(22, 0, 0, 0));
  const auto quad = Watch(effect->SpawnPrimitive(15, 0, 0, 0));
  for (CEffectPrimitive* p : {facing, quad}) {
    p->m_flags = 0x400;
    p->m_pos = {8, 0, 0};  // 2 units short of the target
    p->m_speed = 1;
    p->m_alphaSpeed = -1;
    p->m_redSpeed = 5;
  }
  Step();
  EXPECT_FALSE(Alive(facing));
  ASSERT_TRUE(Alive(quad));
  Step(3);
  EXPECT_FLOAT_EQ(quad->m_pos.x, 8);  // held: no move, colour or alpha step
  EXPECT_EQ(quad->m_red, 255);
  EXPECT_FLOAT_EQ(quad->m_alpha, 254);
  EXPECT_EQ(quad->m_frame, 4);
}

TEST_F(ProjectedQuadStepTest, AQuadUnderTheGroundHasTwentyFiveFramesLeft) {
  CEffect* effect = LongEffect({0, 5, 0});  // below the ground plane (y grows downward)
  const auto p = Watch(effect->SpawnPrimitive(15, 0, 0, 0));
  p->m_flags = 0x4;
  p->m_speed = 3;
  p->m_frame = 40;
  Step();
  EXPECT_EQ(p->m_frame, 76);
  EXPECT_EQ(effect->m_state, 1);
  EXPECT_FLOAT_EQ(p->m_speed, 0);
  EXPECT_EQ(p->m_flags & 0x4, 0u);
  Step(24);
  EXPECT_TRUE(Alive(p));
  Step();
  EXPECT_FALSE(Alive(p));
}

TEST_F(ProjectedQuadStepTest, ColourCyclingRestsAtTheTopAndTheTextureScrollsInTenths) {
  CEffect* effect = LongEffect();
  CEffectPrimitive* p = effect->SpawnPrimitive(15, 0, 0, 0);
  p->m_duration = 1000;
  p->m_flags = 0x800 | 0x2;
  p->m_red = 250, p->m_redSpeed = 2;
  p->m_green = 0, p->m_blue = 0;
  p->m_colorHold = 5;
  std::vector<int> reds;
  std::vector<float> v0;
  for (int i = 0; i < 12; ++i) {
    Step();
    reds.push_back(p->m_red);
    v0.push_back(p->m_texV0);
  }
  EXPECT_EQ(reds, (std::vector<int>{252, 254, 254, 254, 254, 254, 0, 2, 4, 6, 8, 10}));
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(v0[i], (i % 10) * 0.1f, 1e-6) << i;
  EXPECT_NEAR(p->m_texV1, 1.1f, 1e-6);
  // Without the rest flag red wraps past 255 and green stops at it.
  CEffectPrimitive* q = effect->SpawnPrimitive(16, 0, 0, 0);
  q->m_red = 250, q->m_redSpeed = 10;
  q->m_green = 250, q->m_greenSpeed = 10;
  Step();
  EXPECT_EQ(q->m_red, 0);
  EXPECT_EQ(q->m_green, 255);
}

TEST_F(ProjectedQuadStepTest, PyramidsPulseOrKeepTheirColour) {
  CEffect* effect = LongEffect();
  CEffectPrimitive* pulse = effect->SpawnPrimitive(117, 0, 0, 0);
  pulse->m_duration = 1000;
  CEffectPrimitive* late = effect->SpawnPrimitive(9, 0, 0, 0);
  late->m_flags = 0x2;
  late->m_argb = 0x80112233u;
  late->m_alphaSpeed = -5;
  late->m_duration = 60;
  late->m_nextVelocity.y = 4;
  Step(3);  // frames 0, 1, 2: the reset comes on frame 2
  EXPECT_FLOAT_EQ(pulse->m_speed, 1.19f);
  Step();  // frame 3 accelerates from there
  EXPECT_FLOAT_EQ(pulse->m_speed, 1.20f);
  Step(27);  // frame 30 = 60 - 30: the late speed
  EXPECT_FLOAT_EQ(late->m_speed, 4);
  EXPECT_EQ(late->m_argb, 0x80112233u);
}

using ProjectedQuadDrawTest = EffectDrawTest;

TEST_F(ProjectedQuadDrawTest, AFlyingQuadTurnedToTheCameraShowsItsColour) {
  CEffect* effect = LongEffect({0, 0, kDepth});
  CEffectPrimitive* p = effect->SpawnPrimitive(15, 0, 0, 0);
  p->m_duration = 1000;
  p->m_heading = 90;  // the quad's plane turned across the view
  p->m_widthSize = 20, p->m_heightSize = 20;
  p->m_green = 0, p->m_blue = 0;
  Step();
  Draw();
  float x = 0, y = 0;
  ScreenOf({0, 0, kDepth}, &x, &y);
  EXPECT_TRUE(ColorNear(Pixel(static_cast<int>(x), static_cast<int>(y)), 0xFE0000, 8));
  ScreenOf({30, 0, kDepth}, &x, &y);
  EXPECT_TRUE(ColorNear(Pixel(static_cast<int>(x), static_cast<int>(y)), 0x000000, 8));
  // The streak and the pyramid queue their triangles.
  CEffectPrimitive* streak = effect->SpawnPrimitive(20, 0, 0, 0);
  CEffectPrimitive* pyramid = effect->SpawnPrimitive(9, 0, 0, 0);
  pyramid->m_element[0].flag[0] = 3;
  size_t first = g_renderer->GetTriangleCount();
  streak->Render(m_view.m_viewMatrix);
  EXPECT_EQ(g_renderer->GetTriangleCount() - first, 1u);
  first = g_renderer->GetTriangleCount();
  pyramid->Render(m_view.m_viewMatrix);
  ASSERT_EQ(g_renderer->GetTriangleCount() - first, 4u);
  EXPECT_EQ(g_renderer->GetTriangle(first).v[0].color & 0xFF0000FFu, 0xFF0000FFu);  // the flickering blue
  EXPECT_FLOAT_EQ(g_renderer->GetTriangle(first + 3).v[0].tu, 0.6f);
  g_renderer->ClearRenderLists();
}

// A facing quad on its own blending sets no pair: it draws with the default one, not with what an earlier
// frame left in the renderer's records (here the streak's additive pair).
TEST_F(ProjectedQuadDrawTest, AFacingQuadOnItsOwnBlendingIgnoresEarlierFrames) {
  CEffect* effect = LongEffect({0, 0, kDepth});
  CEffectPrimitive* streak = effect->SpawnPrimitive(20, 0, 0, 0);
  CEffectPrimitive* facing = effect->SpawnPrimitive(22, 0, 0, 0);
  facing->m_renderFlag = 5;
  facing->m_widthSize = facing->m_heightSize = 10;
  g_renderer->ClearRenderLists();
  streak->Render(m_view.m_viewMatrix);
  streak->Render(m_view.m_viewMatrix);
  g_renderer->ClearRenderLists();
  facing->Render(m_view.m_viewMatrix);
  ASSERT_EQ(g_renderer->GetTriangleCount(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(g_renderer->GetTriangle(i).srcBlend, static_cast<uint32_t>(plat::kBlendSrcAlpha)) << i;
    EXPECT_EQ(g_renderer->GetTriangle(i).destBlend, static_cast<uint32_t>(plat::kBlendInvSrcAlpha)) << i;
  }
  g_renderer->ClearRenderLists();
}

}  // namespace
