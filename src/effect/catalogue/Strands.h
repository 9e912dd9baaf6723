// Target strands and streak volleys: from the owner to the target point in m_launchOffset.
#pragma once

#include "effect/catalogue/EffectSetups.h"

#include <span>

class CEffect;

std::span<const EffectSetupRow> StrandSetupRows();

void SetupTargetStrand(CEffect& effect);
void SetupTargetStrand2(CEffect& effect);
void SetupCloudStrike(CEffect& effect);
void SetupStreakVolley(CEffect& effect);
void SetupStreakStorm(CEffect& effect);
