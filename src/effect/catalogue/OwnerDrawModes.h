// Owner draw modes: effects that change how their owner's own sprite is drawn, and the owner steps that
// the tint, spin and sound-only effects share with them.
#pragma once

#include "effect/catalogue/CatalogueFrame.h"
#include "effect/catalogue/EffectSetups.h"
#include "effect/catalogue/InlineSteps.h"

#include <cstdint>
#include <span>

class CEffect;

std::span<const EffectSetupRow> OwnerDrawModeSetupRows();

// The effect's position becomes its owner's, then the sound plays there.
void PlaySoundAtOwner(CEffect& effect, const char* name);
