// Owner draw modes: effects that change how their owner's own sprite is drawn, and the owner steps that
// the tint, spin and sound-only effects share with them.
#pragma once

#include "effect/catalogue/EffectSetups.h"

#include <cstdint>
#include <span>

class CEffect;

std::span<const EffectSetupRow> OwnerDrawModeSetupRows();

// The effect's position becomes its owner's, then the sound plays there.
void PlaySoundAtOwner(CEffect& effect, const char* name);
// The sound plays at the player's own place (lifted by y) wherever the owner stands.
void PlaySoundAtListener(CEffect& effect, const char* name, float y = 0);
// The running game mode's camera shake (650 ms).
void ShakeCamera();
// Adds a draw-mode bit to the owner unless an effect already set it in this step; true when added.
bool AddOwnerDrawBit(CEffect& effect, uint32_t bit);
// The owner's colour; its alpha stays.
void TintOwner(CEffect& effect, int red, int green, int blue);
// Within frames first to last: the colour with the additive mode on even frames, white on odd ones; with
// pulse the outline on every frame of the window.
void FlickerOwner(CEffect& effect, int first, int last, int red, int green, int blue, bool pulse);
