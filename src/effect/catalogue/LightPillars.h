// Light pillars and ice motes: thin pillars of light that shoot up one after another near their owner or a
// target point, stand and sink away (primitive kind 137), and drifting ice motes of the engine's kind 59.
#pragma once

#include "effect/catalogue/EffectSetups.h"

#include <cstdint>
#include <span>

class C3dMatrix;
class CEffect;
class CEffectPrimitive;

// One kind-137 primitive of four pillars on frame 0; the variant picks colour, heights and timing.
bool SetupLightPillars(CEffect& effect, const char* texture, int variant);
// The same around the point given at launch.
bool SetupLightPillarsAtTarget(CEffect& effect, const char* texture, int variant);
bool ProcessLightPillar(CEffectPrimitive& prim);
void RenderLightPillar(CEffectPrimitive& prim, const C3dMatrix& view);
// Four ice motes every eighth frame up to frame 100; the colour variant picks their colour.
bool SetupIceMotes(CEffect& effect, const char* unused, int variant);

std::span<const EffectSetupRow> LightPillarSetupRows();
