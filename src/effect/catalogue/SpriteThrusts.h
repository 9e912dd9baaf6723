// Sprite effects and thunder bolts: a lunging sprite facing its way on screen, sprites standing at the
// owner, and thunder bolts spread around it.
#pragma once

#include "effect/catalogue/EffectSetups.h"

#include <span>

class CEffect;

std::span<const EffectSetupRow> SpriteThrustSetupRows();

// Sprite kinds 0, 1, 2, 12, 13: a sprite travelling from m_launchOffset through the effect.
void SetupSpriteThrust(CEffect& effect, int kind);
void SetupDemonstrationSprite(CEffect& effect);
// Sprite kinds 0 (the stop sign) and 2 (the confinement cage).
void SetupStopSprite(CEffect& effect, int kind);
void SetupRingSprite(CEffect& effect);
// Up to five bolts (the first launch value) of bolt kind 0, 1, 3 or 10 to 13.
void SetupThunderBolt(CEffect& effect, int kind);
