// Endless waterfalls of the map objects: a falling sheet of water from a three-frame texture set and the
// spray at its foot.
#pragma once

#include "effect/catalogue/EffectSetups.h"

#include <cstdint>
#include <span>

class CEffect;

// A sheet falling to side a (0/1), narrow when b is 1, of texture set t (0/1).
void SetupWaterfall(CEffect& effect, uint8_t side, uint8_t narrow, uint8_t textureSet);
// The second sheet: width mode 0, 1 or 10 and texture set 0, 1 or 10.
void SetupWaterfallSheet(CEffect& effect, uint8_t side, uint8_t widthMode, uint8_t textureSet);
// Spray drops at the foot of a fall.
void SetupWaterSplash(CEffect& effect, uint8_t side, uint8_t narrow);

std::span<const EffectSetupRow> WaterfallSetupRows();
