// Owner tints and after-images: colour tints that the owner keeps while copies of it are left behind, and
// the berserk auras that tint the owner, shake the camera and raise light bands around it.
#pragma once

#include "effect/catalogue/EffectSetups.h"

#include <span>

class CEffect;

bool SetupTintedAfterImages(CEffect& effect);
bool SetupTintedEffectImages(CEffect& effect);
bool SetupTintedEffectImage(CEffect& effect);
// True while the aura runs: it lifts the owner's tint and reports false after frame 150.
bool SetupBerserkAura(CEffect& effect);
bool SetupBerserkAuraGold(CEffect& effect);

std::span<const EffectSetupRow> OwnerTintSetupRows();
