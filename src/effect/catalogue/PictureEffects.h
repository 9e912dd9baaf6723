// Pictures: item and skill icons, letters, scattered items, confetti, thrown items and boomerangs that
// float over the owner, pop up, lie on the ground or fly to a target.
#pragma once

#include "effect/catalogue/EffectSetups.h"

#include <cstdint>
#include <span>

class CEffect;

// On the spawn frame: the named icon (spawn frame below 1), else a random
// skill's icon (variant 2: always the same skill's).
void SetupItemIcon(CEffect& effect, const char* name, int16_t spawnFrame, int16_t variant);
// A picture of kind 131 at the owner on frame 0.
void SetupCrystalPicture(CEffect& effect, const char* picture);
// The soul letters: four on frame 1, four more on frame 21, each letter later than the one before.
void SetupSoulLetters(CEffect& effect);
// Four items of a variant lying scattered around the owner.
void SetupScatteredItems(CEffect& effect, uint8_t variant);
// Four pieces of confetti above the owner.
void SetupWeddingConfetti(CEffect& effect, const char* picture);
// Four crossed sparks of kind 81 in blue or deep blue.
void SetupThunderCenter(CEffect& effect, const char* picture);
// A picture turned toward the camera.
void SetupCameraPicture(CEffect& effect, const char* picture);
// A picture flying on a low arc to the launch point and back.
void SetupKertubAgabadebe(CEffect& effect, const char* picture);
// Five spinning shots on frames 0 to 12, each from 37.5 units behind the owner.
void SetupBoomerangTrail(CEffect& effect, const char* picture);
// A picture rising over the owner (variants 0 to 3).
void SetupOwnerPicture(CEffect& effect, const char* picture, uint8_t variant);
// A ground picture that pops up after startFrame frames (negative: a delay).
void SetupPicturePop(CEffect& effect, const char* picture, int32_t startFrame, uint8_t variant);
// A sparkle over the owner with its sound.
void SetupHealSparkle(CEffect& effect);
// A picture at the launch point turned across the line to it.
void SetupShockPicture(CEffect& effect, const char* picture);
// An item thrown on an arc to the launch point (variant 10 on frame 5, 11 on 10, others on 0).
void SetupThrownItem(CEffect& effect, const char* picture, uint8_t variant);

std::span<const EffectSetupRow> PictureSetupRows();
