// The world objects actors ask for (marks, numbers, fading bodies, projectiles), made by the game mode's
// factory.
#pragma once

#include <cstdint>

class CGameActor;
class CGameObject;
class CRenderObject;
struct vector3d;

// The game mode installs these for its stay; a missing entry makes nothing.
// Made objects join the world's object list, which owns them.
struct ActorFactory {
  // A mark of kind that follows owner (Part of the attached-sprite family).
  CGameObject* (*mark)(CGameActor& owner, int kind) = nullptr;
  CGameObject* (*emotion)(CGameActor& owner, int emotion) = nullptr;
  // A bare attached sprite, not yet in the world: the actor sets it up as a digit.
  CRenderObject* (*digit)() = nullptr;
  void (*messageSprite)(CGameActor& owner, uint32_t color) = nullptr;
  void (*fadeOutCopy)(CGameActor& owner) = nullptr;
  void (*projectile)(CGameActor& owner, uint32_t target, float delay, int job) = nullptr;
  void (*attackSprite)(CGameActor& owner, uint32_t target, int job) = nullptr;
  // An effect on the ground at a point, for the effect's own lifetime.
  void (*groundEffect)(float x, float y, float z, int effectId) = nullptr;
  // The fading model a dead skeletal-model actor leaves, turned by facing degrees.
  void (*modelObject)(const vector3d& pos, float facing, const char* modelName) = nullptr;
  // The game mode's pending item use is over (a player character stood up, woke, thawed or came back).
  void (*itemUseOver)() = nullptr;
  // The guild-emblem balloon over the actor, stored in its slot (the game mode's rules decide).
  void (*emblemBalloon)(CGameActor& actor) = nullptr;
};

extern ActorFactory g_actorFactory;

// The follow step's run-wide state: who is followed and when (0 = none).
struct FollowState {
  uint32_t aid = 0;
  uint32_t lastMoveTime = 0;
  uint32_t missingTime = 0;
  // The press that began following has not ended yet: it does not stop what it began.
  int startPress = 0;
};

extern FollowState g_follow;
