// Travelling quads: the delayed head and its trail, homing and returning by scripted steps, headings that
// do not wrap, colour kinds, the diamond, and a flying square by pixels; owners and targets that vanish.
#include "../EffectFixture.h"
#include "effect/primitives/ElementSteps.h"
#include "gfx/Renderer.h"

namespace {

// A square spawned at the effect, its head and trail as the catalogue fills them.
CEffectPrimitive* Squares(CEffect* effect, int kind, float speed, uint8_t colourKind) {
  CEffectPrimitive* p = effect->SpawnPrimitive(kind, 0, 0, 0);
  p->m_duration = 1000;
  for (int k = 0; k < 4; ++k) {
    PrimElement& e = p->m_element[k];
    e.active = 1;
    e.frame = k - 3;
    e.radius = 20;
    e.pos = p->m_pos;
    e.flag[3] = colourKind;
  }
  p->m_element[0].value[1] = speed;
  return p;
}

using TravellingQuadStepTest = EffectLogicTest;

TEST_F(TravellingQuadStepTest, HeadingOfTakesTheSmallestWholeDegree) {
  struct Case {
    float dx, dz;
    int heading;
  };
  // The table's cosines are floats: a direction on a whole degree may take the next one.
  const Case cases[] = {{1, 0, 0}, {-1, 0, 180}, {0, 0, 180}, {0.5f, 0.86f, 60}, {0.5f, -0.86f, 300}};
  for (const Case& c : cases) EXPECT_EQ(HeadingOf(c.dx, c.dz), c.heading) << c.dx << "," << c.dz;
}

TEST_F(TravellingQuadStepTest, AFlyingSquareWaitsThreeFramesThenFliesAndLeavesATrail) {
  CEffect* effect = LongEffect({0, 0, 0});
  CEffectPrimitive* p = Squares(effect, 119, 2, 0);
  p->m_offset = {100, 0, 0};  // straight along +x
  const PrimElement& head = p->m_element[0];
  Step(3);
  EXPECT_EQ(head.frame, 0);
  EXPECT_FLOAT_EQ(head.pos.x, 0);
  Step();  // frame 1: heading 0, moves at the start speed
  EXPECT_EQ(head.angle, 0);
  EXPECT_EQ(head.tilt, 30);
  EXPECT_NEAR(head.pos.x, 2, 1e-4);
  Step(2);  // frames 2 and 3: faster, brighter; the trail takes the head's place
  EXPECT_EQ(head.alpha, 50);
  EXPECT_NEAR(head.value[1], 2 * 1.02f * 1.02f, 1e-4);
  EXPECT_FLOAT_EQ(p->m_element[1].pos.x, head.pos.x);
  EXPECT_EQ(p->m_element[1].alpha, 40);
  EXPECT_EQ(p->m_element[1].tilt, head.tilt);
  // From frame 11 it fades by 5 a frame: 250 at frame 10 is gone at frame 61.
  Step(57);
  EXPECT_EQ(head.alpha, 0);
  EXPECT_EQ(head.active, 0);
  const float stopped = head.pos.x;
  Step(5);
  EXPECT_FLOAT_EQ(head.pos.x, stopped);
}

TEST_F(TravellingQuadStepTest, HomingAndReturningFollowTheirModes) {
  CEffect* effect = LongEffect({0, 0, 0});
  auto* target = new CGameActor;
  target->m_aid = 4100;
  target->m_pos = {100, 0, 0};
  m_world.AddActor(target);
  struct Case {
    int kind;
    uint8_t side;
    int firstAngleLow, firstAngleHigh;  // heading after frame 1
  };
  // 125 leaves 25 to 45 degrees off the target's heading 0, 122 at a right angle.
  const Case cases[] = {{125, 0, 25, 45}, {125, 1, 315, 335}, {122, 0, 90, 90}, {122, 1, 270, 270}};
  for (const Case& c : cases) {
    CEffectPrimitive* p = Squares(effect, c.kind, 1, 0);
    for (PrimElement& e : p->m_element) e.frame += 3;  // no wait
    p->m_offset.y = 4100;
    p->m_element[0].flag[2] = c.side;
    Step();
    const PrimElement& head = p->m_element[0];
    EXPECT_GE(head.angle, c.firstAngleLow) << c.kind;
    EXPECT_LE(head.angle, c.firstAngleHigh) << c.kind;
    EXPECT_EQ(head.flag[1], 0) << c.kind;
  }
  // Each square turns 5 degrees a frame back toward the target after frame 5.
  Step(4);
  const std::vector<CEffectPrimitive*> prims(effect->m_primList.begin(), effect->m_primList.end());
  ASSERT_EQ(prims.size(), 4u);
  const int before = prims[2]->m_element[0].angle;
  Step();
  EXPECT_EQ(prims[2]->m_element[0].angle, WrapDegrees(before - 5));
  // The target goes: the boomerang flies home, the homing square fades.
  ASSERT_TRUE(m_world.RemoveActor(4100));
  Step();
  EXPECT_EQ(prims[0]->m_element[0].flag[1], 10);
  EXPECT_EQ(prims[2]->m_element[0].flag[1], 20);
  // Home only until frame 50, then it fades too; nothing runs away.
  Step(50);
  EXPECT_EQ(prims[2]->m_element[0].flag[1], 10);
  Step(200);
  for (CEffectPrimitive* p : prims) EXPECT_EQ(p->m_element[0].active, 0);
}

TEST_F(TravellingQuadStepTest, FadingIsNotReplacedByReturningAndHeadingsDoNotWrap) {
  CEffect* effect = LongEffect({0, 0, 0});
  CEffectPrimitive* p = Squares(effect, 122, 0, 0);
  PrimElement& head = p->m_element[0];
  head.frame = 30;
  head.flag[1] = 10;
  head.alpha = 200;
  p->m_offset.y = 999;  // nobody
  Step();
  EXPECT_EQ(head.flag[1], 10);
  EXPECT_EQ(head.alpha, 195);
  // A target at heading 1 seen from a head at 359: the plain comparison keeps turning.
  auto* target = new CGameActor;
  target->m_aid = 4200;
  target->m_pos = {1000, 0, 17.45f};  // heading 1
  m_world.AddActor(target);
  p->m_offset.y = 4200;
  head.flag[1] = 0;
  head.angle = 359;
  Step();
  EXPECT_EQ(head.angle, 354);
  head.angle = 2;
  Step();
  EXPECT_EQ(head.angle, 2);  // within 3 degrees: holds
}

TEST_F(TravellingQuadStepTest, AHomingSquareWithoutATargetWaitsItsFirstFrameThenFades) {
  CEffect* effect = LongEffect({0, 0, 0});
  CEffectPrimitive* p = Squares(effect, 125, 1, 0);
  PrimElement& head = p->m_element[0];
  head.frame = 0;
  head.alpha = 100;
  p->m_offset.y = 31337;
  Step();
  EXPECT_EQ(head.flag[1], 10);
  EXPECT_EQ(head.tilt, 0);  // the rest of frame 1 is skipped
  EXPECT_FLOAT_EQ(head.pos.x, 0);
  Step(5);
  EXPECT_EQ(head.alpha, 120 - 5);  // brightening to 120 up to frame 20, fading from frame 6
}

TEST_F(TravellingQuadStepTest, TheDiamondGrowsFlashesAndDims) {
  CEffect* effect = LongEffect({0, 0, 0});
  CEffectPrimitive* p = effect->SpawnPrimitive(98, 0, 0, 0);
  p->m_duration = 1000;
  PrimElement& e = p->m_element[0];
  e.active = 1;
  e.radius = 5;
  Step(5);
  EXPECT_EQ(e.alpha, 250);
  Step(100);
  EXPECT_EQ(e.alpha, 0);
  EXPECT_NEAR(e.radius, 5 + 49 * 0.1f, 1e-3);
}

TEST_F(TravellingQuadStepTest, AnOwnerThatGoesTakesItsSquaresAlong) {
  CGameActor* owner = AddOwner({0, 0, 0});
  owner->SetAid(4300);
  CEffect* effect = owner->LaunchEffect(kPlainEffect, 0, 0, 0, 0);
  effect->m_duration = CEffect::kUntilStopped;
  const auto p = Watch(Squares(effect, 122, 3, 1));
  p->m_offset.y = 4300;  // its target is its owner
  Step(10);
  ASSERT_TRUE(m_world.RemoveActor(4300));
  Step(400);
  EXPECT_FALSE(Alive(p));
}

using TravellingQuadDrawTest = EffectDrawTest;

TEST_F(TravellingQuadDrawTest, EachColourKindDrawsItsSquare) {
  struct Case {
    int kind;
    uint8_t colourKind;
    size_t quads;
    uint32_t rgb;
    uint32_t destBlend;
  };
  const Case cases[] = {
      {119, 0, 1, 0x5050FF, plat::kBlendOne},         {125, 1, 1, 0x50FF50, plat::kBlendOne},
      {122, 2, 1, 0xFFFFFF, plat::kBlendInvSrcAlpha}, {119, 3, 0, 0, 0},
      {126, 7, 1, 0x50FF50, plat::kBlendOne},         {98, 0, 1, 0x3C3CFF, plat::kBlendOne}};
  CEffect* effect = LongEffect({0, 0, kDepth});
  for (const Case& c : cases) {
    CEffectPrimitive* p = effect->SpawnPrimitive(c.kind, 0, 0, 0);
    p->m_element[0].active = 1;
    p->m_element[0].alpha = 100;
    p->m_element[0].radius = 10;
    p->m_element[0].pos = {0, 0, kDepth};
    p->m_element[0].flag[3] = c.colourKind;
    const size_t first = g_renderer->GetTriangleCount();
    p->Render(m_view.m_viewMatrix);
    ASSERT_EQ(g_renderer->GetTriangleCount() - first, 2 * c.quads) << c.kind;
    if (!c.quads) continue;
    const RenderTriangle& t = g_renderer->GetTriangle(first);
    EXPECT_EQ(t.v[0].color, 0x64000000u | c.rgb) << c.kind;
    EXPECT_EQ(t.destBlend, c.destBlend) << c.kind;
  }
  g_renderer->ClearRenderLists();
}

TEST_F(TravellingQuadDrawTest, ARollingDiscStandsInItsPathAndShines) {
  m_view.m_latitude = 0;
  CEffect* effect = LongEffect({-40, 0, kDepth});
  CEffectPrimitive* p = Squares(effect, 126, 0, 0);
  p->m_renderFlag = 5;
  for (PrimElement& e : p->m_element) e.frame += 3;
  p->m_offset = {100, 0, kDepth};  // rolls along +x, facing the camera
  Step(10);
  const PrimElement& head = p->m_element[0];
  EXPECT_EQ(head.alpha, 54);
  Draw();
  float x = 0, y = 0;
  ScreenOf(head.pos, &x, &y);
  const uint32_t c = Pixel(static_cast<int>(x), static_cast<int>(y));
  EXPECT_GT(static_cast<int>((c >> 8) & 0xFF), 30);  // green light added
  EXPECT_LT(static_cast<int>(c >> 16 & 0xFF), static_cast<int>((c >> 8) & 0xFF));
  ScreenOf({head.pos.x, -30, kDepth}, &x, &y);  // above the disc stays dark
  EXPECT_TRUE(ColorNear(Pixel(static_cast<int>(x), static_cast<int>(y)), 0x000000, 8));
}

}  // namespace
