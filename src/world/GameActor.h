// Actors: the creatures of the map that the zone handlers add and find by account id.
#pragma once

#include "world/EffectHolder.h"

#include <cstdint>

// The base of every creature on the map.
class CGameActor : public CEffectHolder {
 public:
  bool OnProcess() override { return true; }

  uint32_t m_aid = 0;
};

// The character the player steers; kept apart from the actor list.
class CLocalPlayer : public CGameActor {};

class CSkillUnit : public CGameActor {
 public:
  uint32_t m_skillUnitId = 0;
};
