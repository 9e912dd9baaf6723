// What every effect's setup code relies on: following the owner, sounds at the effect, the local player,
// the screen anchor and random numbers.
#pragma once

#include <cstdint>

class CEffect;
class CEffectPrimitive;
class CLocalPlayer;
struct vector3d;

// The effect's position becomes its owner's (nothing without an owner).
void FollowOwner(CEffect& effect);
// Plays a sound at the effect relative to the local player, height y; at
// the listener without a local player.
void PlaySoundAtEffect(const CEffect& effect, const char* name, float y = 0);
// Where an effect sound plays: at the listener's own place (x and z 0), or at
// the effect's world position (x, z); y is the height asked for.
struct EffectSoundPlace {
  bool atListener;
  float x, y, z;
};
// Called with each sound an effect asks for, before it plays (or would play,
// with sound off): lets a test see which effect sounds when and where. Null:
// nobody.
using EffectSoundProbe = void (*)(const CEffect& effect, const char* name, const EffectSoundPlace& place);
void SetEffectSoundProbe(EffectSoundProbe probe);
// The local player of the running stay, or null.
CLocalPlayer* GetEffectPlayer();
// The owner projected through the running view into m_screenPos x and y
// (z untouched); nothing without a view.
void UpdateScreenAnchor(CEffect& effect);
// A pseudo-random integer in [low, high] from the one generator.
int RandomIn(int low, int high);
// Korean file names are written here in UTF-8: their code-page bytes.
const char* EffectFileName(const char* utf8);
// Launch-time loads for files a step asks for later: the texture as a primitive's LoadTexture makes it,
// and a file (a sprite, its actions) as SetSpr/SetAct read it, into their caches, neither held.
void WarmTexture(const char* name);
void WarmFile(const char* name);
// Gives the primitive the sprite "<stem>.spr" and its actions "<stem>.act" (the stem in UTF-8); the two
// code-page names are made once per stem and kept, so a spawn builds no strings.
void SetEffectSprite(CEffectPrimitive& p, const char* utf8Stem);

// Plays an effect sound at the listener's own place, whatever the effect's
// position (the probe sees it like any effect sound).
void PlaySoundAtListener(const CEffect& effect, const char* name, float y = 0);
// Asks the running game mode for a camera shake: 0 a long one, 1 a short one.
void ShakeCamera(int value);
// Called with each view effect asked for (tests watch it). Null: nobody.
using ViewEffectProbe = void (*)(int value);
void SetViewEffectProbe(ViewEffectProbe probe);
// The owner's facing turned to the effect's way: 180 minus its current
// facing, cut toward zero, plus 360 when negative; 180 without an owner.
int OwnerFacingAngle(const CEffect& effect);
// The whole-degree angle (0 to 359) of a ground-plane vector, read against
// the degree tables; 180 for the zero vector.
int16_t AngleFromVector(float x, float z);
// An effect that lives until stopped starts over on the frame before its
// end: true when it did (its frame is 0 again).
bool RestartIfEndless(CEffect& effect);
// The reduced-effects switch: optional extra primitives are left out.
bool ReducedEffects();

// A primitive at the effect with one texture, drawn blended (render flags 5) and living as long as the
// effect; null when none can be spawned.
CEffectPrimitive* SpawnBlendedForLife(CEffect& effect, int kind, const char* texture);
