// Musical notes: pairs of notes that weave toward a target, and a note that hovers, bobs and flickers above
// its owner.
#pragma once

class C3dMatrix;
class CEffectPrimitive;

bool ProcessFlyingNotes(CEffectPrimitive& prim);  // 155
void RenderFlyingNotes(CEffectPrimitive& prim, const C3dMatrix& view);
bool ProcessHoveringNote(CEffectPrimitive& prim);  // 156
void RenderHoveringNote(CEffectPrimitive& prim, const C3dMatrix& view);

// One step of a weaving angle toward its target; a new target is drawn by pick when it is reached.
void SteerNoteAngle(float& angle, float& target, float step, int (*pick)(int aim), int aim);
