// Wall panels, portal rings and the lock-on marker: glass panels around the owner, the teleport column, the
// rings of a warp portal and the turning target marker on the ground.
#pragma once

#include "effect/catalogue/EffectSetups.h"

#include <span>

class CEffect;

// Four glass panels around the owner with the id's animation; false once the animation has ended.
bool SetupWallPanels(CEffect& effect);
bool SetupTeleportFlash(CEffect& effect);
bool SetupPortalCharge(CEffect& effect);
bool SetupPortalColumn(CEffect& effect);
bool SetupLockOnMarker(CEffect& effect);

std::span<const EffectSetupRow> WallPanelSetupRows();
