// Bolts and fireballs: spirit bolts spiralling to a target point, fireballs flying to it, ice and fire
// bolts falling on the owner with their splashes and embers, the explosion flip-books and the fire ring.
#pragma once

#include "effect/catalogue/EffectSetups.h"

#include <span>

class CEffect;

// Spirit bolts, one per level; spriteFlag 1 takes the second particle sprite.
bool SetupVasaPuseka(CEffect& effect, int spriteFlag);
bool SetupFireBall(CEffect& effect);
bool SetupTripleFireBall(CEffect& effect);
bool SetupIceBolt(CEffect& effect);
bool SetupFireBolt(CEffect& effect);
bool SetupDokiliFerf(CEffect& effect);
bool SetupFireRing(CEffect& effect);

std::span<const EffectSetupRow> BoltFireballSetupRows();
