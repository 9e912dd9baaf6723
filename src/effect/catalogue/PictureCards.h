// Picture effects: tarot cards, success and failure marks, status pictures, glows and orbs, a clock, a
// target, and flip-book dust, torch and snow pictures that lean toward a source point.
#pragma once

#include "effect/catalogue/EffectSetups.h"

#include <cstdint>
#include <span>

class CEffect;

// One picture of kind 82 whose picture kind fixes its size, height and style.
void SetupPictureEffect(CEffect& effect, const char* texture, int8_t kind);
// Kind 95 on frame 35; no effect asks for it.
void SetupLatePicture(CEffect& effect, const char* texture);
// A thirteen-frame torch of kind 133 leaning from the launch point.
void SetupTorchPicture(CEffect& effect, uint8_t style);
// Four snow pictures of kind 134 blown from the launch point.
void SetupSnowPictures(CEffect& effect, uint8_t style);
// A flip-book of kind 128: dust (0), red, green, violet torches (1-3) or the lord's stick (4).
void SetupFlipbookPicture(CEffect& effect, uint8_t kind);

std::span<const EffectSetupRow> PictureCardSetupRows();
