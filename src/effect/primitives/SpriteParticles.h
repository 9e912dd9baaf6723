// Sprite particles: effect primitives drawn as animated sprites in the world at every record of their
// trail, moving by steered flight, a thrown bounce, a spiral or a swinging drift.
#pragma once

class C3dMatrix;
class CEffectPrimitive;

// Kind 5: steered flight from the effect, with wobble, random turns and a homing end.
bool ProcessSteeredSprite(CEffectPrimitive& prim);
// Kind 21: as 5, from where it was spawned, without the homing end.
bool ProcessPlacedSprite(CEffectPrimitive& prim);
// Kind 6: thrown, falling and bouncing on the ground with a coin sound.
bool ProcessCoinSprite(CEffectPrimitive& prim);
// Kind 7: a spiral around the effect.
bool ProcessSpiralSprite(CEffectPrimitive& prim);
// Kind 8: flight against a growing drag with a swinging offset.
bool ProcessSwingSprite(CEffectPrimitive& prim);

// The sprite kinds' render: the current motion at each trail record.
void RenderSpriteParticle(CEffectPrimitive& prim, const C3dMatrix& view);
