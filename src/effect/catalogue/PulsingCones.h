// Pulsing cones and stick blasts: four stacked ring bands that open upward, breathe and change colour
// (primitive kind 139), and the flip-book of stick-shaped blasts that faces the camera (kind 140).
#pragma once

#include "effect/catalogue/EffectSetups.h"

#include <cstdint>
#include <span>

class CEffect;
class CEffectPrimitive;

// One kind-139 band set on frame 0; alphaBase is the top band's alpha, style 22 the narrow slow one.
bool SetupPulsingCones(CEffect& effect, int alphaBase, const char* texture, uint8_t style);
bool ProcessPulsingCone(CEffectPrimitive& prim);
// The blasts' sounds and, on frames 0, 25, 50 and 75, one kind-140 blast each.
bool SetupStickBlast(CEffect& effect, uint8_t variant);
bool ProcessStickBlast(CEffectPrimitive& prim);

std::span<const EffectSetupRow> PulsingConeSetupRows();
