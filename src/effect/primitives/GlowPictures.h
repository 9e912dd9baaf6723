// Glow pictures: each element drawn as ten stacked camera-facing copies of one picture, the smallest the
// most opaque, whose opacities rise quickly and then fade while the picture slowly grows or shrinks.
#pragma once

class C3dMatrix;
class CEffectPrimitive;

// The render of kinds 68 and 147.
void RenderGlowPicture(CEffectPrimitive& prim, const C3dMatrix& view);

bool ProcessGlowStack(CEffectPrimitive& prim);  // 68
