// Sight lights and thunder sprites: the light circling an actor with its shadow, the smaller orbiting light,
// the burst that throws the light outward, and the thunderstorm sprite.
#pragma once

#include "effect/catalogue/EffectSetups.h"

#include <span>

class CEffect;

bool SetupSight(CEffect& effect);
bool SetupSightFaint(CEffect& effect);
bool SetupOrbitLight(CEffect& effect);
// Ends the owner's circling light and throws eight lights outward four times.
bool SetupSightBlast(CEffect& effect);
bool SetupThunderStormSprite(CEffect& effect);

std::span<const EffectSetupRow> SightLightSetupRows();
