// Effect object: binding to its owner, following it, counting its life and the messages holders send it.
#include "effect/Effect.h"

#include "world/ActorMsgIds.h"
#include "world/EffectHolder.h"

#include <algorithm>

CEffect::~CEffect() {
  // Leaving before the owner: the owner's list must not keep a dead pointer.
  if (m_owner) m_owner->SendMsg(this, AM_EFFECT_DONE, 0, 0, 0);
}

void CEffect::Init(CEffectHolder* owner, int id, float x, float y, float z) {
  m_owner = owner;
  m_effectId = id;
  m_offset = {x, y, z};
  if (owner) m_pos = {owner->m_pos.x + x, owner->m_pos.y + y, owner->m_pos.z + z};
}

bool CEffect::OnProcess() {
  if (m_stopped || !m_owner) return EndLife();
  m_pos = {m_owner->m_pos.x + m_offset.x, m_owner->m_pos.y + m_offset.y, m_owner->m_pos.z + m_offset.z};
  if (++m_frame >= m_duration) return EndLife();
  return true;
}

bool CEffect::EndLife() {
  if (m_owner) {
    CEffectHolder* owner = m_owner;
    m_owner = nullptr;
    owner->SendMsg(this, AM_EFFECT_DONE, 0, 0, 0);
  }
  return false;
}

int CEffect::SendMsg(CGameObject*, int msg, intptr_t p1, intptr_t p2, intptr_t) {
  switch (msg) {
    case AM_SET_VECTOR:
      if (const auto* v = reinterpret_cast<const float*>(p1)) m_offset = {v[0], v[1], v[2]};
      if (const auto* v = reinterpret_cast<const float*>(p2)) m_secondVector = {v[0], v[1], v[2]};
      break;
    case AM_EFFECT_STOP:
      m_owner = nullptr;
      m_stopped = true;
      break;
    case AM_PERSIST_PARAM:
      m_duration = static_cast<uint32_t>(p1);
      break;
    case AM_EFFECT_PRESET:
      m_count = static_cast<int32_t>(std::clamp<intptr_t>(p1, 0, kMaxCount));
      break;
    default:
      break;
  }
  return 0;
}
