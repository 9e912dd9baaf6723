// Ice and stone spikes: walls of blades, bursts of spikes with a camera shake, a line of shards running to a
// target point, slabs in a triangle, a field of spikes and ice shards inside a storm animation.
#pragma once

#include "effect/catalogue/EffectSetups.h"

#include <cstdint>
#include <span>

class CEffect;

bool SetupIceWall(CEffect& effect);
bool SetupStoneWall(CEffect& effect);
// Kind 0: stone, kind 2: ice.
bool SetupTapafAgerp(CEffect& effect, uint8_t kind);
bool SetupStoneTrail(CEffect& effect);
bool SetupStoneSlabs(CEffect& effect);
bool SetupSpikeField(CEffect& effect);
// The storm's ice shards; the result is the animation's.
bool SetupKililBono(CEffect& effect);

std::span<const EffectSetupRow> StoneSpikeSetupRows();
