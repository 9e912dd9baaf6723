// Spinning squares: a slash that orbits its effect on a growing sphere while it spins, a firework spark that
// rises, bursts and sparkles with three fading copies behind it, and the dark frame of a finishing strike.
#pragma once

class C3dMatrix;
class CEffectPrimitive;

void RenderOrbitSlash(CEffectPrimitive& prim, const C3dMatrix& view);   // 43
void RenderSpark(CEffectPrimitive& prim, const C3dMatrix& view);        // 52
void RenderStrikeFrame(CEffectPrimitive& prim, const C3dMatrix& view);  // 71

bool ProcessOrbitSlash(CEffectPrimitive& prim);   // 43
bool ProcessSpark(CEffectPrimitive& prim);        // 52
bool ProcessStrikeFrame(CEffectPrimitive& prim);  // 71
