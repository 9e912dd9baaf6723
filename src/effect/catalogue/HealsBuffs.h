// Heals and buffs: glow rings around the actor, rising light bands, status pictures floating on the screen
// and the sprites of a heal, a blessing, a cure and holy water.
#pragma once

#include "effect/catalogue/EffectSetups.h"

#include <span>

class CEffect;

bool SetupRisingLightRing(CEffect& effect);
bool SetupEndure(CEffect& effect);
bool SetupHeal(CEffect& effect);
bool SetupDetoxify(CEffect& effect);
bool SetupIncreaseAgility(CEffect& effect);
bool SetupDecreaseAgility(CEffect& effect);
bool SetupHolyWater(CEffect& effect);
bool SetupBlessing(CEffect& effect);
bool SetupIncreaseAgiDex(CEffect& effect);

std::span<const EffectSetupRow> HealBuffSetupRows();
