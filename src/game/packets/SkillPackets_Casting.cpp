// Casting notices: the caster's pose, cast circle and bar, the mark on the target or the circle on the
// ground, the monster's own cast action, and the cancel.
#include "app/MsgIds.h"
#include "effect/Effect.h"
#include "game/GameMode.h"
#include "net/PacketReader.h"
#include "platform/Clock.h"
#include "session/Session.h"
#include "world/ActorMsgIds.h"
#include "world/Cells.h"
#include "world/GameActor.h"
#include "world/MagicTarget.h"
#include "world/World.h"

namespace {

// Turns the packets that begin and cancel a cast into what the player sees. The begin handler
// reads its whole packet, finds the caster and asks the session for the skill's effect and state.
// It then passes the pose, circle and bar to the caster, as messages or directly. A nonzero target
// id leads on to the actor aimed at, a zero id to a new circle object on a ground cell. The cancel
// handler finds the caster the same way and sends it the stop messages.
constexpr int kTargetMark = 60;
// Turns a cast time into the frame count of the looping effects; the division drops the rest, so
// 1000 ms gives 62 frames.
constexpr int kMsPerFrame = 16;

// The skills whose cast shows no bar and no circle.
bool IsSilentCast(int skill) { return skill == 57 || skill == 62; }

}  // namespace

// False means either that the actor is no monster or that the session names no action for the
// skill, so the caller has to ask again which of the two it was.
bool CGameMode::PlayMonsterSkillAction(CGameActor& actor, int skillId) {
  if (!CSession::IsMonsterActor(&actor)) return false;
  int32_t action = -1, loopType = 0;
  if (!g_session.GetMonsterSkillInfo(g_session.GetJobSpriteName(actor.GetEffectiveJob()), skillId, action,
                                     loopType) ||
      action < 0)
    return false;
  // Action numbers count from 1 and each covers eight entries: action 1 starts at entry 0, action
  // 3 at 16.
  actor.SetAction(action * 8 - 8, 1, loopType != 0 ? CRenderObject::kMotionLoop : CRenderObject::kMotionOnce);
  return true;
}

void CGameMode::Zc_SkillCasting(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t casterId = in.U32(2), targetId = in.U32(6);
  // The cells are signed 16-bit values: 0xffff reads as -1, not 65535.
  const int cellX = static_cast<int16_t>(in.U16(10)), cellY = static_cast<int16_t>(in.U16(12));
  const int skill = in.U16(14);
  const int32_t element = in.I32(16);
  const uint32_t castMs = in.U32(20);
  // One check covers all the reads above, so a short packet changes nothing.
  if (!in.Ok()) return;
  CGameActor* caster = FindActor(casterId);
  if (!caster) return;
  // These values stand for a skill for which the lookup writes nothing.
  int32_t effect = 16, state = 8;
  CSession::GetSkillCastInfo(skill, effect, state, element, caster->GetEffectiveJob());
  const uint32_t now = plat::TimeMs();
  // Without the cast bar message the casting flag and its end time are set on the actor by hand.
  if (IsSilentCast(skill)) {
    caster->SetState(state);
    caster->m_isCasting = 1;
    caster->m_castEndTime = now + castMs;
  } else {
    caster->SetState(state);
    caster->SendMsg(nullptr, AM_LOOP_EFFECT_A_START, effect, castMs / kMsPerFrame, 0);
    caster->SendMsg(nullptr, AM_CASTBAR, castMs, 0, 0);
    if (skill == 2032) caster->LaunchEffect(768, 0, 0, 0, 0);
    if (skill == 2206) caster->LaunchEffect(803, 0, 0, 0, 0);
    if (skill == 2304)
      if (CEffect* e = caster->LaunchEffect(824, 0, 0, 0, 0))
        e->SendMsg(caster, AM_EFFECT_PRESET, 0xffff, 824, 0);
    // The order matters: a monster with an action plays it, a monster without one does nothing
    // more, and only other actors reach the shout.
    if (PlayMonsterSkillAction(*caster, skill)) {
      // Here the motion is stretched to the length of the cast: 1500 ms gives a speed of 5.
      if (skill == 193) caster->m_motionSpeed = static_cast<float>(castMs) / 300.0f;
    } else if (!CSession::IsMonsterActor(caster)) {
      SendMsg(MM_SHOW_SKILL_SHOUT, skill, reinterpret_cast<intptr_t>(caster),
              skill == 334 || skill == 335 ? static_cast<intptr_t>(targetId) : 0);
    }
  }
  if (targetId != 0) {
    CGameActor* target = FindActor(targetId);
    // A cast on oneself neither turns the caster nor puts a mark on it.
    if (target && target != caster) {
      // Another player's companion is no target of a skill for players where players may not fight.
      const int job = target->GetEffectiveJob();
      const MapTypeFlags& flags = GetMapTypeFlags();
      const bool shielded = ((job >= 6018 && job <= 6047) || target->m_objectType == 9) &&
                            IsPlayerTargetSkill(skill) && flags.flag[0] == 0 && flags.flag[1] == 0;
      // Only the setting of the target is withheld; the turn and the mark below still follow.
      if (!shielded) caster->SendMsg(nullptr, AM_SETTARGET, targetId, 0, 0);
      caster->FaceTo(target->m_pos.x, target->m_pos.z);
      target->SendMsg(nullptr, AM_LOOP_EFFECT_B_START, kTargetMark, castMs / kMsPerFrame, 0);
      const int aimed = skill == 490 ? 539 : skill == 2259 ? 787 : -1;
      if (aimed >= 0) {
        if (CEffect* e = caster->LaunchEffect(aimed, 0, 0, 0, 0)) {
          // The message carries the address of this local array, so the receiver must take the
          // coordinates during the call and not keep the pointer.
          const float at[3] = {target->m_pos.x, target->m_pos.y, target->m_pos.z};
          e->SendMsg(caster, AM_SET_VECTOR, reinterpret_cast<intptr_t>(at), 0, 0);
        }
      }
    }
  } else if (m_world) {
    float x = 0, z = 0;
    CellGrid::Of(m_world->GetAttr()).CellToWorld(cellX, cellY, &x, &z);
    caster->FaceTo(x, z);
    auto* circle = new CMagicTarget;
    // The circle joins the world before it gets its messages, and nothing here deletes it.
    m_world->AddObject(circle);
    circle->SendMsg(nullptr, AM_SET_KIND, casterId, 0, 0);
    circle->SendMsg(nullptr, AM_SET_VECTOR, cellX, cellY, 0);
    // The end is a point on the client's clock, not a duration.
    circle->SendMsg(nullptr, CMagicTarget::kMsgEndTime, now + castMs, 0, 0);
    circle->SendMsg(nullptr, CMagicTarget::kMsgSkill, skill, 0, 0);
  }
  // Runs for silent, targeted and ground casts alike, after the caster has been turned.
  switch (skill) {
    case 261:
    case 1015:
      caster->SetForceAnimation(96, 0, 0, 96, 0, 1, 0, 0);
      break;
    case 268:
      // This animation gets a time of its own, one second past the cast: 2000 ms gives 3000.
      caster->SetForceAnimation(96, 0, 0, 96, 0, 1, castMs + 1000, 1);
      break;
    case 401:
      caster->SetForceAnimation(96, 0, 0, 96, 0, 1, 0, 0);
      caster->LaunchEffect(402, 0, 0, 0, 0);
      break;
    default:
      break;
  }
}

void CGameMode::Zc_CastingCancel(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t casterId = in.U32(2);
  if (!in.Ok()) return;
  CGameActor* caster = FindActor(casterId);
  if (!caster) return;
  // The stops are sent without asking which of the effects is running.
  caster->SendMsg(nullptr, AM_LOOP_EFFECT_A_STOP, 0, 0, 0);
  caster->SendMsg(nullptr, AM_LOOP_EFFECT_B_STOP, 0, 0, 0);
  caster->SendMsg(nullptr, AM_CASTBAR_END, 0, 0, 0);
}
