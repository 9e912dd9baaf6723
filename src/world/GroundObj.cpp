// Ground effect objects and the map's effect sources.
#include "world/GroundObj.h"

#include "effect/Effect.h"
#include "platform/Clock.h"
#include "res/3dWorldRes.h"
#include "world/ActorMsgIds.h"
#include "world/GameActor.h"
#include "world/LocalPlayer.h"
#include "world/Scene.h"
#include "world/World.h"

#include <algorithm>
#include <cstdlib>

namespace {
constexpr float kMsPerUnit = 24.0f;
// The map effect whose interval is spread around its nominal value.
constexpr int kSpreadEffect = 45;
// The lifetime that hands the value on to the new effect.
constexpr int32_t kValueLifetime = 333;
// A stored interval is held within this many frames either way (NaN counts as 0), so that every whole
// number made of it fits an int.
constexpr float kMaxInterval = 1.0e8f;
}  // namespace

void CGroundObj::Setup(CGameObject* sender, int msg, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4) {
  if (msg != AM_SET_VECTOR) {
    CEffectHolder::SendMsg(sender, msg, p1, p2, p3);
    return;
  }
  if (const auto* pos = reinterpret_cast<const vector3d*>(p1)) m_pos = *pos;
  m_isVisible = 0;
  m_motionStartTime = plat::TimeMs();
  CEffect* effect = LaunchEffect(static_cast<int>(p2), 0, 0, 0, 0);
  m_lifetime = p3 ? static_cast<int32_t>(p3) : kDefaultLifetime;
  if (p3 == kValueLifetime && effect) {
    const float offset[3] = {static_cast<float>(p4), 0, 0};
    effect->SendMsg(this, AM_SET_VECTOR, reinterpret_cast<intptr_t>(offset), 0, 0);
  }
}

bool CGroundObj::OnProcess() {
  return static_cast<float>(plat::TimeMs() - m_motionStartTime) / kMsPerUnit <=
         static_cast<float>(m_lifetime);
}

int CMapEffect::SendMsg(CGameObject* sender, int msg, intptr_t p1, intptr_t p2, intptr_t p3) {
  if (msg != AM_SET_VECTOR) return CEffectHolder::SendMsg(sender, msg, p1, p2, p3);
  const auto* source = reinterpret_cast<const RswEffect*>(p1);
  if (!source) return 0;
  m_pos = source->position;
  m_effectId = source->effectId;
  for (int i = 0; i < 4; ++i) m_params[i] = source->params[i];
  const float interval =
      source->interval == source->interval ? std::clamp(source->interval, -kMaxInterval, kMaxInterval) : 0.0f;
  if (m_effectId == kSpreadEffect) {
    const int spread = static_cast<int>(0.1f * interval);
    const int r = spread > 0 ? std::rand() % spread : 0;
    m_emitInterval = static_cast<int32_t>(static_cast<float>(r) + interval - 0.05f * interval);
    const int range = static_cast<int>(interval + 1);
    m_emitTick = range > 0 ? std::rand() % range : 0;
  } else {
    m_emitInterval = static_cast<int32_t>(interval);
    m_emitTick = static_cast<int32_t>(interval - static_cast<float>(std::rand() % 24));
  }
  return 0;
}

bool CMapEffect::OnProcess() {
  const CWorld* world = GetSceneWorld();
  const CLocalPlayer* player = world ? world->GetPlayer() : nullptr;
  if (player && GetDistance(player->m_pos.x, player->m_pos.z) < kEmitRange && m_emitTick >= m_emitInterval) {
    m_emitTick = 0;
    if (CEffect* effect = LaunchEffect(m_effectId, 0, 0, 0, 0))
      effect->SendMsg(this, AM_EFFECT_EXTPARAM, reinterpret_cast<intptr_t>(m_params), 0, 0);
  }
  ++m_emitTick;
  return true;
}
