// Textures, plain surfaces and the texture manager that maps image names to textures.
#pragma once

#include "platform/GpuDevice.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

struct SprImage;

struct SurfaceRect {
  int left, top, right, bottom;
};

// A plain 32-bit surface in memory, drawn onto the frame by copies.
class CSurface {
 public:
  CSurface() = default;
  // Width and height are rounded up to multiples of 4.
  CSurface(int width, int height);
  virtual ~CSurface();
  CSurface(const CSurface&) = delete;
  CSurface& operator=(const CSurface&) = delete;

  // Writes a block of 0xAARRGGBB pixels; pitch in pixels, 0 = width.
  virtual void Update(int x, int y, int width, int height, const uint32_t* pixels, bool keyFlag, int pitch);
  // Colour 0x00BBGGRR; null rectangle = whole surface.
  virtual void Fill(const SurfaceRect* rect, uint32_t colorRef);
  // Copies the top-left block to (x, y) of the frame, leaving the colour key out.
  virtual void BltToScreen(int x, int y, int width, int height, uint32_t extra);
  // Stretches the whole surface over (0, 0, width, height) of the frame.
  virtual void StretchToScreen(int x, int y, int width, int height);

  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  bool HasSurface() const { return m_hasSurface; }
  const uint32_t* GetBits() const { return m_bits.data(); }

 protected:
  int m_width = 0;
  int m_height = 0;
  bool m_hasSurface = false;

 private:
  std::vector<uint32_t> m_bits;
};

// A plain surface filled through a stretched temporary surface.
class CBlitSurface : public CSurface {
 public:
  using CSurface::CSurface;
  void Update(int x, int y, int width, int height, const uint32_t* pixels, bool keyFlag, int pitch) override;
};

// A texture: texels kept in their format (1555, 4444, 565 keyed, 8888) and
// uploaded to the GPU when first drawn after a change.
class CTexture : public CSurface {
 public:
  CTexture() = default;
  ~CTexture() override;

  // Fits the size to the device and makes room for the texels; false when
  // the format is unknown or the texture memory budget is spent.
  bool Create(int width, int height, int format);
  void Update(int x, int y, int width, int height, const uint32_t* pixels, bool keyFlag, int pitch) override;
  void Fill(const SurfaceRect* rect, uint32_t colorRef) override;
  void BltToScreen(int x, int y, int width, int height, uint32_t color) override {
    DrawQuad(x, y, width, height, color);
  }
  void StretchToScreen(int x, int y, int width, int height) override { Draw(x, y, width, height); }
  void DrawQuad(int x, int y, int width, int height, uint32_t color);
  void Draw(int x, int y, int width, int height);

  void Lock();
  void Unlock();
  bool BltFrom(CTexture* src, int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh);
  // Marks the mip levels under the rectangle of the top level for a rebuild
  // on the next upload; each level is a stretched copy of the top level.
  void UpdateMipLevels(const SurfaceRect& rect);
  int GetMipLevels() const { return m_levels; }
  const plat::GpuTexture& GetGpuTexture() const { return m_gpu; }
  // Writes a zero-run palette image into a cell of a 1555 texture, filling
  // the rest of the cell with 0 (the sprite-texture cache's pages).
  void UploadPaletteImage(int x, int y, int cellWidth, int cellHeight, const SprImage& image,
                          const uint32_t* palette);

  // Uploads pending texels (main thread); the GL id to bind, 0 for none.
  unsigned PrepareForDraw();
  // A texel as stored (16-bit formats in the low half); 0 outside.
  uint32_t GetTexel(int x, int y) const;

  int GetFormat() const { return m_format; }
  int GetImageWidth() const { return m_imageWidth; }
  int GetImageHeight() const { return m_imageHeight; }
  bool GetKeyFlag() const { return m_keyFlag; }
  const char* GetName() const { return m_name; }
  void SetName(const char* name);
  int GetLockCount() const { return m_lockCount.load(); }
  uint32_t GetLastUse() const { return m_lastUse.load(); }
  void SetLastUse(uint32_t ms) { m_lastUse = ms; }

 private:
  void FreeTexels();
  int BytesPerTexel() const { return m_format == plat::kTexel8888 ? 4 : 2; }
  // With the texel lock held: the rectangle of the top level changed.
  void MarkChanged(int left, int top, int right, int bottom);
  void MarkMipsLocked(const SurfaceRect& rect);
  void WriteMipLevels(const SurfaceRect& rect);

  int m_format = 0;
  bool m_keyFlag = false;
  int m_imageWidth = 0;
  int m_imageHeight = 0;
  char m_name[256] = {};
  std::atomic<int> m_lockCount{0};
  std::atomic<uint32_t> m_lastUse{0};
  mutable std::mutex m_texelLock;  // texels are written from the loading thread too
  std::vector<uint8_t> m_texels;
  size_t m_reserved = 0;
  int m_levels = 1;
  // What the GPU copy lacks: top-level texels and mip levels, as rectangles
  // of the top level (empty when right <= left).
  SurfaceRect m_dirty{0, 0, 0, 0};
  SurfaceRect m_mipDirty{0, 0, 0, 0};
  plat::GpuTexture m_gpu;
};

// Makes a texture of its own size (surface none) or, given an existing
// texture's texels, none here: textures always own their texels.
CTexture* CreateTexture(int width, int height, int format, void* surface);
CTexture* CreateTextureFromPixels(int width, int height, const uint32_t* pixels, int format, bool keyFlag);

class CTextureMgr {
 public:
  ~CTextureMgr();
  // Never null: the named image's texture, a 1 x 1 texture when the image
  // is missing, or the default texture.
  CTexture* GetTexture(const char* name, bool keyFlag);
  void ReleaseTexture(CTexture* texture);
  void ReleaseAll();
  void ReloadAll();
  void PurgeUnused();
  size_t GetCount() const { return m_textures.size(); }

 private:
  // Byte-wise, case-sensitive; looked up by views, so that a lookup allocates nothing.
  std::map<std::string, CTexture*, std::less<>> m_textures;
};

extern CTextureMgr g_textureMgr;
extern CTexture g_defaultTexture;
extern int g_textureDetailDivisor;
