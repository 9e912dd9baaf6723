// Beams and bolts: white streaks and rays, electric bolts in fans, to a target and around the owner, and the
// whirling storm beam; each primitive carries four beams in its layers.
#pragma once

#include "effect/catalogue/EffectSetups.h"

#include <cstdint>
#include <span>

class CEffect;

bool SetupStormBeam(CEffect& effect, const char* texture, uint8_t kind);
bool SetupWhiteBeam(CEffect& effect, uint8_t kind);
bool SetupWhiteRays(CEffect& effect, uint8_t kind);
bool SetupBoltFan(CEffect& effect, uint8_t kind, int baseAngle);
bool SetupMagneticBolts(CEffect& effect, uint8_t kind, int baseAngle);
bool SetupBoltToTarget(CEffect& effect, uint8_t kind);
bool SetupLateWhiteRays(CEffect& effect, uint8_t kind);
bool SetupWhiteRaysFromTarget(CEffect& effect, uint8_t kind);

std::span<const EffectSetupRow> BeamBoltSetupRows();
