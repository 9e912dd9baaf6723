// Sprite-texture cache: packs palette sprite images into cells of shared 256 x 256 texture pages.
#include "gfx/SpriteCache.h"

#include "app/ClientInfo.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "platform/Clock.h"
#include "res/SprRes.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <mutex>
#include <unordered_map>

namespace {

int SizeStep(int size) {
  if (size <= 32) return 0;
  if (size <= 64) return 1;
  if (size <= 128) return 2;
  return 3;
}

// A stale cell: never filled, or idle for longer than the limit. Ages are
// compared rather than times, so a clock still below the limit (just after
// start) does not make every cell look stale.
bool IsIdle(uint32_t now, uint32_t lastUse, uint32_t limit) { return now - lastUse > limit; }

// The caches alive and the RGBA textures (null before they are made and once destroyed at exit, when
// the resource manager may still free sprites). Plain pointers, so they outlive every destructor.
CSpriteCache* g_liveCaches = nullptr;
struct RgbaTextures;
RgbaTextures* g_rgbaTextures = nullptr;
void ForgetRgbaTextures(const SprImage* images, size_t count);

// The resources' forget hook: every cache and the RGBA textures drop what points at the data going.
void ForgetSpriteDataEverywhere(const SprImage* images, size_t count, const uint32_t* palette) {
  for (CSpriteCache* cache = g_liveCaches; cache; cache = cache->NextLive())
    cache->Forget(images, count, palette);
  ForgetRgbaTextures(images, count);
}

}  // namespace

CSpriteCache::CSpriteCache() {
  m_nextLive = g_liveCaches;
  g_liveCaches = this;
  SetSpriteForgetHook(&ForgetSpriteDataEverywhere);
}

CSpriteCache::~CSpriteCache() {
  for (CSpriteCache** at = &g_liveCaches; *at; at = &(*at)->m_nextLive)
    if (*at == this) {
      *at = m_nextLive;
      break;
    }
  Clear();
  for (auto& t : m_free)
    if (t->GetLockCount() > 0) t->Unlock();
  m_free.clear();
}

void CSpriteCache::MakeBasePages(int count) { m_baseLimit = count; }

int CSpriteCache::SizeClass(int width, int height) { return 4 * SizeStep(width) + SizeStep(height); }

CTexture* CSpriteCache::Find(const SprImage* image, const uint32_t* palette, SpriteUV* uv) {
  if (!image) return nullptr;
  const uint32_t now = plat::TimeMs();
  for (auto& page : m_classes[SizeClass(image->width, image->height)])
    for (SpriteCacheCell& cell : page->cells)
      if (cell.image == image && cell.palette == palette) {
        cell.lastUse = page->lastUse = now;
        if (uv) *uv = {cell.leftU, cell.topV, cell.rightU, cell.bottomV};
        return page->texture.get();
      }
  return nullptr;
}

CTexture* CSpriteCache::Add(const SprImage* image, const uint32_t* palette, SpriteUV* uv) {
  if (!image || !palette) return nullptr;
  const int cls = SizeClass(image->width, image->height);
  const uint32_t now = plat::TimeMs();
  auto& pages = m_classes[cls];
  for (int pass = 0; pass < 2; ++pass) {
    for (auto& page : pages)
      for (SpriteCacheCell& cell : page->cells) {
        if (cell.image && !IsIdle(now, cell.lastUse, kCellIdleMs)) continue;
        cell.image = image;
        cell.palette = palette;
        cell.rightU = static_cast<float>(image->width + cell.x) / kPageSize;
        cell.bottomV = static_cast<float>(image->height + cell.y) / kPageSize;
        if (g_serviceType == 10) {
          if (image->width >= 65) cell.rightU -= 0.005f;
          if (image->height >= 65) cell.bottomV -= 0.005f;
        }
        page->texture->UploadPaletteImage(cell.x, cell.y, page->cellWidth, page->cellHeight, *image, palette);
        cell.lastUse = page->lastUse = now;
        if (uv) *uv = {cell.leftU, cell.topV, cell.rightU, cell.bottomV};
        return page->texture.get();
      }
    // No cell qualifies: a new page for the class, its first cell taken next.
    auto page = std::make_unique<SpriteCachePage>();
    if (m_free.empty() && m_baseCount < m_baseLimit) {
      // A base page: locked, so it returns to the pool instead of being deleted.
      std::unique_ptr<CTexture> t(CreateTexture(kPageSize, kPageSize, 0, nullptr));
      if (t) {
        t->Lock();
        m_free.push_back(std::move(t));
        ++m_baseCount;
      }
    }
    if (!m_free.empty()) {
      page->texture = std::move(m_free.back());
      m_free.pop_back();
    } else {
      page->texture = std::make_unique<CTexture>();
      page->texture->Create(kPageSize, kPageSize, 0);  // used even when it failed: draws untextured
    }
    page->texture->Fill(nullptr, 0);
    page->cellWidth = 32 << (cls / 4);
    page->cellHeight = 32 << (cls % 4);
    page->columns = kPageSize / page->cellWidth;
    page->rows = kPageSize / page->cellHeight;
    page->cells.resize(static_cast<size_t>(page->columns) * page->rows);
    for (int i = 0; i < page->rows; ++i)
      for (int j = 0; j < page->columns; ++j) {
        SpriteCacheCell& c = page->cells[static_cast<size_t>(j + i * page->columns)];
        c.x = j * page->cellWidth;
        c.y = i * page->cellHeight;
        c.leftU = c.x * 0.00390625f;
        c.topV = c.y * 0.00390625f;
      }
    pages.push_back(std::move(page));
  }
  return nullptr;  // not reached: the new page always has a fresh cell
}

void CSpriteCache::Forget(const SprImage* images, size_t count, const uint32_t* palette) {
  // Addresses compared as numbers: the cells point into many unrelated arrays.
  const uintptr_t begin = reinterpret_cast<uintptr_t>(images);
  const uintptr_t end = images ? reinterpret_cast<uintptr_t>(images + count) : begin;
  for (auto& pages : m_classes)
    for (auto& page : pages)
      for (SpriteCacheCell& cell : page->cells) {
        if (!cell.image) continue;
        const uintptr_t at = reinterpret_cast<uintptr_t>(cell.image);
        if ((palette && cell.palette == palette) || (at >= begin && at < end)) {
          cell.image = nullptr;
          cell.palette = nullptr;
          cell.lastUse = 0;
        }
      }
}

void CSpriteCache::RemovePage(std::unique_ptr<SpriteCachePage> page) {
  if (page->texture && page->texture->GetLockCount() != 0) m_free.push_back(std::move(page->texture));
}

uint32_t CSpriteCache::Purge() {
  const uint32_t now = plat::TimeMs();
  PurgeRgbaSpriteTextures();
  for (auto& pages : m_classes) {
    auto keep = pages.begin();
    for (auto& page : pages) {
      if (!IsIdle(now, page->lastUse, kPageIdleMs))
        *keep++ = std::move(page);
      else
        RemovePage(std::move(page));
    }
    pages.erase(keep, pages.end());
  }
  return now - kPageIdleMs;
}

void CSpriteCache::Clear() {
  for (auto& pages : m_classes) {
    for (auto& page : pages) RemovePage(std::move(page));
    pages.clear();
  }
}

void CTexture::UploadPaletteImage(int x, int y, int cellWidth, int cellHeight, const SprImage& image,
                                  const uint32_t* palette) {
  std::lock_guard lock(m_texelLock);
  if (!m_hasSurface || m_format != 0 || !palette) return;
  // The rectangle written: the cell, cut at the texture's edges.
  const int right = std::min(x + cellWidth, m_width), bottom = std::min(y + cellHeight, m_height);
  if (x < 0 || y < 0 || x >= right || y >= bottom) return;
  const uint8_t* code = image.data.data();
  const size_t codeSize = image.data.size();
  size_t at = 0;
  uint64_t pending = 0;  // zero pixels still owed by a run; carries over rows
  const int w = std::max<int>(image.width, 0), h = std::max<int>(image.height, 0);
  auto put = [&](int px, int py, uint16_t texel) {
    if (px < right && py < bottom)
      std::memcpy(&m_texels[(static_cast<size_t>(py) * m_width + px) * 2], &texel, 2);
  };
  for (int row = 0; row < h; ++row) {
    for (int col = 0; col < w; ++col) {
      uint16_t texel = 0;
      if (pending > 0) {
        --pending;
      } else if (at < codeSize) {
        const uint8_t index = code[at++];
        if (index != 0) {
          texel = static_cast<uint16_t>(palette[index]);
        } else if (at < codeSize) {
          const uint8_t count = code[at++];
          // A count of 0 owes every remaining pixel.
          pending = count == 0 ? UINT64_MAX : count - 1u;
        }
      }
      put(x + col, y + row, texel);
    }
    for (int col = w; col < cellWidth; ++col) put(x + col, y + row, 0);
  }
  for (int row = h; row < cellHeight; ++row)
    for (int col = 0; col < cellWidth; ++col) put(x + col, y + row, 0);
  MarkChanged(x, y, right, bottom);
}

namespace {

// Textures of RGBA sprite images by image. An image's address says nothing about its picture: pixels
// changed in place, or a new image where an unloaded one was, would show the old texture. So every entry
// keeps the picture its texture was made from and is remade whenever the image shows another one.
// Entries idle for the page idle time are dropped.
struct RgbaTexture {
  std::vector<uint32_t> pixels;
  int16_t width = 0, height = 0;
  uint32_t lastUse = 0;
  std::unique_ptr<CTexture> texture;
};
struct RgbaTextures {
  RgbaTextures() {
    g_rgbaTextures = this;
    SetSpriteForgetHook(&ForgetSpriteDataEverywhere);
  }
  ~RgbaTextures() { g_rgbaTextures = nullptr; }
  std::unordered_map<const SprImage*, RgbaTexture> entries;
  uint32_t lastSweep = 0;
};
RgbaTextures& Rgba() {
  static RgbaTextures textures;
  return textures;
}

void SweepRgbaTextures(uint32_t now) {
  RgbaTextures& cache = Rgba();
  cache.lastSweep = now;
  for (auto it = cache.entries.begin(); it != cache.entries.end();)
    it = IsIdle(now, it->second.lastUse, CSpriteCache::kPageIdleMs) ? cache.entries.erase(it) : std::next(it);
}

void ForgetRgbaTextures(const SprImage* images, size_t count) {
  if (!g_rgbaTextures || g_rgbaTextures->entries.empty()) return;
  for (size_t i = 0; i < count; ++i) g_rgbaTextures->entries.erase(images + i);
}

}  // namespace

size_t GetRgbaSpriteTextureCount() { return Rgba().entries.size(); }

void PurgeRgbaSpriteTextures() { SweepRgbaTextures(plat::TimeMs()); }

CTexture* GetRgbaSpriteTexture(const SprImage* img, SpriteUV* uv) {
  if (img->rgba.empty() || img->width <= 0 || img->height <= 0) return nullptr;
  RgbaTextures& cache = Rgba();
  const uint32_t now = plat::TimeMs();
  if (IsIdle(now, cache.lastSweep, CSpriteCache::kPageIdleMs)) SweepRgbaTextures(now);
  RgbaTexture& t = cache.entries[img];
  t.lastUse = now;
  if (!t.texture || t.width != img->width || t.height != img->height || t.pixels != img->rgba) {
    t.texture.reset(
        CreateTextureFromPixels(img->width, img->height, img->rgba.data(), plat::kTexel8888, false));
    t.pixels = img->rgba;
    t.width = img->width;
    t.height = img->height;
  }
  if (!t.texture) return nullptr;
  // The image part of the texture: the detail divisor may have made it
  // smaller than the image.
  *uv = {0, 0, static_cast<float>(t.texture->GetImageWidth()) / t.texture->GetWidth(),
         static_cast<float>(t.texture->GetImageHeight()) / t.texture->GetHeight()};
  return t.texture.get();
}
