// Rings and glow columns: rings standing up facing the owner's way, turning and spreading rings, stacks of
// spinning bands, pulsing ring stacks, the falcon strike's streaks and rings, a dark hit spark and soft glow
// columns rising out of the ground.
#pragma once

#include "effect/catalogue/EffectSetups.h"

#include <cstdint>
#include <span>

class CEffect;

bool SetupTwinRingBurst(CEffect& effect);
bool SetupYellowRing(CEffect& effect);
bool SetupBlitzStreaks(CEffect& effect);
bool SetupRedRing(CEffect& effect);
bool SetupPulsingRing(CEffect& effect);
// Three spinning bands on frame 0: kind 0 red, kind 1 white.
bool SetupRingBand(CEffect& effect, uint8_t kind);
bool SetupDarkHitSpark(CEffect& effect);
// One soft column of light rising by `rise` a frame, living `life` frames.
void SetupGlowColumn(CEffect& effect, float rise, int32_t life);
// Animation-led columns; the result is the animation's.
bool SetupGlowColumnAnim(CEffect& effect);
// False from frame 300.
bool SetupFeredaRings(CEffect& effect);

std::span<const EffectSetupRow> RingGlowColumnSetupRows();
