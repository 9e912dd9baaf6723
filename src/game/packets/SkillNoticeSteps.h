// The steps a skill without damage plays by its id: sounds, effects on its user or target, the view
// effect, forced poses and emotions.
#pragma once

#include <cstddef>
#include <cstdint>

struct SkillNoticeStep {
  enum Kind : uint8_t {
    kSound,          // name, heard at the listener (y: the height offset)
    kSoundAtTarget,  // name, heard from the target's place
    kEffect,         // effect id on the actor
    kViewOff,        // the view effect switched off
    kPose,           // a forced animation of the actor: id the action, then first, last, loop and time
    kEmotion,        // id the emotion
    kElementEffect,  // the effect id plus the notice's amount
    kActorMsg,       // actor message id
    kRing,           // ten effects of id around the actor, 80 units out
  };
  enum Who : uint8_t { kSource, kTarget };
  // What goes with an effect.
  enum Flag : uint8_t {
    kRemoveFirst = 1,    // earlier effects of the id go first (one removal)
    kRemoveAll = 2,      // every earlier effect of the id goes first
    kUnlessPresent = 4,  // only when the actor has none of the id
    kAimAtOther = 8,     // aimed at the other actor's place
    kAimAtOwn = 16,      // aimed at its own actor's place
    kCarryOtherId = 32,  // its vector carries the other actor's id
    kCarryBothIds = 64,  // its vector carries the source's and the target's id
    kVectorTwo = 128,    // its vector is (2, 0, 0)
  };
  int32_t skill;
  Kind kind;
  Who who;
  int32_t id;
  uint8_t flags;
  const char* sound;  // UTF-8
  int16_t soundY;
  int16_t first, last;  // a pose's frames
  uint8_t loop;
  uint16_t poseMs;
};

// The steps of a skill id in order (consecutive entries); count 0 for an id without its own steps.
const SkillNoticeStep* FindSkillNoticeSteps(int32_t skillId, size_t& count);
// Whether the id has a row at all (those without steps of their own show the skill's hit effect).
bool HasSkillNoticeRow(int32_t skillId);
