// Ice and blast bursts: ice pieces sprouting along a line to a target point or in a cluster, ice shards
// flying out on the screen with smoke, the fire rings and blast of a break, and the flash and rays of a bash.
#pragma once

#include "effect/catalogue/EffectSetups.h"

#include <span>

class CEffect;

// Ice growing toward the target point, a piece a frame; variant 3 draws the
// pieces additively.
bool SetupIceSpikes(CEffect& effect, int variant);
bool SetupFrostBurst(CEffect& effect);
bool SetupIceShatter(CEffect& effect);
bool SetupFeredaBreak(CEffect& effect);
bool SetupBash(CEffect& effect);

std::span<const EffectSetupRow> IceBlastSetupRows();
