// Flip-book ground picture: a square lying just above the ground at its effect that plays its textures in
// turn (dust, torch flames, water), and unless held still turns and breathes.
#pragma once

class C3dMatrix;
class CEffectPrimitive;

bool ProcessGroundFlipbook(CEffectPrimitive& prim);  // 143
void RenderGroundFlipbook(CEffectPrimitive& prim, const C3dMatrix& view);
