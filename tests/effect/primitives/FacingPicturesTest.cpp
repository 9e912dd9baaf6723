// Camera-facing pictures: the colour modes, the breathing square by pixels, and the cloud, flying and
// bursting steps.
#include "../../gfx/ImageWriters.h"
#include "../EffectFixture.h"
#include "effect/primitives/ElementSteps.h"
#include "gfx/Renderer.h"

#include <cmath>

namespace {

// Checks camera-facing pictures at two levels: the draw tests fill an element by hand and count
// queued triangles or read rendered pixels, while the step tests advance frames and compare the
// element's numbers. SetPicture wipes the whole element before filling it, so flags, values and
// angles must be written after that call. The kind number given to SpawnPrimitive selects the
// behaviour, the element's fields tune it, and later expectations in a test continue from the
// frames already stepped.
void SetPicture(PrimElement& e, const vector3d& pos, float radius, int16_t alpha) {
  e = PrimElement{};
  e.active = 1;
  e.alpha = alpha;
  e.radius = radius;
  e.pos = pos;
}

using FacingPictureTest = EffectDrawTest;

// Render is called without a step, so the alpha and colour mode reach the renderer just as set
// here and one primitive can serve all rows.
TEST_F(FacingPictureTest, EachColourModeDrawsItsBlendAndColour) {
  struct Case {
    int mode, subMode;
    bool draws;
    uint32_t rgb;
    uint32_t dest;
    int alpha;
  };
  const uint32_t add = plat::kBlendOne, blend = plat::kBlendInvSrcAlpha;
  const Case cases[] = {
      {0, 0, true, 0xFFFFFF, blend, 200},
      {1, 0, true, 0x9696FA, add, 200},
      {5, 0, false, 0, 0, 0},
      {6, 0, false, 0, 0, 0},
      {9, 1, true, 0xFF8787, blend, 200},
      {9, 6, true, 0xFFFFFF, add, 200},
      {9, 7, false, 0, 0, 0},
      {9, 0, false, 0, 0, 0},
      {14, 0, true, 0x5E0000, blend, 200},
      {16, 0, true, 0x000000, blend, 200},
      {18, 0, true, 0xFFFFFF, add, 100},
      {19, 0, false, 0, 0, 0},
  };
  CEffect* effect = LongEffect({0, 0, kDepth});
  CEffectPrimitive* p = effect->SpawnPrimitive(58, 0, 0, 0);
  for (const Case& c : cases) {
    SetPicture(p->m_element[0], {0, 0, kDepth}, 10, 200);
    p->m_element[0].flag[2] = static_cast<uint8_t>(c.mode);
    p->m_element[0].flag[3] = static_cast<uint8_t>(c.subMode);
    // Triangles pile up in the render lists across the cases, so each case counts from here; the
    // same number is the index of its own first triangle.
    const size_t first = g_renderer->GetTriangleCount();
    p->Render(m_view.m_viewMatrix);
    const size_t drawn = g_renderer->GetTriangleCount() - first;
    // A picture is one quad, hence two triangles. This must stop the test on failure, since the
    // reads below would index a triangle that was not queued.
    ASSERT_EQ(drawn, c.draws ? 2u : 0u) << c.mode << "/" << c.subMode;
    if (!c.draws) continue;
    const RenderTriangle& t = g_renderer->GetTriangle(first);
    EXPECT_EQ(t.v[0].color & 0xFFFFFF, c.rgb) << c.mode;
    // The top byte is the opacity: mode 18 shows half of the element's 200, the other drawing rows
    // the full value.
    EXPECT_EQ(static_cast<int>(t.v[0].color >> 24), c.alpha) << c.mode;
    EXPECT_EQ(t.destBlend, c.dest) << c.mode;
  }
  // A picture without alpha draws nothing, even additive ones.
  SetPicture(p->m_element[0], {0, 0, kDepth}, 10, 0);
  p->m_element[0].flag[2] = 7;
  const size_t first = g_renderer->GetTriangleCount();
  p->Render(m_view.m_viewMatrix);
  EXPECT_EQ(g_renderer->GetTriangleCount(), first);
  // A pulse phase out of range is reset by the render before use.
  p->m_element[0].alpha = 1;
  // The phase must fall back to 0; wrapping it would leave 400 - 360 = 40.
  p->m_element[0].value[8] = 400;
  p->Render(m_view.m_viewMatrix);
  EXPECT_EQ(p->m_element[0].value[8], 0);
  g_renderer->ClearRenderLists();
}

TEST_F(FacingPictureTest, APictureFacesTheCameraAtItsPlaceInItsColour) {
  m_view.m_latitude = 0;  // level camera: the square stands straight before it
  CEffect* effect = LongEffect({0, 0, kDepth});
  CEffectPrimitive* p = effect->SpawnPrimitive(58, 0, 0, 0);
  p->m_duration = 1000;
  p->m_renderFlag = 5;
  // Placed about 36 units from the effect's centre, three times the radius, so the dark pixel
  // expected at that centre proves the element's own position is used.
  SetPicture(p->m_element[0], {30, -20, kDepth}, 12, 0);
  p->m_element[0].flag[2] = 13;  // additive red
  Step(21);                      // faded in by 4 a frame up to frame 20
  EXPECT_EQ(p->m_element[0].alpha, 80);
  // Replaces the faded-in 80 after the last step so that the brightness thresholds below can be
  // reached.
  p->m_element[0].alpha = 255;
  Draw();
  float x = 0, y = 0;
  ScreenOf({30, -20, kDepth}, &x, &y);
  const uint32_t centre = Pixel(static_cast<int>(x), static_cast<int>(y));
  EXPECT_GT(static_cast<int>(centre >> 16), 200);
  EXPECT_LT(static_cast<int>(centre & 0xFF), 120);
  float ex = 0, ey = 0;
  ScreenOf({30 + 14, -20, kDepth}, &ex, &ey);  // beyond the breathing half diagonal
  EXPECT_TRUE(ColorNear(Pixel(static_cast<int>(ex) + 2, static_cast<int>(ey)), 0x000000, 8));
  ScreenOf({0, 0, kDepth}, &x, &y);
  EXPECT_TRUE(ColorNear(Pixel(static_cast<int>(x), static_cast<int>(y)), 0x000000, 8));
}

using FacingStepTest = EffectLogicTest;

TEST_F(FacingStepTest, TheCameraGivesYawAndPitchAndTheHeadingOfAVector) {
  CEffect* effect = LongEffect();
  CEffectPrimitive* p = effect->SpawnPrimitive(58, 0, 0, 0);
  Step();
  // The step leaves the camera angles in the mode fields of elements 0 and 1; the full turn is
  // kept as 360, not folded to 0.
  EXPECT_EQ(p->m_element[0].mode, 360);
  EXPECT_EQ(p->m_element[1].mode, 135);
  EXPECT_EQ(HeadingOf(1, 0), 0);
  // The exact angle is 53.13 degrees: cos 53 is 0.602, still above 0.6, and cos 54 is 0.588, so
  // the result goes up to 54.
  EXPECT_EQ(HeadingOf(3, 4), 54);  // the first whole degree whose cosine is not above 0.6
  // A negative second component mirrors the heading: 360 - 54 = 306.
  EXPECT_EQ(HeadingOf(3, -4), 306);
  EXPECT_EQ(HeadingOf(-1, 0), 180);
  EXPECT_EQ(HeadingOf(0, 0), 180);
}

TEST_F(FacingStepTest, CloudsFreezeDriftAndStartOverWhenFaded) {
  CEffect* effect = LongEffect({0, 0, 0});
  CEffectPrimitive* p = effect->SpawnPrimitive(33, 0, 0, 0);
  p->m_duration = 2000;
  PrimElement& frozen = p->m_element[0];
  SetPicture(frozen, {5, 0, 5}, 10, 77);
  frozen.value[7] = 99;
  PrimElement& east = p->m_element[1];
  SetPicture(east, {0, 0, 0}, 10, 0);
  east.value[7] = 4;
  // Fading would begin at frame 1000, past the 600 stepped here, so no restart can throw the cloud
  // back and break the check that x never falls.
  east.angle = 1000;
  east.value[0] = 100, east.value[1] = 300;  // wander angle A heads up first
  PrimElement& fading = p->m_element[2];
  SetPicture(fading, {0, 0, 0}, 10, 1);
  fading.value[7] = 2;
  fading.angle = 0;  // fades from the first frame
  float lastX = east.pos.x;
  bool restarted = false;
  for (int i = 0; i < 600; ++i) {
    Step();
    EXPECT_GE(east.pos.x, lastX) << i;  // kind 4 only ever drifts toward +x
    lastX = east.pos.x;
    // Read after the step, so a frame of 0 means the counter was set back; the flag remembers it
    // because later steps count up again.
    restarted |= fading.frame == 0;
  }
  EXPECT_GT(east.pos.x, 0);
  EXPECT_EQ(frozen.alpha, 77);
  EXPECT_FLOAT_EQ(frozen.pos.x, 5);
  EXPECT_EQ(frozen.frame, 0);
  // One unit a step passes 360 once in 600 steps and leaves 240.
  EXPECT_FLOAT_EQ(frozen.value[8], 600 - 360);  // only the pulse goes on
  EXPECT_TRUE(restarted);
  EXPECT_LE(std::fabs(fading.pos.x), 160);  // placed within 150, then drifting
}

TEST_F(FacingStepTest, AScatterShotAtItsOwnPlaceLeavesAroundTheBackHeading) {
  CEffect* effect = LongEffect({0, 0, 0});
  CEffectPrimitive* p = effect->SpawnPrimitive(45, 0, 0, 0);
  p->m_offset = {0, 0, 0};  // the target is the effect's own place
  for (PrimElement& e : p->m_element) {
    SetPicture(e, {0, 0, 0}, 5, 0);
    e.value[1] = 1;
  }
  Step();
  for (const PrimElement& e : p->m_element) {
    // A target at the shot's own place gives a zero vector, whose heading is 180, and the spread
    // reaches 30 degrees to either side.
    EXPECT_GE(e.angle, 150);
    EXPECT_LT(e.angle, 210);
    EXPECT_EQ(e.arc, 355);
  }
  Step(9);  // frames 2 to 10 fade in by 15
  EXPECT_EQ(p->m_element[0].alpha, 135);
  // The nine fade-in frames gave 9 * 15 = 135, and 45 frames of 3 bring that to exactly 0, which
  // still counts as live.
  Step(45);  // fades by 3 a frame and ends below 0
  EXPECT_EQ(p->m_element[0].active, 1);
  Step(2);
  EXPECT_EQ(p->m_element[0].active, 0);
  EXPECT_EQ(p->m_element[0].alpha, 0);
}

TEST_F(FacingStepTest, TwinklingBurstPiecesFlashOnceEachLastElementFirst) {
  CEffect* effect = LongEffect({0, 0, 0});
  CEffectPrimitive* p = effect->SpawnPrimitive(59, 0, 0, 0);
  for (PrimElement& e : p->m_element) {
    SetPicture(e, {0, 0, 0}, 5, 0);
    e.flag[1] = 1;
  }
  // Listing each lit frame, rather than only the first, also catches a second flash or one of the
  // wrong length.
  std::vector<int> lit0, lit3;
  for (int f = 1; f <= 40; ++f) {
    Step();
    if (p->m_element[0].flag[0] == 1) lit0.push_back(f);
    if (p->m_element[3].flag[0] == 1) lit3.push_back(f);
  }
  EXPECT_EQ(lit0, (std::vector<int>{35, 36}));
  EXPECT_EQ(lit3, (std::vector<int>{14, 15}));
}

TEST_F(FacingStepTest, NotesRiseFadeAndStartAgainFromTheirOwner) {
  // An owner away from height 0 lets the restart below show that the note returns to it and not to
  // the origin.
  CEffect* effect = LongEffect({0, -10, 0});
  CEffectPrimitive* p = effect->SpawnPrimitive(49, 0, 0, 0);
  p->m_duration = 1000;
  PrimElement& e = p->m_element[0];
  SetPicture(e, {0, -10, 0}, 5, 0);
  e.flag[1] = 1;
  Step(10);
  EXPECT_EQ(e.alpha, 250);
  EXPECT_FLOAT_EQ(e.pos.y, -10);
  EXPECT_EQ(e.arc, 50);
  Step(50);  // 250 / 5 frames later the note starts again, 5 above its owner
  EXPECT_EQ(e.frame, 0);
  // Up is negative y: -10 - 5 = -15, and a further 0.2 of rise gives -15.2.
  EXPECT_NEAR(e.pos.y, -15.2f, 1e-4);
}

}  // namespace
