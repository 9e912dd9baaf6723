// Cloud puffs rising from the owner, cloud and light swirls linking the owner to another actor, and the
// pese-telrig rise of thin light bands around a blinking owner.
#pragma once

#include "effect/catalogue/EffectSetups.h"

#include <cstdint>
#include <span>

class CEffect;

// Four puffs of kind 66 from the owner toward a point above it (kinds 0-13).
void SetupCloudPuff(CEffect& effect, const char* texture, uint8_t kind);
// Three puffs of kind 129 rising 40 units.
void SetupUpperPuff(CEffect& effect, const char* texture, uint8_t kind);
// A swirl from the owner to the actor whose account id is the launch offset's y.
void SetupCloudSwirl(CEffect& effect, uint8_t kind);
void SetupLightSwirl(CEffect& effect);
void SetupLongLightSwirl(CEffect& effect);
// A thin light band climbing near the owner on every even frame (kinds 0-3).
void SetupPeseTelrigRise(CEffect& effect, uint8_t kind);

std::span<const EffectSetupRow> CloudPuffSetupRows();
