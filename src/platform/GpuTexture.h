// GPU textures: layers of shared texture arrays, one array per size and format, so draws batch across
// textures.
#pragma once

#include "platform/ContextHandle.h"

#include <cstdint>
#include <vector>

namespace plat {

// Texel formats kept by textures: the program's format numbers.
enum TexelFormat : int { kTexel1555 = 0, kTexel4444 = 1, kTexel565Keyed = 2, kTexel8888 = 4 };

// A texture (move-only): one layer of a texture array that it shares with
// the other textures of its size, format and levels. The caller keeps the
// texels: storage is made once by Allocate, then rectangles of its levels
// are written. Id() names the layer for GpuDevice::SetTexture.
class GpuTexture : public ContextHandle<GpuTexture> {
 public:
  GpuTexture() = default;
  ~GpuTexture() { Release(); }
  GpuTexture(GpuTexture&&) noexcept = default;
  GpuTexture& operator=(GpuTexture&&) noexcept = default;

  // Storage for the top level and levels - 1 mip levels below it, each half
  // the size of the one above (at least 1); contents undefined until written.
  // False when the GL cannot make it (no context, unknown format, no memory).
  bool Allocate(int width, int height, int format, int levels);
  // Writes a rectangle of one level. Texels: 16-bit words for formats 0 to
  // 2, 32-bit 0xAARRGGBB for 4; rows rowLength texels apart.
  bool Write(int level, int x, int y, int width, int height, const void* texels, int rowLength);
  // A level as 0xAARRGGBB words, top row first (tests).
  bool ReadLevel(int level, std::vector<uint32_t>* argb, int* width, int* height) const;
  void Release();
  bool Matches(int width, int height, int format, int levels) const;
  int Levels() const { return m_levels; }

  // Texels written by Write since the start of the run, every level counted.
  static uint64_t TexelsWritten();
  // Texture arrays alive in the current context (tests).
  static int ArrayCount();

 private:
  int m_width = 0, m_height = 0, m_format = -1, m_levels = 0;
};

}  // namespace plat
