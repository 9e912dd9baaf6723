// Walls and boxes: upright surfaces standing on the ground: a box of four walls around a spot, single wall
// pieces between two ground points and five-sided prisms between two centres.
#pragma once

class C3dMatrix;
class CEffectPrimitive;

void RenderLightBox(CEffectPrimitive& prim, const C3dMatrix& view);   // 37
void RenderWaveBox(CEffectPrimitive& prim, const C3dMatrix& view);    // 64
void RenderWallPiece(CEffectPrimitive& prim, const C3dMatrix& view);  // 48
void RenderPrism(CEffectPrimitive& prim, const C3dMatrix& view);      // 66

bool ProcessLightBox(CEffectPrimitive& prim);   // 37
bool ProcessWaveBox(CEffectPrimitive& prim);    // 64
bool ProcessWallPiece(CEffectPrimitive& prim);  // 48
bool ProcessPrism(CEffectPrimitive& prim);      // 66
