// Ribbons and wall bands: bands bent into circular arcs around the primitive in the colour of its preset: a
// tilted ribbon winding around a character, an upright wall standing on a circle, and a wall drawn ten times.
#pragma once

class C3dMatrix;
class CEffectPrimitive;

void RenderRibbon(CEffectPrimitive& prim, const C3dMatrix& view);       // 77, 91
void RenderArcWall(CEffectPrimitive& prim, const C3dMatrix& view);      // 62
void RenderTenfoldWall(CEffectPrimitive& prim, const C3dMatrix& view);  // 74

bool ProcessVine(CEffectPrimitive& prim);         // 77
bool ProcessGrowingVine(CEffectPrimitive& prim);  // 91
bool ProcessCloudWall(CEffectPrimitive& prim);    // 62
bool ProcessTenfoldWall(CEffectPrimitive& prim);  // 74
