// Long-lived auras and flashes: ring pulses, glow circles, sparkle and ghost rings, light columns and the
// radial flash that many hits fire several times at once.
#pragma once

#include "effect/catalogue/EffectSetups.h"

#include <cstdint>
#include <span>

class CEffect;

// Three spinning petals of kind 23 (preset 7 for flag 1, else 4); starts again on the restart marker.
void SetupRingPulse(CEffect& effect, const char* texture, uint8_t flag);
// The same petals wider and faint.
void SetupWideRingPulse(CEffect& effect, const char* texture);
// Count (1 to 4) stars of four sparks each, kind 35; the small ones of kind 99.
void SetupStarSparks(CEffect& effect, uint8_t count, uint8_t mode);
void SetupSmallStarSparks(CEffect& effect, uint8_t count, uint8_t mode);
// A flat glow circle under the owner, kind 26.
void SetupGlowCircle(CEffect& effect, const char* texture, uint8_t kind);
// Two sparkle squares, kind 28: wide and faint, or small (restarting).
void SetupSparkleCircle(CEffect& effect, const char* texture);
void SetupSparkleRing(CEffect& effect, const char* texture, uint8_t flag);
// Four circling sparks at a height step, kind 27.
void SetupMagicSparks(CEffect& effect, const char* texture, uint8_t heightStep, uint8_t mode);
// Rising ghost puffs (kind 29, kinds 0 to 8) and light motes (kind 130); both restart.
void SetupGhostRing(CEffect& effect, uint8_t kind);
void SetupGhostMotes(CEffect& effect, uint8_t kind);
// A light column at the launch point, kind 111.
void SetupLightColumnAtTarget(CEffect& effect, const char* texture, uint8_t kind);
// A glow pillar over the owner, kind 109.
void SetupGlowPillar(CEffect& effect, const char* texture);
// Four crossed rays of kind 89; successive indices fan the crosses out.
// Kinds 2 and 3 show at once, the others 24 frames later.
void SetupRadialFlash(CEffect& effect, const char* texture, uint8_t index, uint8_t kind);

std::span<const EffectSetupRow> RingPulseSetupRows();
