// Projected rings, bands and the sphere: a rising spiral ribbon with its past segments, trailing flat rings,
// a band between two rings and a textured sphere, built from triangles in the world.
#pragma once

class C3dMatrix;
class CEffectPrimitive;

bool ProcessSpiralRibbon(CEffectPrimitive& prim);  // 10, 11
bool ProcessTrailRings(CEffectPrimitive& prim);    // 12
bool ProcessConeBand(CEffectPrimitive& prim);      // 13
bool ProcessSphere(CEffectPrimitive& prim);        // 14
bool ProcessBandMotion(CEffectPrimitive& prim);    // 18

void RenderSpiralRibbon(CEffectPrimitive& prim, const C3dMatrix& view);  // 10, 11
void RenderTrailRings(CEffectPrimitive& prim, const C3dMatrix& view);    // 12
void RenderConeBand(CEffectPrimitive& prim, const C3dMatrix& view);      // 13
void RenderSphere(CEffectPrimitive& prim, const C3dMatrix& view);        // 14
