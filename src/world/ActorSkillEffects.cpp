// The session's per-skill sounds and effects acting on the world's actors and their effects.
#include "world/ActorSkillEffects.h"

#include "effect/Effect.h"
#include "world/ActorMsgIds.h"
#include "world/GameActor.h"

// Without an actor the position is the origin, so out is filled either way.
void CActorSkillEffects::GetPos(float out[3]) const {
  out[0] = m_actor ? m_actor->m_pos.x : 0.0f;
  out[1] = m_actor ? m_actor->m_pos.y : 0.0f;
  out[2] = m_actor ? m_actor->m_pos.z : 0.0f;
}

uint32_t CActorSkillEffects::GetAid() const { return m_actor ? m_actor->m_aid : CGameActor::kNoAid; }

// The result points at the single m_launched member, so each launch redirects a reference handed
// out earlier. It is null when there is no actor or the actor made no effect.
SkillEffectRef* CActorSkillEffects::LaunchEffect(int32_t effectId) {
  m_launched.m_effect = m_actor ? m_actor->LaunchEffect(effectId, 0, 0, 0, 0) : nullptr;
  return m_launched.m_effect ? &m_launched : nullptr;
}

bool CActorSkillEffects::HasEffect(int32_t effectId) const { return m_actor && m_actor->HasEffect(effectId); }

void CActorSkillEffects::Launched::AimAt(const float point[3]) {
  vector3d at{point[0], point[1], point[2]};
  // The message carries the address of a local, which is valid only until this call returns.
  if (m_effect) m_effect->SendMsg(nullptr, AM_SET_VECTOR, reinterpret_cast<intptr_t>(&at), 0, 0);
}

void CActorSkillEffects::Launched::SetCount(int32_t count) {
  if (m_effect) m_effect->SendMsg(nullptr, AM_EFFECT_PRESET, count, 0, 0);
}
