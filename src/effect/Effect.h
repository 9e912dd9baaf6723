// Effect object: one visual effect of an id on an owner, living in the world's object list until its life
// ends.
#pragma once

#include "world/RenderObject.h"

#include <cstdint>

class CEffectHolder;

// Until the effect engine draws them, an effect is the record of its launch:
// id, owner, offset and life; it follows its owner, counts its frames and
// ends when stopped or when its life runs out.
class CEffect : public CRenderObject {
 public:
  // Life in logic ticks of an effect id that has no entry: until stopped.
  static constexpr uint32_t kUntilStopped = 99999999;

  CEffect() = default;
  ~CEffect() override;

  void Init(CEffectHolder* owner, int id, float x, float y, float z);
  bool OnProcess() override;
  int SendMsg(CGameObject* sender, int msg, intptr_t p1, intptr_t p2, intptr_t p3) override;
  void Render(const C3dMatrix&) override {}

  int GetEffectId() const { return m_effectId; }
  CEffectHolder* GetOwner() const { return m_owner; }

  int m_effectId = -1;
  CEffectHolder* m_owner = nullptr;  // not owned; cleared by AM_EFFECT_STOP
  vector3d m_offset{0, 0, 0};
  vector3d m_secondVector{0, 0, 0};
  uint32_t m_duration = kUntilStopped;  // logic ticks
  uint32_t m_frame = 0;
  int32_t m_count = 0;  // the hit count a skill gives the effect, capped at kMaxCount
  bool m_stopped = false;
  static constexpr int32_t kMaxCount = 50;

 private:
  // Tells the owner the effect is gone; returns false for the world list.
  bool EndLife();
};
