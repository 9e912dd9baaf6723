// Effects coded in the effect's own step: sounds on frames with the ".str" animation, owner tints and
// draw modes, camera shakes, owner messages and turns, and the few that spawn a primitive themselves.
#pragma once

#include "effect/catalogue/EffectSetups.h"

#include <span>

// The ids below 491 (ids 300 to 373 excepted).
std::span<const EffectSetupRow> InlineEffectSetupRows();
// The ids 300 to 373 and 491 to 864.
std::span<const EffectSetupRow> InlineRangeEffectSetupRows();

// At launch: the names of the id's sounds converted once, so a cue that plays finds them ready.
void WarmCues(const CEffect& effect);
// One step of an id from the cue tables: its sounds, view effects, draw
// modes and tints on their frames, in that order.
bool StepCues(CEffect& effect);
// The same, then the ".str" animation; false once the animation has ended.
bool StepCuesThenAniClip(CEffect& effect);
// The same, then the animation, whose end does not end the effect.
bool StepCuesAniClipEvery(CEffect& effect);
// The cloak: the id's cues, and the owner faint (alpha 50) in every step.
bool StepCloak(CEffect& effect);

// The setup of an inline id: its step and its life, with its sound names converted at launch.
constexpr EffectSetup InlineSetup(EffectSetupFn run, bool endsOnFalse) {
  return {run, endsOnFalse, &WarmCues};
}
// The setups most inline ids share.
inline constexpr EffectSetup kCues = InlineSetup(&StepCues, kLivesItsLife);
inline constexpr EffectSetup kCuesThenAniClip = InlineSetup(&StepCuesThenAniClip, kEndsOnFalse);
inline constexpr EffectSetup kCuesAniClip = InlineSetup(&StepCuesAniClipEvery, kLivesItsLife);

// Every sound, texture and sprite (named without extension) these effects
// ask for, in UTF-8, for the sample data.
void ForEachInlineEffectFile(void (*callback)(const char* utf8Name, void* context), void* context);
