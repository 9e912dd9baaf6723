// The local player's pending orders: approaching a target until it is in reach, then acting on it.
#include "app/Mode.h"
#include "app/MsgIds.h"
#include "platform/Clock.h"
#include "session/Session.h"
#include "world/ActorMsgIds.h"
#include "world/Cells.h"
#include "world/GroundItem.h"
#include "world/LocalPlayer.h"
#include "world/Scene.h"
#include "world/SkillUnit.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// An action of range r cells reaches this far in world units.
float Reach(int range) { return static_cast<float>(range) * 5.0f + 5.5f; }

// States numbered 16 and up pass as a whole range, besides the three named ones. The approach and
// cast code below returns early in all other states and keeps the order for a later call.
bool MayMove(int state) {
  return state == CGameActor::kStand || state == CGameActor::kWalk || state == CGameActor::kHurt ||
         state >= 16;
}

// Traps that an attack or a skill may target.
bool IsTargetTrapJob(int job) {
  return job == 141 || job == 143 || job == 152 || job == 218 || job == 222 || job == 230;
}

// A skeletal model of kind 1 is large: reach counts from its edge.
float ModelDistance(const CGameActor& target, const CGameActor& me) {
  // The 20 units taken off a large model are clamped at zero. With range 1 the reach is 1 * 5 +
  // 5.5 = 10.5, so a large target 28 units away counts as 8 and is in reach, while an ordinary one
  // at 28 is not.
  const float d = target.GetDistance3D(me.m_pos.x, me.m_pos.y, me.m_pos.z);
  return target.m_modelKind == 1 ? std::max(0.0f, d - 20.0f) : d;
}

// The cell shift toward a large target, by the angle from me to it.
void ShiftTowardModel(const CGameActor& target, const CGameActor& me, int* x, int* y) {
  // The angle is brought into 0..360 before the lookup, since atan2 gives -180..180 and a negative
  // angle would fall into the first row.
  float a = std::atan2(target.m_pos.x - me.m_pos.x, -(target.m_pos.z - me.m_pos.z)) * 180.0f / 3.14159265f;
  if (a < 0) a += 360.0f;
  // Rows are tested in rising order and the first whose limit lies above the angle wins. The
  // sector around zero is split in two: angles below 25 and those from 340 up both shift by (0,
  // 5), and the limit of 1000 makes the last row catch the rest.
  static constexpr struct {
    float below;
    int dx, dy;
  } kSectors[] = {{25, 0, 5},   {70, 5, 5},   {115, 5, 0},   {160, 5, -5}, {205, 0, -5},
                  {250, -5, 5}, {295, -5, 0}, {340, -5, -5}, {1000, 0, 5}};
  for (const auto& s : kSectors) {
    if (a < s.below) {
      *x += s.dx;
      *y += s.dy;
      return;
    }
  }
}

CellGrid Grid() {
  const CWorld* world = GetSceneWorld();
  return CellGrid::Of(world ? world->GetAttr() : nullptr);
}

}  // namespace

// Picks the cell to walk to for acting at a range on the point (x, z). The host hook chooses it
// from both positions and the range; without the hook the result is the point's own cell and the
// range plays no part.
void CLocalPlayer::ApproachCell(float x, float z, int range, int* cellX, int* cellY) const {
  if (g_playerHost.findFreeCellAway) {
    g_playerHost.findFreeCellAway(Mode(), m_pos.x, m_pos.z, x, z, cellX, cellY, range);
    return;
  }
  Grid().WorldToCell(x, z, cellX, cellY);
}

// Sends a move request unless the last one was for the same cell, and tells whether it sent.
// m_lastMoveReqCell is shared by all kinds of order, so repeated calls for an unchanged
// destination send one request, not a stream of them.
bool CLocalPlayer::Approach(int cellX, int cellY) {
  if (cellX == m_lastMoveReqCell[0] && cellY == m_lastMoveReqCell[1]) return false;
  m_lastMoveReqCell[0] = cellX;
  m_lastMoveReqCell[1] = cellY;
  SendMsg(this, AM_REQ_MOVE, cellX, cellY, 0);
  return true;
}

void CLocalPlayer::ProcessProceed() {
  switch (m_proceedType) {
    case kProceedAttack:
    case kProceedAttackSlow:
      ProceedAttack();
      break;
    case kProceedPickUp:
      ProceedPickUp();
      break;
    case kProceedSkill:
      ProceedSkill();
      break;
    case kProceedGroundSkill:
      ProceedGroundSkill();
      break;
    case kProceedUnitSkill:
      ProceedUnitSkill();
      break;
    default:
      break;
  }
}

void CLocalPlayer::ProceedPickUp() {
  const CWorld* world = GetSceneWorld();
  // Without a world or the item, the order ends here, as nothing is left to walk to.
  const CGroundItem* item = world ? world->GetGroundItemById(m_proceedTarget) : nullptr;
  if (!item) {
    SendMsg(this, AM_PROCEED_END, 0, 0, 0);
    return;
  }
  const CellGrid grid = Grid();
  int mx, my, tx, ty;
  CurrentCell(&mx, &my);
  grid.WorldToCell(item->m_pos.x, item->m_pos.z, &tx, &ty);
  // The hook may replace the item's cell with a nearer step toward it. The reach test below still
  // uses the item's own cell (tx, ty), not this step.
  int ax = tx, ay = ty;
  if (g_playerHost.stepToward) g_playerHost.stepToward(Mode(), mx, my, &ax, &ay);
  if (m_stateId != kStand && m_stateId < 16) return;
  // In reach means the same cell or one of its eight neighbours: from (10, 10) an item at (11, 9)
  // is taken, one at (12, 10) is walked to.
  if (std::abs(mx - tx) <= 1 && std::abs(my - ty) <= 1) {
    SendMsg(this, AM_LOOK_AT_CELL, tx, ty, 0);
    CMode* mode = Mode();
    // An item already asked for is not requested again, yet the order still ends. Without the host
    // hook nothing counts as asked, and each order sends its request.
    const bool asked = g_playerHost.hasPickupRequest && g_playerHost.hasPickupRequest(mode, m_proceedTarget);
    if (!asked) {
      if (g_playerHost.addPickupRequest) g_playerHost.addPickupRequest(mode, m_proceedTarget);
      ModeMsg(MM_REQ_00F5, static_cast<intptr_t>(m_proceedTarget));
    }
    SendMsg(this, AM_PROCEED_END, 0, 0, 0);
    return;
  }
  Approach(ax, ay);
}

void CLocalPlayer::ProceedSkill() {
  const CWorld* world = GetSceneWorld();
  // The player is matched by id before the world is consulted, so a skill on oneself finds its
  // target even when there is no world.
  CGameActor* target = m_proceedTarget == m_aid ? this
                       : world                  ? world->GetActorByAid(m_proceedTarget)
                                                : nullptr;
  if (!target) {
    SendMsg(this, AM_PROCEED_END, 0, 0, 0);
    return;
  }
  int ax, ay;
  ApproachCell(target->m_pos.x, target->m_pos.z, m_proceedRange, &ax, &ay);
  if (!MayMove(m_stateId)) return;
  // Arrived() stands in for the distance test, so a player who has come as near as the walk allows
  // acts instead of asking to move again.
  if (ModelDistance(*target, *this) > Reach(m_proceedRange) && !Arrived()) {
    if ((ax == m_lastMoveReqCell[0] && ay == m_lastMoveReqCell[1]) || m_stateId == kAttack) return;
    // The cell is remembered before the shift for large models, because the test above compares
    // the unshifted cell. Storing the shifted one would make the test fail and send a request on
    // each call.
    m_lastMoveReqCell[0] = ax;
    m_lastMoveReqCell[1] = ay;
    int mx = ax, my = ay;
    if (target->m_modelKind == 1) ShiftTowardModel(*target, *this, &mx, &my);
    SendMsg(this, AM_REQ_MOVE, mx, my, 0);
    return;
  }
  // The cast goes out first and the order ends after it. The cast message carries no target or
  // skill in its arguments.
  SendMsg(this, AM_CAST_SKILL, 0, 0, 0);
  SendMsg(this, AM_PROCEED_END, 0, 0, 0);
}

void CLocalPlayer::ProceedGroundSkill() {
  float cx, cz;
  Grid().CellToWorld(m_proceedCell[0], m_proceedCell[1], &cx, &cz);
  int ax, ay;
  ApproachCell(cx, cz, m_proceedRange, &ax, &ay);
  if (!MayMove(m_stateId)) return;
  // The cell has no height of its own, so the ground's height is used. The distance is measured in
  // three dimensions, and a slope between player and cell counts toward it.
  const float cy = GroundHeight(cx, cz);
  if (GetDistance3D(cx, cy, cz) > Reach(m_proceedRange) && !Arrived()) {
    if (m_stateId != kAttack) Approach(ax, ay);
    return;
  }
  SendMsg(this, AM_CAST_GROUNDSKILL, 0, 0, 0);
  SendMsg(this, AM_PROCEED_END, 0, 0, 0);
}

void CLocalPlayer::ProceedUnitSkill() {
  const CWorld* world = GetSceneWorld();
  const CSkillUnit* unit = world ? world->GetSkillUnitById(m_proceedTarget) : nullptr;
  if (!unit) {
    SendMsg(this, AM_PROCEED_END, 0, 0, 0);
    return;
  }
  const int job = unit->m_job;
  int ax, ay;
  ApproachCell(unit->m_pos.x, unit->m_pos.z, m_proceedRange, &ax, &ay);
  if (!MayMove(m_stateId)) return;
  if (GetDistance3D(unit->m_pos.x, unit->m_pos.y, unit->m_pos.z) > Reach(m_proceedRange) && !Arrived()) {
    // While attacking only the plain traps may still be walked to.
    if (m_stateId != kAttack || job == 141 || job == 143 || job == 152) Approach(ax, ay);
    return;
  }
  // A trap is cast on only if the order names a skill. With m_proceedSkill at 0 it is passed on as
  // a target with its job, and this path sends no AM_PROCEED_END. Units of other jobs take the
  // cast below whatever the skill.
  if (IsTargetTrapJob(job)) {
    if (m_proceedSkill != 0) {
      SendMsg(this, AM_CAST_SKILL, 0, 0, 0);
      SendMsg(this, AM_PROCEED_END, 0, 0, 0);
    } else {
      SendMsg(this, AM_MARK_GOTO, static_cast<intptr_t>(m_proceedTarget), job, 0);
    }
    return;
  }
  SendMsg(this, AM_CAST_SKILL, 0, 0, 0);
  SendMsg(this, AM_PROCEED_END, 0, 0, 0);
}

void CLocalPlayer::ProceedAttack() {
  const CWorld* world = GetSceneWorld();
  const CGameActor* target = world ? world->GetActorByAid(m_proceedTarget) : nullptr;
  if (!target) {
    SendMsg(this, AM_PROCEED_END, 0, 0, 0);
    return;
  }
  // A dead target stops the step without ending the order: neither a move, an attack nor
  // AM_PROCEED_END is sent.
  if (target->m_stateId == kDead) return;
  const int job = m_job, s = m_stateId;
  // The states that let the order go on depend on the player's job. The base set is stand, walk
  // and hurt; the first group adds kAttack2 and kCastFace, the second adds these and the states
  // from 16 up.
  bool gate;
  if (job == 16 || job == 4017 || job == 4039)
    gate = s == kStand || s == kWalk || s == kHurt || s == kAttack2 || s == kCastFace;
  else if ((job >= 4046 && job <= 4096) || job == 24 || job == 25)
    gate = s == kStand || s == kWalk || s == kHurt || s == kAttack2 || s == kCastFace || s >= 16;
  else
    gate = s == kStand || s == kWalk || s == kHurt;
  if (!gate) return;
  const uint32_t now = plat::TimeMs();
  const int range = g_session.m_attackRange;
  if (ModelDistance(*target, *this) <= Reach(range) || Arrived()) {
    if (m_continuousAttack == 2) SendMsg(this, AM_PROCEED_END, 0, 0, 0);
    // One request at a time, and no two closer than kAttackIntervalMs. The unsigned subtraction
    // stays right when the millisecond clock wraps.
    if (m_attackPending || now - m_attackReqTime < kAttackIntervalMs) return;
    m_attackReqTime = now;
    m_attackPending = 1;
    ++m_attackCount;
    const int msg = m_continuousAttack == 2 ? AM_MARK_GOTO : AM_REQ_ATTACK_REPEAT;
    SendMsg(this, msg, static_cast<intptr_t>(m_proceedTarget), target->m_job, 0);
    return;
  }
  // A slow target is approached where it stands, another at its cell's centre.
  float gx = target->m_pos.x, gz = target->m_pos.z;
  if (m_proceedType == kProceedAttack) {
    int tx, ty;
    // Going through the cell and back drops the target's position inside it, so small movements
    // within one cell give ApproachCell the same point.
    const CellGrid grid = Grid();
    grid.WorldToCell(gx, gz, &tx, &ty);
    grid.CellToWorld(tx, ty, &gx, &gz);
  }
  int ax, ay;
  ApproachCell(gx, gz, range, &ax, &ay);
  // Ordinary attack orders and slow ones differ in how long they wait between two move requests.
  const uint32_t wait = m_proceedType == kProceedAttackSlow ? kAttackIntervalMs : kApproachIntervalMs;
  if ((ax == m_lastMoveReqCell[0] && ay == m_lastMoveReqCell[1]) || m_stateId == kAttack || m_attackPending ||
      now - m_approachTime < wait)
    return;
  // Cell and time are stored only when a request is really sent, so a call held back by the tests
  // above does not restart the wait.
  m_lastMoveReqCell[0] = ax;
  m_lastMoveReqCell[1] = ay;
  m_approachTime = now;
  SendMsg(this, AM_REQ_MOVE, ax, ay, 0);
}
