// Projected quads, pyramids and streaks: world-space pieces that fly along their matrix, turn, grow,
// scroll their texture, home onto the effect's target point or stop on the ground.
#pragma once

class C3dMatrix;
class CEffectPrimitive;

bool ProcessPyramid(CEffectPrimitive& prim);       // 9
bool ProcessPulsePyramid(CEffectPrimitive& prim);  // 117
bool ProcessFlyingQuad(CEffectPrimitive& prim);    // 15, 16
bool ProcessFacingQuad(CEffectPrimitive& prim);    // 22
bool ProcessStreak(CEffectPrimitive& prim);        // 20

void RenderPyramid(CEffectPrimitive& prim, const C3dMatrix& view);      // 9, 117
void RenderFlyingQuad(CEffectPrimitive& prim, const C3dMatrix& view);   // 15
void RenderCrossedQuad(CEffectPrimitive& prim, const C3dMatrix& view);  // 16
void RenderFacingQuad(CEffectPrimitive& prim, const C3dMatrix& view);   // 22
void RenderStreak(CEffectPrimitive& prim, const C3dMatrix& view);       // 20
