// Ground squares: textured squares lying flat around the primitive at their height (footprints, webs,
// sparkle rings, pictures that pop up and spread), one per element record, in the colour of a preset.
#pragma once

class C3dMatrix;
class CEffectPrimitive;

// The render of kinds 26, 28, 39, 67 and 88.
void RenderGroundSquare(CEffectPrimitive& prim, const C3dMatrix& view);

bool ProcessTurningSquare(CEffectPrimitive& prim);   // 26
bool ProcessSparkleSquares(CEffectPrimitive& prim);  // 28
bool ProcessGroundPicture(CEffectPrimitive& prim);   // 39
bool ProcessFootprint(CEffectPrimitive& prim);       // 67
bool ProcessPopSquare(CEffectPrimitive& prim);       // 88
