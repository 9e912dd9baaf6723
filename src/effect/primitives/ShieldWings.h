// Shields, wings and waterfalls: a guard shield of tiles on a sphere in front of the owner, a pair of
// flapping wings behind the local player and a waterfall whose texture flows down an upright strip.
#pragma once

class C3dMatrix;
class CEffectPrimitive;

void RenderGuardShield(CEffectPrimitive& prim, const C3dMatrix& view);  // 61
void RenderWings(CEffectPrimitive& prim, const C3dMatrix& view);        // 76
void RenderWaterfall(CEffectPrimitive& prim, const C3dMatrix& view);    // 79

bool ProcessGuardShield(CEffectPrimitive& prim);  // 61
bool ProcessWings(CEffectPrimitive& prim);        // 76
bool ProcessWaterfall(CEffectPrimitive& prim);    // 79
