// Picture cards: the layers of each colour kind, the shapes, the flip-book, the growing card and a card
// by pixels.
#include "../EffectFixture.h"
#include "gfx/Renderer.h"

#include <cmath>

namespace {

// Checks picture cards at two levels: the triangles a direct Render call queues, and the element
// fields and pixels left after stepping and drawing. SetCard wipes the whole element before
// filling it, so any other field a test needs, such as the angle, shape or turn mode, has to be
// set after the call. Tests that call Render themselves measure by the growth of the shared
// renderer's triangle count and clear its lists when done. The stepping tests advance whole frames
// and compare exact field values.
void SetCard(PrimElement& e, const vector3d& pos, float radius, int16_t alpha, uint8_t colourKind) {
  e = PrimElement{};
  e.active = 1;
  e.alpha = alpha;
  e.radius = radius;
  e.pos = pos;
  e.flag[2] = colourKind;
}

using PictureCardTest = EffectDrawTest;

TEST_F(PictureCardTest, EachColourKindStacksItsLayers) {
  struct Case {
    int kind;
    size_t quads;
    uint32_t firstRgb;
  };
  // Each row holds the colour kind, its quad count and the RGB of the first queued triangle. A
  // quad is two triangles, so kind 2 with 6 quads must add 12. A zero in the last column of an
  // empty kind is filler, as the colour is compared only when something was drawn.
  const Case cases[] = {{0, 1, 0xFFFFFF},  {1, 0, 0},         {2, 6, 0x8282FA},  {3, 1, 0xFFFFFF},
                        {4, 5, 0xFFFFFF},  {5, 4, 0x7DFF7D},  {6, 0, 0},         {9, 0, 0},
                        {10, 3, 0x969696}, {11, 0, 0},        {12, 2, 0x323232}, {13, 0, 0},
                        {14, 0, 0},        {15, 1, 0x339999}, {16, 1, 0xFFFFFF}, {17, 1, 0xFFFFFF},
                        {18, 2, 0x0505FF}, {19, 2, 0x05FF05}, {20, 2, 0xFF0505}, {21, 0, 0}};
  CEffect* effect = LongEffect({0, 0, kDepth});
  CEffectPrimitive* p = effect->SpawnPrimitive(82, 0, 0, 0);
  for (const Case& c : cases) {
    SetCard(p->m_element[0], {0, 0, kDepth}, 10, 200, static_cast<uint8_t>(c.kind));
    // The queue keeps growing through the loop, so the count taken here is also the index of this
    // case's first triangle.
    const size_t first = g_renderer->GetTriangleCount();
    p->Render(m_view.m_viewMatrix);
    ASSERT_EQ(g_renderer->GetTriangleCount() - first, 2 * c.quads) << c.kind;
    if (c.quads) {
      EXPECT_EQ(g_renderer->GetTriangle(first).v[0].color & 0xFFFFFF, c.firstRgb) << c.kind;
    }
  }
  // Below alpha 1 nothing is drawn.
  SetCard(p->m_element[0], {0, 0, kDepth}, 10, 0, 2);
  // Kind 2 queued six quads at alpha 200 above, so an unchanged count here comes from the alpha
  // alone.
  const size_t first = g_renderer->GetTriangleCount();
  p->Render(m_view.m_viewMatrix);
  EXPECT_EQ(g_renderer->GetTriangleCount(), first);
  g_renderer->ClearRenderLists();
}

TEST_F(PictureCardTest, ShapesPlaceTheCornersAndAnUnknownShapeCollapses) {
  m_view.m_latitude = 0;
  CEffect* effect = LongEffect({0, 0, kDepth});
  CEffectPrimitive* p = effect->SpawnPrimitive(82, 0, 0, 0);
  // The emitter takes (corner 2, corner 1, corner 4, corner 3): its first
  // triangle holds corners 2, 1 and 4.
  auto cornerX = [&](float shape, int vertex) {
    // SetCard must come first because it resets element 0, including the arc, shape and mode set
    // below. The mode of element 1 lies outside that reset.
    SetCard(p->m_element[0], {0, 0, kDepth}, 10, 200, 0);
    p->m_element[0].arc = 45;
    p->m_element[0].value[10] = shape;
    p->m_element[0].mode = 360, p->m_element[1].mode = 90;  // faces the level camera
    const size_t first = g_renderer->GetTriangleCount();
    p->Render(m_view.m_viewMatrix);
    // NAN stands for a card that queued nothing. It fails every EXPECT_NEAR, even against another
    // NAN, so a missing card cannot pass as a collapsed one.
    return g_renderer->GetTriangleCount() > first ? g_renderer->GetTriangle(first).v[vertex].x : NAN;
  };
  float cx = 0, cy = 0, x = 0, y = 0;
  ScreenOf({0, 0, kDepth}, &cx, &cy);
  // Square: corner 2 at 315 degrees, corner 4 at 135.
  ScreenOf({10 * GetCos(315), 0, kDepth}, &x, &y);
  // Vertex 0 is corner 2 and vertex 2 is corner 4. With radius 10 they lie at x = 7.07 and -7.07
  // for the square, and at 9.66 and -9.66 for shape 1.
  EXPECT_NEAR(cornerX(0.0f, 0), x, 0.01);
  ScreenOf({10 * GetCos(135), 0, kDepth}, &x, &y);
  EXPECT_NEAR(cornerX(0.0f, 2), x, 0.01);
  // Shape 1: corner 2 at 345, corner 4 at 165.
  ScreenOf({10 * GetCos(345), 0, kDepth}, &x, &y);
  EXPECT_NEAR(cornerX(1.0f, 0), x, 0.01);
  ScreenOf({10 * GetCos(165), 0, kDepth}, &x, &y);
  EXPECT_NEAR(cornerX(1.0f, 2), x, 0.01);
  // Shape 0.5: every corner on the first one.
  EXPECT_NEAR(cornerX(0.5f, 0), cornerX(0.5f, 2), 1e-4);
  g_renderer->ClearRenderLists();
}

TEST_F(PictureCardTest, ACardFloatsOverItsEffectInItsColour) {
  m_view.m_latitude = 0;
  CEffect* effect = LongEffect({-40, 0, kDepth});
  CEffectPrimitive* p = effect->SpawnPrimitive(82, 0, 0, 0);
  p->m_duration = 1000;
  p->m_renderFlag = 5;
  SetCard(p->m_element[0], {0, 0, 0}, 15, 0, 19);  // green layers, additive
  p->m_element[0].flag[4] = 13;                    // full alpha at once, turning
  // The card's own position is zero, so it should appear at the effect's place plus this offset:
  // (-40, -30), which is higher on the screen.
  p->m_element[0].aux[1].y = -30;
  Step(3);
  EXPECT_EQ(p->m_element[0].alpha, 250);
  EXPECT_EQ(p->m_element[0].arc, 1);
  Draw();
  float x = 0, y = 0;
  ScreenOf({-40, -30, kDepth}, &x, &y);
  // Green must be strong and red clearly weaker, which tells the green layers from a white card.
  // The 30 unit offset exceeds the radius of 15, so the card cannot cover the effect's own place
  // checked below.
  const uint32_t c = Pixel(static_cast<int>(x), static_cast<int>(y));
  EXPECT_GT(static_cast<int>((c >> 8) & 0xFF), 200);
  EXPECT_LT(static_cast<int>(c >> 16), 200);
  ScreenOf({-40, 0, kDepth}, &x, &y);  // the effect's own place stays dark
  EXPECT_TRUE(ColorNear(Pixel(static_cast<int>(x), static_cast<int>(y)), 0x000000, 8));
}

using CardStepTest = EffectLogicTest;

TEST_F(CardStepTest, TheFlipBookTurnsEveryEighthFrame) {
  CEffect* effect = LongEffect();
  CEffectPrimitive* p = effect->SpawnPrimitive(128, 0, 0, 0);
  p->m_numTexture = 3;
  p->m_element[0].active = 1;
  std::vector<int> slots;
  for (int f = 1; f <= 32; ++f) {
    Step();
    // The slot is sampled on the turning frame and, below, one frame before it. Frame 15 must
    // still show slot 1, and frame 16 shows slot 2. With three textures the third turn, on frame
    // 24, wraps to slot 0.
    if (f % 8 == 0) slots.push_back(p->m_element[0].flag[0]);
    if (f % 8 == 7) {
      EXPECT_EQ(p->m_element[0].flag[0], (f / 8) % 3) << f;
    }
  }
  EXPECT_EQ(slots, (std::vector<int>{1, 2, 0, 1}));
}

TEST_F(CardStepTest, AGrowingCardGrowsOnlyWhileItShows) {
  CEffect* effect = LongEffect();
  CEffectPrimitive* p = effect->SpawnPrimitive(82, 0, 0, 0);
  // The test runs 92 frames, and the reference to the element is good only while the primitive
  // lives, so the duration is set well beyond that.
  p->m_duration = 1000;
  PrimElement& e = p->m_element[0];
  e.active = 1;
  e.flag[4] = 2;
  e.radius = 10;
  Step(40);
  EXPECT_FLOAT_EQ(e.radius, 10);
  Step(1);  // frame 41
  EXPECT_EQ(e.alpha, 8);
  EXPECT_FLOAT_EQ(e.radius, 10.7f);
  // Frames 41 to 61 are 21 steps of 8, which gives 168. Twenty steps down by frame 81 leave 8.
  Step(40);  // up to 168 by frame 61, then down by 8 to 0 at frame 82
  EXPECT_EQ(e.alpha, 8);
  Step(1);
  EXPECT_EQ(e.alpha, 0);
  const float grown = e.radius;
  Step(10);
  EXPECT_FLOAT_EQ(e.radius, grown);
}

}  // namespace
