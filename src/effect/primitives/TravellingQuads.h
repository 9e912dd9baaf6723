// Travelling quads: flat spinning squares that fly to a point, circle onto an actor or home onto it with a
// short trail, an upright disc that rolls to a point, and a diamond that grows and flashes once.
#pragma once

class C3dMatrix;
class CEffectPrimitive;

bool ProcessFlyingGroundQuad(CEffectPrimitive& prim);  // 119
bool ProcessBoomerangQuad(CEffectPrimitive& prim);     // 122
bool ProcessHomingQuad(CEffectPrimitive& prim);        // 125
bool ProcessRollingDisc(CEffectPrimitive& prim);       // 126
bool ProcessShockDiamond(CEffectPrimitive& prim);      // 98

void RenderGroundQuads(CEffectPrimitive& prim, const C3dMatrix& view);   // 119, 122, 125
void RenderRollingDiscs(CEffectPrimitive& prim, const C3dMatrix& view);  // 126
void RenderShockDiamond(CEffectPrimitive& prim, const C3dMatrix& view);  // 98
