// Cast circles: the spinning petals and the column of light under a caster, from a ring texture.
#pragma once

#include "effect/catalogue/EffectSetups.h"

#include <cstdint>
#include <span>

class CEffect;

// One band primitive of kind 23 (kind 25 for '!', which then counts as
// kind 0) with three tilted petals and a column of light; the kind is the
// band's colour preset. Callers call it on frame 0.
void SetupCastCircle(CEffect& effect, const char* texture, int8_t kind);
// The casting cases: follow, and on frame 0 the spell sound and the circle.
bool CastCircleCase(CEffect& effect, const char* texture, int8_t kind);
// The coloured circles: on frame 0 the column of light alone.
bool ColumnCircleCase(CEffect& effect, const char* texture);

// One kind-30 band of four closed rings that rise and pulse, on frame 0;
// alphaBase is the alpha of the outermost ring, kind picks the colour preset
// and the widths (22: thin and slow to fade in). Follows the owner always.
void SetupCastRing(CEffect& effect, int alphaBase, const char* texture, uint8_t kind);
// Two cast rings of the texture: alpha bases 45 then 25.
void SetupCastRingPair(CEffect& effect, const char* texture, uint8_t kind);
bool SetupBeginSpellBlue(CEffect& effect);
bool SetupBeginSpellBlack(CEffect& effect, uint8_t quiet);
bool SetupWhiteYellowRings(CEffect& effect);
bool SetupBeginSpellRings(CEffect& effect, const char* texture);
// A fire-wall circle of kind 118 on frame 0, after its sound.
bool SetupFireWallCircle(CEffect& effect, const char* texture);
// A wide band of four rings (kind 24) on frame 0.
bool SetupWideRings(CEffect& effect, const char* texture);
// A small ring pair (kind 110) moved by (x, z) in the ground plane, on frame 0.
bool SetupSmallRing(CEffect& effect, const char* texture, float x, float z);
// A ring of cloud (kind 62) and the heal sound, on frame 0.
bool SetupHealCloudRing(CEffect& effect);

// Four bobbing bands (kind 108) on frame 0; variant 1 the wider, lower set.
bool SetupTwinCircle(CEffect& effect, const char* texture, uint8_t preset, uint8_t variant);
// A white cast-ring pair on frame 0, then two stacks of asura pictures on frames 1 and 21.
bool SetupAsuraCircle(CEffect& effect, uint8_t variant);

// The rows of the casting effects built on these routines.
std::span<const EffectSetupRow> CastRingSetupRows();
