// The camera: easing the short way round, the fixed camera, the shake's end and the sprite depth factors.
#include "gfx/Renderer.h"
#include "platform/Clock.h"
#include "session/Session.h"
#include "world/View.h"

#include <gtest/gtest.h>

namespace {

// Drives a camera one UpdateView at a time against a scripted clock, so easing is counted in ticks
// and the shake in milliseconds. Each test sets targets, steps the view and compares the eased
// values with hand-worked ones. The fixed-camera option is global, so it is saved and cleared
// before each test and restored afterwards.
class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitTrigTables();
    plat::SetClock(&clock);
    m_fixed = *g_optionLinks.isFixedCamera;
    *g_optionLinks.isFixedCamera = 0;
    view.ResetCamera();
  }
  void TearDown() override {
    *g_optionLinks.isFixedCamera = m_fixed;
    // The installed clock is a member of this fixture, so the global pointer must be dropped
    // before the fixture is destroyed.
    plat::SetClock(nullptr);
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) view.UpdateView();
  }
  plat::ScriptedClock clock{50000};
  CView view{nullptr};
  int32_t m_fixed = 0;
};

TEST_F(ViewTest, TurningFrom350To10GoesTheShortWay) {
  view.m_angle = 350;
  view.m_targetAngle = 10;
  view.UpdateView();
  // The short way is 20 degrees up through 360, and a tenth of it is 2; the long way would lower
  // the angle.
  EXPECT_NEAR(view.m_angle, 352, 1e-3);
  Ticks(300);
  EXPECT_NEAR(view.m_angle, 10, 1e-2);
}

TEST_F(ViewTest, EasingMovesATenthOfTheWayAndTheFixedCameraJumpsToThePlayer) {
  view.SetFollowPosition({100, 0, 50});
  view.m_targetDistance = 400;
  view.UpdateView();
  EXPECT_NEAR(view.m_at.x, 10, 1e-3);
  EXPECT_NEAR(view.m_distance, 310, 1e-3);
  *g_optionLinks.isFixedCamera = 1;
  view.UpdateView();
  EXPECT_FLOAT_EQ(view.m_at.x, 100);
  EXPECT_FLOAT_EQ(view.m_at.z, 50);
  // 310 plus a tenth of the remaining 90.
  EXPECT_NEAR(view.m_distance, 319, 1e-3);  // easing still applies
}

TEST_F(ViewTest, DepthFactorsAtTheDefaultCamera) {
  view.UpdateView();
  EXPECT_NEAR(g_depthSlopeTan, 0.16f, 1e-4);
  EXPECT_NEAR(g_depthSlopeCot, 0.16f, 1e-4);
  EXPECT_NEAR(g_depthStep, 0.000009f, 1e-8);
  EXPECT_NEAR(g_depthOffset, 0.000036f, 1e-8);
}

TEST_F(ViewTest, AShakeOfMode1EndsAfter200msBackAtTheTargets) {
  view.SetFollowPosition({30, 0, 40});
  *g_optionLinks.isFixedCamera = 1;
  view.UpdateView();
  view.StartShake(1, 1, 1.0f, 0.24f, 0.2f);
  view.Render();
  view.UpdateView();
  bool moved = view.m_at.x != 30 || view.m_at.z != 40 || view.m_distance != view.m_targetDistance;
  EXPECT_TRUE(moved);
  clock.Advance(200);
  *g_optionLinks.isFixedCamera = 0;
  // With the fixed camera off, easing alone would only close part of the gap, so exact equality
  // below shows that the shake's end itself restores the targets.
  view.UpdateView();
  EXPECT_FLOAT_EQ(view.m_at.x, 30);
  EXPECT_FLOAT_EQ(view.m_at.z, 40);
  EXPECT_FLOAT_EQ(view.m_distance, view.m_targetDistance);
  EXPECT_FLOAT_EQ(view.m_latitude, view.m_targetLatitude);
}

}  // namespace
