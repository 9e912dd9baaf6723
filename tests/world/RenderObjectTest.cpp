// Render objects: directions, actions and the motion clock, forced animations, colour, and the world list.
#include "SpriteWriter.h"
#include "res/ActRes.h"
#include "res/Res.h"
#include "support/ScopedGlobals.h"
#include "support/TempDir.h"
#include "world/GameActor.h"
#include "world/LocalPlayer.h"
#include "world/RenderObject.h"
#include "world/Scene.h"
#include "world/View.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace sw = spritewriter;

namespace {

// An action file of `actions` actions, each of `frames` frames at the given delay.
std::string MakeAct(int actions, int frames, float delay, int eventFrame = -1) {
  sw::Act act;
  // The single event has index 0, which only the frame given as eventFrame refers to; the default
  // of -1 matches no frame.
  act.events = {"step.wav"};
  for (int a = 0; a < actions; ++a) {
    sw::Action action;
    action.delay = delay;
    for (int f = 0; f < frames; ++f) {
      sw::Motion m;
      m.clips.push_back({});
      if (f == eventFrame) m.eventId = 0;
      action.motions.push_back(m);
    }
    act.actions.push_back(action);
  }
  return sw::WriteAct(act);
}

class RenderObjectTest : public ::testing::Test {
 protected:
  // A play of four.act lasts 4 frames x 4 units = 16 units of 24 ms. The other file has six frames
  // and a delay of 0, so its speed has to come from the object.
  void SetUp() override {
    m_chdir = std::make_unique<ScopedChdir>(m_dir.Path());
    m_dir.Write("data/sprite/test/four.act", MakeAct(16, 4, 4.0f));
    m_dir.Write("data/sprite/test/nodelay.act", MakeAct(16, 6, 0.0f));
  }
  void TearDown() override {
    // Tests point the scene at a world and a view on their own stack, which are gone by now.
    SetScene(nullptr, nullptr);
    CResMgr::GetInstance().UnloadAll();
    m_chdir.reset();
  }

  TempDir m_dir;
  std::unique_ptr<ScopedChdir> m_chdir;
  // Declared before m_scopedClock, which refers to it.
  plat::ScriptedClock m_clock{1000};
  qeltest::ScopedClock m_scopedClock{m_clock};
};

TEST_F(RenderObjectTest, DirectionFollowsTheCamera) {
  // The expected values follow (360 - camera - angle) / 45 cut to a whole number and wrapped at 8:
  // angle 90 gives 270 / 45 = 6, and angle 1 gives 359 / 45 = 7.
  struct Case {
    float camera, angle;
    int direction;
  } cases[] = {{0, 0, 0}, {0, -1, 0}, {0, 1, 7}, {0, 90, 6}, {90, 0, 6}, {0, -45, 1}, {0, 359.5f, 0}};
  for (const Case& c : cases) EXPECT_EQ(DirectionFromCamera(c.camera, c.angle), c.direction) << c.angle;
  // Without a running stay every direction is 0.
  CRenderObject object;
  EXPECT_EQ(object.GetDirection(1), 0);

  CWorld world;
  CView view(&world);
  view.m_angle = 0;
  SetScene(&world, &view);
  EXPECT_EQ(object.GetDirection(1), 7);
  // The rounded form adds half a sector first: 22.5 + 22.5 = 45 gives 1, 337.4 + 22.5 = 359.9
  // still gives 7, and 337.5 reaches 360 and wraps to 0.
  EXPECT_EQ(object.GetDirectionRounded(-22.5f, true), 1);
  EXPECT_EQ(object.GetDirectionRounded(-337.4f, true), 7);
  EXPECT_EQ(object.GetDirectionRounded(-337.5f, true), 0);
  EXPECT_EQ(object.GetRelativeAngle(90), 270);
}

TEST_F(RenderObjectTest, PlayOnceMotionHoldsItsLastFrameAndFinishes) {
  CRenderObject object;
  object.SetAct("test\\four.act");
  ASSERT_NE(object.GetAct(), nullptr);
  // ProcessMotion counts from this time, so it is set to the present before the clock moves.
  object.m_motionStartTime = m_clock.NowMs();
  object.SetAction(8, 0, CRenderObject::kMotionOnce);
  EXPECT_FLOAT_EQ(object.m_motionSpeed, 4.0f);
  m_clock.Advance(15 * 24);
  object.ProcessMotion();
  // 15 units at 4 units a frame are 3.75, so frame 3 shows but has not run out.
  EXPECT_EQ(object.m_curMotion, 3);
  EXPECT_FALSE(object.m_isMotionFinished);
  m_clock.Advance(24);
  object.ProcessMotion();
  // At 16 units the count reaches frame 4, which does not exist; the last frame stays and the
  // motion is finished.
  EXPECT_EQ(object.m_curMotion, 3);
  EXPECT_TRUE(object.m_isMotionFinished);

  // Two play lengths before it counts as finished.
  object.m_motionStartTime = m_clock.NowMs();
  object.SetAction(0, 0, CRenderObject::kMotionOnce);
  object.m_finishLoops = 2.0f;
  m_clock.Advance(16 * 24);
  object.ProcessMotion();
  // One play of 16 units is over but two are asked for, so it takes 32.
  EXPECT_FALSE(object.m_isMotionFinished);
  m_clock.Advance(16 * 24);
  object.ProcessMotion();
  EXPECT_TRUE(object.m_isMotionFinished);
}

TEST_F(RenderObjectTest, ActionDelayAndSpeedFactor) {
  CRenderObject object;
  object.SetAct("test\\nodelay.act");
  object.m_motionSpeed = 0.5f;
  object.SetAction(0, 0, 0);
  EXPECT_FLOAT_EQ(object.m_motionSpeed, 1.0f);  // no delay of its own, raised to 1
  // The factor serves one change of action: 1.0 x 2 = 2.0, then it falls back to 1. Setting the
  // action again must therefore not double the speed once more.
  object.m_speedFactor = 2.0f;
  object.SetAction(8, 0, 0);
  EXPECT_FLOAT_EQ(object.m_motionSpeed, 2.0f);
  EXPECT_FLOAT_EQ(object.m_speedFactor, 1.0f);
  object.SetAction(8, 0, 0);
  EXPECT_FLOAT_EQ(object.m_motionSpeed, 2.0f);
  // A looping motion wraps.
  object.m_motionStartTime = m_clock.NowMs();
  m_clock.Advance(7 * 2 * 24);
  object.ProcessMotion();
  // 14 units at speed 2 are 7 frames, and 7 modulo 6 is 1.
  EXPECT_EQ(object.m_curMotion, 1);
}

TEST_F(RenderObjectTest, FrozenObjectShowsTheLastFrameOfAShorterAction) {
  CRenderObject object;
  object.SetAct("test\\four.act");
  object.m_isMotionFrozen = 1;
  // Frame 5 does not exist in a four-frame action, so the last one, 3, is shown.
  object.m_curMotion = 5;
  object.ProcessMotion();
  EXPECT_EQ(object.m_curMotion, 3);
}

TEST_F(RenderObjectTest, ForcedFrameLoopRunsBackFromItsLastFrame) {
  CRenderObject object;
  object.SetAct("test\\four.act");
  // Action 2, frames 1 to 3.
  object.SetForceAnimation(2, 1, 3, 0, 0, 1, 10000, 1);
  object.SetForceStep(1);
  std::vector<int> frames;
  // The clock is not moved, so the frames advance by calls of ProcessMotion, one frame a call with
  // a step of 1.
  for (int i = 0; i < 9; ++i) {
    object.ProcessMotion();
    EXPECT_EQ(object.m_curAction, 2);
    frames.push_back(object.m_curMotion);
  }
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 2, 1, 2, 3, 2, 1}));
  // The end time ends the forced mode with a finished, held motion.
  m_clock.Advance(10000);
  object.ProcessMotion();
  EXPECT_FALSE(object.m_isForceFrame);
  EXPECT_TRUE(object.m_isMotionFinished);
  EXPECT_EQ(object.m_motionType, CRenderObject::kMotionOnce);
}

TEST_F(RenderObjectTest, ForcedSequenceHoldsItsFifthStep) {
  CRenderObject object;
  object.SetAct("test\\four.act");
  const int actions[5] = {0, 1, 2, 3, 4}, frames[5] = {0, 1, 2, 3, 0};
  object.SetForceSequence(actions, frames, 1, 100000, 0);
  // Each pose now lasts two calls.
  object.SetForceStep(2);
  std::vector<int> shown;
  for (int i = 0; i < 12; ++i) {
    object.ProcessMotion();
    // Packs action and frame into one number: action 3 with frame 3 is 33, action 4 with frame 0
    // is 40.
    shown.push_back(object.m_baseAction * 10 + object.m_curMotion);
  }
  EXPECT_EQ(shown, (std::vector<int>{0, 0, 11, 11, 22, 22, 33, 33, 40, 40, 40, 40}));
  EXPECT_TRUE(object.m_isForceHold);
  // Without animation the first pose stays.
  object.SetForceSequence(actions, frames, 0, 0, 0);
  object.ProcessMotion();
  object.ProcessMotion();
  EXPECT_EQ(object.m_baseAction, 0);
}

TEST_F(RenderObjectTest, ColourBytesClampAndForcedColourBlocksAdds) {
  CRenderObject object;
  object.SetArgb(128, -1, 10, -1);
  // A component of -1 becomes 0xff.
  EXPECT_EQ(object.m_color, 0x80ff0affu);
  object.AddColor(200, -20, 0, 5);
  // 128 + 200 stops at 255, 255 - 20 = 235 is 0xeb, and 255 + 5 stays 255.
  EXPECT_EQ(object.m_color, 0xffeb0affu);
  object.m_isForcedColor = 1;
  object.AddColor(-255, -255, -255, -255);
  EXPECT_EQ(object.m_color, 0xffeb0affu);
}

TEST_F(RenderObjectTest, FacingAndActorPositions) {
  CRenderObject object;
  object.m_pos = {10, 0, 10};
  // Angles grow from +x at 90 to +z at 180.
  object.FaceTo(20, 10);
  EXPECT_NEAR(object.m_roty, 90.0f, 0.01f);
  object.FaceTo(10, 20);
  EXPECT_NEAR(object.m_roty, 180.0f, 0.01f);
  // The offsets are 3, 12 and 4, so the distance is the root of 169, which is 13.
  EXPECT_FLOAT_EQ(object.GetDistance3D(13, 12, 14), std::sqrt(9.0f + 16.0f + 144.0f));

  CWorld world;
  world.CreatePlayer();
  world.GetPlayer()->m_pos = {4, 0, 6};
  auto* actor = new CGameActor;
  actor->m_aid = 77;
  actor->m_pos = {1, 2, 3};
  world.AddActor(actor);
  SetScene(&world, nullptr);
  vector3d at;
  EXPECT_TRUE(object.GetActorPos(77, at));
  EXPECT_FLOAT_EQ(at.y, 2.0f);
  EXPECT_FALSE(object.GetActorPos(78, at));  // mirrored through the object
  // For an unknown id the player's position is mirrored through the object: 2 x 10 - 4 = 16, and
  // for z 2 x 10 - 6 = 14.
  EXPECT_FLOAT_EQ(at.x, 16.0f);
  EXPECT_FLOAT_EQ(at.z, 14.0f);
}

TEST_F(RenderObjectTest, BareRenderObjectLeavesTheWorldAtOnce) {
  CWorld world;
  world.AddObject(new CRenderObject);
  auto* actor = new CGameActor;
  world.AddActor(actor);
  world.Process();
  // Stops here if the list is empty, since front() below needs an element.
  ASSERT_EQ(world.GetObjects().size(), 1u);
  EXPECT_EQ(world.GetObjects().front().get(), actor);
}

}  // namespace
