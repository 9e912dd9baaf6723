// Circling orbs: up to five glowing orbs that circle their owner, wobble, pulse and carry four frost flakes
// each (primitive kind 145).
#pragma once

#include "effect/catalogue/EffectSetups.h"

#include <span>

class C3dMatrix;
class CEffect;
class CEffectPrimitive;

// One orb per whole unit of the launch's x value (at most five), on frame 0.
bool SetupCirclingOrbs(CEffect& effect);
bool ProcessCirclingOrb(CEffectPrimitive& prim);
void RenderCirclingOrb(CEffectPrimitive& prim, const C3dMatrix& view);

std::span<const EffectSetupRow> CirclingOrbSetupRows();
