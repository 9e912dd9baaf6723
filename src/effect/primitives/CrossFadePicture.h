// Cross-fading ground picture: a square flat under its owner that fades back and forth between two textures.
#pragma once

class C3dMatrix;
class CEffectPrimitive;

bool ProcessCrossFadePicture(CEffectPrimitive& prim);  // 148
void RenderCrossFadePicture(CEffectPrimitive& prim, const C3dMatrix& view);
// The first texture's alpha at a counter (the second's is 255 minus it): up over 128 frames, down over 128.
int CrossFadeAlpha(int counter);
