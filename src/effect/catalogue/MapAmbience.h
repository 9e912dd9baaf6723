// Map ambience effects: the falling snow around the player and the torch flame of map effect sources.
#pragma once

#include "effect/catalogue/EffectSetups.h"

#include <span>

class CEffect;

// Effect 162: two snowflakes a frame around the local player while more
// than 160 frames of life are left.
bool SetupSnowfall(CEffect& effect);
// Effect 47: one flame sprite on frame 0, sized and paced by the source's
// parameters.
bool SetupTorchFlame(CEffect& effect);
// Effect 44: one to four puffs of chimney smoke on frame 0.
bool SetupChimneySmoke(CEffect& effect);
// Effect 45: a glow that wanders, swells and fades over 140 frames.
bool SetupDriftingGlow(CEffect& effect);
// Effect 46: thirty grains of sand blowing across the screen.
bool SetupSandDrift(CEffect& effect);
// Effect 48: water pieces round a pond, ripples every tenth frame, a ring every twentieth.
bool SetupPondRipples(CEffect& effect);
// Effect 165: one of five seasonal sprite actions, sized and paced by the source.
bool SetupChristmasSprite(CEffect& effect);
// The rows of the ambience ids beyond the torch and the snow.
std::span<const EffectSetupRow> MapAmbienceSetupRows();
