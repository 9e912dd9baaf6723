// Aimed light wedges: two thin wedges of light from the owner toward a target, either side of the aim, drawn
// over everything.
#pragma once

class C3dMatrix;
class CEffectPrimitive;

bool ProcessAimedWedges(CEffectPrimitive& prim);  // 154
void RenderAimedWedges(CEffectPrimitive& prim, const C3dMatrix& view);
