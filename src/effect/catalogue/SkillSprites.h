// Skill and item sprite effects: a ready-made animated sprite played at the owner's feet.
#pragma once

#include "effect/catalogue/EffectSetups.h"

#include <span>

class CEffect;

std::span<const EffectSetupRow> SkillSpriteSetupRows();

// The sprite of sprite number n (0 to 60) at the owner, on its spawn frame.
void SetupSkillSprite(CEffect& effect, int number);
// The greeting and event sprites, variants 0 to 4, with their sound.
void SetupSeasonSprite(CEffect& effect, int variant);
// Four fading sprites that fly from the effect's place to the target point in m_launchOffset.
void SetupRocketPunch(CEffect& effect);
