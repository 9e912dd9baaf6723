// Monster projectiles flying to an actor or a point, and monster attack sprites played once over their
// target.
#pragma once

#include "world/RenderObject.h"

#include <cstdint>

class CProjectile : public CRenderObject {
 public:
  CProjectile() = default;

  bool OnProcess() override;
  // Message 14 aims at an actor (p1 start position, p2 target id, p3 delay
  // pointer or null, p4 monster job); message 64 at a point (p1 start, p2
  // target point, p3 delay pointer or null).
  virtual void Setup(CGameObject* sender, int msg, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4);

  vector3d m_startPos{0, 0, 0};
  vector3d m_step{0, 0, 0};  // per 24 ms unit
  vector3d m_targetPos{0, 0, 0};
  float m_flightFactor = 1.0f;
  float m_delay = 0;  // 24 ms units before the flight starts
  uint32_t m_targetAid = 0;
  uint32_t m_frameTick = 0;

 private:
  void Launch();
};

class CAttackSprite : public CRenderObject {
 public:
  CAttackSprite();

  bool OnProcess() override;
  // Message 14: p1 target actor id, p2 delay pointer or null, p3 monster job.
  int SendMsg(CGameObject* sender, int msg, intptr_t p1, intptr_t p2, intptr_t p3) override;

  float m_delay = 0;  // 24 ms units
};

// The sprite stems ("몬스터\" prefix, CP949, no extension) of a monster's projectile and attack sprite.
const char* ProjectileSpriteName(int job);
const char* AttackSpriteName(int job);
