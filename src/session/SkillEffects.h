// Skill effect data: effect ids and actor states by runs of skill ids.
#pragma once

#include <cstddef>

// Skills firstId to lastId: an effect id and, for the rule tables, a state.
struct SkillEffectRun {
  int firstId;
  int lastId;
  int effect;
  int state;
};

extern const SkillEffectRun kSkillShotEffects[];
extern const size_t kSkillShotEffectsCount;
extern const SkillEffectRun kSkillHitEffects[];
extern const size_t kSkillHitEffectsCount;
extern const SkillEffectRun kSkillUseRules[];
extern const size_t kSkillUseRulesCount;
extern const SkillEffectRun kSkillCastRules[];
extern const size_t kSkillCastRulesCount;
