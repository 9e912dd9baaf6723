// Sprite images "spr": palette images kept zero-run coded, RGBA images, and the sprite's palette.
#pragma once

#include "res/Res.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Load every sprite at half width and/or half height (0 or 1 each).
extern int g_spriteHalfWidth;
extern int g_spriteHalfHeight;
// Sets both switches from the sprite mode of the video settings: mode 0
// halves both, mode 1 only the height, mode 2 neither.
void SetSpriteSizeMode(int mode);

struct SprImage {
  int16_t width = 0;  // halved when loaded in a half-size mode
  int16_t height = 0;
  int16_t halfWidth = 0;  // 1 when the width was halved: the true size is double
  int16_t halfHeight = 0;
  // RGBA images: width x height colours 0xAARRGGBB, top row first, already
  // reduced to the recorded size. Empty for palette images. The texture
  // cache makes its textures from them.
  std::vector<uint32_t> rgba;
  // Palette images: the zero-run code of width x height palette indexes.
  std::vector<uint8_t> data;
};

// Zero-run code: a non-zero byte stands for itself; 0 followed by n stands
// for n zero pixels (n = 0 for one). Decodes exactly pixelCount bytes into
// out: a code that would write past them fails (false); a code that falls
// short leaves the rest zero. A 0 that ends the code counts as one zero.
bool DecodeZeroRun(const uint8_t* code, size_t size, uint8_t* out, size_t pixelCount);
// The number of pixels a code stands for, or SIZE_MAX when it exceeds limit.
size_t ZeroRunLength(const uint8_t* code, size_t size, size_t limit);
void EncodeZeroRun(const uint8_t* pixels, size_t count, std::vector<uint8_t>& out);

// Caches that know sprite images and palettes by their addresses (the sprite textures) must forget
// them before they are freed or refilled, or a new image or palette put at the same address would
// show the old picture. The owners call ForgetSpriteData; the cache side sets the hook, so this
// folder needs to know nothing of it. Main thread only: sprites and palettes are made and freed there
// (the map's model thread loads no sprite), and the caches the hook walks are used there.
using SpriteForgetHook = void (*)(const SprImage* images, size_t count, const uint32_t* palette);
void SetSpriteForgetHook(SpriteForgetHook hook);
// count images from images on, and a 256-word palette (null for none), are about to go.
void ForgetSpriteData(const SprImage* images, size_t count, const uint32_t* palette);

class CSprRes : public CRes {
 public:
  enum Kind { kPalette = 0, kRgba = 1 };

  CSprRes() = default;
  ~CSprRes() override;
  CRes* Clone() const override { return new CSprRes; }
  bool Load(const char* path) override;
  void Reset() override;
  // Reads a sprite file image; path names it in messages.
  bool Parse(const char* path, const uint8_t* buffer, size_t length);

  // The image of a kind and index, or null.
  const SprImage* GetImage(int kind, int index) const;
  // Decodes palette image index into width x height indexes (top row first).
  bool DecodePaletteImage(int index, std::vector<uint8_t>& out) const;

  uint32_t m_pal[256] = {};            // ARGB 1555 per entry
  std::vector<SprImage> m_sprites[2];  // by kind
};
