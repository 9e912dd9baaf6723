// Images "bmp", "tga" and "jpg" decoded into 32-bit colours.
#pragma once

#include "res/Res.h"

#include <cstdint>
#include <vector>

// Largest image side any reader accepts; larger headers are treated as damaged.
constexpr int kMaxImageSide = 8192;

class CBitmapRes : public CRes {
 public:
  CBitmapRes() = default;

  CRes* Clone() const override { return new CBitmapRes(); }
  bool Load(const char* path) override;
  bool LoadFromBuffer(const char* fileName, const uint8_t* data, uint32_t size) override;
  void Reset() override;

  // 0x00FF0000 outside the image.
  uint32_t GetPixel(int x, int y) const;
  // A new image of opaque white.
  void Create(int width, int height);
  bool BuildGrayCopy(int low, int high);
  // Keeps the top-left part of at most width x height pixels.
  void Crop(int width, int height);

  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  bool HasAlpha() const { return m_hasAlpha != 0; }
  // width x height colours 0xAARRGGBB, top row first; null when empty.
  const uint32_t* GetPixels() const { return m_pixels.empty() ? nullptr : m_pixels.data(); }
  uint32_t* GetPixels() { return m_pixels.empty() ? nullptr : m_pixels.data(); }
  const uint32_t* GetGrayPixels() const { return m_gray.empty() ? nullptr : m_gray.data(); }

 private:
  // The file's name keys the box of a depth not read.
  bool LoadBmp(const char* name, const uint8_t* data, uint32_t size);
  bool LoadTaggedBmp(const char* name, const uint8_t* data, uint32_t size);
  bool LoadTga(const uint8_t* data, uint32_t size);
  bool LoadJpg(const uint8_t* data, uint32_t size);

  int m_hasAlpha = 0;
  int m_width = 0;
  int m_height = 0;
  std::vector<uint32_t> m_pixels;
  std::vector<uint32_t> m_gray;
};

// The 12-byte tag that marks the program's own packed bitmap layout, and the
// mask that disguises its size field ((width << 16 | height) ^ mask).
constexpr uint8_t kTaggedBmpTag[12] = {'Q', 'E', 'L', 'B', 'M', 'P', 0x1A, 0x07, 0x00, 0x00, 0x00, 0x01};
constexpr uint32_t kTaggedBmpSizeMask = 0x5A3C96E1u;
