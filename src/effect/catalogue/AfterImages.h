// After-images of a player character, the storm particles, the magic rod's sound and the skill jokes.
#pragma once

#include "effect/catalogue/EffectSetups.h"

#include <span>

class CEffect;

std::span<const EffectSetupRow> AfterImageSetupRows();

// On frame 0: the magic rod's sound at the owner.
void SetupMagicRodSound(CEffect& effect);
// On frame 0: the running mode says a skill joke (value 0 or 1).
void SetupSkillJoke(CEffect& effect, int value);
// Endless after-images of the owner tinted red, green, blue, one every `every` frames.
void SetupAfterImages(CEffect& effect, int red, int green, int blue, int every);
// One spark of kind 127 circling up around the owner.
void SetupStormParticles(CEffect& effect);
