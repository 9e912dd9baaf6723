// Shields, domes, wings and ivy: things that wrap the owner.
#pragma once

#include "effect/catalogue/EffectSetups.h"

#include <span>

class CEffect;

std::span<const EffectSetupRow> ShieldSetupRows();

// Shield kinds 0 and 2.
void SetupGuardShield(CEffect& effect, const char* texture, int kind);
void SetupPowerShield(CEffect& effect, const char* texture);
void SetupHalfDome(CEffect& effect, const char* texture);
void SetupDome(CEffect& effect, const char* texture);
// Built on frame 0 and again on frame 4.
void SetupCloudBarrier(CEffect& effect, const char* texture);
void SetupWings(CEffect& effect, const char* texture);
void SetupIvy(CEffect& effect, const char* texture, int baseAngle, int large);
void SetupFireIvy(CEffect& effect, const char* texture, int baseAngle);
// On frame 30.
void SetupLightOrbits(CEffect& effect, const char* texture);
