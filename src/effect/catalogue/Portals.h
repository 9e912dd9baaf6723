// Portals, warps, wind clouds and glass walls: stacked ring primitives for places and barriers.
#pragma once

#include "effect/catalogue/EffectSetups.h"

#include <span>

class CEffect;

std::span<const EffectSetupRow> PortalSetupRows();

void SetupReadyPortal(CEffect& effect);
void SetupPortalPulse(CEffect& effect);
// Variant 3: the red portal.
void SetupWarpPortal(CEffect& effect, int variant);
void SetupWarpField(CEffect& effect, int variant);
void SetupPortalRings(CEffect& effect);
void SetupWarpPoint(CEffect& effect, const char* texture);
void SetupBlackPortal(CEffect& effect, const char* texture);
// Cloud kinds 0 to 3.
void SetupWindCloud(CEffect& effect, int kind);
// False once the effect's frame reaches its life.
bool SetupAgilabElit(CEffect& effect, const char* texture);
void SetupGlassWall(CEffect& effect, const char* texture);
