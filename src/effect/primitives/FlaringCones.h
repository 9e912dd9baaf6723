// Flaring cones: two short-lived open cone bands of one primitive that flash in and out within a dozen
// frames.
#pragma once

class C3dMatrix;
class CEffectPrimitive;

bool ProcessFlaringCone(CEffectPrimitive& prim);  // 73
void RenderFlaringCone(CEffectPrimitive& prim, const C3dMatrix& view);
