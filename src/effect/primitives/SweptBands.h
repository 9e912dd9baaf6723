// Swept bands, spheres and emitters: strips of quads swept around an axis (a sphere beside the owner, a
// side cone, a scanning band, a rainbow, a ring wall, a cone of light) and an invisible emitter that
// travels to a point and launches ring-wall effects on its way.
#pragma once

class C3dMatrix;
class CEffectPrimitive;

bool ProcessSideSphere(CEffectPrimitive& prim);     // 104
bool ProcessSideCone(CEffectPrimitive& prim);       // 105
bool ProcessScanSphere(CEffectPrimitive& prim);     // 106
bool ProcessRainbow(CEffectPrimitive& prim);        // 93
bool ProcessEffectEmitter(CEffectPrimitive& prim);  // 120
bool ProcessRingWall(CEffectPrimitive& prim);       // 121
bool ProcessLightCone(CEffectPrimitive& prim);      // 129

void RenderSideSphere(CEffectPrimitive& prim, const C3dMatrix& view);
void RenderSideCone(CEffectPrimitive& prim, const C3dMatrix& view);
void RenderScanSphere(CEffectPrimitive& prim, const C3dMatrix& view);
void RenderRainbow(CEffectPrimitive& prim, const C3dMatrix& view);
// Draws nothing: launches the emitter's effects on the local player in every drawn frame that calls for one.
void RenderEffectEmitter(CEffectPrimitive& prim, const C3dMatrix& view);
void RenderRingWall(CEffectPrimitive& prim, const C3dMatrix& view);
void RenderLightCone(CEffectPrimitive& prim, const C3dMatrix& view);
