// Rays and spikes: thin rays radiating from the primitive, one per element record: an upright blade sliding
// outward, a camera-facing needle of light, a flash ray that grows very fast and a spike that pulses.
#pragma once

class C3dMatrix;
class CEffectPrimitive;

void RenderBladeRay(CEffectPrimitive& prim, const C3dMatrix& view);  // 75
void RenderNeedle(CEffectPrimitive& prim, const C3dMatrix& view);    // 54
void RenderFlashRay(CEffectPrimitive& prim, const C3dMatrix& view);  // 89
void RenderSpike(CEffectPrimitive& prim, const C3dMatrix& view);     // 81

bool ProcessBladeRay(CEffectPrimitive& prim);  // 75
bool ProcessNeedle(CEffectPrimitive& prim);    // 54
bool ProcessFlashRay(CEffectPrimitive& prim);  // 89
bool ProcessSpike(CEffectPrimitive& prim);     // 81
