// Waving, ripple and portal rings: ring bands whose heights wave, whose bands spin at their own speeds, or
// which spread, fade and start again; and the flared ring whose bands lean outward and inward.
#pragma once

class C3dMatrix;
class CEffectPrimitive;

bool ProcessWaveRings(CEffectPrimitive& prim);      // 24
bool ProcessRippleRing(CEffectPrimitive& prim);     // 30
bool ProcessSpreadRing(CEffectPrimitive& prim);     // 31
bool ProcessFlaredRing(CEffectPrimitive& prim);     // 34
bool ProcessShortRipple(CEffectPrimitive& prim);    // 36
bool ProcessBreathingRing(CEffectPrimitive& prim);  // 50
bool ProcessTeleportRings(CEffectPrimitive& prim);  // 57
bool ProcessPortalRings(CEffectPrimitive& prim);    // 60, 110
bool ProcessRepeatRipple(CEffectPrimitive& prim);   // 63

// The render of kind 34.
void RenderFlaredRing(CEffectPrimitive& prim, const C3dMatrix& view);
