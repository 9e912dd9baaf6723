// Rising bubbles: groups of small glowing bubbles or frost flecks that rise out of the ground, drift, fade in
// as they surface and out higher up, and start again below.
#pragma once

class C3dMatrix;
class CEffectPrimitive;
struct PrimElement;

bool ProcessRisingBubbles(CEffectPrimitive& prim);  // 150
void RenderRisingBubbles(CEffectPrimitive& prim, const C3dMatrix& view);

// The element's four bubble positions (relative to the primitive), in bubble order 1 to 4.
struct vector3d;
vector3d& RisingBubble(PrimElement& element, int bubble);
// A bubble placed anew below the anchor: x in [-22, 22] (or [-12, 12] when narrow), y in [0, 29],
// z in [-5, 5], all times g, turned by the field angle; the draws in x, y, z order.
void PlaceRisingBubble(vector3d& bubble, float g, int angle, bool narrow);
// The alpha of a bubble whose top corner stands at height y (negative is up).
int RisingBubbleAlpha(float y);
