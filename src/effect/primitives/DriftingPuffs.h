// Drifting puffs and circling lights: four small camera-facing squares per element record, each at a point
// of its own that falls, rises, spreads, sprays up from below the ground or circles the owner.
#pragma once

class C3dMatrix;
class CEffectPrimitive;
struct PrimElement;
struct vector3d;

void RenderPuffs(CEffectPrimitive& prim, const C3dMatrix& view);           // 29, 80
void RenderCirclingLights(CEffectPrimitive& prim, const C3dMatrix& view);  // 27

bool ProcessGhostPuffs(CEffectPrimitive& prim);      // 29
bool ProcessSprayPuffs(CEffectPrimitive& prim);      // 80
bool ProcessCirclingLights(CEffectPrimitive& prim);  // 27

// Point i (0 to 3) of an element: P0 in aux[1], P1 in pos, P2 in aux[2], P3 in aux[0].
vector3d& PuffPoint(PrimElement& element, int i);
