// Owner tints and flicker: effects whose whole look is a change of their owner's colour.
#pragma once

#include "effect/catalogue/EffectSetups.h"

#include <span>

std::span<const EffectSetupRow> TintFlickerSetupRows();
