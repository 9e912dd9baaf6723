// 2D drawing surfaces of the windows, texture blits and colour boxes.
#pragma once

#include "gfx/Texture.h"

#include <cstdint>
#include <memory>
#include <vector>

// What a text drawer gets in place of a device context: the 32-bit pixels.
struct SurfacePixels {
  uint32_t* bits = nullptr;
  int width = 0;
  int height = 0;
};

constexpr uint32_t kColorKey = 0xFFFF00FFu;

class CDrawSurface {
 public:
  virtual ~CDrawSurface() = default;
  virtual bool GetDC(SurfacePixels* out) = 0;
  virtual void ReleaseDC(SurfacePixels* dc) = 0;
  virtual void PutPixels(int x, int y, int width, int height, const uint32_t* pixels, bool keyed) = 0;
  virtual void BltFrom(int x, int y, int width, int height, const CDrawSurface* source) = 0;
  virtual void BltTexture(int x, int y, CTexture* texture, int sx, int sy, int width, int height, bool mirror,
                          int xr, int yr) = 0;
  virtual void Fill(const SurfaceRect* rect, uint32_t colorRef) = 0;
  virtual void Draw(int x, int y, int width, int height, uint32_t color) = 0;
};

// A window's surface: 0xAARRGGBB pixels in memory, mirrored to 256 x 256
// texture tiles when drawn after a change.
class CDibSurface : public CDrawSurface {
 public:
  CDibSurface(int width, int height);
  ~CDibSurface() override;
  // A new size, all pixels 0; keeps the memory and texture tiles that still fit.
  void Resize(int width, int height);

  bool GetDC(SurfacePixels* out) override;
  void ReleaseDC(SurfacePixels*) override {}
  void PutPixels(int x, int y, int width, int height, const uint32_t* pixels, bool keyed) override;
  void BltFrom(int x, int y, int width, int height, const CDrawSurface* source) override;
  void BltTexture(int x, int y, CTexture* texture, int sx, int sy, int width, int height, bool mirror, int xr,
                  int yr) override;
  void Fill(const SurfaceRect* rect, uint32_t colorRef) override;
  void Draw(int x, int y, int width, int height, uint32_t color) override;

  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  // How many pixels the surface holds without taking more memory (a resize keeps what it had).
  size_t GetRoom() const { return m_pixels.capacity(); }
  const uint32_t* GetPixels() const { return m_pixels.empty() ? nullptr : m_pixels.data(); }
  uint32_t GetPixel(int x, int y) const;
  bool IsDirty() const { return m_dirty; }
  size_t GetTileCount() const { return m_tiles.size(); }
  const CTexture* GetTile(size_t i) const { return m_tiles[i].get(); }

 private:
  void Upload();

  int m_width = 0;
  int m_height = 0;
  std::vector<uint32_t> m_pixels;
  std::vector<uint32_t> m_uploaded;  // what the tiles hold, as m_pixels was at the last upload
  bool m_dirty = true;
  bool m_reshape = false;  // the tiles are re-made at the new size on the next upload
  std::vector<std::unique_ptr<CTexture>> m_tiles;
};

// Queues a plain rectangle on the 2D list; nothing when the alpha is 0.
int DrawColorBox(int x, int y, int w, int h, uint32_t argb);
