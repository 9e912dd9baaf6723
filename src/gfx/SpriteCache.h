// Sprite-texture cache: packs palette sprite images into cells of shared 256 x 256 texture pages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CTexture;
struct SprImage;

// Where an image lies in its page: texture coordinates of its corners.
struct SpriteUV {
  float left = 0, top = 0, right = 0, bottom = 0;
};

// A cell knows its image and palette by address only; their owners have the cache forget them before
// they are freed or refilled (Forget), so an address in a cell always means the picture uploaded.
struct SpriteCacheCell {
  const SprImage* image = nullptr;    // identity only; null for a free cell
  const uint32_t* palette = nullptr;  // identity only: 256 words, ARGB 1555 in the low half
  uint32_t lastUse = 0;
  float leftU = 0, topV = 0, rightU = 0, bottomV = 0;
  int32_t x = 0, y = 0;
};

struct SpriteCachePage {
  std::unique_ptr<CTexture> texture;
  int32_t columns = 0, rows = 0;
  int32_t cellWidth = 0, cellHeight = 0;
  std::vector<SpriteCacheCell> cells;
  uint32_t lastUse = 0;
};

class CSpriteCache {
 public:
  static constexpr int kClassCount = 16;
  static constexpr int kPageSize = 256;
  static constexpr uint32_t kCellIdleMs = 15000 / 4;
  static constexpr uint32_t kPageIdleMs = 15000;

  CSpriteCache();
  ~CSpriteCache();
  CSpriteCache(const CSpriteCache&) = delete;
  CSpriteCache& operator=(const CSpriteCache&) = delete;

  // Sets the size of the pool of locked page textures pages are taken
  // from. They are made as pages are first needed, so no texture memory is
  // spent before a sprite is drawn; once made they live as long as the cache.
  void MakeBasePages(int count);
  int GetBasePageCount() const { return m_baseCount; }
  // The size class of an image: 4 x width step + height step.
  static int SizeClass(int width, int height);

  CTexture* Find(const SprImage* image, const uint32_t* palette, SpriteUV* uv);
  // Puts the image into a free or stale cell (a new page when none) and
  // returns its page; null only for a null image or palette.
  CTexture* Add(const SprImage* image, const uint32_t* palette, SpriteUV* uv);
  // Frees the cells of count images from images on and of the palette (either may be absent): they
  // are going away, and a new image or palette at the same address must not find their pictures.
  // Sprite resources call it through their forget hook whenever a cache is alive.
  void Forget(const SprImage* images, size_t count, const uint32_t* palette);
  // Gives back pages idle for 15000 ms; returns now - 15000.
  uint32_t Purge();
  void Clear();

  const std::vector<std::unique_ptr<SpriteCachePage>>& GetPages(int sizeClass) const {
    return m_classes[sizeClass];
  }
  size_t GetFreePageCount() const { return m_free.size(); }
  CSpriteCache* NextLive() const { return m_nextLive; }

 private:
  void RemovePage(std::unique_ptr<SpriteCachePage> page);

  std::vector<std::unique_ptr<SpriteCachePage>> m_classes[kClassCount];
  std::vector<std::unique_ptr<CTexture>> m_free;
  int m_baseCount = 0;
  int m_baseLimit = 0;
  CSpriteCache* m_nextLive = nullptr;  // the caches alive, told when sprite data goes
};

// The texture of an RGBA sprite image (made on first use, remade when its pixels change) and the
// coordinates of the image in it; null for an image without pixels.
CTexture* GetRgbaSpriteTexture(const SprImage* image, SpriteUV* uv);
// Drops the RGBA textures idle for CSpriteCache::kPageIdleMs (the sprite cache's purge does it too).
void PurgeRgbaSpriteTextures();
size_t GetRgbaSpriteTextureCount();
