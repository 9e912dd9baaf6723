// Picture cards: one camera-facing card per element record that breathes, turns in its own plane and is
// tinted or layered by its colour kind (tarot cards, status pictures, flip-book dust and torches).
#pragma once

class C3dMatrix;
class CEffectPrimitive;

// The render of kinds 82, 95, 128 and 140.
void RenderPictureCard(CEffectPrimitive& prim, const C3dMatrix& view);

bool ProcessPictureCard(CEffectPrimitive& prim);  // 82
bool ProcessFadingCard(CEffectPrimitive& prim);   // 95
bool ProcessFlipCard(CEffectPrimitive& prim);     // 128
