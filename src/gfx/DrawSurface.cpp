// 2D drawing surfaces of the windows, texture blits and colour boxes.
#include "gfx/DrawSurface.h"

#include "gfx/Renderer.h"
#include "platform/Unprobed.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr int kTile = 256;
constexpr int kMaxSide = 16384;

// Sets n pixels to p: a short start by hand, then copies of what is already set, each twice as long as the
// one before. A window's surface is cleared whole when it is made, resized or redrawn; copying blocks does
// that in a few calls instead of a store (and a loop test) per pixel.
QEL_UNPROBED void FillRun(uint32_t* to, size_t n, uint32_t p) {
  const size_t start = std::min<size_t>(n, 16);
  for (size_t i = 0; i < start; ++i) to[i] = p;
  for (size_t done = start; done < n;) {
    const size_t step = std::min(done, n - done);
    std::memcpy(to + done, to, step * sizeof(uint32_t));
    done += step;
  }
}
}  // namespace

CDibSurface::CDibSurface(int width, int height) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return;
  m_width = width;
  m_height = height;
  m_pixels.assign(static_cast<size_t>(width) * height, 0);
}

CDibSurface::~CDibSurface() = default;

void CDibSurface::Resize(int width, int height) {
  const bool valid = width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
  const auto tiles = [](int w, int h) {
    return static_cast<size_t>((w + kTile - 1) / kTile) * ((h + kTile - 1) / kTile);
  };
  // Tiles follow the grid of the size: keep them only while the grid stays; each is re-made at its new size
  // by Upload (which keeps a tile's memory while its texture size holds).
  if (!valid || tiles(width, height) != tiles(m_width, m_height)) m_tiles.clear();
  m_width = valid ? width : 0;
  m_height = valid ? height : 0;
  if (valid) {
    // Every pixel 0: those that stay in the memory are cleared in blocks, only the new ones are made.
    const size_t n = static_cast<size_t>(width) * height;
    const size_t kept = std::min(m_pixels.size(), n);
    m_pixels.resize(n);
    FillRun(m_pixels.data(), kept, 0);
  } else {
    m_pixels.clear();
  }
  m_reshape = true;
  m_dirty = true;
}

uint32_t CDibSurface::GetPixel(int x, int y) const {
  if (m_pixels.empty() || x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
  return m_pixels[static_cast<size_t>(y) * m_width + x];
}

bool CDibSurface::GetDC(SurfacePixels* out) {
  m_dirty = true;
  if (out) *out = {m_pixels.empty() ? nullptr : m_pixels.data(), m_width, m_height};
  return true;
}

QEL_UNPROBED void CDibSurface::PutPixels(int x, int y, int width, int height, const uint32_t* pixels,
                                         bool keyed) {
  if (m_pixels.empty() || !pixels || width <= 0 || height <= 0) return;
  m_dirty = true;
  // The part inside the surface, in the picture's coordinates, then whole rows of it (a select the compiler
  // can vectorise: window backgrounds are put this way every repaint).
  const int64_t left = std::max<int64_t>(0, -static_cast<int64_t>(x));
  const int64_t right = std::min<int64_t>(width, static_cast<int64_t>(m_width) - x);
  const int64_t top = std::max<int64_t>(0, -static_cast<int64_t>(y));
  const int64_t bottom = std::min<int64_t>(height, static_cast<int64_t>(m_height) - y);
  if (left >= right || top >= bottom) return;
  const size_t n = static_cast<size_t>(right - left);
  for (int64_t j = top; j < bottom; ++j) {
    const uint32_t* from = pixels + static_cast<size_t>(j) * width + left;
    uint32_t* to = m_pixels.data() + static_cast<size_t>(y + j) * m_width + (x + left);
    if (!keyed) {
      std::memcpy(to, from, n * sizeof(uint32_t));
      continue;
    }
    for (size_t i = 0; i < n; ++i) to[i] = from[i] != kColorKey ? from[i] : to[i];
  }
}

QEL_UNPROBED void CDibSurface::BltFrom(int x, int y, int width, int height, const CDrawSurface* source) {
  const CDibSurface* src = dynamic_cast<const CDibSurface*>(source);
  if (m_pixels.empty() || !src || src->m_pixels.empty()) return;
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
  m_dirty = true;
  width = std::min({width, m_width - x, src->m_width});
  height = std::min({height, m_height - y, src->m_height});
  // Row pointers and a select the compiler can vectorise: every window composes its children this way.
  for (int j = 0; j < height; ++j) {
    const uint32_t* from = src->m_pixels.data() + static_cast<size_t>(j) * src->m_width;
    uint32_t* to = m_pixels.data() + static_cast<size_t>(y + j) * m_width + x;
    for (int i = 0; i < width; ++i) to[i] = from[i] != kColorKey ? from[i] : to[i];
  }
}

QEL_UNPROBED void CDibSurface::BltTexture(int x, int y, CTexture* texture, int sx, int sy, int width,
                                          int height, bool mirror, int xr, int yr) {
  if (m_pixels.empty() || !texture || !texture->HasSurface()) return;
  m_dirty = true;
  if (texture->GetFormat() != plat::kTexel1555 || width <= 0 || height <= 0 || xr <= 0 || yr <= 0) return;
  for (int j = 0; j < height; ++j) {
    for (int k = 0; k < width; ++k) {
      const int col = mirror ? sx + width - 1 - k : sx + k;
      // Texels outside the texture read as clear ones.
      const uint32_t t = texture->GetTexel(col, sy + j);
      if (!(t & 0x8000)) continue;
      const uint32_t r5 = (t >> 10) & 31, g5 = (t >> 5) & 31, b5 = t & 31;
      const uint32_t p = 0xFF000000u + (r5 * 8) * 65536 + (g5 * 8) * 256 + b5 * 8;
      for (int by = 0; by < yr; ++by) {
        const int dy = y + j * yr + by;
        if (dy < 0 || dy >= m_height) continue;
        for (int bx = 0; bx < xr; ++bx) {
          const int dx = x + k * xr + bx;
          if (dx >= 0 && dx < m_width) m_pixels[static_cast<size_t>(dy) * m_width + dx] = p;
        }
      }
    }
  }
}

void CDibSurface::Fill(const SurfaceRect* rect, uint32_t colorRef) {
  if (m_pixels.empty()) return;
  m_dirty = true;
  const uint32_t p = (colorRef & 0xFF00FF00u) | (colorRef & 255) << 16 | ((colorRef >> 16) & 255);
  SurfaceRect r = rect ? *rect : SurfaceRect{0, 0, m_width, m_height};
  const int left = std::max(r.left, 0), top = std::max(r.top, 0);
  const int right = std::min(r.right, m_width), bottom = std::min(r.bottom, m_height);
  if (left >= right || top >= bottom) return;  // outside the surface, or inverted
  uint32_t* rows = m_pixels.data() + static_cast<size_t>(top) * m_width;
  if (left == 0 && right == m_width) {
    // Whole rows (a window cleared or made) are one run.
    FillRun(rows, static_cast<size_t>(bottom - top) * m_width, p);
    return;
  }
  for (int y = top; y < bottom; ++y, rows += m_width)
    FillRun(rows + left, static_cast<size_t>(right - left), p);
}

namespace {

// Makes a row opaque and tells whether it then equals the uploaded row: one pass the compiler vectorises.
QEL_UNPROBED bool OpaqueRowEquals(uint32_t* row, const uint32_t* uploaded, int count) {
  uint32_t differs = 0;
  for (int i = 0; i < count; ++i) {
    const uint32_t p = row[i] | 0xFF000000u;
    row[i] = p;
    differs |= p ^ uploaded[i];
  }
  return differs == 0;
}

}  // namespace

QEL_UNPROBED void CDibSurface::Upload() {
  bool whole = m_uploaded.size() != m_pixels.size();
  if (m_reshape && !m_tiles.empty()) {
    size_t i = 0;
    for (int ty = 0; ty < m_height; ty += kTile)
      for (int tx = 0; tx < m_width; tx += kTile, ++i)
        m_tiles[i]->Create(std::min(kTile, m_width - tx), std::min(kTile, m_height - ty), plat::kTexel1555);
    whole = true;
  }
  m_reshape = false;
  if (m_tiles.empty()) {
    for (int ty = 0; ty < m_height; ty += kTile)
      for (int tx = 0; tx < m_width; tx += kTile) {
        auto t = std::make_unique<CTexture>();
        t->Create(std::min(kTile, m_width - tx), std::min(kTile, m_height - ty), plat::kTexel1555);
        m_tiles.push_back(std::move(t));
      }
    whole = true;
  }
  // Transparency reaches the tiles through the colour key alone: every pixel is made opaque, on the whole
  // upload before it, on a partial one in the same pass that compares it with what the tiles hold.
  if (whole) {
    for (uint32_t& p : m_pixels) p |= 0xFF000000u;
    size_t i = 0;
    for (int ty = 0; ty < m_height; ty += kTile)
      for (int tx = 0; tx < m_width; tx += kTile, ++i)
        m_tiles[i]->Update(0, 0, std::min(kTile, m_width - tx), std::min(kTile, m_height - ty),
                           &m_pixels[static_cast<size_t>(ty) * m_width + tx], false, m_width);
    // The copy's memory follows the pixels' own: a surface handed between windows of different sizes
    // would otherwise take a new block at each whole upload.
    if (m_uploaded.capacity() < m_pixels.size()) m_uploaded.reserve(m_pixels.capacity());
    m_uploaded.assign(m_pixels.begin(), m_pixels.end());
    m_dirty = false;
    return;
  }
  // A window repaints all of itself for a small change: convert and send only the pixels that differ from
  // what the tiles already hold, one rectangle per run of changed rows of a tile.
  size_t i = 0;
  for (int ty = 0; ty < m_height; ty += kTile)
    for (int tx = 0; tx < m_width; tx += kTile, ++i) {
      const int tw = std::min(kTile, m_width - tx), th = std::min(kTile, m_height - ty);
      CTexture* tile = m_tiles[i].get();
      bool written = false;
      int left = tw, right = 0, top = -1;
      const auto send = [&](int bottom) {
        const size_t origin = static_cast<size_t>(ty + top) * m_width + tx + left;
        tile->Update(left, top, right - left, bottom - top, &m_pixels[origin], false, m_width);
        for (int y = top; y < bottom; ++y) {
          const size_t at = static_cast<size_t>(ty + y) * m_width + tx + left;
          std::memcpy(&m_uploaded[at], &m_pixels[at], static_cast<size_t>(right - left) * sizeof(uint32_t));
        }
        written = true;
        left = tw, right = 0, top = -1;
      };
      for (int y = 0; y < th; ++y) {
        const size_t at = static_cast<size_t>(ty + y) * m_width + tx;
        uint32_t* now = m_pixels.data() + at;
        const uint32_t* was = m_uploaded.data() + at;
        if (OpaqueRowEquals(now, was, tw)) {
          if (top >= 0) send(y);
          continue;
        }
        int l = 0, r = tw;
        while (now[l] == was[l]) ++l;
        while (now[r - 1] == was[r - 1]) --r;
        left = std::min(left, l), right = std::max(right, r);
        if (top < 0) top = y;
      }
      if (top >= 0) send(th);
      // A part written sets the texture's image size to the part; the whole tile's size is put back (no
      // pixels: only the size is taken).
      if (written) tile->Update(0, 0, tw, th, nullptr, false, m_width);
    }
  m_dirty = false;
}

void CDibSurface::Draw(int x, int y, int width, int height, uint32_t color) {
  if (m_pixels.empty()) return;
  if (m_dirty) Upload();
  size_t i = 0;
  for (int ty = 0; ty < m_height; ty += kTile)
    for (int tx = 0; tx < m_width; tx += kTile, ++i) {
      const int w = std::min(kTile, width - tx), h = std::min(kTile, height - ty);
      if (w > 0 && h > 0) m_tiles[i]->DrawQuad(x + tx, y + ty, w, h, color);
    }
}

int DrawColorBox(int x, int y, int w, int h, uint32_t argb) {
  if ((argb >> 24) == 0 || !g_renderer) return 0;
  RenderQuad* q = g_renderer->AllocQuad();
  q->texture = nullptr;  // untextured: the stage reads white
  q->SetQuad(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + w),
             static_cast<float>(y + h), 0.000001f, 0.999999f, argb, 0, 0, 0, 0);
  g_renderer->AddPrimitive(q, kPrim2D | kPrimBlended);
  return 1;
}
