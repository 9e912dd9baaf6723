// Flying pictures with trails: the boomerang's way out and home, the thrown item's arc and its over flight,
// the rising picture's hold, the trail copies and the trail drawn behind its picture.
#include "../EffectFixture.h"
#include "gfx/Renderer.h"

#include <cmath>

namespace {

// Element 0 live with its copies live behind it.
void SetFlyer(CEffectPrimitive& p, const vector3d& pos, float speed) {
  for (PrimElement& e : p.m_element) {
    e = PrimElement{};
    e.active = 1;
    e.radius = 5;
    e.pos = pos;
  }
  p.m_element[0].value[1] = speed;
}

using FlyingStepTest = EffectLogicTest;

TEST_F(FlyingStepTest, ABoomerangFliesOutTurnsAndFadesOnItsWayHome) {
  CEffect* effect = LongEffect({0, 0, 0});
  CEffectPrimitive* p = effect->SpawnPrimitive(42, 0, 0, 0);
  p->m_duration = 1000;
  SetFlyer(*p, {0, 0, 0}, 2);
  PrimElement& e = p->m_element[0];
  e.alpha = 200;
  e.width = 40;       // turns after 20 frames
  e.value[2] = -0.5;  // rises on the way out
  p->m_offset = {100, 0, 0};
  Step();
  EXPECT_EQ(e.angle, 0);
  Step(19);
  EXPECT_EQ(e.flag[1], 0);
  EXPECT_NEAR(e.pos.x, 40, 1e-3);
  EXPECT_NEAR(e.pos.y, -10, 1e-4);
  Step();  // frame 21: past its range
  EXPECT_EQ(e.flag[1], 1);
  int turning = 0;
  while (e.flag[1] == 1 && turning < 100) {
    Step();
    ++turning;
  }
  EXPECT_GT(turning, 30);  // at least 180 degrees at 5 a frame, while it flies on
  EXPECT_LT(turning, 60);
  const float home = std::atan2(-e.pos.z, -e.pos.x) * 180 / 3.14159265f;
  EXPECT_NEAR(std::remainder(e.angle - home, 360.0f), 0, 6);
  const float heightHome = e.pos.y;
  Step(4);
  EXPECT_NEAR(e.pos.y, heightHome + 2, 1e-4);  // sinks back by its vertical speed
  EXPECT_EQ(e.alpha, 200 - 4 * 12);
}

TEST_F(FlyingStepTest, AThrownItemFliesOnItsArcOrOnlyFades) {
  CEffect* effect = LongEffect({0, 0, 0});
  CEffectPrimitive* p = effect->SpawnPrimitive(53, 0, 0, 0);
  p->m_duration = 1000;
  SetFlyer(*p, {0, 0, 0}, 1);
  PrimElement& e = p->m_element[0];
  e.alpha = 200;
  e.flag[1] = 20;  // a flight of 20 frames
  e.flag[2] = 15;  // spins fast, flies almost flat
  p->m_offset = {100, 0, 0};
  Step(10);
  EXPECT_EQ(e.arc, 90);            // 45 a frame, wrapped
  EXPECT_NEAR(e.pos.y, -1, 1e-5);  // the top of the arc: 1 unit high
  EXPECT_NEAR(e.pos.x, 10, 1e-4);
  Step(12);  // frame 22: 22 / 20 = 1.1, over
  EXPECT_NEAR(e.pos.x, 21, 1e-4);
  EXPECT_EQ(e.alpha, 180);

  CEffectPrimitive* idle = effect->SpawnPrimitive(53, 0, 0, 0);
  SetFlyer(*idle, {5, 0, 5}, 3);
  idle->m_element[0].alpha = 100;
  Step(3);
  EXPECT_FLOAT_EQ(idle->m_element[0].pos.x, 5);
  EXPECT_EQ(idle->m_element[0].alpha, 40);
}

TEST_F(FlyingStepTest, AShortRisingPictureHoldsItsHeightAndTheCopiesStartInTurn) {
  CEffect* effect = LongEffect({0, 0, 0});
  CEffectPrimitive* p = effect->SpawnPrimitive(87, 0, 0, 0);
  p->m_duration = 1000;
  SetFlyer(*p, {0, 0, 0}, -1);  // rises by 1 a frame
  PrimElement& e = p->m_element[0];
  e.flag[4] = 1;
  Step();
  EXPECT_EQ(p->m_element[1].alpha, 0);  // copies keep their values until frame 2, 3 and 4
  Step();
  EXPECT_EQ(p->m_element[1].alpha, 0);  // frame 2: element 0's 20 - 100, floored
  EXPECT_NEAR(p->m_element[1].pos.y, -1, 1e-5);
  EXPECT_FLOAT_EQ(p->m_element[3].pos.y, 0);
  Step(2);
  EXPECT_NEAR(p->m_element[3].pos.y, -1, 1e-5);
  Step(20);  // frame 24
  EXPECT_NEAR(e.pos.y, -24, 1e-4);
  Step(8);  // frame 32: held
  EXPECT_NEAR(e.pos.y, -24, 1e-4);
  EXPECT_EQ(e.alpha, 200);
  Step();
  EXPECT_EQ(e.alpha, 195);
}

using FlyingDrawTest = EffectDrawTest;

TEST_F(FlyingDrawTest, TheTrailFollowsItsPictureFainterAndDrawsBehindIt) {
  m_view.m_latitude = 0;
  CEffect* effect = LongEffect({0, 0, kDepth});
  CEffectPrimitive* p = effect->SpawnPrimitive(116, 0, 0, 0);
  p->m_duration = 1000;
  p->m_renderFlag = 5;
  SetFlyer(*p, {-60, 0, kDepth}, 10);  // heading 0: toward +x
  p->m_element[0].flag[2] = 7;         // additive white
  Step(9);
  EXPECT_EQ(p->m_element[0].alpha, 225);
  EXPECT_EQ(p->m_element[1].alpha, 75);
  EXPECT_LT(p->m_element[1].pos.x, p->m_element[0].pos.x);
  Draw();
  float x = 0, y = 0;
  ScreenOf(p->m_element[0].pos, &x, &y);
  const int head = static_cast<int>(Pixel(static_cast<int>(x), static_cast<int>(y)) & 0xFF);
  ScreenOf(p->m_element[1].pos, &x, &y);
  const int tail = static_cast<int>(Pixel(static_cast<int>(x), static_cast<int>(y)) & 0xFF);
  EXPECT_GT(head, 200);
  EXPECT_GT(tail, 40);
  EXPECT_LT(tail, head);
}

}  // namespace
