// Flip-book pictures on the ground (dust, torch flames, water), bursts of small pictures rising around the
// owner, and ring pulses that rise again every 100 frames.
#pragma once

#include "effect/catalogue/EffectSetups.h"

#include <cstdint>
#include <span>

class CEffect;

// One flip-book square of kind 143 under the owner on frame 0: style 1 torch flames, 2 water (size and
// turn from the effect's extra values), else dust; turn in degrees.
void SetupGroundFlipbook(CEffect& effect, int style, int turn);
// Bursts of four motes (two for variant 2) of kind 59 on frames 0 to 20, every 4th; the variant gives the
// sound, spread and colour. Variant 2 shows the given picture, the others the pok pictures.
void SetupBurstPicture(CEffect& effect, const char* picture, int variant);
// Three staggered rising rings of kind 63 every 100 frames; the variant picks the colour.
void SetupRingPulses(CEffect& effect, int variant);

std::span<const EffectSetupRow> GroundFlipbookSetupRows();
