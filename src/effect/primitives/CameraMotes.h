// Camera-facing motes: small squares turned to the camera that hop, rise, swing, wander, fly out or blink,
// one to four points per element; the swinging mote keeps launching an effect on its target while young.
#pragma once

class C3dMatrix;
class CEffectPrimitive;

bool ProcessHoppingMotes(CEffectPrimitive& prim);    // 94
bool ProcessRisingMotes(CEffectPrimitive& prim);     // 96
bool ProcessPendulum(CEffectPrimitive& prim);        // 109
bool ProcessWisps(CEffectPrimitive& prim);           // 111
bool ProcessFlyingTriplets(CEffectPrimitive& prim);  // 115
bool ProcessFireflies(CEffectPrimitive& prim);       // 130

void RenderHoppingMotes(CEffectPrimitive& prim, const C3dMatrix& view);
void RenderRisingMotes(CEffectPrimitive& prim, const C3dMatrix& view);
void RenderPendulum(CEffectPrimitive& prim, const C3dMatrix& view);
void RenderPointTriplet(CEffectPrimitive& prim, const C3dMatrix& view);  // 111, 115
void RenderFireflies(CEffectPrimitive& prim, const C3dMatrix& view);
