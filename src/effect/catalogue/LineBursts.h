// Line bursts, beams and standing rings: light lines toward a target, beams on the owner, a target mark, a
// ring of open arcs, a late glow ring and the standing rings of a warp.
#pragma once

#include "effect/catalogue/EffectSetups.h"

#include <span>

class CEffect;

std::span<const EffectSetupRow> LineBurstSetupRows();

// Line kinds 0, 1 (white), 10, 11 and 20, 21 (yellow): four lines toward m_launchOffset.
void SetupLineBurst(CEffect& effect, int kind);
void SetupMagicTarget(CEffect& effect);
void SetupSpiralRings(CEffect& effect, const char* texture);
// A glow ring on frame 100.
void SetupDelayedRing(CEffect& effect, const char* texture);
// Strength 0 to 10.
void SetupAdolFutulu(CEffect& effect, int strength);
// Beam kinds 0 (poison) to 2.
void SetupPoisonBeam(CEffect& effect, int kind);
void SetupWarpRings(CEffect& effect, const char* texture, int spread);
