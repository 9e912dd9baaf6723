// Effects that draw nothing: sounds on chosen frames, camera shakes, messages to the owner, and silent ids
// that only live out their life.
#pragma once

#include "effect/catalogue/EffectSetups.h"

#include <span>

std::span<const EffectSetupRow> SoundOnlySetupRows();
