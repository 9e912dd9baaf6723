// Effects whose step joins routines of two families: storm beams with their wind clouds and turns, the storm
// beam over the blue helix, the crystal picture among ice motes, and the lens-burst sound repeated.
#pragma once

#include "effect/catalogue/EffectSetups.h"

#include <span>

std::span<const EffectSetupRow> CrossFamilySetupRows();
