// Falling bolts: small bolts of lightning that appear high above the owner's place, fall to the ground and
// fade out there.
#pragma once

class C3dMatrix;
class CEffectPrimitive;

bool ProcessFallingBolts(CEffectPrimitive& prim);  // 157
void RenderFallingBolts(CEffectPrimitive& prim, const C3dMatrix& view);
