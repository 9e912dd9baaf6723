// An actor as the session's per-skill sounds and effects see it.
#pragma once

#include "session/SkillSounds.h"

#include <cstdint>

class CEffect;
class CGameActor;

class CActorSkillEffects final : public SkillEffectActor {
 public:
  explicit CActorSkillEffects(CGameActor* actor = nullptr) : m_actor(actor) {}
  void SetActor(CGameActor* actor) { m_actor = actor; }
  CGameActor* GetActor() const { return m_actor; }

  void GetPos(float out[3]) const override;
  uint32_t GetAid() const override;
  SkillEffectRef* LaunchEffect(int32_t effectId) override;
  bool HasEffect(int32_t effectId) const override;

 private:
  // The effect launched last; the skill effects use it before the next launch.
  class Launched final : public SkillEffectRef {
   public:
    void AimAt(const float point[3]) override;
    void SetCount(int32_t count) override;
    CEffect* m_effect = nullptr;
  };
  CGameActor* m_actor;
  Launched m_launched;
};
