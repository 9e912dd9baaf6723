// Projected rings, bands and the sphere: the spiral's trail, the ring and sphere layouts, the band's turn
// and closing, the idle kind and a sphere by pixels.
#include "../EffectFixture.h"
#include "gfx/Renderer.h"

#include <cmath>
#include <string>

namespace {

using ProjectedRingStepTest = EffectLogicTest;

TEST_F(ProjectedRingStepTest, TheSpiralLeavesItsSegmentsBehindFadingAndLower) {
  CEffect* effect = LongEffect({0, 0, 0});
  CEffectPrimitive* p = effect->SpawnPrimitive(10, 0, 0, 0);
  p->m_duration = 1000;
  p->m_numTrail = 10;
  p->m_headingSpeed = 20;
  p->m_radius = 30;
  p->m_heightSpeed = -2;
  p->m_scale = 4;
  p->ResetTrail();
  Step(12);
  EXPECT_FLOAT_EQ(p->m_trail[0].alpha, 254);
  for (int k = 1; k < 10; ++k) {
    const TrailRecord &newer = p->m_trail[k - 1], &older = p->m_trail[k];
    EXPECT_NEAR(older.corner[0].y - newer.corner[0].y, 2, 1e-4) << k;  // 2 lower
    const float angleNewer = std::atan2(newer.corner[0].x, -newer.corner[0].z) * 180 / 3.14159265f;
    const float angleOlder = std::atan2(older.corner[0].x, -older.corner[0].z) * 180 / 3.14159265f;
    EXPECT_NEAR(std::remainder(angleNewer - angleOlder, 360.0f), 20, 0.01) << k;
    EXPECT_LT(older.alpha, newer.alpha) << k;
  }
}

TEST_F(ProjectedRingStepTest, TheBandTurnsTwiceItsSpeedAndItsUpperRingCloses) {
  CEffect* effect = LongEffect();
  CEffectPrimitive* p = effect->SpawnPrimitive(13, 0, 0, 0);
  p->m_headingSpeed = 5;
  p->m_flags = 0x1;
  p->m_innerRadius = 30;
  p->m_fadeOutFrame = 70;
  Step(2);
  EXPECT_FLOAT_EQ(p->m_heading, 20);
  Step(68);  // frame 69
  EXPECT_FLOAT_EQ(p->m_innerRadiusSpeed, 0);
  Step();  // frame 70
  EXPECT_FLOAT_EQ(p->m_innerRadiusSpeed, -30.0f / 31);
  Step(29);  // frames 71 to 99 narrow it by 30/31 each
  EXPECT_NEAR(p->m_innerRadius, 30 - 29 * 30.0f / 31, 1e-3);
  EXPECT_LT(p->m_alpha, 10);
  // The invisible twin turns once its speed a frame.
  CEffectPrimitive* twin = effect->SpawnPrimitive(18, 0, 0, 0);
  twin->m_headingSpeed = 5;
  Step(2);
  EXPECT_FLOAT_EQ(twin->m_heading, 10);
}

TEST_F(ProjectedRingStepTest, TheIdleKindLivesItsLifeAndDrawsNothing) {
  CEffect* effect = LongEffect();
  const auto p = Watch(effect->SpawnPrimitive(17, 0, 0, 0));
  p->m_duration = 5;
  Step(5);
  EXPECT_TRUE(Alive(p));
  EXPECT_FLOAT_EQ(p->m_pos.z, 300);
  Step();
  EXPECT_FALSE(Alive(p));
  EXPECT_TRUE(m_boxes.shown.empty());
}

class ProjectedRingDrawTest : public EffectDrawTest {
 protected:
  // Whether one of the two triangles of the cell queued from index first has a corner on the world point.
  bool CellHas(size_t first, const vector3d& corner) const {
    float x = 0, y = 0;
    ScreenOf(corner, &x, &y);
    for (size_t t = first; t < first + 2; ++t)
      for (const ScreenVertex& v : g_renderer->GetTriangle(t).v)
        if (std::abs(v.x - x) < 0.05f && std::abs(v.y - y) < 0.05f) return true;
    return false;
  }
  // The two triangles of the cell cover its four world corners, in whatever order, and nothing else.
  void ExpectCell(size_t first, const vector3d (&corners)[4]) const {
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(CellHas(first, corners[i])) << "corner " << i;
    float x[4], y[4];
    for (int i = 0; i < 4; ++i) ScreenOf(corners[i], &x[i], &y[i]);
    for (size_t t = first; t < first + 2; ++t)
      for (const ScreenVertex& v : g_renderer->GetTriangle(t).v) {
        bool known = false;
        for (int i = 0; i < 4; ++i) known |= std::abs(v.x - x[i]) < 0.05f && std::abs(v.y - y[i]) < 0.05f;
        EXPECT_TRUE(known) << "triangle " << t << " has (" << v.x << ", " << v.y << ")";
      }
  }
  static vector3d At(const vector3d& centre, float dx, float dy, float dz) {
    return {centre.x + dx, centre.y + dy, centre.z + dz};
  }
};

// A ring moving along its third row (away from the camera) leaves its last place behind: one ring per trail
// copy, each in the plane of the first two rows about the copy's place, its cells stepped by the segment
// angle from 0, the band reaching in from the radius by the width (the radius capped at the largest size).
TEST_F(ProjectedRingDrawTest, TrailRingsLayTheirCellsAboutEachCopysPlace) {
  CEffect* effect = LongEffect({0, 0, kDepth});
  CEffectPrimitive* rings = effect->SpawnPrimitive(12, 0, 0, 0);
  rings->m_duration = 100;
  rings->m_numTrail = 2;
  rings->m_radius = 30;
  rings->m_outerRadius = 10;
  rings->m_speed = 5;
  rings->m_arcAngle = 90;
  rings->ResetTrail();
  Step();
  const size_t first = g_renderer->GetTriangleCount();
  rings->Render(m_view.m_viewMatrix);
  ASSERT_EQ(g_renderer->GetTriangleCount() - first, 16u);  // two rings of four cells
  // The newest copy is where the ring is now, the older one where it started.
  const vector3d centres[2] = {{0, 0, kDepth + 5}, {0, 0, kDepth}};
  const float cosines[5] = {1, 0, -1, 0, 1}, sines[5] = {0, 1, 0, -1, 0};
  for (int k = 0; k < 2; ++k)
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE("ring " + std::to_string(k) + ", cell " + std::to_string(i));
      const vector3d& c = centres[k];
      const vector3d outerA = At(c, 30 * cosines[i], 30 * sines[i], 0);
      const vector3d outerB = At(c, 30 * cosines[i + 1], 30 * sines[i + 1], 0);
      const size_t cell = first + 2 * (4 * k + i);
      if (k == 0) {
        ExpectCell(cell, {At(c, 20 * cosines[i], 20 * sines[i], 0),
                          At(c, 20 * cosines[i + 1], 20 * sines[i + 1], 0), outerA, outerB});
      } else {
        // How far an older copy's band reaches in is the kind's own choice: only its outer edge is looked at.
        EXPECT_TRUE(CellHas(cell, outerA));
        EXPECT_TRUE(CellHas(cell, outerB));
      }
    }
  g_renderer->ClearRenderLists();
}

// The cone band: a lower ring of the larger size in the plane of the first and third rows, an upper ring of
// the smaller size raised by the height against the second row, one cell between them per segment step.
TEST_F(ProjectedRingDrawTest, TheConeBandJoinsItsLowerAndUpperRingCellByCell) {
  const vector3d c{0, 50, kDepth};  // below the eye, so the flat rings open on the screen
  CEffect* effect = LongEffect(c);
  CEffectPrimitive* band = effect->SpawnPrimitive(13, 0, 0, 0);
  band->m_duration = 100;
  band->m_outerRadius = 30;
  band->m_innerRadius = 10;
  band->m_heightSize = 25;
  band->m_arcAngle = 90;
  Step();
  const size_t first = g_renderer->GetTriangleCount();
  band->Render(m_view.m_viewMatrix);
  ASSERT_EQ(g_renderer->GetTriangleCount() - first, 8u);
  const float cosines[5] = {1, 0, -1, 0, 1}, sines[5] = {0, 1, 0, -1, 0};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE("cell " + std::to_string(i));
    ExpectCell(
        first + 2 * i,
        {At(c, 30 * cosines[i], 0, 30 * sines[i]), At(c, 30 * cosines[i + 1], 0, 30 * sines[i + 1]),
         At(c, 10 * cosines[i], -25, 10 * sines[i]), At(c, 10 * cosines[i + 1], -25, 10 * sines[i + 1])});
  }
  g_renderer->ClearRenderLists();
}

TEST_F(ProjectedRingDrawTest, RingsAndTheSphereLayTheirCellsOut) {
  CEffect* effect = LongEffect({0, 0, kDepth});
  CEffectPrimitive* rings = effect->SpawnPrimitive(12, 0, 0, 0);
  rings->m_numTrail = 3;
  rings->m_radius = 10;
  rings->ResetTrail();
  size_t first = g_renderer->GetTriangleCount();
  rings->Render(m_view.m_viewMatrix);
  ASSERT_EQ(g_renderer->GetTriangleCount() - first, 60u);
  EXPECT_FLOAT_EQ(g_renderer->GetTriangle(first + 20).v[0].tu, 0.5f);  // the second ring's first cell

  CEffectPrimitive* sphere = effect->SpawnPrimitive(14, 0, 0, 0);
  sphere->m_radius = 10;
  first = g_renderer->GetTriangleCount();
  sphere->Render(m_view.m_viewMatrix);
  ASSERT_EQ(g_renderer->GetTriangleCount() - first, 100u);
  const RenderTriangle& last = g_renderer->GetTriangle(first + 98);
  EXPECT_NEAR(last.v[0].tu, 0.9f, 1e-5);
  EXPECT_NEAR(last.v[0].tv, 0.8f, 1e-5);
  EXPECT_NEAR(last.v[1].tv, 1.0f, 1e-5);
  // A step too fine for the records is cut at 512 instead of overrunning.
  sphere->m_arcAngle = 10;
  first = g_renderer->GetTriangleCount();
  sphere->Render(m_view.m_viewMatrix);
  EXPECT_LE(g_renderer->GetTriangleCount() - first, 512u);
  g_renderer->ClearRenderLists();
}

TEST_F(ProjectedRingDrawTest, ASphereCoversItsCentreInItsColour) {
  CEffect* effect = LongEffect({0, 0, kDepth});
  CEffectPrimitive* p = effect->SpawnPrimitive(14, 0, 0, 0);
  p->m_duration = 1000;
  p->m_radius = 20;
  p->m_red = 0, p->m_green = 0;
  p->m_arcAngle = 18;
  Step();
  Draw();
  float x = 0, y = 0;
  ScreenOf({0, 0, kDepth}, &x, &y);
  EXPECT_GT(static_cast<int>(Pixel(static_cast<int>(x), static_cast<int>(y)) & 0xFF), 200);
  ScreenOf({30, 0, kDepth}, &x, &y);
  EXPECT_TRUE(ColorNear(Pixel(static_cast<int>(x), static_cast<int>(y)), 0x000000, 8));
}

}  // namespace
