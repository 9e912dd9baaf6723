// Glowing monster copies: a monster's sprite drawn with a green glow around it, as copies that wander apart
// on the screen or as copies scattered on the ground.
#pragma once

class C3dMatrix;
class CEffectPrimitive;

bool ProcessWanderingSprites(CEffectPrimitive& prim);  // 152
void RenderWanderingSprites(CEffectPrimitive& prim, const C3dMatrix& view);
bool ProcessScatteredSprites(CEffectPrimitive& prim);  // 153
void RenderScatteredSprites(CEffectPrimitive& prim, const C3dMatrix& view);

// The glow colour (RGB) of a wandering copy's mode and of a scattered copy's choice.
unsigned WanderingGlowColour(int mode);
unsigned ScatteredGlowColour(int choice);
