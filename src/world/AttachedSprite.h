// Attached sprites: small sprites that belong to an actor (marks, carts, falcons, emotions, numbers) and
// follow or rise from it.
#pragma once

#include "world/EffectHolder.h"

#include <cstdint>

// The pair of resource names message 14 hands an attached sprite.
struct SpriteNames {
  const char* spr;
  const char* act;
};

class CAttachedSprite : public CEffectHolder {
 public:
  // The action that shows a looping, red-tinted emotion.
  static constexpr int kRedEmotionAction = 1000;

  CAttachedSprite();
  ~CAttachedSprite() override;

  bool OnProcess() override;
  int SendMsg(CGameObject* sender, int msg, intptr_t p1, intptr_t p2, intptr_t p3) override;
  // The placement step of the kind, first in every OnProcess.
  void FollowOwner();

  CRenderObject* m_owner = nullptr;  // not owned; dropped by message 49
  float m_driftX = 0, m_drift2 = 0, m_driftZ = 0;
  float m_velX = 0, m_velY = 0, m_velZ = 0;
  int32_t m_isEnded = 0;
  float m_walked = 0;
  float m_baseY = 1.0f;
  float m_baseScale = 1.0f;
  int32_t m_tick = 0;
  int32_t m_kind = 0;
  int32_t m_isFlying = 0;
  int32_t m_hasArrived = 1;

 private:
  void Start(const vector3d* pos, const SpriteNames* names, int action);
  void SetKind(uint32_t ownerAid, int kind);
  void ShowDigit(const vector3d* pos, int digit, int offset);
  bool RunKind(float t);
  bool RunNumberArc(float t, float spread, float minScale);
  void RunFalcon();
  void FollowCart();
  void FollowFalcon();
  void FollowWalker();
  float GroundHeight() const;
  int MotionCount() const;
};
