// Ring band primitives: strips of quads standing on circles around the primitive (cast circles, rising
// walls, expanding ripples), up to four bands per primitive, one per element record.
#pragma once

class C3dMatrix;
class CEffectPrimitive;

// The band render of kinds 23 to 25, 30, 31, 41, 50, 57, 60, 63, 65, 107, 108, 113, 118 and 139.
void RenderRingBand(CEffectPrimitive& prim, const C3dMatrix& view);
// The ten-segment band of kinds 36 and 110.
void RenderShortBand(CEffectPrimitive& prim, const C3dMatrix& view);

bool ProcessRingPulse(CEffectPrimitive& prim);      // 23
bool ProcessCastRings(CEffectPrimitive& prim);      // 25
bool ProcessRisingWall(CEffectPrimitive& prim);     // 41
bool ProcessFunnel(CEffectPrimitive& prim);         // 65
bool ProcessExpandingRing(CEffectPrimitive& prim);  // 107
bool ProcessBobbingRing(CEffectPrimitive& prim);    // 108
bool ProcessShrinkingRing(CEffectPrimitive& prim);  // 113
bool ProcessFireRing(CEffectPrimitive& prim);       // 118
