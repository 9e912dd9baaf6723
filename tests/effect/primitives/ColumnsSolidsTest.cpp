// Columns, funnels and solids: the column's rise, stand and sink with its owner's moves, the strip across a
// corner, the funnel's colour kinds, the cube, the respawning squares, the ground target's cells, and a
// column of light by pixels.
#include "../../world/WorldFixture.h"
#include "../EffectFixture.h"
#include "gfx/Renderer.h"

namespace {

void Wall(PrimElement& e, float kind) {
  e = PrimElement{};
  e.active = 1;
  e.alpha = 100;
  e.width = 30;
  e.mode = 30000;  // no end yet
  e.value[0] = e.value[1] = 10;
  e.value[4] = kind;
}

using ColumnStepTest = EffectLogicTest;

TEST_F(ColumnStepTest, AColumnOfKind20SinksOnlyOnceItsOwnerMovesAfterFrame200) {
  CGameActor* owner = AddOwner({0, 0, 0});
  owner->SetAid(4700);
  CEffect* effect = owner->LaunchEffect(kPlainEffect, 0, 0, 0, 0);
  effect->m_duration = CEffect::kUntilStopped;
  const auto p = Watch(effect->SpawnPrimitive(90, 0, 0, 0));
  p->m_duration = 5000;
  PrimElement& e = p->m_element[0];
  Wall(e, 20);
  Step(45);
  EXPECT_NEAR(e.value[2], 30 * GetSin(45), 1e-4);  // rising
  effect->m_pos.x = 5;                             // moves before frame 200: no reaction
  Step(150);
  EXPECT_FLOAT_EQ(e.value[2], 30);
  EXPECT_EQ(e.mode, 30000);
  Step(100);  // standing still after frame 200
  EXPECT_EQ(e.mode, 30000);
  effect->m_pos.x = 10;
  Step();
  EXPECT_EQ(e.mode, 296);
  Step(18);  // sunk within 18 frames
  EXPECT_FLOAT_EQ(e.value[2], 0);
  EXPECT_FLOAT_EQ(p->m_pos.x, 10);
  // The owner goes: the column goes with it.
  ASSERT_TRUE(m_world.RemoveActor(4700));
  Step(2);
  EXPECT_FALSE(Alive(p));
}

TEST_F(ColumnStepTest, ColumnKindsSinkInTheirOwnWindows) {
  CEffect* effect = LongEffect({0, 0, 0});
  struct Case {
    float kind;
    int16_t end;
    int frame;
    float height;  // in units of sin d
    int d;
  };
  const Case cases[] = {
      {10, 1000, 1045, 0, 45}, {0, 30000, 2460, 0, 45}, {1, 30000, 2430, 0, 45}, {0, 30000, 2600, 0, 0}};
  for (const Case& c : cases) {
    CEffectPrimitive* p = effect->SpawnPrimitive(90, 0, 0, 0);
    p->m_duration = 30000;
    PrimElement& e = p->m_element[0];
    Wall(e, c.kind);
    e.mode = c.kind == 10 ? c.end : 2415;
    if (c.kind == 1) e.mode = 2385;
    e.frame = c.frame - 1;
    Step();
    EXPECT_NEAR(e.value[2], 30 * GetSin(c.d), 1e-4) << c.kind << " at " << c.frame;
  }
}

TEST_F(ColumnStepTest, StandingSquaresRespawnOrEndByTheirVariant) {
  CEffect* effect = LongEffect({0, 0, 0});
  CEffectPrimitive* p = effect->SpawnPrimitive(132, 0, 0, 0);
  p->m_duration = 5000;
  for (int k = 0; k < 2; ++k) {
    PrimElement& e = p->m_element[k];
    e.active = 1;
    e.width = 20;  // past 20 it fades by 3
    e.alpha = 1;
    e.value[5] = k == 0 ? 2.0f : 0.0f;
  }
  Step();  // both fall to 0 at once and respawn
  EXPECT_EQ(p->m_element[0].alpha, 100);
  EXPECT_EQ(p->m_element[1].alpha, 200);
  EXPECT_FLOAT_EQ(p->m_element[1].width, 10);
  Step(1200);
  EXPECT_EQ(p->m_element[0].active, 0);  // the green one ended after frame 300
  EXPECT_EQ(p->m_element[1].active, 1);  // the blue one comes back for ever
  EXPECT_GE(p->m_element[1].value[2], 0);
}

TEST_F(ColumnStepTest, TheCubeBrightensEvenWhileHidden) {
  CEffect* effect = LongEffect({0, 0, 0});
  CEffectPrimitive* p = effect->SpawnPrimitive(114, 0, 0, 0);
  p->m_duration = 5000;
  Step(10);
  EXPECT_EQ(p->m_element[0].alpha, 20);
  EXPECT_EQ(p->m_element[0].angle, 10);
  Step(100);
  EXPECT_EQ(p->m_element[0].alpha, 140);
}

using ColumnDrawTest = EffectDrawTest;

TEST_F(ColumnDrawTest, EachKindDrawsItsQuads) {
  struct Case {
    int kind;
    uint8_t colourKind;  // flag[4] of the funnel
    uint8_t squares;     // flag[0]
    uint8_t active;
    size_t quads;
  };
  const Case cases[] = {
      {103, 0, 10, 1, 10}, {103, 11, 10, 1, 20}, {103, 9, 10, 1, 0}, {103, 12, 10, 1, 0},
      {103, 0, 0, 1, 0},   {114, 0, 0, 1, 6},    {114, 0, 0, 0, 0},  {132, 0, 0, 1, 1},
  };
  CEffect* effect = LongEffect({0, 0, kDepth});
  for (const Case& c : cases) {
    CEffectPrimitive* p = effect->SpawnPrimitive(c.kind, 0, 0, 0);
    PrimElement& e = p->m_element[0];
    e.active = c.active;
    e.frame = 1;
    e.alpha = 150;
    e.width = 40;
    e.radius = 2;
    e.value[0] = 50;
    e.value[1] = 5;
    e.value[2] = 10;
    e.flag[0] = c.squares;
    e.flag[4] = c.colourKind;
    const size_t first = g_renderer->GetTriangleCount();
    p->Render(m_view.m_viewMatrix);
    EXPECT_EQ(g_renderer->GetTriangleCount() - first, 2 * c.quads) << c.kind << " " << int{c.colourKind};
    if (c.kind == 103 && c.colourKind == 11) {  // white at a third, then red added
      EXPECT_EQ(g_renderer->GetTriangle(first).v[0].color, 0x32FFFFFFu);
    }
  }
  g_renderer->ClearRenderLists();
}

TEST_F(ColumnDrawTest, TheStripCrossesACornerOntoTheNextSide) {
  CEffect* effect = LongEffect({0, 0, kDepth});
  CEffectPrimitive* p = effect->SpawnPrimitive(90, 0, 0, 0);
  PrimElement& e = p->m_element[2];
  Wall(e, 0);
  e.value[2] = 20;
  e.value[3] = 6;  // length
  e.radius = 19;   // 1 before the end of side 1 (2w = 20)
  const size_t first = g_renderer->GetTriangleCount();
  p->Render(m_view.m_viewMatrix);
  ASSERT_EQ(g_renderer->GetTriangleCount() - first, 4u);
  // Side 1 runs along x = 10 from z 10 to -10: 1 unit there, then 5 along z = -10 from x 10.
  float x = 0, y = 0;
  ScreenOf({10, -1, kDepth - 9}, &x, &y);
  EXPECT_NEAR(g_renderer->GetTriangle(first).v[0].x, x, 0.01);
  ScreenOf({5, -1, kDepth - 10}, &x, &y);
  EXPECT_NEAR(g_renderer->GetTriangle(first + 2).v[1].x, x, 0.01);
  g_renderer->ClearRenderLists();
}

TEST_F(ColumnDrawTest, AColumnOfLightStandsAroundItsEffect) {
  CEffect* effect = LongEffect({0, 0, kDepth});
  CEffectPrimitive* p = effect->SpawnPrimitive(90, 0, 0, 0);
  p->m_duration = 1000;
  p->m_renderFlag = 5;
  Wall(p->m_element[0], 0);
  p->m_element[0].width = 15;
  p->m_element[0].alpha = 80;
  Step(100);
  EXPECT_FLOAT_EQ(p->m_element[0].value[2], 15);
  Draw();
  float x = 0, y = 0;
  ScreenOf({0, -7, kDepth - 10}, &x, &y);
  const uint32_t c = Pixel(static_cast<int>(x), static_cast<int>(y));
  EXPECT_GT(static_cast<int>(c >> 8 & 0xFF), 100);  // green-white light of the front and back walls
  EXPECT_GT(static_cast<int>(c >> 8 & 0xFF), static_cast<int>(c & 0xFF) + 10);
  ScreenOf({0, -25, kDepth - 10}, &x, &y);  // above the walls
  EXPECT_TRUE(ColorNear(Pixel(static_cast<int>(x), static_cast<int>(y)), 0x000000, 8));
}

TEST_F(ColumnDrawTest, TheGroundTargetCoversSevenBySevenCellsTwice) {
  const mw::MapSet map = FlatMap("flat", 8, 255, 0);
  m_dir.Write("data/flat.rsw", mw::WriteRsw(map.rsw));
  m_dir.Write("data/flat.gnd", mw::WriteGnd(map.gnd));
  m_dir.Write("data/flat.gat", mw::WriteGat(map.gat));
  ASSERT_TRUE(m_world.LoadMap("flat.rsw", {0, 0, 0}));
  CEffect* effect = LongEffect({0, 0, 0});
  CEffectPrimitive* p = effect->SpawnPrimitive(112, 0, 0, 0);
  p->m_duration = 1000;
  p->m_element[0].active = 1;
  p->m_element[1].active = 1;
  Step(90);
  EXPECT_EQ(p->m_element[0].angle, 90);
  EXPECT_FLOAT_EQ(p->m_element[0].width, 2.0f);
  const size_t first = g_renderer->GetQuadCount();
  p->Render(m_view.m_viewMatrix);
  EXPECT_EQ(g_renderer->GetQuadCount() - first, 2u * 98);
  g_renderer->ClearRenderLists();
  // Far off the map: no cells, nothing drawn.
  p->m_pos = {5000, 0, 5000};
  p->Render(m_view.m_viewMatrix);
  EXPECT_EQ(g_renderer->GetQuadCount(), 0u);
}

}  // namespace
