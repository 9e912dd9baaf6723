// Ground effect objects that show one effect for a while, and the map's effect sources near the player.
#pragma once

#include "world/EffectHolder.h"

#include <cstdint>

class CGroundObj : public CEffectHolder {
 public:
  // Lifetime in 24 ms units when none is given.
  static constexpr int32_t kDefaultLifetime = 300;

  bool OnProcess() override;
  // Message 14: p1 position, p2 effect id, p3 lifetime, p4 value; other ids go to the holder.
  virtual void Setup(CGameObject* sender, int msg, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4);

  int32_t m_lifetime = 0;  // 24 ms units
};

class CMapEffect : public CEffectHolder {
 public:
  // The player's planar distance within which the source emits.
  static constexpr float kEmitRange = 130.0f;

  bool OnProcess() override;
  // Message 14: p1 points to the world file's effect-source record (RswEffect); other ids go to the holder.
  int SendMsg(CGameObject* sender, int msg, intptr_t p1, intptr_t p2, intptr_t p3) override;
  void Render(const C3dMatrix&) override {}

  int32_t m_emitTick = 360;
  int32_t m_emitInterval = 360;
  int32_t m_effectId = -1;
  float m_params[4] = {};  // handed to each launched effect
};
