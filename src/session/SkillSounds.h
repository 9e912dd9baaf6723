// The actors and effects that skill sounds and effects act on, and the action data by skill id.
#pragma once

#include <cstddef>
#include <cstdint>

// An effect that was launched: it can be aimed at a point and given a count.
class SkillEffectRef {
 public:
  virtual ~SkillEffectRef() = default;
  // Effect message 14: the point the effect aims at.
  virtual void AimAt(const float point[3]) = 0;
  // Effect message 44: the hit count.
  virtual void SetCount(int32_t count) = 0;
};

// An actor of the world as the skill effects use it.
class SkillEffectActor {
 public:
  virtual ~SkillEffectActor() = default;
  virtual void GetPos(float out[3]) const = 0;
  virtual uint32_t GetAid() const = 0;
  // Launches an effect on the actor; null when none was made (effects off).
  virtual SkillEffectRef* LaunchEffect(int32_t effectId) = 0;
  virtual bool HasEffect(int32_t effectId) const = 0;
};

// What the skill effects ask of the game mode; every hook may be null.
struct SkillEffectServices {
  void (*playWave)(const char* fileName) = nullptr;
  void (*shakeScreen)() = nullptr;  // mode message 135 with 0
  SkillEffectActor* (*localPlayer)() = nullptr;
  // A projectile from one point to another, starting after delay frames.
  void (*spawnGroundEffect)(const float from[3], const float to[3], float delay) = nullptr;
  // The centre of the cell next to the one under (x, z), with its ground height.
  bool (*neighbourCellPoint)(float x, float z, int dx, int dy, float out[3]) = nullptr;
  void (*addGroundObj)(const float pos[3], int32_t effectId, int32_t lifeFrames, int32_t value) = nullptr;
};

extern SkillEffectServices g_skillEffectServices;

struct SkillAction {
  enum Kind : uint8_t { kEffect, kSound, kShake };
  enum Who : uint8_t { kNone, kCaster, kTarget, kPlayer };
  enum Aim : uint8_t { kNoAim, kAtTarget, kAtCaster, kTargetId };
  Kind kind;
  int32_t effect;
  Who who;
  Aim aim;
  int32_t count;  // 0 none, -1 the hit count, else that count
  const char* sound;
  bool countFirst;  // the count goes before the aim (most rows aim first)
};

struct SkillActionRow {
  int skillId;
  int first;
  int count;
};

extern const SkillAction kSkillActions[];
extern const SkillActionRow kSkillActionRows[];
extern const size_t kSkillActionRowCount;
