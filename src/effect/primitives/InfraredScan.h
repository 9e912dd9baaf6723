// Infrared scan: two electric arcs turning about their owner, each trailing a red fan of three lagging
// copies of itself.
#pragma once

class C3dMatrix;
class CEffectPrimitive;

bool ProcessInfraredScan(CEffectPrimitive& prim);  // 135
void RenderInfraredScan(CEffectPrimitive& prim, const C3dMatrix& view);
