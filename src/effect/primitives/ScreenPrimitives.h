// Screen-space primitive kinds: quads, orbiting quads, diamonds, wedges and flat rings in pixels over the
// effect's screen anchor, and the status icon with its countdown gauge.
#pragma once

class C3dMatrix;
class CEffectPrimitive;

// Kinds 0 and 2: drift, growth, spin, colour, wandering; the status icon.
bool ProcessScreenQuad(CEffectPrimitive& prim);
// Kind 1: a quad orbiting the anchor.
bool ProcessOrbitQuad(CEffectPrimitive& prim);
// Kinds 3 and 19: a wedge that turns and lengthens.
bool ProcessWedge(CEffectPrimitive& prim);
// Kind 4: a flat ring whose radius grows.
bool ProcessFlatRing(CEffectPrimitive& prim);

void RenderScreenQuad(CEffectPrimitive& prim, const C3dMatrix& view);
void RenderDiamond(CEffectPrimitive& prim, const C3dMatrix& view);
void RenderWedge(CEffectPrimitive& prim, const C3dMatrix& view);
void RenderFlatRing(CEffectPrimitive& prim, const C3dMatrix& view);
