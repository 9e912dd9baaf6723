// Effect holder: a render object that effects are launched on, with its effect list and two long-running
// slots.
#pragma once

#include "world/RenderObject.h"

#include <cstdint>
#include <list>

class CEffect;

class CEffectHolder : public CRenderObject {
 public:
  // Launch attempts outside 0 to this id are refused.
  static constexpr int kMaxEffectId = 60000;

  CEffectHolder() = default;
  ~CEffectHolder() override;

  int SendMsg(CGameObject* sender, int msg, intptr_t p1, intptr_t p2, intptr_t p3) override;

  // The one way an effect comes into being: main thread only. The offset is
  // turned by angle degrees about the vertical axis. Null when refused.
  CEffect* LaunchEffect(int id, float x, float y, float z, float angle);
  // The form other threads use: the main thread launches the request on the
  // local player before its next world step (RunPostedLaunches).
  static void PostLaunchEffect(int id, float x, float y, float z, float angle);
  // Effect 861 and then effect 853 on this object, at its place and facing 0.
  void LaunchPairEffect();
  bool HasEffect(int id) const;
  bool OwnsEffect(const CEffect* effect) const;
  void StopAllEffects();
  void ResetEffects() { m_loopEffectA = m_loopEffectB = nullptr; }

  std::list<CEffect*> m_effectList;  // not owned: the world's object list owns effects
  CEffect* m_loopEffectA = nullptr;
  CEffect* m_loopEffectB = nullptr;

 private:
  void StopLoopSlot(CEffect*& slot);
  void StopFirstWithId(int id);
};

// Carries out the queued launches in order on holder (dropped when null).
void RunPostedLaunches(CEffectHolder* holder);
// Whether an effect id is launched even with effects switched off.
bool IsAlwaysShownEffect(int id);

// The user's effect switch (the session's "isEffectOn" option); launches outside the always-shown list need
// it.
extern int32_t& g_isEffectOn;
