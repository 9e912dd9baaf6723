// Bubble curtains and bubble waves: ring bands of flip-book bubble pictures, closed curtains that lean out
// and start over, and open bands that swell and travel toward a target.
#pragma once

class C3dMatrix;
class CEffectPrimitive;

bool ProcessBubbleCurtain(CEffectPrimitive& prim);  // 144
void RenderBubbleCurtain(CEffectPrimitive& prim, const C3dMatrix& view);
bool ProcessBubbleWave(CEffectPrimitive& prim);  // 146
void RenderBubbleWave(CEffectPrimitive& prim, const C3dMatrix& view);
