// Tubes: luminous tubes of a few flat sides around a path: the trail of a ball skipping along the ground, a
// link from the effect to a target actor, and a straight beam.
#pragma once

class C3dMatrix;
class CEffectPrimitive;

void RenderSkipTrail(CEffectPrimitive& prim, const C3dMatrix& view);  // 70
void RenderLink(CEffectPrimitive& prim, const C3dMatrix& view);       // 38
void RenderBeam(CEffectPrimitive& prim, const C3dMatrix& view);       // 69

bool ProcessSkipTrail(CEffectPrimitive& prim);  // 70
bool ProcessLink(CEffectPrimitive& prim);       // 38
bool ProcessBeam(CEffectPrimitive& prim);       // 69
