// NPC, monster and companion actors: entering states with the action layout of creature sprites.
#include "app/ErrorMsg.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/MsgIds.h"
#include "platform/Clock.h"
#include "session/Session.h"
#include "world/HitDelay.h"
#include "world/Npc.h"
#include "world/Scene.h"
#include "world/World.h"

#include <cstdlib>

namespace {

constexpr int kPetKind = 100;

// A pet's performance: the action it plays and the kind of talk with it.
struct Performance {
  int action, talkKind;
};
constexpr Performance kPerformances[] = {{40, 7}, {48, 8}, {56, 9}, {64, 5}};

}  // namespace

void CNpc::StandWithPerformance() {
  const int value = m_extraValue;
  const Performance p = value >= 1 && value <= 4 ? kPerformances[value - 1] : Performance{40, 0};
  SetAction(p.action, 0, kMotionOnce);
  if (m_kindValue == kPetKind && m_aid == static_cast<uint32_t>(g_session.m_petId)) {
    const int32_t grade = CSession::GetPetGrade(g_session.m_petHunger);
    // The running game mode, or the one that owns the scene's world (a stay run without the mode manager).
    CMode* mode = g_modeMgr.GetGameMode();
    if (!mode && GetSceneWorld()) mode = GetSceneWorld()->m_mode;
    // A talk number carries the talk kind in its tens and the hunger grade in its units.
    if (mode) mode->SendMsg(MM_REQ_01A9, g_session.GetPetTalkId(GetEffectiveJob(), p.talkKind, grade), 0, 0);
  }
  m_extraValue = 0;
  m_isMotionFinished = 0;
  OnStand();
}

void CNpc::EnterCreatureState(int state) {
  const int job = GetEffectiveJob();
  const bool homun = IsHomunculusJob(job), merc = IsMercenaryJob(job);
  switch (state) {
    case kStand:
      SetAction(0, 0, kMotionLoop);
      m_isLying = 0;
      m_trackScreenBox = 1;
      if (m_extraValue != 0) {
        StandWithPerformance();
        break;
      }
      if (m_stateId != kStand) m_petTalkTime = plat::TimeMs();
      OnStand();
      break;
    case kWalk:
      if (m_bodyState != 1 && m_bodyState != 2) m_isMotionFrozen = 0;
      SetAction(8, 0, kMotionLoop);
      OnLeaveCell();
      break;
    case kAttack:
      if (m_bodyState != 1 && m_bodyState != 2) m_isMotionFrozen = 0;
      SetAction(homun ? ((std::rand() & 1) ? 16 : 48) : merc ? 80 : 16, 0, kMotionOnce);
      m_attackFrame = static_cast<float>(GetAttackFrame());
      OnStand();
      LaunchAttackProjectile(m_targetAid, HitDelaySteps(m_attackFrame, m_motionSpeed));
      break;
    case kDead:
      LieDown();
      m_trackScreenBox = 0;
      SetAction(merc ? 64 : 32, 0, kMotionOnce);
      OnLeaveCell();
      break;
    case kHurt:
      if (merc) {
        SetAction(48, 0, kMotionOnce);
      } else if (m_curAction < 40) {
        SetAction(24, 0, kMotionOnce);
        OnStand();
      }
      break;
    case kAttack2:
      if (m_objectType == 9) SetAction(16, 0, kMotionOnce);
      if (homun) SetAction(40, 0, kMotionOnce);
      if (merc) SetAction(96, 0, kMotionOnce);
      break;
    case kSleep:
      BreakIce();
      SetAction(0, 0, kMotionOnce);
      m_isLying = 0;
      m_isMotionFinished = 1;
      m_isMotionFrozen = 1;
      break;
    default:
      break;
  }
}

void CNpc::SetState(int state) {
  if (state == -1) return;
  const int job = GetEffectiveJob();
  if (job == kWarpPortal) {
    if (m_xSize < 11) m_xSize = 10;
    if (m_ySize < 11) m_ySize = 10;
    if (!m_warpEffectShown && m_isBodyVisible) {
      LaunchEffect(kWarpEffect, 0, 0, 0, 0);
      m_warpEffectShown = 1;
    }
  } else if (job == kEffectJob) {
    m_pos.y -= static_cast<float>(m_ySize * 5);
  } else if (job == kAreaJob) {
    // The area's size is doubled once, when an entry gives it (see SendMsg): doubled at every state change
    // it would grow with each move until it covered the map.
    DebugTrace("m_xSize(%d) m_ySize(%d)", m_xSize, m_ySize);
  } else if (job == kHiddenJob) {
  } else if (job <= 999) {
    SetAction(0, 0, kMotionLoop);
    OnStand();
  } else {
    // A hurt creature lands where the hit pushed it (at its old height).
    if (m_stateId == kHurt) {
      m_pos.x = m_slideX;
      m_pos.z = m_slideZ;
    }
    if (state == kHurt) {
      // A hit during a forced animation, or while a higher action plays, only moves the motion on.
      if (m_isForceFrame || m_isForceSeq) return;
      if (!IsMercenaryJob(job) && m_curAction >= 40) {
        ProcessMotion();
        return;
      }
    }
    EnterCreatureState(state);
  }
  m_curAction = GetDirection(m_roty) + m_baseAction;
  m_stateId = state;
  m_motionStartTime = plat::TimeMs();
}
