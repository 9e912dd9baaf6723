// The least of the world's objects: what the world's lists keep and look up by id.
#pragma once

#include "gfx/3dMatrix.h"

#include <cstdint>

// Anything the world updates once per logic tick and owns.
class CGameObject {
 public:
  virtual ~CGameObject() = default;
  // False when the object is done: the world then deletes it.
  virtual bool OnProcess() { return true; }
};

// An actor the zone handlers add and find by account id.
class CGameActor : public CGameObject {
 public:
  uint32_t m_aid = 0;
  vector3d m_pos{0, 0, 0};  // world position; y grows downward
  float m_roty = 0;         // facing angle in degrees
};

// The character the player steers; kept apart from the actor list.
class CLocalPlayer : public CGameActor {};

class CGroundItem : public CGameObject {
 public:
  uint32_t m_itemId = 0;
};

class CSkillUnit : public CGameObject {
 public:
  uint32_t m_skillUnitId = 0;
};
