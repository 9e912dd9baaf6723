// Blue helix: a spiral of small spinning blue lights that turns slowly where its owner stood.
#pragma once

class C3dMatrix;
class CEffectPrimitive;

bool ProcessBlueHelix(CEffectPrimitive& prim);  // 136
void RenderBlueHelix(CEffectPrimitive& prim, const C3dMatrix& view);
