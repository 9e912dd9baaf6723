// Light motes and quarter bursts for dodging, pictures lying on the ground (webs, moons, twirls), a ground
// glow, footprints turned to the walking direction, and the novom uverf: four ring arms over two rings.
#pragma once

#include "effect/catalogue/EffectSetups.h"

#include <cstdint>
#include <span>

class CEffect;

// Drifting light motes, kind 96: one on frame 35 (mode 0), four on frame 0 (mode 1), none on another
// mode's frame (the mode itself). They stay where the effect was launched.
void SetupLightMotes(CEffect& effect, const char* texture, int mode);
// Four pictures hopping out over a quarter turn from the base angle, kind 94, on frame 35.
void SetupQuarterBurst(CEffect& effect, const char* texture, int baseAngle);
// A picture lying on the ground under the owner, kind 39; kind 1 to 4 gives its size, alpha and colour.
void SetupGroundPicture(CEffect& effect, const char* texture, int kind);
// A faint glow over the ground under the owner, kind 114.
void SetupGroundGlow(CEffect& effect, const char* texture);
// A footprint pointing along the first launch value (degrees), kind 67; kind 1 is the larger one.
void SetupFootprint(CEffect& effect, const char* texture, int kind);
// The sound and the four ring arms, kind 34: white (variant 0) or black (1).
void SetupNovomUverf(CEffect& effect, int16_t armAlpha, int variant);
// The two spinning rings under the arms, kind 37: yellow (variant 0) or black (1).
void SetupNovomUverfRings(CEffect& effect, int variant);

std::span<const EffectSetupRow> GroundPictureSetupRows();
