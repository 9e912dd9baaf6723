// Sprite throws and particle puffs: a spear thrown at a point, a water ball and triple sparks arcing to a
// point, motes drifting up from the owner, poison and smoke puffs, chimney smoke.
#pragma once

#include "effect/catalogue/EffectSetups.h"

#include <cstdint>
#include <span>

class CEffect;

bool SetupSpearThrow(CEffect& effect);
bool SetupTrapRemoval(CEffect& effect);
bool SetupWaterBall(CEffect& effect);
// Three sparks arcing to the launch point: red for id 216, blue for 217.
bool SetupTripleBolts(CEffect& effect);
// Poison puffs: kind 0 every fifth frame with its sounds, kind 1 every ninth and smaller.
bool SetupPoisonParticles(CEffect& effect, uint8_t kind);
bool SetupPoisonMist(CEffect& effect);
bool SetupSmokePuffs(CEffect& effect);
bool SetupOffsetChimneySmoke(CEffect& effect);
// Motes rising from the owner over its animation; always true.
bool SetupSorekomoMotes(CEffect& effect);

std::span<const EffectSetupRow> SpriteThrowSetupRows();
