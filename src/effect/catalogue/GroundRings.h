// Ground rings, ring waves and quad rays: ring bands laid flat around the owner, staggered shock rings, the
// four-layer quad rays and the stone and ice shards.
#pragma once

#include "effect/catalogue/EffectSetups.h"

#include <cstdint>
#include <span>

class CEffect;

void SetupGroundRing(CEffect& effect, const char* texture, int8_t ringKind);
void SetupSlowGroundRing(CEffect& effect, const char* texture, int8_t ringKind);
void SetupGroundRing2(CEffect& effect, const char* texture, int8_t preset);
void SetupRingWave(CEffect& effect, const char* texture, uint8_t waveKind);
// Four rings one after another on frame 0 and again on frame 10; restarts when endless.
void SetupShockWaveRings(CEffect& effect, const char* texture, int8_t preset);
// Quad rays of kind 0, 1, 10, 11, 20 or 21.
void SetupQuadRays(CEffect& effect, const char* texture, uint8_t rayKind);
void SetupStoneIceShards(CEffect& effect);

std::span<const EffectSetupRow> GroundRingSetupRows();
