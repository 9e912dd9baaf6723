// Light bursts and heal rings: sprays of small light bursts (kind 59) and rising light rings (kind 60).
#pragma once

#include "effect/catalogue/EffectSetups.h"

#include <span>

class CEffect;

std::span<const EffectSetupRow> LightBurstSetupRows();

void SetupHealRings(CEffect& effect, const char* texture, int variant);
void SetupFireworkBurst(CEffect& effect, const char* texture, int variant);
void SetupTeleportRings(CEffect& effect, const char* texture);
void SetupSparkShower(CEffect& effect);
// The texture argument is not read; the style picks the window and the burst style.
void SetupSparkBursts(CEffect& effect, const char* texture, int style);
void SetupSparkBurstAtTarget(CEffect& effect, const char* texture, int style);
void SetupSparkBurstLoop(CEffect& effect, const char* texture, int style);
