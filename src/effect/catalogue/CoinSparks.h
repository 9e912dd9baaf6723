// Coins, steal sparks and spiral motes: a shower of bouncing coins, sparks of a stolen item, a looping
// pattern of rings and motes, and motes that spiral up around the owner.
#pragma once

#include "effect/catalogue/EffectSetups.h"

#include <span>

class CEffect;

// Five bouncing coins on frame 20 (none with reduced effects) over the coin animation; false once it ends.
bool SetupCoinShower(CEffect& effect);
bool SetupStealSparks(CEffect& effect);
// A cycle of 145 frames that starts over without end.
bool SetupLoopingRings(CEffect& effect);
bool SetupSpiralMote(CEffect& effect);
bool SetupSpiralMoteReturn(CEffect& effect);

std::span<const EffectSetupRow> CoinSparkSetupRows();
