// The actor state machine: entering states, the walk along timed paths, hurt slides and time-outs.
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/MsgIds.h"
#include "app/Utilities.h"
#include "platform/Clock.h"
#include "session/Session.h"
#include "world/ActorFactory.h"
#include "world/ActorMsgIds.h"
#include "world/Cells.h"
#include "world/GameActor.h"
#include "world/LocalPlayer.h"
#include "world/Scene.h"
#include "world/World.h"

#include <cmath>
#include <cstdlib>

// Drives an actor through its states: SetState enters one by choosing the action and start time,
// and ProcessState advances it on each call and falls back to standing when it ends. StartPath
// fills m_path, which the walk state follows by server time, while hurt slides and cast bars run
// on the local clock. Both functions share m_stateId, m_motionStartTime and the freeze and force
// flags, so a flag set on entry must be cleared on the way out. Death is final as far as SetState
// goes. The numbered states 16 to 44 take their poses from a table.
FollowState g_follow;
ActorFactory g_actorFactory;

namespace {

// The guardian job that launches its projectile on entering an attack state, and the delay it gives it.
constexpr int kShootingGuardianJob = 1285;
constexpr float kGuardianShotDelay = 28.0f;
// The player's pet talks now and then after standing this long, in this many cases of 100, with talk kind 4.
constexpr uint32_t kPetTalkDelayMs = 3000;
constexpr int kPetTalkChance = 25;
constexpr int kPetIdleTalk = 4;

// One forced pose: a frame range, or a sequence of five (action, frame) steps.
struct ForcedPose {
  int state;
  int step;
  int action, first, last, holdAction, holdFrame;  // range form (action < 0: sequence)
  int seq[10];                                     // sequence form: action, frame pairs
  uint32_t duration;
  int loop;
  int effect;  // launched on entry, -1 none
};

// Rows are filled by position, so a new field needs a value in the same place in each row. State
// 21, for example, forces step 10 and action 96 at frame 0, holds that frame, uses duration 2000
// without looping and launches effect 449. There is no row for state 29, which ProcessState leaves
// out as well.
constexpr ForcedPose kPoses[] = {
    {16, 10, 96, 1, 3, 0, 0, {}, 99999999, 1, -1},
    {17, 10, 96, 1, 3, 96, 1, {}, 99999999, 1, -1},
    {18, 10, 88, 0, 0, 88, 0, {}, 3000, 0, -1},
    {19, 10, -1, 0, 0, 0, 0, {40, 0, 40, 0, 40, 0, 40, 1, 40, 1}, 3000, 0, -1},
    {20, 10, -1, 0, 0, 0, 0, {24, 1, 24, 1, 24, 1, 24, 1, 8, 5}, 3000, 0, -1},
    {21, 10, 96, 0, 0, 96, 0, {}, 2000, 0, 449},
    {22, 10, 96, 2, 2, 96, 2, {}, 2000, 0, 449},
    {23, 10, 96, 3, 3, 96, 3, {}, 2000, 0, 449},
    {24, 10, 96, 4, 4, 96, 4, {}, 2000, 0, 449},
    {25, 10, 24, 1, 1, 24, 1, {}, 2000, 0, 449},
    {26, 4, -1, 0, 0, 0, 0, {40, 2, 40, 3, 40, 4, 40, 4, 40, 4}, 500, 0, -1},
    {27, 10, 96, 5, 5, 96, 5, {}, 3000, 0, -1},
    {28, 10, -1, 0, 0, 0, 0, {40, 0, 40, 1, 40, 2, 40, 3, 40, 4}, 1000, 0, -1},
    {30, 10, 96, 1, 1, 96, 1, {}, 2000, 0, -1},
    {31, 5, -1, 0, 0, 0, 0, {80, 3, 80, 5, 80, 7, 80, 8, 80, 2}, 500, 0, -1},
    {32, 5, -1, 0, 0, 0, 0, {88, 4, 88, 5, 88, 6, 88, 7, 88, 2}, 500, 0, -1},
    {33, 10, 96, 2, 2, 96, 2, {}, 1000, 0, -1},
    {34, 10, 96, 3, 3, 96, 3, {}, 1000, 0, -1},
    {35, 6, 96, 0, 1, 96, 1, {}, 500, 0, -1},
    {36, 6, 96, 2, 5, 96, 5, {}, 1000, 0, -1},
    {37, 10, 96, 2, 2, 96, 2, {}, 500, 0, -1},
    {38, 6, 96, 0, 3, 96, 3, {}, 1000, 0, -1},
    {39, 6, 96, 4, 5, 96, 5, {}, 500, 0, -1},
    {40, 6, 40, 0, 2, 40, 2, {}, 500, 0, -1},
    {41, 10, 96, 1, 1, 96, 1, {}, 500, 0, -1},
    {42, 10, 40, 0, 0, 40, 0, {}, 500, 0, -1},
    {43, 10, 80, 5, 5, 80, 5, {}, 500, 0, -1},
    {44, 10, 80, 4, 4, 80, 4, {}, 500, 0, -1},
};

// The result is at least 0 and below 360: -90 becomes 270, and 360 becomes 0.
float WrapAngle(float a) {
  while (a < 0) a += 360.0f;
  while (a >= 360.0f) a -= 360.0f;
  return a;
}

// Degrees for a movement on the ground: 0 towards negative z, 90 towards positive x, 180 towards
// positive z. Negative x gives -90 from atan2, which is wrapped to 270.
float Facing(float dx, float dz) { return WrapAngle(std::atan2(dx, -dz) * 180.0f / 3.141592f); }

// Splits the pairs into the two parallel arrays the object takes; pairs must hold ten values.
void StartSequence(CRenderObject& object, const int* pairs, uint32_t duration, int loop) {
  int actions[5], frames[5];
  for (int i = 0; i < 5; ++i) actions[i] = pairs[2 * i], frames[i] = pairs[2 * i + 1];
  object.SetForceSequence(actions, frames, 1, duration, loop);
}

}  // namespace

// Uses the first row whose state matches and does nothing when there is none; SetState still
// records the state in that case.
void CGameActor::EnterForcedPose(int state) {
  for (const ForcedPose& pose : kPoses) {
    if (pose.state != state) continue;
    SetForceStep(pose.step);
    // Clears 445 and 446 before launching 445 anew, so that entering the state again does not pile
    // them up. Each loop ends only once the stop message has made HasEffect false.
    if (state == 19) {
      while (HasEffect(446)) SendMsg(this, AM_EFFECT_STOP_ID, 446, 0, 0);
      while (HasEffect(445)) SendMsg(this, AM_EFFECT_STOP_ID, 445, 0, 0);
      LaunchEffect(445, 0, 0, 0, 0);
      LaunchEffect(411, 0, 0, 0, 0);
    }
    // This job plays the same steps as the row for state 32, but with the duration of state 26.
    if (state == 26 && m_job == 4049) {
      static constexpr int kMonk[10] = {88, 4, 88, 5, 88, 6, 88, 7, 88, 2};
      StartSequence(*this, kMonk, pose.duration, pose.loop);
    } else if (state == 38 && (std::rand() & 1)) {
      // Half the time the range of frames 0 to 3 runs backwards and rests on frame 0.
      static constexpr int kBack[10] = {96, 3, 96, 2, 96, 1, 96, 0, 96, 0};
      StartSequence(*this, kBack, pose.duration, pose.loop);
    } else if (pose.action < 0) {
      StartSequence(*this, pose.seq, pose.duration, pose.loop);
    } else {
      int first = pose.first, last = pose.last;
      // States 37 and 41 pick one of two single frames.
      if ((state == 37 || state == 41) && (std::rand() & 1)) ++first, ++last;
      // The held frame has to follow the random pick: state 37 shows and holds either 2 or 3,
      // state 41 either 1 or 2.
      SetForceAnimation(pose.action, first, last, pose.holdAction,
                        (state == 37 || state == 41) ? last : pose.holdFrame, 1, pose.duration, pose.loop);
    }
    if (pose.effect >= 0) LaunchEffect(pose.effect, 0, 0, 0, 0);
    return;
  }
}

void CGameActor::BreakIce() {
  // Body state 2 is the only one with ice to break; otherwise no message is sent.
  if (m_bodyState != 2) return;
  SendMsg(this, AM_FREEZE_OFF, 0, 0, 0);
  SendMsg(this, AM_ICE_BREAK, 0, 0, 0);
}

// Lifts forced poses and the motion freeze, which could otherwise keep the falling action from
// playing. The caller sets that action itself.
void CGameActor::LieDown() {
  m_isForceFrame = m_isForceSeq = 0;
  m_isMotionFrozen = 0;
  BreakIce();
  m_isLying = 1;
}

void CGameActor::SetState(int state) {
  g_session.m_homunMotionRequest = 0;
  // A dead actor never leaves that state through here. The homunculus request above is cleared
  // even when the change is refused.
  if (m_stateId == kDead || m_stuck || state == -1) return;
  // Leaving the hurt state early would strand the actor in mid-slide, so it is put at the slide's
  // end first. This happens before the refusals in the switch, so even a refused change moves it.
  if (m_stateId == kHurt) {
    m_pos.x = m_slideX;
    m_pos.z = m_slideZ;
    m_pos.y = GroundHeight(m_pos.x, m_pos.z);
  }
  switch (state) {
    case kStand:
      SetAction(0, 0, kMotionLoop);
      if (!IsSpecialActorId(m_aid)) m_isMotionFinished = 1;
      OnStand();
      break;
    case kWalk:
      // With a pose pending from skill 271 the walk keeps the current pose instead of the walking
      // action.
      if (!m_poseAfterWalk) SetAction(8, 0, kMotionLoop);
      OnLeaveCell();
      break;
    case kAttack:
    case kAttack2:
    case kAttack3: {
      // Returns before m_stateId is stored, so a sitting actor stays seated.
      if (state == kAttack2 && m_stateId == kSit) return;
      SetAction(state == kAttack3 ? 88 : 80, 0, kMotionOnce);
      if (m_targetAid != m_aid) FaceActor(m_targetAid);
      // The guardian drawn as a model shoots as it swings.
      if (m_job == kShootingGuardianJob) LaunchAttackProjectile(m_targetAid, kGuardianShotDelay);
      // Read after SetAction has chosen the new action; DoSkillAction works out its hit delays
      // from this value.
      m_attackFrame = static_cast<float>(GetAttackFrame());
      OnStand();
      break;
    }
    case kDead:
      LieDown();
      // Without this reset, a finished flag left by the previous motion could make ProcessState
      // end the death at once.
      m_isMotionFinished = 0;
      SetAction(64, 0, kMotionOnce);
      break;
    case kHurt: {
      // A forced pose outranks flinching: the state is refused while one is playing.
      if (m_isForceFrame || m_isForceSeq) return;
      const CWorld* world = GetSceneWorld();
      CGameObject* attacker = nullptr;
      if (world)
        attacker = m_targetAid == g_session.m_accountId && world->GetPlayer()
                       ? static_cast<CGameObject*>(world->GetPlayer())
                       : world->GetActorByAid(m_targetAid);
      if (attacker) attacker->SendMsg(this, AM_LOOP_EFFECT_B_STOP, 0, 0, 0);
      SetAction(48, 0, kMotionOnce);
      OnStand();
      break;
    }
    case kPickUp:
      m_oneShotFlag = 0;
      m_isMotionFrozen = 0;
      SetAction(24, 0, kMotionOnce);
      break;
    case kStandby:
      SetAction(32, 0, kMotionOnce);
      break;
    case kCastPose:
      SetAction(40, 0, kMotionOnce);
      OnStand();
      break;
    case kCastBar:
      if (IsPcJob(m_job))
        SetAction(CSession::IsSecondAttackMotion(m_job, m_sex, GetWeapon()) ? 88 : 80, 0, kMotionOnce);
      else
        SetAction(16, 0, kMotionOnce);
      // Holds the pose on its first frame until ProcessState finds the cast time over.
      m_isMotionFrozen = 1;
      break;
    default:
      if (state >= 16 && state <= 44) EnterForcedPose(state);
      break;
  }
  // Done after the switch because the cases may have changed both the base action and the facing.
  m_curAction = CGameActor::GetDirection(m_roty) + m_baseAction;
  // Remembers only standing or sitting, so the last resting state survives a chain such as attack
  // then hurt.
  if (m_stateId == kStand || m_stateId == kSit) m_prevStateId = m_stateId;
  m_stateId = state;
  m_motionStartTime = plat::TimeMs();
}

void CGameActor::PetIdleTalk(uint32_t now) {
  if (m_job < 1000 || m_job > 2060 || m_kindValue != 100 || m_aid != static_cast<uint32_t>(g_session.m_petId))
    return;
  // Zero means no talk is pending. The unsigned difference stays right when the clock wraps; a
  // wait of exactly 3000 is still too short, 3001 is enough.
  if (!m_petTalkTime || now - m_petTalkTime <= kPetTalkDelayMs) return;
  // Cleared before the roll, so each waiting period gets one chance, won or lost.
  m_petTalkTime = 0;
  if (std::rand() % 100 >= kPetTalkChance) return;
  // The running game mode, or the one that owns the scene's world (a stay run without the mode manager).
  CMode* mode = g_modeMgr.GetGameMode();
  if (!mode && GetSceneWorld()) mode = GetSceneWorld()->m_mode;
  if (!mode) return;
  const int32_t hunger = CSession::GetPetGrade(g_session.m_petHunger);
  mode->SendMsg(MM_REQ_01A9, g_session.GetPetTalkId(m_job, kPetIdleTalk, hunger), 0, 0);
  mode->SendMsg(MM_REQ_01A9, g_session.GetPetEmotion(g_session.m_petHunger, g_session.m_petIntimacy, 2), 0,
                0);
}

bool CGameActor::StartPath(int x0, int y0, int subX, int subY, int x1, int y1, int msPerCell) {
  // On failure the function returns at once and the caller must not start the walk.
  if (!g_pathFinder.FindPath(m_pathStartTime, x0, y0, subX, subY, x1, y1, msPerCell, &m_path)) return false;
  const uint32_t now = g_session.GetServerTime();
  // A late move is walked from now, somewhat faster, rather than skipped.
  if (static_cast<int32_t>(m_path.GetEndTime() - now) <= 0) {
    m_pathStartTime = now;
    // In 64 bits: the speed is the server's, and a huge one would overflow.
    const int faster = static_cast<int>(static_cast<int64_t>(msPerCell) * 10 / 13);
    g_pathFinder.FindPath(now, x0, y0, subX, subY, x1, y1, faster, &m_path);
  }
  return true;
}

bool CGameActor::AdvanceMotion() {
  // Runs before the flag is read, so a motion that ends in this call also ends its state in this
  // call.
  ProcessMotion();
  // Without an action file there is nothing to play: a timed state ends at
  // once instead of holding the actor (or a dead body) in it for ever.
  return m_isMotionFinished != 0 || (!m_act && !HasOwnMotionEnd());
}

// Returns false when the fade is over or the body has been left as a corpse; the time stamps are
// then not updated. Otherwise it advances the current state and returns true.
bool CGameActor::ProcessState() {
  const uint32_t now = plat::TimeMs();
  if (!UpdateFade()) return false;
  const uint32_t serverNow = g_session.GetServerTime();
  bool moved = false;
  switch (m_stateId) {
    case kStand:
      if (m_motionType == kMotionOnce && m_isMotionFinished)
        SetState(kStand);
      else
        PetIdleTalk(now);
      ProcessMotion();
      break;
    case kWalk: {
      uint32_t arrival = 0;
      float cx = 0, cy = 0;
      m_pathStep = m_path.GetPosition(serverNow, &arrival, &cx, &cy);
      float tx, tz;
      const CWorld* world = GetSceneWorld();
      const CellGrid grid = CellGrid::Of(world ? world->GetAttr() : nullptr);
      grid.CellToWorld(static_cast<int>(cx), static_cast<int>(cy), &tx, &tz);
      // f is the time from the last call to the arrival at the next point, and g the part of it
      // that has passed. With the last call at 1000, arrival at 1100 and now 1025, the actor
      // covers 25/100 of the way; at 1050 it covers 25/75 of the rest and stands halfway.
      const int32_t f = std::max<int32_t>(0, static_cast<int32_t>(arrival - m_lastServerTime));
      // Past the arrival the actor stands on the point it was heading for, never beyond it.
      const int32_t g = std::min(f, std::max<int32_t>(0, static_cast<int32_t>(serverNow - m_lastServerTime)));
      // Both must be positive, as f is the divisor below.
      if (f > 0 && g > 0) {
        const float oldX = m_pos.x, oldZ = m_pos.z;
        m_pos.x = oldX + g * (tx - oldX) / f;
        m_pos.z = oldZ + g * (tz - oldZ) / f;
        if (m_pos.x != oldX || m_pos.z != oldZ) {
          moved = true;
          if (!m_keepFacing) {
            m_roty = Facing(m_pos.x - oldX, m_pos.z - oldZ);
            m_curAction = CGameActor::GetDirection(m_roty) + m_baseAction;
          }
          m_walkDistance += std::hypot(m_pos.x - oldX, m_pos.z - oldZ);
          if (!m_keepFacing) UpdateWalkFrame();
        }
      }
      // A step of -1 marks the last point, so once its time has come the actor is set exactly on
      // it and no rounding remains.
      if (m_pathStep == -1 && static_cast<int32_t>(serverNow - arrival) >= 0) {
        m_pos.x = tx;
        m_pos.z = tz;
        moved = true;
        SetState(kStand);
        m_keepFacing = 0;
        m_isMotionFrozen = 0;
        if (m_poseAfterWalk) {
          // Comes after SetState, whose standing action would otherwise replace this pose.
          SetForceAnimation(96, 2, 2, 96, 2, 1, 3000, 0);
          m_poseAfterWalk = 0;
        }
        g_follow.lastMoveTime = 0;
        g_follow.missingTime = 0;
      }
      break;
    }
    case kAttack:
    case kAttack3:
      if (AdvanceMotion()) SetState(kStand);
      break;
    case kDead:
      m_isMotionFrozen = 0;
      m_oneShotFlag = 0;
      m_isForceFrame = m_isForceSeq = 0;
      // The body waits for the falling motion and for its queued hits, so that late hits still
      // show.
      if (AdvanceMotion() && m_hitQueue.empty()) {
        if (CMode* mode = g_modeMgr.GetGameMode())
          mode->SendMsg(MM_ACTOR_CELL_REMOVE, static_cast<intptr_t>(m_aid), 0, 0);
        const int job = m_job;
        // Creatures leave a fading body behind; player characters stay lying.
        if ((job >= 29 && job <= 3999) || m_objectType == 9 || (job >= 6001 && job <= 6047)) {
          LeaveCorpse();
          return false;
        }
      }
      break;
    case kHurt: {
      m_oneShotFlag = 0;
      const bool finished = AdvanceMotion();
      // Time left of the 200 ms slide. After it is over the unsigned value wraps, so the signed
      // test below stops the movement: 250 ms in, it reads as -50.
      const uint32_t left = m_motionStartTime + 200 - now;
      const int32_t t = std::max<int32_t>(0, static_cast<int32_t>(now - m_lastProcessTime));
      if (left != 0 && static_cast<int32_t>(left) > 0) {
        m_pos.x += t * (m_slideX - m_pos.x) / static_cast<float>(left);
        m_pos.z += t * (m_slideZ - m_pos.z) / static_cast<float>(left);
        moved = true;
      }
      if (finished) {
        m_pos.x = m_slideX;
        m_pos.z = m_slideZ;
        moved = true;
        SetState(kStand);
      }
      break;
    }
    case kPickUp:
    case kAttack2:
    case kCastPose:
      m_oneShotFlag = 0;
      if (AdvanceMotion()) SetState(kStand);
      break;
    case kCastFace:
      m_oneShotFlag = 0;
      ProcessMotion();
      // Turns to the target again during one 24 ms tick in 34: from 0 to 23 ms after the start,
      // then from 816 to 839, and so on.
      if (m_targetAid && ((now - m_motionStartTime) / 24) % 34 == 0) FaceActor(m_targetAid);
      break;
    case kCastBar:
      // The flag makes the pose be set up once per cast. Other states and the end of the cast
      // clear it, so the next cast sets it up again.
      if (!m_oneShotFlag) {
        m_oneShotFlag = 1;
        if (IsPcJob(m_job))
          SetAction(CSession::IsSecondAttackMotion(m_job, m_sex, GetWeapon()) ? 88 : 80, 0, kMotionOnce);
        else
          SetAction(16, 0, kMotionOnce);
        m_curAction = CGameActor::GetDirection(m_roty) + m_baseAction;
        m_isMotionFrozen = 1;
      }
      // Freeze and flag are lifted before standing up, and the end message goes out once the new
      // state is set.
      if (static_cast<int32_t>(now - m_castEndTime) >= 0) {
        m_oneShotFlag = 0;
        m_isMotionFrozen = 0;
        SetState(kStand);
        SendMsg(this, AM_CASTBAR_END, 0, 0, 0);
      }
      ProcessMotion();
      break;
    default:
      // Forced poses only play on here; nothing in this branch ends them, so another SetState call
      // has to.
      if (m_stateId == kSleep || (m_stateId >= 16 && m_stateId <= 44 && m_stateId != 29)) {
        m_oneShotFlag = 0;
        ProcessMotion();
      }
      break;
  }
  m_lastProcessTime = now;
  m_lastServerTime = serverNow;
  // The height is taken once, after all sideways movement, so the actor follows the terrain.
  if (moved) m_pos.y = GroundHeight(m_pos.x, m_pos.z);
  return true;
}
