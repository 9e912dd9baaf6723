// Effect holder: a render object that effects are launched on, with its effect list and two long-running
// slots.
#pragma once

#include "world/RenderObject.h"

#include <cstddef>
#include <cstdint>
#include <list>

class CEffect;
class CWorld;

class CEffectHolder : public CRenderObject {
 public:
  // Launch attempts outside 0 to this id are refused.
  static constexpr int kMaxEffectId = 60000;
  // The most effects one holder carries and all holders together carry. An actor's statuses, auras and
  // skills come to a few dozen at once and a map's fireworks to a few hundred on the player, a crowded map
  // to a few thousand; a server may launch any id at any rate. A launch on a full holder takes the place of
  // the holder's oldest effect of its id, else of the one that drops first; one past the world's cap takes
  // the place of the effect that drops first anywhere, or is refused when it would drop first itself. What
  // ends soonest drops first, what lasts on the local player (its weather, its status column) last.
  static constexpr size_t kMaxEffects = 512;
  static constexpr size_t kMaxWorldEffects = 8192;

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
  size_t GetEffectCount() const { return m_effectList.size(); }
  // Stops that effect (it ends in its next step) and takes it off the list and the slots.
  void StopEffect(CEffect* effect);
  void StopAllEffects();
  void ResetEffects() { m_loopEffectA = m_loopEffectB = nullptr; }

  std::list<CEffect*> m_effectList;  // not owned: the world's object list owns effects
  CEffect* m_loopEffectA = nullptr;
  CEffect* m_loopEffectB = nullptr;

 private:
  void StopLoopSlot(CEffect*& slot);
  void StopFirstWithId(int id);
  // Frees a place for a launch of the id on this holder and in the world when either is full; false when
  // the world is full and the launch would be the first to drop.
  bool MakeRoomFor(int id);
  // Drops one of the holder's effects for a launch of the id.
  void DropOneFor(int id);
  bool IsWorldPlayer(const CWorld& world) const;
};

// Carries out the queued launches in order on holder (dropped when null).
void RunPostedLaunches(CEffectHolder* holder);
// Whether an effect id is launched even with effects switched off.
bool IsAlwaysShownEffect(int id);

// The user's effect switch (the session's "isEffectOn" option); launches outside the always-shown list need
// it.
extern int32_t& g_isEffectOn;
