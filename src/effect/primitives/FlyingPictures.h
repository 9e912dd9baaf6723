// Flying pictures with trails: one camera-facing picture (element 0) that flies out and back, on an arc to a
// target, spins up over its owner or hovers, while elements 1 to 3 follow as fading copies of its places.
#pragma once

class CEffectPrimitive;

bool ProcessBoomerang(CEffectPrimitive& prim);      // 42
bool ProcessFloatingIcon(CEffectPrimitive& prim);   // 47
bool ProcessThrownItem(CEffectPrimitive& prim);     // 53
bool ProcessRisingPicture(CEffectPrimitive& prim);  // 87
bool ProcessTrailLauncher(CEffectPrimitive& prim);  // 97
bool ProcessSpinningShot(CEffectPrimitive& prim);   // 116
bool ProcessRisingSpark(CEffectPrimitive& prim);    // 127
