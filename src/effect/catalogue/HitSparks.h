// Hit sparks: the small bursts of a landed hit (a ring facing the owner's way with sparks, lens flares and
// crossed streaks over the owner on the screen), two spinning blue rings and two short glows with motes.
#pragma once

#include "effect/catalogue/EffectSetups.h"

#include <span>

class CEffect;

bool SetupHitSpark(CEffect& effect);
// The facing ring and its four sparks; dark: the sparks in near black, and
// spawned also with reduced effects.
void SpawnHitSparkBurst(CEffect& effect, bool dark);
// Eight lens quads bursting out over the owner; tinted: red and green 120.
bool SetupHitLensBurst(CEffect& effect, int tinted);
bool SetupHitSparkLarge(CEffect& effect);
bool SetupHitSparkMedium(CEffect& effect);
bool SetupHitCrossFlash(CEffect& effect);
bool SetupHitCrossFlashSmall(CEffect& effect);
bool SetupBlueRingSpin(CEffect& effect);
bool SetupHealGlow(CEffect& effect);
bool SetupYellowRingRise(CEffect& effect);

// The rising mote shared by the glows: a particle circling the effect at a
// radius, at a random angle; the caller sets its life and motion.
class CEffectPrimitive;
CEffectPrimitive* SpawnRisingMote(CEffect& effect, float radius);

std::span<const EffectSetupRow> HitSparkSetupRows();
