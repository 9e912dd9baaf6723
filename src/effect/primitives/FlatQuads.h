// Flat quads: one flat textured quad per element record (a grid of them for the poison tiles) that lies on
// the ground, slides, falls or swings: sonic waves, ground slashes, sliding lines, petals and blades.
#pragma once

class C3dMatrix;
class CEffectPrimitive;

void RenderGroundWave(CEffectPrimitive& prim, const C3dMatrix& view);    // 86, 92
void RenderGroundSlash(CEffectPrimitive& prim, const C3dMatrix& view);   // 55
void RenderSlidingLine(CEffectPrimitive& prim, const C3dMatrix& view);   // 56
void RenderTileGrid(CEffectPrimitive& prim, const C3dMatrix& view);      // 72
void RenderFallingPetal(CEffectPrimitive& prim, const C3dMatrix& view);  // 78
void RenderSwingBlade(CEffectPrimitive& prim, const C3dMatrix& view);    // 44

bool ProcessSonicWave(CEffectPrimitive& prim);     // 86
bool ProcessPurpleSlash(CEffectPrimitive& prim);   // 92
bool ProcessGroundSlash(CEffectPrimitive& prim);   // 55
bool ProcessSlidingLine(CEffectPrimitive& prim);   // 56
bool ProcessTileGrid(CEffectPrimitive& prim);      // 72
bool ProcessFallingPetal(CEffectPrimitive& prim);  // 78
bool ProcessSwingBlade(CEffectPrimitive& prim);    // 44
