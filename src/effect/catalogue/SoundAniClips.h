// Effects whose look is their ".str" animation over the owner, with sounds on chosen frames, camera shakes,
// a looping animation and an animation held at the launch place.
#pragma once

#include "effect/catalogue/EffectSetups.h"

#include <span>

class CEffect;

// One call of the scheme for the effect's id: position, the sounds and
// shakes of this frame, then the animation step, whose result it returns.
bool SetupSoundAniClip(CEffect& effect);
// The family's rows.
std::span<const EffectSetupRow> SoundAniClipSetupRows();
