// What the catalogue's layered primitives share: spawning one with its textures, lowering the effect under
// its owner, a sprite's file pair and a ring band in a layer.
#pragma once

#include <cstdint>
#include <initializer_list>

class CEffect;
class CEffectPrimitive;
struct PrimElement;

// Render flags: additive, or blended in the sprite's own colours.
constexpr int32_t kLayeredAdditive = 5;
constexpr int32_t kLayeredActColours = 0x201;
// A ring's start angle drawn at random.
constexpr int kRandomStart = -1;

// A primitive of the kind living the effect's life, with its render flags, its textures in slot order and
// its size; its four layers cleared (off). Null without a world.
CEffectPrimitive* SpawnLayered(CEffect& effect, int kind, std::initializer_list<const char*> textures,
                               float size, int32_t renderFlag = kLayeredAdditive);
// The effect comes down to drop under its owner.
void LowerUnderOwner(CEffect& effect, float drop);
// The ".spr" and ".act" pair of a stem written in UTF-8.
void SetSpriteFiles(CEffectPrimitive& prim, const char* stem);
// A closed ring band: width, start angle (or kRandomStart), radius, tilt, the no-fade-in word and the
// value of every segment mark.
void RingLayer(PrimElement& layer, float width, int startAngle, float radius, int16_t tilt, uint16_t noFadeIn,
               uint8_t done = 0);
