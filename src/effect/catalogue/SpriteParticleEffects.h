// Sprite particles: falling petals and leaves, a burst of rising petals, circling ghosts and bats,
// particle fans and the angel with its wings and feathers, and the steps of the sprite kinds they spawn.
#pragma once

#include "effect/catalogue/EffectSetups.h"

#include <cstdint>
#include <span>

class CEffect;
class CEffectPrimitive;

// Endless weather: petals (a new one on even frames below 300) or maple
// leaves (below 200) fall around the owner and start again at the top.
bool SetupSakuraPetals(CEffect& effect);
bool SetupMapleLeaves(CEffect& effect);
// Frames 0 to 19: a petal rises from a small circle; arrow sounds on 12 to 15.
bool SetupPetalBurst(CEffect& effect);
// Frames 0 to 9: a ghost (variant 0) or bat (1, 2: fast, figure of eight) circling the owner.
bool SetupGhostsAndBats(CEffect& effect, uint8_t variant);
// Three swinging particles toward the launch point (frame 0) or at the owner (frames 0 to 4).
bool SetupParticleFan(CEffect& effect);
bool SetupParticleFanAtOwner(CEffect& effect);
// One part of the angel (0 body, 1 wings, 2 to 4 feathers; 10 and 11 the dressed angel and its wings).
bool SetupAngel(CEffect& effect, uint8_t part);

// The steps of the sprite kinds 40, 124, 46, 51, 84 and 85.
bool ProcessFallingPetalSprite(CEffectPrimitive& prim);
bool ProcessRisingPetalSprite(CEffectPrimitive& prim);
bool ProcessSpriteAtPoint(CEffectPrimitive& prim);
bool ProcessSpriteFollow(CEffectPrimitive& prim);
bool ProcessCirclingSprite(CEffectPrimitive& prim);
bool ProcessAngelSprite(CEffectPrimitive& prim);

std::span<const EffectSetupRow> SpriteParticleSetupRows();
