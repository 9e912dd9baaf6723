// Owner spins and forced poses: effects that turn their owner about its vertical axis or hold it in a pose.
#pragma once

#include "effect/catalogue/EffectSetups.h"

#include <span>

std::span<const EffectSetupRow> OwnerSpinSetupRows();
