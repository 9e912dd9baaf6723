// Textures, plain surfaces and the texture manager that maps image names to textures.
#include "gfx/Texture.h"

#include "app/ErrorMsg.h"
#include "gfx/3dDevice.h"
#include "gfx/Renderer.h"
#include "platform/Clock.h"
#include "platform/Unprobed.h"
#include "res/BitmapRes.h"
#include "res/Res.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {
// Milliseconds. PurgeUnused compares with a strict greater-than, so a texture idle for exactly
// 15000 stays.
constexpr uint32_t kTextureIdleMs = 15000;

// Names are kept to the 255 bytes of a texture's name field, for lookups too.
std::string_view NameKeyOf(const char* name) { return {name, strnlen(name, 255)}; }

// Rectangles are half-open: right and bottom lie one past the last texel, so equal edges already
// mean no area.
bool IsEmpty(const SurfaceRect& r) { return r.right <= r.left || r.bottom <= r.top; }

// Grows a pending rectangle to the bounding box of itself and r. Two small changes in opposite
// corners therefore become one large rectangle, which costs a bigger upload but keeps a single
// rectangle to track.
void Unite(SurfaceRect* into, const SurfaceRect& r) {
  if (IsEmpty(r)) return;
  // The cleared state {0, 0, 0, 0} must not take part in the min and max below: joined with {10,
  // 10, 20, 20} it would stretch the result back to the corner at 0, 0.
  if (IsEmpty(*into)) {
    *into = r;
    return;
  }
  into->left = std::min(into->left, r.left);
  into->top = std::min(into->top, r.top);
  into->right = std::max(into->right, r.right);
  into->bottom = std::max(into->bottom, r.bottom);
}

// Levels of a mip chain: log2 of the smaller side, 1 for narrow textures.
int MipLevelCount(int width, int height) {
  if (width <= 2) return 1;
  // 256 x 64 gives 6 levels, the last one 8 x 2: the chain stops before the smaller side would
  // shrink to 1. A height of 1 leaves the loop at 0, which the last line lifts to the one level a
  // texture needs.
  int levels = 0;
  for (int side = std::min(width, height); side > 1; side >>= 1) ++levels;
  return std::max(levels, 1);
}

// Swaps red and blue and sets full alpha: 0x00112233 (blue 0x11, red 0x33) becomes 0xFF332211.
uint32_t PackFromColorRef(uint32_t c) {
  return 0xFF000000u | (c & 255) << 16 | (c & 0xFF00) | ((c >> 16) & 255);
}
}  // namespace

// ---- CSurface

CSurface::CSurface(int width, int height) {
  // A refused size leaves the object without pixels; the drawing methods test m_hasSurface before
  // they touch m_bits.
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return;
  // Both sides are rounded up to a multiple of 4, so 5 becomes 8. Rows in m_bits are m_width
  // apart, not the requested width, and code that indexes the bits must use GetWidth as its
  // stride.
  m_width = (width + 3) & ~3;
  m_height = (height + 3) & ~3;
  m_bits.assign(static_cast<size_t>(m_width) * m_height, 0);
  m_hasSurface = true;
}

CSurface::~CSurface() = default;

// Copies the block with each pixel clipped on its own, so x and y may be negative or reach past
// the far edges. Pitch counts pixels, not bytes, and 0 means tightly packed rows. The key flag has
// no effect here: pixels are stored as given, and magenta is left out later, by BltToScreen.
void CSurface::Update(int x, int y, int width, int height, const uint32_t* pixels, bool, int pitch) {
  if (!m_hasSurface || !pixels || width <= 0 || height <= 0) return;
  if (pitch == 0) pitch = width;
  for (int j = 0; j < height; ++j) {
    int dy = y + j;
    if (dy < 0 || dy >= m_height) continue;
    for (int i = 0; i < width; ++i) {
      int dx = x + i;
      if (dx >= 0 && dx < m_width)
        m_bits[static_cast<size_t>(dy) * m_width + dx] = pixels[static_cast<size_t>(j) * pitch + i];
    }
  }
}

// A null rect fills the whole surface. The loop bounds do the clipping, so a rect outside the
// surface or an empty one writes nothing.
void CSurface::Fill(const SurfaceRect* rect, uint32_t colorRef) {
  if (!m_hasSurface) return;
  SurfaceRect r = rect ? *rect : SurfaceRect{0, 0, m_width, m_height};
  uint32_t p = PackFromColorRef(colorRef);
  for (int y = r.top < 0 ? 0 : r.top; y < r.bottom && y < m_height; ++y)
    for (int x = r.left < 0 ? 0 : r.left; x < r.right && x < m_width; ++x)
      m_bits[static_cast<size_t>(y) * m_width + x] = p;
}

// Copies unscaled from the surface's top left corner to the screen position, after clipping
// against both the surface and the screen.
void CSurface::BltToScreen(int x, int y, int width, int height, uint32_t) {
  if (!m_hasSurface) return;
  int sw = static_cast<int>(g_3dDevice.m_width), sh = static_cast<int>(g_3dDevice.m_height);
  int left = 0, top = 0;
  if (width > m_width) width = m_width;
  if (height > m_height) height = m_height;
  if (x + width > sw) width = sw - x;
  if (y + height > sh) height = sh - y;
  // Cutting the left edge moves the source start as well: x = -30 with width 200 gives left = 30,
  // width = 170, x = 0. Width is shortened before x is reset, because it needs the old value.
  if (x < 0) left = -x, width += x, x = 0;
  if (y < 0) top = -y, height += y, y = 0;
  if (width <= 0 || height <= 0) return;
  // The returned pointer is used as the start of the whole back buffer with rows sw pixels apart,
  // not as the corner of the locked area. From here on, each path must reach UnlockBackBuffer.
  uint32_t* frame = g_3dDevice.LockBackBuffer(x, y, width, height);
  if (!frame) return;
  for (int j = 0; j < height; ++j)
    for (int i = 0; i < width; ++i) {
      uint32_t p = m_bits[static_cast<size_t>(top + j) * m_width + left + i];
      // The key test ignores alpha, so magenta is skipped at whatever opacity, and what is drawn
      // gets full alpha in the frame.
      if ((p & 0xFFFFFF) != 0xFF00FF) frame[static_cast<size_t>(y + j) * sw + x + i] = p | 0xFF000000u;
    }
  g_3dDevice.UnlockBackBuffer(true);
}

void CSurface::StretchToScreen(int, int, int width, int height) {
  if (!m_hasSurface || width <= 0 || height <= 0) return;
  int sw = static_cast<int>(g_3dDevice.m_width), sh = static_cast<int>(g_3dDevice.m_height);
  uint32_t* frame = g_3dDevice.LockBackBuffer(0, 0, std::min(width, sw), std::min(height, sh));
  if (!frame) return;
  // Nearest-pixel scaling: with a 128-pixel surface stretched to 512, screen column 100 reads
  // column 100 * 128 / 512 = 25. The scale uses the full requested size even when the screen cuts
  // the loop short, so a clipped picture keeps its proportions. Magenta is drawn here like other
  // colours, unlike in BltToScreen.
  for (int y = 0; y < height && y < sh; ++y)
    for (int x = 0; x < width && x < sw; ++x)
      frame[static_cast<size_t>(y) * sw + x] =
          m_bits[static_cast<size_t>(y * m_height / height) * m_width + x * m_width / width] | 0xFF000000u;
  g_3dDevice.UnlockBackBuffer(true);
}

// Scales the given picture to fill the whole surface: it goes first into a temporary surface, then
// by nearest pixel into a buffer of this surface's size, which the base class stores.
void CBlitSurface::Update(int x, int y, int width, int height, const uint32_t* pixels, bool keyFlag,
                          int pitch) {
  if (!m_hasSurface || !pixels || width <= 0 || height <= 0) return;
  // The temporary surface pads its sides to multiples of 4, so it is read with its own width as
  // stride but scaled by the real width. A 30-pixel row sits in 32; stretched to 64, the last
  // column reads 63 * 30 / 64 = 29 and the padding is not shown.
  CSurface temp(width, height);
  temp.Update(0, 0, width, height, pixels, keyFlag, pitch);
  std::vector<uint32_t> scaled(static_cast<size_t>(m_width) * m_height);
  for (int j = 0; j < m_height; ++j)
    for (int i = 0; i < m_width; ++i)
      scaled[static_cast<size_t>(j) * m_width + i] =
          temp.GetBits()[static_cast<size_t>(j * height / m_height) * temp.GetWidth() + i * width / m_width];
  CSurface::Update(0, 0, m_width, m_height, scaled.data(), keyFlag, 0);
}

// ---- CTexture

CTexture::~CTexture() { FreeTexels(); }

// Drops the texels, the reserved memory count and the driver's texture together. It takes
// m_texelLock itself, so Create calls it before locking. Clearing m_reserved makes a second call,
// such as the destructor's, give nothing back twice.
void CTexture::FreeTexels() {
  std::lock_guard lock(m_texelLock);
  m_texels.clear();
  m_texels.shrink_to_fit();
  if (m_reserved) g_3dDevice.ReleaseTextureMemory(m_reserved);
  m_reserved = 0;
  m_hasSurface = false;
  m_gpu.Release();
}

// Longer names are cut at 255 bytes and null becomes an empty name. strncpy writes no terminator
// when the source fills the field, hence the explicit zero.
void CTexture::SetName(const char* name) {
  std::strncpy(m_name, name ? name : "", sizeof m_name - 1);
  m_name[sizeof m_name - 1] = 0;
}

bool CTexture::Create(int width, int height, int format) {
  // Formats 0, 1, 2 and 4 are accepted. A refused one also frees what the texture held, so it ends
  // up with no surface rather than with its old picture.
  if (format == 3 || format > 4 || format < 0) {
    ErrorMsg("Create Texture::Unsupported pixelformat");
    FreeTexels();
    return false;
  }
  m_format = format;
  // Sizes of zero or less count as 1. That can happen in normal use: a 1-pixel image divided by a
  // detail divisor of 2 arrives here as 0.
  uint32_t w = width > 0 ? static_cast<uint32_t>(width) : 1,
           h = height > 0 ? static_cast<uint32_t>(height) : 1;
  // May change both sides in place, so the texture can differ from the requested size;
  // m_imageWidth and m_imageHeight record the part the picture takes.
  g_3dDevice.FitTextureSize(&w, &h);
  if (m_hasSurface && format == m_format && static_cast<int>(w) == m_width &&
      static_cast<int>(h) == m_height) {
    // Same texels as before (a window surface resized within its tile): clear and keep the memory and the
    // driver's texture instead of making both anew.
    int iw = width, ih = height;
    while (iw > m_width) iw /= 2;
    while (ih > m_height) ih /= 2;
    m_imageWidth = iw;
    m_imageHeight = ih;
    {
      std::lock_guard lock(m_texelLock);
      std::fill(m_texels.begin(), m_texels.end(), 0);
    }
    MarkChanged(0, 0, m_width, m_height);
    return true;
  }
  // The old reservation is given back before the new one is asked for, so the two are not counted
  // at the same time.
  FreeTexels();
  m_width = static_cast<int>(w);
  m_height = static_cast<int>(h);
  // Image part: the requested size halved until it fits the surface.
  int iw = width, ih = height;
  while (iw > m_width) iw /= 2;
  while (ih > m_height) ih /= 2;
  // A requested width of 600 on a 256-texel surface goes to 300, then 150. Draw takes its far
  // texture coordinates from these two fields.
  m_imageWidth = iw;
  m_imageHeight = ih;
  size_t bytes = static_cast<size_t>(w) * h * BytesPerTexel();
  // On failure nothing is reserved and m_hasSurface is still false from FreeTexels, so
  // PrepareForDraw returns 0 for this texture.
  if (!g_3dDevice.ReserveTextureMemory(bytes)) return false;
  std::lock_guard lock(m_texelLock);
  m_reserved = bytes;
  m_texels.assign(bytes, 0);
  m_hasSurface = true;
  // With one level, MarkMipsLocked records nothing and the mip upload is skipped altogether.
  m_levels = g_3dDevice.HasMipRequest() ? MipLevelCount(m_width, m_height) : 1;
  MarkChanged(0, 0, m_width, m_height);
  return true;
}

namespace {

// One row of 0xAARRGGBB pixels, every step-th one, into texels of one format.
// The key choice is a template argument so that each loop has no branch on it.
struct To8888 {
  // Source and texel share one layout, so alpha passes through unchanged and the key argument has
  // no effect. A step of 1 can then be a plain copy.
  template <bool kKey>
  QEL_UNPROBED static void Row(uint32_t* dst, const uint32_t* src, int count, int step) {
    if (step == 1) {
      std::memcpy(dst, src, static_cast<size_t>(count) * 4);
      return;
    }
    for (int j = 0; j < count; ++j) dst[j] = src[static_cast<size_t>(j) * step];
  }
};

// Keeps the top five bits of each channel and the top bit of alpha. Opaque magenta 0xFFFF00FF
// becomes 0xFC1F and is stored as 0, fully transparent. The test runs on the reduced value, so
// near magentas such as 0xFFF800F8 match too, while magenta with alpha below 128 stays 0x7C1F.
// With the key, colours whose channels are all below 8 count as black.
struct To1555 {
  template <bool kKey>
  QEL_UNPROBED static void Row(uint16_t* dst, const uint32_t* src, int count, int step) {
    for (int j = 0; j < count; ++j) {
      const uint32_t p = src[static_cast<size_t>(j) * step];
      const uint32_t rgb = (p >> 9 & 0x7C00) | (p >> 6 & 0x03E0) | (p >> 3 & 0x001F);
      const uint32_t texel = (p >> 16 & 0x8000) | rgb;
      // Opaque magenta is the colour key; with the key flag black is too.
      const bool keyed = texel == 0xFC1F || (kKey && rgb == 0);
      dst[j] = static_cast<uint16_t>(keyed ? 0 : texel);
    }
  }
};

// Keeps four bits per channel. Unlike the 1555 case, the magenta test leaves alpha out: 0x80FF00FF
// reduces to 0x0F0F and becomes 0. With the key, channels all below 16 count as black.
struct To4444 {
  template <bool kKey>
  QEL_UNPROBED static void Row(uint16_t* dst, const uint32_t* src, int count, int step) {
    for (int j = 0; j < count; ++j) {
      const uint32_t p = src[static_cast<size_t>(j) * step];
      const uint32_t rgb = (p >> 12 & 0x0F00) | (p >> 8 & 0x00F0) | (p >> 4 & 0x000F);
      const bool keyed = rgb == 0x0F0F || (kKey && rgb == 0);
      dst[j] = static_cast<uint16_t>(keyed ? 0 : (p >> 16 & 0xF000) | rgb);
    }
  }
};

// This format has no alpha bit to clear, so a keyed pixel is left unwritten instead. Black gets no
// special treatment, and without the key magenta is stored as an ordinary colour.
struct To565Keyed {
  template <bool kKey>
  QEL_UNPROBED static void Row(uint16_t* dst, const uint32_t* src, int count, int step) {
    for (int j = 0; j < count; ++j) {
      const uint32_t p = src[static_cast<size_t>(j) * step];
      const uint32_t texel = (p >> 8 & 0xF800) | (p >> 5 & 0x07E0) | (p >> 3 & 0x001F);
      // With the key, magenta leaves the texel underneath as it was.
      if (kKey) {
        if (texel != 0xF81F) dst[j] = static_cast<uint16_t>(texel);
      } else {
        dst[j] = static_cast<uint16_t>(texel);
      }
    }
  }
};

// Rows of a clipped block: source rows srcRowStride pixels apart, texel rows width texels apart.
template <typename Convert, typename Texel, bool kKey>
QEL_UNPROBED void ConvertBlock(uint8_t* texels, int width, int left, int top, int cols, int rows,
                               const uint32_t* src, size_t srcRowStride, int step) {
  // No bounds are checked from here on: Update has already clipped the block to the texture.
  Texel* dst = reinterpret_cast<Texel*>(texels) + static_cast<size_t>(top) * width + left;
  // Whole rows (the usual case) get a loop of their own that the compiler can widen.
  if (step == 1)
    for (int i = 0; i < rows; ++i, dst += width, src += srcRowStride)
      Convert::template Row<kKey>(dst, src, cols, 1);
  else
    for (int i = 0; i < rows; ++i, dst += width, src += srcRowStride)
      Convert::template Row<kKey>(dst, src, cols, step);
}

template <typename Convert, typename Texel>
void ConvertBlockKeyed(bool keyFlag, uint8_t* texels, int width, int left, int top, int cols, int rows,
                       const uint32_t* src, size_t srcRowStride, int step) {
  // Turns the runtime flag into the template argument once per block, so the row loops are
  // compiled separately for each case.
  if (keyFlag)
    ConvertBlock<Convert, Texel, true>(texels, width, left, top, cols, rows, src, srcRowStride, step);
  else
    ConvertBlock<Convert, Texel, false>(texels, width, left, top, cols, rows, src, srcRowStride, step);
}

}  // namespace

// Writes a block of 0xAARRGGBB pixels in the texture's own format, thinned out when the block is
// larger than the texture. The image size and key flag are recorded even if there are no texels to
// write; ReloadAll reads the flag back later.
void CTexture::Update(int x, int y, int width, int height, const uint32_t* pixels, bool keyFlag, int pitch) {
  int iw = width, ih = height;
  while (iw > m_width && iw > 0) iw /= 2;
  while (ih > m_height && ih > 0) ih /= 2;
  m_imageWidth = iw;
  m_imageHeight = ih;
  m_keyFlag = keyFlag;
  if (!m_hasSurface || !pixels || width <= 0 || height <= 0) return;
  // m and t are the smallest whole steps that make the block fit. A width of 300 on 256 texels
  // gives m = 2 and 150 columns, each taken from every second source pixel.
  int m = 1, t = 1;
  if (m_width < width)
    for (m = 2; width / m > m_width; ++m) {
    }
  if (m_height < height)
    for (t = 2; height / t > m_height; ++t) {
    }
  const int cols = width / m, rows = height / t;
  if (cols == 0 || rows == 0) return;
  if (pitch == 0) pitch = width;
  // The target position shrinks with the block: x = 40 with m = 2 lands at texel 20.
  const int dx0 = x / m, dy0 = y / t;
  // The part of the block that lands on the texture; the rest is dropped.
  const int j0 = static_cast<int>(std::clamp<int64_t>(-int64_t{dx0}, 0, cols));
  // j0 and j1 bound the columns that land on the texture. With dx0 = -5 and 20 columns, j0 is 5
  // and the first five are dropped; with dx0 = 250 on 256 texels, j1 is 6. The 64-bit arithmetic
  // keeps extreme positions from overflowing.
  const int j1 = static_cast<int>(std::clamp<int64_t>(int64_t{m_width} - dx0, 0, cols));
  const int i0 = static_cast<int>(std::clamp<int64_t>(-int64_t{dy0}, 0, rows));
  const int i1 = static_cast<int>(std::clamp<int64_t>(int64_t{m_height} - dy0, 0, rows));
  std::lock_guard lock(m_texelLock);
  if (j0 < j1 && i0 < i1) {
    // Dropped texels must be skipped in source pixels, so the offsets are multiplied back by the
    // steps: j0 = 5 with m = 2 skips 10 pixels.
    const size_t srcRowStride = static_cast<size_t>(t) * pitch;
    const uint32_t* src = pixels + static_cast<size_t>(i0) * srcRowStride + static_cast<size_t>(j0) * m;
    const int left = dx0 + j0, top = dy0 + i0, w = j1 - j0, h = i1 - i0;
    uint8_t* texels = m_texels.data();
    switch (m_format) {
      case plat::kTexel8888:
        ConvertBlock<To8888, uint32_t, false>(texels, m_width, left, top, w, h, src, srcRowStride, m);
        break;
      case plat::kTexel1555:
        ConvertBlockKeyed<To1555, uint16_t>(keyFlag, texels, m_width, left, top, w, h, src, srcRowStride, m);
        break;
      case plat::kTexel4444:
        ConvertBlockKeyed<To4444, uint16_t>(keyFlag, texels, m_width, left, top, w, h, src, srcRowStride, m);
        break;
      default:
        ConvertBlockKeyed<To565Keyed, uint16_t>(keyFlag, texels, m_width, left, top, w, h, src, srcRowStride,
                                                m);
        break;
    }
  }
  // The unclipped block may be passed on, as MarkChanged clamps it.
  MarkChanged(dx0, dy0, dx0 + cols, dy0 + rows);
}

// Colour is 0x00BBGGRR, so 0x000000FF is red and gives 0xF800 in 565. Alpha bits are written as
// zero in the formats that have them, unlike CSurface::Fill, which writes opaque pixels.
void CTexture::Fill(const SurfaceRect* rect, uint32_t colorRef) {
  if (!m_hasSurface) return;
  uint32_t r = colorRef & 255, g = (colorRef >> 8) & 255, b = (colorRef >> 16) & 255;
  SurfaceRect rc = rect ? *rect : SurfaceRect{0, 0, m_width, m_height};
  std::lock_guard lock(m_texelLock);
  for (int y = rc.top < 0 ? 0 : rc.top; y < rc.bottom && y < m_height; ++y)
    for (int x = rc.left < 0 ? 0 : rc.left; x < rc.right && x < m_width; ++x) {
      size_t at = static_cast<size_t>(y) * m_width + x;
      if (m_format == plat::kTexel8888) {
        uint32_t p = r << 16 | g << 8 | b;  // the packed channels, cut as the surface's bit count allows
        std::memcpy(&m_texels[at * 4], &p, 4);
      } else {
        uint16_t p = m_format == plat::kTexel565Keyed
                         ? static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3))
                     : m_format == plat::kTexel4444
                         ? static_cast<uint16_t>((r >> 4) << 8 | (g >> 4) << 4 | (b >> 4))
                         : static_cast<uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
        // Texels live in a byte vector, so values go in and out through memcpy instead of a cast
        // pointer.
        std::memcpy(&m_texels[at * 2], &p, 2);
      }
    }
  MarkChanged(rc.left, rc.top, rc.right, rc.bottom);
}

// Returns the raw texel in the texture's own format, not converted to ARGB; 16-bit values are
// widened with zeros. Positions outside give 0, which a stored texel can also be.
uint32_t CTexture::GetTexel(int x, int y) const {
  std::lock_guard lock(m_texelLock);
  if (!m_hasSurface || x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
  size_t at = static_cast<size_t>(y) * m_width + x;
  if (m_format == plat::kTexel8888) {
    uint32_t p;
    std::memcpy(&p, &m_texels[at * 4], 4);
    return p;
  }
  uint16_t p;
  std::memcpy(&p, &m_texels[at * 2], 2);
  return p;
}

// Records what the next PrepareForDraw has to send; nothing is uploaded here. Clamping lets
// callers pass unclipped edges: a rectangle wholly outside turns empty and Unite ignores it.
void CTexture::MarkChanged(int left, int top, int right, int bottom) {
  const SurfaceRect r{std::max(left, 0), std::max(top, 0), std::min(right, m_width),
                      std::min(bottom, m_height)};
  Unite(&m_dirty, r);
  MarkMipsLocked(r);
}

// Takes no lock itself, because Update, Fill and UpdateMipLevels reach it with m_texelLock held.
void CTexture::MarkMipsLocked(const SurfaceRect& rect) {
  if (m_levels <= 1) return;
  Unite(&m_mipDirty, {std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, m_width),
                      std::min(rect.bottom, m_height)});
}

// Marks the area for the smaller levels alone, leaving the top level's pending rectangle as it is.
// The levels are rebuilt at the next PrepareForDraw.
void CTexture::UpdateMipLevels(const SurfaceRect& rect) {
  std::lock_guard lock(m_texelLock);
  MarkMipsLocked(rect);
}

namespace {

// One mip level's rectangle (left, top, w, h): every 2^level-th texel of the
// top level, rows of the top level width texels apart.
template <typename Texel>
void DecimateTexels(const uint8_t* top, int width, int height, int level, int left, int upper, int w, int h,
                    std::vector<uint8_t>* out) {
  // Sized to the exact block, so rows in the output are w texels apart; WriteMipLevels passes the
  // same w as the stride.
  out->resize(static_cast<size_t>(w) * h * sizeof(Texel));
  const Texel* src = reinterpret_cast<const Texel*>(top);
  Texel* dst = reinterpret_cast<Texel*>(out->data());
  for (int y = 0; y < h; ++y) {
    // Level 2, column 5 reads top-level column 5 << 2 = 20. Texels are picked, not averaged, so
    // packed channels need no unpacking and no new colours appear at the edges of keyed areas. The
    // min keeps the source index on the texture.
    const Texel* row = src + static_cast<size_t>(std::min((upper + y) << level, height - 1)) * width;
    for (int x = 0; x < w; ++x) *dst++ = row[std::min((left + x) << level, width - 1)];
  }
}

}  // namespace

// Builds each smaller level directly from the top level, so no level depends on the one before it.
// The caller holds m_texelLock.
void CTexture::WriteMipLevels(const SurfaceRect& rect) {
  // Main thread only, like every upload.
  static std::vector<uint8_t> level;
  for (int l = 1; l < m_levels; ++l) {
    const int lw = std::max(m_width >> l, 1), lh = std::max(m_height >> l, 1);
    // The texels of this level whose source texel lies in the rectangle.
    const int left = rect.left >> l, top = rect.top >> l;
    // The right edge is exclusive, so the last texel inside is shifted and 1 added back. Columns
    // 10 to 21 become 5 to 11 at level 1 and 2 to 6 at level 2.
    const int right = std::min(((rect.right - 1) >> l) + 1, lw),
              bottom = std::min(((rect.bottom - 1) >> l) + 1, lh);
    if (right <= left || bottom <= top) break;
    const int w = right - left, h = bottom - top;
    if (BytesPerTexel() == 4)
      DecimateTexels<uint32_t>(m_texels.data(), m_width, m_height, l, left, top, w, h, &level);
    else
      DecimateTexels<uint16_t>(m_texels.data(), m_width, m_height, l, left, top, w, h, &level);
    m_gpu.Write(l, left, top, w, h, level.data(), w);
  }
}

// Brings the driver's texture up to date and returns its id, or 0 when there are no texels or no
// storage could be made. Repeated calls without changes send nothing.
unsigned CTexture::PrepareForDraw() {
  std::lock_guard lock(m_texelLock);
  if (!m_hasSurface) return 0;
  if (!m_gpu.Matches(m_width, m_height, m_format, m_levels)) {
    // Storage is made once; after that only changed rectangles are sent.
    if (!m_gpu.Allocate(m_width, m_height, m_format, m_levels)) return 0;
    // Fresh storage holds none of the texels, so the whole area is marked. Older rectangles are
    // dropped first, since they may stem from a former, larger size.
    m_dirty = m_mipDirty = {0, 0, 0, 0};
    MarkChanged(0, 0, m_width, m_height);
  }
  if (!IsEmpty(m_dirty) || !IsEmpty(m_mipDirty)) {
    const int bpp = BytesPerTexel();
    // The pointer goes to the first changed texel while the stride stays the full texture width:
    // top 2, left 3 on 256 texels of 2 bytes starts at byte (2 * 256 + 3) * 2 = 1030.
    if (!IsEmpty(m_dirty))
      m_gpu.Write(0, m_dirty.left, m_dirty.top, m_dirty.right - m_dirty.left, m_dirty.bottom - m_dirty.top,
                  &m_texels[(static_cast<size_t>(m_dirty.top) * m_width + m_dirty.left) * bpp], m_width);
    if (!IsEmpty(m_mipDirty)) WriteMipLevels(m_mipDirty);
    m_dirty = m_mipDirty = {0, 0, 0, 0};
  }
  return m_gpu.Id();
}

// Counts a user and renews the time of last use. While the count is above zero, PurgeUnused and
// ReleaseTexture leave the texture alone, so each Lock needs its Unlock.
void CTexture::Lock() {
  ++m_lockCount;
  m_lastUse = plat::TimeMs();
}

void CTexture::Unlock() { --m_lockCount; }

// Copies with nearest-texel scaling: 2 source rows over 4 target rows read rows 0, 0, 1, 1. Texels
// are moved as bytes without conversion, so the formats must match. Parts outside either texture
// are skipped, and the result is true even if nothing was left to copy.
bool CTexture::BltFrom(CTexture* src, int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh) {
  if (!src || src == this || !src->m_hasSurface || !m_hasSurface || sw <= 0 || sh <= 0 || dw <= 0 ||
      dh <= 0 || src->m_format != m_format)
    return false;
  // Locks both textures without risk of deadlock when two threads copy in opposite directions.
  // Copying a texture onto itself is refused above, as it would take the same lock twice.
  std::scoped_lock lock(m_texelLock, src->m_texelLock);
  const int bpp = BytesPerTexel();
  for (int j = 0; j < dh; ++j) {
    int ty = dy + j, fy = sy + j * sh / dh;
    if (ty < 0 || ty >= m_height || fy < 0 || fy >= src->m_height) continue;
    for (int i = 0; i < dw; ++i) {
      int tx = dx + i, fx = sx + i * sw / dw;
      if (tx < 0 || tx >= m_width || fx < 0 || fx >= src->m_width) continue;
      std::memcpy(&m_texels[(static_cast<size_t>(ty) * m_width + tx) * bpp],
                  &src->m_texels[(static_cast<size_t>(fy) * src->m_width + fx) * bpp], bpp);
    }
  }
  MarkChanged(dx, dy, dx + dw, dy + dh);
  return true;
}

// Shows texels at their own size: the far coordinates come from the drawn width and height, so a
// 64-pixel quad covers 64 texels. Draw instead stretches the image part over the quad.
void CTexture::DrawQuad(int x, int y, int width, int height, uint32_t color) {
  if (!g_renderer) return;
  RenderQuad* q = g_renderer->AllocQuad();
  q->texture = this;
  // A texture that never got a size counts as 1 x 1 here, which avoids a division by zero.
  const float w = static_cast<float>(m_width > 0 ? m_width : 1),
              h = static_cast<float>(m_height > 0 ? m_height : 1);
  const float u0 = g_texelOffsetU / w, v0 = g_texelOffsetV / h;
  const float u1 = (g_texelOffsetU + width) / w, v1 = (g_texelOffsetV + height) / h;
  q->SetQuad(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + width),
             static_cast<float>(y + height), 0.00001f, 0.99999f, color, u0, v0, u1, v1);
  g_renderer->AddPrimitive(q, 0x201);
}

// Stretches the m_imageWidth x m_imageHeight part over the target rectangle in plain white,
// leaving out the unused rest of a texture larger than its picture.
void CTexture::Draw(int x, int y, int width, int height) {
  if (!g_renderer) return;
  RenderQuad* q = g_renderer->AllocQuad();
  q->texture = this;
  const float w = static_cast<float>(m_width > 0 ? m_width : 1),
              h = static_cast<float>(m_height > 0 ? m_height : 1);
  const float u0 = g_texelOffsetU / w, v0 = g_texelOffsetV / h;
  const float u1 = (g_texelOffsetU + m_imageWidth) / w, v1 = (g_texelOffsetV + m_imageHeight) / h;
  q->SetQuad(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + width),
             static_cast<float>(y + height), 0.00001f, 0.99999f, 0xFFFFFFFFu, u0, v0, u1, v1);
  g_renderer->AddPrimitive(q, 0x201);
}

// The caller owns the result. It is returned even when Create fails; such a texture has no surface
// and ignores later pixel updates.
CTexture* CreateTexture(int width, int height, int format, void*) {
  CTexture* t = new CTexture();
  t->Create(width, height, format);
  return t;
}

CTexture* CreateTextureFromPixels(int width, int height, const uint32_t* pixels, int format, bool keyFlag) {
  int d = g_textureDetailDivisor > 0 ? g_textureDetailDivisor : 1;
  CTexture* t = CreateTexture(width / d, height / d, format, nullptr);
  // The full picture size is passed, not the divided one: Update finds the step itself. 512 pixels
  // with a divisor of 2 ask for 256 texels, and on a texture of that width every second pixel is
  // taken.
  if (t) t->Update(0, 0, width, height, pixels, keyFlag, 0);
  return t;
}

// ---- CTextureMgr

CTextureMgr::~CTextureMgr() { ReleaseAll(); }

// The result is never null and belongs to the manager. A caller that keeps it must hold a Lock, or
// PurgeUnused may delete it once it is idle. The name alone decides a hit, so keyFlag matters just
// for the call that makes the texture.
CTexture* CTextureMgr::GetTexture(const char* name, bool keyFlag) {
  if (!name) return &g_defaultTexture;
  // Held across lookup, load and insert, so two threads asking for the same new name cannot both
  // load it.
  std::lock_guard lock(CResMgr::GetInstance().GetLock());
  auto hit = m_textures.find(NameKeyOf(name));
  if (hit != m_textures.end() && hit->second) {
    hit->second->SetLastUse(plat::TimeMs());
    return hit->second;
  }
  CTexture* tex = nullptr;
  CBitmapRes* image = dynamic_cast<CBitmapRes*>(CResMgr::GetInstance().Get(name));
  if (image && image->GetPixels()) {
    int d = g_textureDetailDivisor > 0 ? g_textureDetailDivisor : 1;
    tex = CreateTexture(image->GetWidth() / d, image->GetHeight() / d, image->HasAlpha() ? 1 : 0, nullptr);
    if (tex) tex->Update(0, 0, image->GetWidth(), image->GetHeight(), image->GetPixels(), keyFlag, 0);
  } else {
    // A name without a usable bitmap gets a 1 x 1 texture made from a zero pixel. It is stored
    // under that name like the others, so later calls find it instead of asking the resource
    // manager again.
    const uint32_t zero = 0;
    tex = CreateTextureFromPixels(1, 1, &zero, 0, keyFlag);
  }
  // Comes after Update, which reads the pixels the resource owns.
  if (image) CResMgr::GetInstance().Release(image);
  if (!tex) return &g_defaultTexture;
  tex->SetName(name);
  tex->SetLastUse(plat::TimeMs());
  auto [slot, added] = m_textures.emplace(std::string(NameKeyOf(tex->GetName())), tex);
  if (!added) {
    if (slot->second) {
      // The texture already in the map wins, as its pointer may be in use elsewhere.
      delete tex;
      return slot->second;
    }
    slot->second = tex;  // an entry left without texture takes the new one
  }
  return tex;
}

// Deletes a texture when the map holds this very object under its name. One made by CreateTexture
// and never entered stays with its owner, even if it shares a name with an entry.
void CTextureMgr::ReleaseTexture(CTexture* texture) {
  if (!texture || texture == &g_defaultTexture || texture->GetLockCount() > 0) return;
  std::lock_guard lock(CResMgr::GetInstance().GetLock());
  auto it = m_textures.find(NameKeyOf(texture->GetName()));
  if (it == m_textures.end() || it->second != texture) return;
  delete it->second;
  m_textures.erase(it);
}

// Ignores lock counts, so pointers handed out by GetTexture are invalid afterwards.
void CTextureMgr::ReleaseAll() {
  std::lock_guard lock(CResMgr::GetInstance().GetLock());
  for (auto& [name, tex] : m_textures) delete tex;
  m_textures.clear();
}

// Rebuilds each texture in place with the current detail divisor, so pointers handed out earlier
// stay valid. Entries whose name yields no bitmap with pixels keep what they have.
void CTextureMgr::ReloadAll() {
  std::lock_guard lock(CResMgr::GetInstance().GetLock());
  int d = g_textureDetailDivisor > 0 ? g_textureDetailDivisor : 1;
  for (auto& [name, tex] : m_textures) {
    CBitmapRes* image = dynamic_cast<CBitmapRes*>(CResMgr::GetInstance().Get(name.c_str()));
    if (image && tex && image->GetPixels()) {
      // With the key it was made with: a keyed picture rebuilt without it would show its key colour.
      const bool keyFlag = tex->GetKeyFlag();
      tex->Create(image->GetWidth() / d, image->GetHeight() / d, tex->GetFormat());
      tex->Update(0, 0, image->GetWidth(), image->GetHeight(), image->GetPixels(), keyFlag, 0);
    }
    if (image) CResMgr::GetInstance().Release(image);
  }
}

// Because the difference wraps, a last use at 0xFFFFF000 and a clock now at 5000 count as 9096 ms,
// and the texture stays. Entries without a texture are left in the map for GetTexture to fill.
void CTextureMgr::PurgeUnused() {
  std::lock_guard lock(CResMgr::GetInstance().GetLock());
  const uint32_t now = plat::TimeMs();
  for (auto it = m_textures.begin(); it != m_textures.end();) {
    CTexture* t = it->second;
    // Idle time measured with wrap-safe unsigned arithmetic.
    if (t && t->GetLockCount() == 0 && now - t->GetLastUse() > kTextureIdleMs) {
      delete t;
      // erase returns the next entry, so the iterator is advanced by hand in the other branch
      // alone.
      it = m_textures.erase(it);
    } else {
      ++it;
    }
  }
}
