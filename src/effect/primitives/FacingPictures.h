// Camera-facing pictures: up to four squares per primitive (icons, notes, clouds, sparks), one per element
// record, turned to the camera, breathing in size, drifting, wandering or flying off.
#pragma once

class C3dMatrix;
class CEffectPrimitive;

// The render of kinds 33, 42, 45, 47, 49, 53, 58, 59, 87, 97, 116, 123 and 127.
void RenderFacingPicture(CEffectPrimitive& prim, const C3dMatrix& view);

bool ProcessDriftingClouds(CEffectPrimitive& prim);  // 33
bool ProcessScatterShot(CEffectPrimitive& prim);     // 45
bool ProcessRisingNotes(CEffectPrimitive& prim);     // 49
bool ProcessGlowPicture(CEffectPrimitive& prim);     // 58
bool ProcessBurstPieces(CEffectPrimitive& prim);     // 59
bool ProcessWanderingItems(CEffectPrimitive& prim);  // 123
