// The local player: placement, its messages, walking, turning and the requests its clicks become.
#include "world/LocalPlayer.h"

#include "app/Mode.h"
#include "app/MsgIds.h"
#include "app/Sound.h"
#include "gfx/Renderer.h"
#include "platform/Clock.h"
#include "session/Session.h"
#include "world/ActorMsgIds.h"
#include "world/Cells.h"
#include "world/Scene.h"
#include "world/SkillPosRecord.h"
#include "world/World.h"

#include <cmath>

// Entries start out null and are tested before each call in this file, so the player can be built
// and run before a mode installs them. Without an entry, the step is skipped or a default is used.
PlayerHost g_playerHost;
std::vector<std::pair<int32_t, int32_t>> g_statusChanges;
uint8_t g_mapEntryCount = 0;
int32_t g_playerGuildId = 0, g_playerEmblemVersion = 0;

namespace {

constexpr int kBuffEffect = 164;
constexpr int kDeathGroundEffect = 372;
constexpr int kDeathGroundLife = 300;
constexpr int kTalkieBoxWindow = 84;
constexpr int kRecordMessageWindow = 101;

CellGrid Grid() {
  const CWorld* world = GetSceneWorld();
  return CellGrid::Of(world ? world->GetAttr() : nullptr);
}

// Attacking, picking up and sitting keep a click for later.
bool IsBusyState(int state) {
  return state == CGameActor::kAttack || state == CGameActor::kPickUp || state == CGameActor::kSit;
}

}  // namespace

// The count saturates at 3, so the step that finds it at 2 reapplies the effects and later steps
// return at once. The count still advances from 2 when player is null, and that step then
// reapplies nothing.
void CountMapEntryStep(CLocalPlayer* player) {
  if (g_mapEntryCount > 2) return;
  if (g_mapEntryCount == 2 && player) player->ReapplyStatusEffects();
  ++g_mapEntryCount;
}

// Init makes virtual calls such as SetState and SendMsg. During construction these resolve to this
// class's overrides, so a derived class would not see them.
CLocalPlayer::CLocalPlayer() { Init(); }

CMode* CLocalPlayer::Mode() const {
  const CWorld* world = GetSceneWorld();
  return world ? world->m_mode : nullptr;
}

// Yields 0 when there is no scene world or no mode, so a request made then is dropped without a
// retry.
intptr_t CLocalPlayer::ModeMsg(int msg, intptr_t v1, intptr_t v2, intptr_t v3) const {
  CMode* mode = Mode();
  return mode ? mode->SendMsg(msg, v1, v2, v3) : 0;
}

void CLocalPlayer::Init() {
  const uint32_t now = plat::TimeMs();
  Grid().CellToWorld(g_session.m_startX, g_session.m_startY, &m_pos.x, &m_pos.z);
  m_pos.y = GroundHeight(m_pos.x, m_pos.z);
  // GetBodyDir undoes this mapping: start direction 2 gives 2 * 45 + 180 = 270 degrees, and (270 +
  // 180) / 45 = 10, which modulo 8 is 2 again.
  m_roty = std::fmod(static_cast<float>(g_session.m_startDir * 45 + 180), 360.0f);
  SetAid(g_session.m_accountId);
  m_guildId = g_playerGuildId;
  m_emblemVersion = g_playerEmblemVersion;
  m_pathStep = -1;
  m_lastMoveReqCell[0] = m_lastMoveReqCell[1] = -1;
  // The times are set back by the longest of the three waits, so the first attack, approach or
  // move request after placement is not held up. Unsigned wrap-around just after the clock starts
  // does no harm, because elapsed time is also taken by unsigned subtraction.
  m_attackReqTime = m_approachTime = m_moveReqTime = now - kAttackIntervalMs;
  m_preMoveTime = 0;
  m_proceedType = kProceedNone;
  m_isPreMove = m_continuousAttack = m_attackPending = m_attackCount = m_hasDeferredMove = 0;
  m_proceedTarget = 0;
  m_isMoveThrottled = 0;
  m_proceedSkill = m_proceedLevel = 0;
  m_proceedRange = 1;
  m_proceedCell[0] = m_proceedCell[1] = 0;
  m_deferredMoveCell[0] = m_deferredMoveCell[1] = -1;
  if (g_renderer)
    SetScreenPos(static_cast<float>(g_renderer->m_halfWidth), static_cast<float>(g_renderer->m_halfHeight));
  SetState(kStand);

  m_moveSpeed = g_session.m_speed > 0 ? g_session.m_speed : m_moveSpeed;
  m_isPc = 1;
  SetSex(g_session.GetSex());
  // The look is built under the session's state words; their visuals come
  // after, through the body-state operation.
  const int32_t body = m_bodyState, option = m_option, health = m_healthState;
  m_bodyState = g_session.m_bodyState;
  m_option = static_cast<int32_t>(g_session.m_effectState);
  m_healthState = g_session.m_healthState;
  SetAppearanceEx(g_session.GetSpriteJob(), g_session.GetSex(), g_session.m_hairStyle, g_session.m_weapon,
                  g_session.m_headBottom, g_session.m_headTop, g_session.m_headMid, g_session.m_shield,
                  g_session.m_hairPalette, g_session.m_bodyPalette,
                  static_cast<int>(g_session.m_effectState));
  // The earlier words go back before SetBodyState runs, so it starts from the object's previous
  // state and receives the session's words as arguments. Leaving the session's words in place
  // would make old and new look equal.
  m_bodyState = body;
  m_option = option;
  m_healthState = health;
  SetBodyState(g_session.m_bodyState, static_cast<int>(g_session.m_effectState), g_session.m_healthState,
               false);

  // The stop goes out before the launch because both use the same effect id. In the other order it
  // would address the effect just started.
  SendMsg(this, AM_EFFECT_STOP_ID, kBuffEffect, 0, 0);
  m_buffEffect = LaunchEffect(kBuffEffect, 0, 0, 0, 0);
  if (g_mapEntryCount >= 2) ReapplyStatusEffects();
  // The flag is inverted here: the host call takes 1 for effects off and 0 for effects on.
  if (g_playerHost.sendEffectSetting) g_playerHost.sendEffectSetting(g_session.m_isEffectOn ? 0 : 1);
}

// The order matters: a due pre-move becomes a walk first, then the pending order is advanced, then
// the state is processed, so a walk started here already counts in the same frame.
bool CLocalPlayer::OnProcess() {
  const uint32_t now = plat::TimeMs();
  // Only set here: the cast bar, a slide, a skill pose or a timed freeze hold the motion on their own.
  if (m_bodyState == 1 || m_bodyState == 2) m_isMotionFrozen = 1;
  UpdateTimedVisuals();
  ProcessHitQueue();
  UpdateBalloons();
  if (m_isFlashing && now - m_flashTime >= 100) {
    m_flashColor = kNoFlash;
    m_isFlashing = 0;
  }
  if (m_color != 0xffffffffu) AddColor(8, 8, 8, 8);
  // The signed difference keeps a start time slightly ahead of now from looking like a huge
  // elapsed time. With a delay of 0 the test passes once the clock has moved at least 1 ms past
  // the click.
  if (m_isPreMove && static_cast<int32_t>(now - (m_preMoveTime + kPreMoveDelayMs / 2)) > 0) {
    // The walk is predicted locally from the current cell to the last requested one, in the same
    // seven-word layout Walk reads for AM_MOVE. Walk clears m_isPreMove, so one click starts one
    // prediction.
    MoveRecord r;
    r.time = g_session.GetServerTime();
    CurrentCell(&r.x0, &r.y0, &r.subX, &r.subY);
    r.x1 = m_lastMoveReqCell[0];
    r.y1 = m_lastMoveReqCell[1];
    const int32_t record[7] = {static_cast<int32_t>(r.time), r.x0, r.y0, r.subX, r.subY, r.x1, r.y1};
    SendMsg(this, AM_MOVE, reinterpret_cast<intptr_t>(record), 0, 0);
  }
  ProcessProceed();
  const bool alive = ProcessState();
  PlayMotionSounds();
  PlayPendingSound();
  return alive;
}

// WorldToCellSub gets a valid pointer for all four results; a caller that leaves out the sub-cell
// has it written to locals and dropped.
void CLocalPlayer::CurrentCell(int* x, int* y, int* subX, int* subY) const {
  int sx, sy;
  Grid().WorldToCellSub(m_pos.x, m_pos.z, x, y, subX ? subX : &sx, subY ? subY : &sy);
}

// After SetState has reset the requested cell to -1, -1, this is false for a character standing on
// a cell with non-negative coordinates.
bool CLocalPlayer::Arrived() const {
  int x, y;
  CurrentCell(&x, &y);
  return m_lastMoveReqCell[0] == x && m_lastMoveReqCell[1] == y;
}

// Record words: start time, start cell x and y, start sub-cell x and y, destination x and y. The
// throttle and pre-move flags are cleared before the path search, so even a failed path lets the
// next move request through at once.
void CLocalPlayer::Walk(const int32_t* r) {
  m_isMoveThrottled = 0;
  m_isPreMove = 0;
  m_pathStartTime = static_cast<uint32_t>(r[0]);
  bool found = StartPath(r[1], r[2], r[3], r[4], r[5], r[6], m_moveSpeed);
  if (!found) {
    // A start the path finder cannot use is replaced by where the character stands.
    int x, y, sx, sy;
    CurrentCell(&x, &y, &sx, &sy);
    found = StartPath(x, y, sx, sy, r[5], r[6], m_moveSpeed);
    if (!found) return;
  }
  // The stored cell becomes the destination as soon as the walk starts; CurrentCell gives the
  // place the character has really reached.
  m_cellX = r[5];
  m_cellY = r[6];
  SetState(kWalk);
  m_pathStep = 0;
}

// The pending order is cancelled even when the move itself must wait. While busy, a later click
// overwrites the kept cell, so the last click wins when SetState releases it.
void CLocalPlayer::ClickCell(int x, int y) {
  SendMsg(this, AM_PROCEED_END, 0, 0, 0);
  if (IsBusyState(m_stateId)) {
    m_deferredMoveCell[0] = x;
    m_deferredMoveCell[1] = y;
    m_hasDeferredMove = 1;
    return;
  }
  m_deferredMoveCell[0] = m_deferredMoveCell[1] = -1;
  m_hasDeferredMove = 0;
  SendMsg(this, AM_REQ_MOVE, x, y, 0);
}

void CLocalPlayer::RequestMove(int x, int y) {
  const uint32_t now = plat::TimeMs();
  // A throttled request is dropped, not queued. After a request at 0 ms, one at 400 ms is ignored
  // and one at 1000 ms goes out, unless Walk has cleared the flag in between.
  if (m_isMoveThrottled && now - m_moveReqTime < kMoveThrottleMs) return;
  m_isMoveThrottled = 1;
  m_moveReqTime = now;
  ModeMsg(MM_REQ_00A7, x, y);
}

void CLocalPlayer::SetState(int state) {
  // Death is final for this object: no later state change gets past this line.
  if (m_stateId == kDead) return;
  const int old = m_stateId;
  if (state != kWalk) m_lastMoveReqCell[0] = m_lastMoveReqCell[1] = -1;
  // m_stateId still holds the old state here, since the base class call comes last. The kept cell
  // is copied and cleared before sending, so a nested state change cannot send it twice.
  if (m_hasDeferredMove && IsBusyState(old)) {
    const int x = m_deferredMoveCell[0], y = m_deferredMoveCell[1];
    m_deferredMoveCell[0] = m_deferredMoveCell[1] = -1;
    m_hasDeferredMove = 0;
    SendMsg(this, AM_REQ_MOVE, x, y, 0);
  }
  if (state == kDead) {
    ModeMsg(MM_CURSOR_CLEAR, 0);
    if (g_playerHost.addGroundObj)
      g_playerHost.addGroundObj(Mode(), &m_pos, kDeathGroundEffect, kDeathGroundLife, 0);
  }
  CPc::SetState(state);
}

// The body and head share the turn. Slight turns move the head first, wide side turns stop the
// body 45 degrees short and let the head cover the rest, and targets ahead or behind turn the body
// fully.
void CLocalPlayer::LookAtCell(int x, int y) {
  if (m_stateId != kStand && m_stateId != kHurt && m_stateId != kSit) return;
  float cx, cz;
  Grid().CellToWorld(x, y, &cx, &cz);
  const float g = GetAngleDegrees(m_pos.x, m_pos.z, cx, cz);
  // Sectors are 45 degrees wide and centred on the facing. Facing 180 with the target at 90 gives
  // diff 90 and (90 + 22.5) / 45 = 2.5, so sector 2. A diff of 350 gives 8.28, and sector 8 wraps
  // to 0.
  int diff = static_cast<int>(m_roty - g);
  if (diff < 0) diff += 360;
  int sector = static_cast<int>((static_cast<float>(diff) + 22.5f) / 45.0f);
  if (sector > 7) sector -= 8;
  const int h = m_headDir;
  float facing = m_roty;
  int head = 0;
  switch (sector) {
    case 0:
    case 4:
      facing = g;
      head = 0;
      break;
    case 1:
      // If the head is already turned to this side, a second look that way brings the body round
      // and straightens the head.
      if (h == 1) {
        facing = g;
        head = 0;
      } else {
        head = 1;
      }
      break;
    case 2:
    case 3:
      facing = std::fmod(g + 45.0f, 360.0f);
      head = 1;
      break;
    case 5:
    case 6:
      // Adding 360 before fmod keeps the angle from going negative: a target at 20 degrees gives
      // 335, not -25.
      facing = std::fmod(g - 45.0f + 360.0f, 360.0f);
      head = 2;
      break;
    default:  // 7
      if (h == 2) {
        facing = g;
        head = 0;
      } else {
        head = 2;
      }
      break;
  }
  m_roty = facing;
  m_headDir = head;
  m_curMotion = head;
  // Sent after m_roty is updated, because GetBodyDir derives the direction from it.
  ModeMsg(MM_REQ_0085, GetBodyDir(), head);
}

// For example, 269.99998 rounds to 270 and gives direction 2, while truncating to 269 would give
// 449 / 45 = 9, which is direction 1.
int CLocalPlayer::GetBodyDir() const {
  // The facing is rounded to a whole degree first: a due west of 269.99998
  // (float noise of the angle) must not truncate into the next direction.
  return ((static_cast<int>(std::lround(m_roty)) + 180) / 45) % 8;
}

// The record lives on this stack frame, so a receiver may use the pointer only during the call.
// Skills 125 and 220 hand it to a window instead of sending the request at once.
void CLocalPlayer::CastGroundSkill() {
  const SkillPosRecord record{m_proceedSkill, m_proceedCell[0], m_proceedCell[1], m_proceedLevel};
  if (m_proceedSkill == 125 || m_proceedSkill == 220) {
    if (g_playerHost.sendToWindow)
      g_playerHost.sendToWindow(m_proceedSkill == 125 ? kTalkieBoxWindow : kRecordMessageWindow, &record);
    return;
  }
  ModeMsg(MM_REQ_USE_SKILL_POS, reinterpret_cast<intptr_t>(&record));
}

// Handled messages return 1 even when the order is refused, so the result does not tell whether
// anything happened. Pointers must be taken from p1 and p2, since v1 and v2 are cut to int.
int CLocalPlayer::SendMsg(CGameObject* sender, int msg, intptr_t p1, intptr_t p2, intptr_t p3) {
  const int v1 = static_cast<int>(p1), v2 = static_cast<int>(p2);
  switch (msg) {
    case AM_MOVE:
      if (p1) Walk(reinterpret_cast<const int32_t*>(p1));
      return 1;
    case AM_STAND:
      SetState(kStand);
      return 1;
    case AM_PREMOVE:
      m_isPreMove = 1;
      m_preMoveTime = plat::TimeMs();
      m_lastMoveReqCell[0] = v1;
      m_lastMoveReqCell[1] = v2;
      return 1;
    case AM_PROCEED_ATTACK: {
      if (IsSittingOrHidden()) return 1;
      const CWorld* world = GetSceneWorld();
      const CGameActor* target = world ? world->GetActorByAid(static_cast<uint32_t>(p1)) : nullptr;
      if (!target) return 1;
      // Integer arithmetic: with an own value of 150 the limit is 200, so a target at 200 gets the
      // plain attack order and one at 201 the slow one.
      m_proceedType = (4 * m_moveSpeed) / 3 < target->m_moveSpeed ? kProceedAttackSlow : kProceedAttack;
      m_attackPending = 0;
      m_attackCount = 0;
      m_proceedTarget = static_cast<uint32_t>(p1);
      m_continuousAttack = v2;
      return 1;
    }
    case AM_PROCEED_END:
      m_attackPending = 0;
      m_proceedType = kProceedNone;
      ModeMsg(MM_SET_TARGET, 0);
      return 1;
    // Releasing a continuous attack marks it with 2 and, if m_attackCount is not zero, ends the
    // order and tells the mode. With a skill order the mode's target is cleared but the order
    // stays pending.
    case AM_ATTACK_RELEASE:
      if (m_proceedType == kProceedAttack || m_proceedType == kProceedAttackSlow) {
        if (m_continuousAttack == 0) return 1;
        m_continuousAttack = 2;
        if (m_attackCount != 0) {
          SendMsg(this, AM_PROCEED_END, 0, 0, 0);
          ModeMsg(MM_REQ_0118);
        }
      } else if (m_proceedType == kProceedSkill) {
        ModeMsg(MM_SET_TARGET, 0);
      }
      return 1;
    case AM_LOOK_AT_CELL:
      LookAtCell(v1, v2);
      return 1;
    case AM_CLICK_CELL:
      ClickCell(v1, v2);
      return 1;
    case AM_PROCEED_PICKUP:
      if (IsSittingOrHidden()) return 1;
      m_proceedType = kProceedPickUp;
      m_proceedTarget = static_cast<uint32_t>(p1);
      return 1;
    case AM_MARK_GOTO: {
      const bool trap = v2 == 141 || v2 == 143 || v2 == 152 || v2 == 218 || v2 == 222 || v2 == 230;
      ModeMsg(MM_REQ_0437, 0, trap ? p1 : static_cast<intptr_t>(m_proceedTarget));
      return 1;
    }
    case AM_REQ_SIT:
    case AM_REQ_SIT2:
      if (IsHidingOption(m_option)) return 1;
      // Sitting is a toggle decided by the current state: action 3 when already sitting, otherwise
      // 2. The state itself is not changed here.
      ModeMsg(MM_REQ_0437, m_stateId == kSit ? 3 : 2, 0);
      return 1;
    case AM_REQ_ATTACK_REPEAT: {
      const bool trap = v2 == 141 || v2 == 143 || v2 == 152 || v2 == 218 || v2 == 222 || v2 == 230;
      if (trap) {
        ModeMsg(MM_REQ_0437, 7, p1);
        return 1;
      }
      const CWorld* world = GetSceneWorld();
      const CGameActor* target = world ? world->GetActorByAid(m_proceedTarget) : nullptr;
      if (target && target->m_kindValue == 100) return 1;
      ModeMsg(MM_REQ_0437, 7, static_cast<intptr_t>(m_proceedTarget));
      return 1;
    }
    // The level is not part of this message; AM_CAST_SKILL uses whatever AM_SET_SKILL_LEVEL last
    // stored. A hidden player is limited to the listed skills.
    case AM_PROCEEDSKILL: {
      if (m_stateId == kSit) return 1;
      const int skill = v2;
      if (IsHidingOption(m_option) && skill != 137 && skill != 212 && skill != 529 && skill != 530 &&
          skill != 592)
        return 1;
      m_proceedType = kProceedSkill;
      m_proceedTarget = static_cast<uint32_t>(p1);
      m_proceedSkill = skill;
      m_proceedRange = static_cast<int32_t>(p3);
      return 1;
    }
    case AM_CAST_SKILL:
      ModeMsg(MM_REQ_USE_SKILL, m_proceedSkill, static_cast<intptr_t>(m_proceedTarget), m_proceedLevel);
      return 1;
    case AM_PROCEED_ATTACK2:
      if (IsSittingOrHidden()) return 1;
      // Repeating this message alternates the two attack orders; any other order becomes a plain
      // attack. Setting the approach time back and forgetting the last requested cell lets the
      // next approach go out without waiting or being taken for a repeat.
      m_proceedType = m_proceedType == kProceedAttack ? kProceedAttackSlow : kProceedAttack;
      m_approachTime = plat::TimeMs() - kAttackIntervalMs;
      m_attackPending = 0;
      m_attackCount = 0;
      m_proceedTarget = static_cast<uint32_t>(p1);
      m_lastMoveReqCell[0] = m_lastMoveReqCell[1] = -1;
      return 1;
    case AM_PROCEED_GROUNDSKILL: {
      if (m_stateId == kSit) return 1;
      const int skill = v1;
      if (IsHidingOption(m_option) && skill != 137 && skill != 212 && skill != 529 && skill != 530) return 1;
      m_proceedType = kProceedGroundSkill;
      m_proceedSkill = skill;
      m_proceedCell[0] = v2;
      m_proceedCell[1] = static_cast<int32_t>(p3);
      m_proceedTarget = 0;
      // The range comes from the mode's selected skill, or is 1 when the host entry is not
      // installed. The target is zeroed because the order aims at a cell.
      m_proceedRange = g_playerHost.selectedSkillRange ? g_playerHost.selectedSkillRange(Mode()) : 1;
      return 1;
    }
    case AM_CAST_GROUNDSKILL:
      CastGroundSkill();
      return 1;
    case AM_SET_SKILL_LEVEL:
      m_proceedLevel = v1;
      return 1;
    case AM_REQ_MOVE:
      RequestMove(v1, v2);
      return 1;
    case AM_PROCEED_UNITSKILL: {
      if (IsSittingOrHidden()) return 1;
      // The record: a word that is not read, skill id, range, level.
      const auto* r = reinterpret_cast<const int32_t*>(p2);
      // Unlike AM_PROCEEDSKILL, the record carries its own level. A null record leaves the pending
      // order as it was.
      if (!r) return 1;
      m_proceedType = kProceedUnitSkill;
      m_proceedSkill = r[1];
      m_proceedRange = r[2];
      m_proceedLevel = r[3];
      m_proceedTarget = static_cast<uint32_t>(p1);
      return 1;
    }
    default:
      return CPc::SendMsg(sender, msg, p1, p2, p3);
  }
}
