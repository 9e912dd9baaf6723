// Sonic waves and wind blades: waves and blades that rush out from the owner or toward a point.
#pragma once

#include "effect/catalogue/EffectSetups.h"

#include <span>

class CEffect;

std::span<const EffectSetupRow> WindBladeSetupRows();

void SetupSonicWave(CEffect& effect, int variant);
void SetupSlashRing(CEffect& effect, int angle);
void SetupWindBlades(CEffect& effect, const char* texture);
// One blade primitive on each of frames 0 to 4, each a little off the centre.
void SetupWindCross(CEffect& effect, const char* texture);
void SetupWindKick(CEffect& effect, const char* texture, int variant);
void SetupWindSwarm(CEffect& effect, const char* texture, int parity);
void SetupEnergyRelease(CEffect& effect, int style);
void SetupWindRings(CEffect& effect, const char* texture);
