// Layered and serial billboards: several camera-facing quads per element: a magic circle of ten nested
// squares, a tunnel of fourteen growing flip-book frames along a heading, and a train of five shapes that
// travels to a target point.
#pragma once

class C3dMatrix;
class CEffectPrimitive;

bool ProcessMagicCircle(CEffectPrimitive& prim);  // 131
bool ProcessFrameTunnel(CEffectPrimitive& prim);  // 133
bool ProcessShapeTrain(CEffectPrimitive& prim);   // 134

void RenderMagicCircle(CEffectPrimitive& prim, const C3dMatrix& view);
void RenderFrameTunnel(CEffectPrimitive& prim, const C3dMatrix& view);
void RenderShapeTrain(CEffectPrimitive& prim, const C3dMatrix& view);
