// Bubble bands: four nested cone bands of bubble pictures that spin, breathe and glow in one colour.
#pragma once

class C3dMatrix;
class CEffectPrimitive;

bool ProcessBubbleBands(CEffectPrimitive& prim);  // 149
void RenderBubbleBands(CEffectPrimitive& prim, const C3dMatrix& view);

// The glow colour preset of a band mode (0 and 3 to 8) and its alpha for a band alpha.
int BubbleBandGlowPreset(int mode);
int BubbleBandGlowAlpha(int mode, int alpha);
