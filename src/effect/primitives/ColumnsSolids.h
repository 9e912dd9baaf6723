// Columns, funnels and solids: an open box of light walls with a strip of light running round its base, a
// storm funnel of stacked turning squares, a pulsing cube, upright squares that grow and respawn, and a
// turning target pattern laid over the ground cells.
#pragma once

class C3dMatrix;
class CEffectPrimitive;

bool ProcessLightColumn(CEffectPrimitive& prim);      // 90
bool ProcessStormFunnel(CEffectPrimitive& prim);      // 103
bool ProcessPulsingCube(CEffectPrimitive& prim);      // 114
bool ProcessStandingSquares(CEffectPrimitive& prim);  // 132
bool ProcessGroundTarget(CEffectPrimitive& prim);     // 112

void RenderLightColumn(CEffectPrimitive& prim, const C3dMatrix& view);
void RenderStormFunnel(CEffectPrimitive& prim, const C3dMatrix& view);
void RenderPulsingCube(CEffectPrimitive& prim, const C3dMatrix& view);
void RenderStandingSquares(CEffectPrimitive& prim, const C3dMatrix& view);
void RenderGroundTarget(CEffectPrimitive& prim, const C3dMatrix& view);
