// Slashes, scattered pictures and lens streaks: sprays of small pieces, four to a primitive.
#pragma once

#include "effect/catalogue/EffectSetups.h"

#include <span>

class CEffect;

std::span<const EffectSetupRow> SlashSetupRows();

// Slash kinds 0, 2, 3, 4: four white slash marks around m_launchOffset.
void SetupWhiteSlash(CEffect& effect, int kind);
void SetupCoinScatter(CEffect& effect, const char* texture);
// Mode 1: the ring and trinket pictures' flight, else the weapons' and armour's.
void SetupItemScatter(CEffect& effect, const char* texture, float size, int mode);
void SetupLensStreaks(CEffect& effect, const char* texture, int style);
void SetupLensStreaks2(CEffect& effect, const char* texture, int style);
// Four shock waves a quarter turn apart from the base angle.
void SetupShockCross(CEffect& effect, int baseAngle);
// A double slash toward m_launchOffset, on frame 40, on side 0 or 1.
void SetupAimedSlash(CEffect& effect, int side);
// Sparks that gather at m_launchOffset.
void SetupGatherSparks(CEffect& effect);
