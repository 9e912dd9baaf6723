// Screen ray bursts: spinning light rays and growing or shrinking glow disks on the screen plane around the
// owner's place on the screen.
#pragma once

#include "effect/catalogue/EffectSetups.h"

#include <span>

class CEffect;

// The cross animation with a burst of rays on frame 30; false once the animation has ended.
bool SetupKavrumBurst(CEffect& effect);
bool SetupBashBurst(CEffect& effect);
bool SetupRushBurst(CEffect& effect);
bool SetupFlasherBurst(CEffect& effect);
bool SetupDeganBafafDisk(CEffect& effect);
bool SetupSitivirvumDisk(CEffect& effect);
bool SetupSmokeRays(CEffect& effect);

std::span<const EffectSetupRow> ScreenRaySetupRows();
