// Images "bmp", "tga" and "jpg" decoded into 32-bit colours.
#include "res/BitmapRes.h"

#include "app/ErrorMsg.h"
#include "platform/AsciiCase.h"
#include "platform/Jpeg.h"
#include "platform/LittleEndian.h"
#include "res/EmblemRes.h"
#include "res/File.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

namespace {

// Decodes BMP, TGA and JPEG data into one top-down array of 0xAARRGGBB pixels. LoadFromBuffer
// clears the old image and picks a decoder by file extension; LoadBmp hands files with the special
// tag on to LoadTaggedBmp. Decoders check the sides and the data length before sizing the pixel
// array, and set width and height only once decoding has succeeded, so a failed decode leaves an
// empty image. Crop and BuildGrayCopy work on the decoded pixels afterwards.
uint16_t U16(const uint8_t* p) { return plat::ReadLe16(p); }
uint32_t U32(const uint8_t* p) { return plat::ReadLe32(p); }
// Signed, so that a negative height is seen as negative and refused by SideOk.
int32_t S32(const uint8_t* p) { return static_cast<int32_t>(U32(p)); }

uint32_t Opaque(uint8_t b, uint8_t g, uint8_t r) { return 0xFF000000u | r << 16 | g << 8 | b; }

// Callers run this before multiplying the sides or allocating, which keeps the pixel count
// bounded.
bool SideOk(int64_t w, int64_t h) { return w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide; }

// Compares from the last dot on, and both strings must end together, so ".bmpx" does not match
// ".bmp". Only name is folded, so ext must be given in lower case.
bool EndsWithNoCase(const char* name, const char* ext) {
  const char* dot = name ? std::strrchr(name, '.') : nullptr;
  if (!dot) return false;
  for (; *dot && *ext; ++dot, ++ext) {
    if (plat::AsciiLower(*dot) != *ext) return false;
  }
  return *dot == 0 && *ext == 0;
}

// Pictures are named by the server's item and job ids: a file of a depth not read has its box once in the
// run, and only a few such boxes show a stay.
void UnsupportedDepth(const char* name) {
  ErrorMsgFew(std::string("bitmap depth: ") + (name ? name : ""), "Only 16M or 8bit color format supported");
}

}  // namespace

// When the file cannot be opened the previous image stays, because the reset happens in
// LoadFromBuffer. The decoders copy pixels out, so the file can be closed right after.
bool CBitmapRes::Load(const char* path) {
  CFile file;
  if (!file.Open(path, 0)) return false;
  bool ok = LoadFromBuffer(path, file.GetBuffer(), file.GetLength());
  file.Close();
  return ok;
}

bool CBitmapRes::LoadFromBuffer(const char* fileName, const uint8_t* data, uint32_t size) {
  Reset();
  if (EndsWithNoCase(fileName, ".bmp")) return data && LoadBmp(fileName, data, size);
  if (EndsWithNoCase(fileName, ".tga")) return data && LoadTga(data, size);
  if (EndsWithNoCase(fileName, ".jpg")) return data && LoadJpg(data, size);
  ErrorMsgFew(std::string("bitmap format: ") + (fileName ? fileName : ""), "Unsupport fileformat!");
  return false;
}

// Leaves m_hasAlpha as it was; each successful load or Create sets it again.
void CBitmapRes::Reset() {
  m_pixels.clear();
  m_pixels.shrink_to_fit();
  m_gray.clear();
  m_gray.shrink_to_fit();
  m_width = m_height = 0;
}

// Outside the image, or with no image, the answer is red with zero alpha rather than an error.
uint32_t CBitmapRes::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height || m_pixels.empty()) return 0x00FF0000u;
  return m_pixels[static_cast<size_t>(y) * m_width + x];
}

// Fills the new image with opaque white; sides that SideOk refuses leave it empty.
void CBitmapRes::Create(int width, int height) {
  Reset();
  if (!SideOk(width, height)) return;
  m_width = width;
  m_height = height;
  m_pixels.assign(static_cast<size_t>(width) * height, 0xFFFFFFFFu);
  m_hasAlpha = 0;
}

// Keeps the top-left corner and never enlarges: on a 100x50 image, Crop(64, 80) gives 64x50.
void CBitmapRes::Crop(int width, int height) {
  if (width >= m_width && height >= m_height) return;
  int w = width < m_width ? width : m_width, h = height < m_height ? height : m_height;
  std::vector<uint32_t> cut(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    std::memcpy(&cut[static_cast<size_t>(y) * w], &m_pixels[static_cast<size_t>(y) * m_width],
                sizeof(uint32_t) * w);
  m_pixels.swap(cut);
  // The gray copy has the old dimensions, so it is dropped and BuildGrayCopy may be called again.
  m_gray.clear();
  m_width = w;
  m_height = h;
}

// Builds the copy only once: while one exists, a call with other limits returns false and changes
// nothing.
bool CBitmapRes::BuildGrayCopy(int low, int high) {
  if (m_pixels.empty() || !m_gray.empty()) return false;
  m_gray.resize(m_pixels.size());
  for (size_t i = 0; i < m_pixels.size(); ++i) {
    uint32_t p = m_pixels[i];
    // Pure magenta is copied unchanged whatever its alpha, so it remains recognisable in the gray
    // copy.
    if ((p & 0x00FFFFFFu) == 0x00FF00FFu) {
      m_gray[i] = p;
      continue;
    }
    int v = static_cast<int>(((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255)) / 3;
    if (v < low) v = low;
    // Values above high jump to white instead of being capped at high. With low 40 and high 200,
    // an average of 20 becomes 40, 200 stays and 210 becomes 255.
    if (v > high) v = 255;
    uint32_t g = static_cast<uint32_t>(v) & 255;
    m_gray[i] = (p & 0xFF000000u) | g << 16 | g << 8 | g;
  }
  return true;
}

bool CBitmapRes::LoadBmp(const char* name, const uint8_t* data, uint32_t size) {
  if (size >= 12 && std::memcmp(data, kTaggedBmpTag, 12) == 0) return LoadTaggedBmp(name, data, size);
  if (size < 54 || data[0] != 'B' || data[1] != 'M') return false;
  const uint32_t offset = U32(data + 10);
  const int32_t width = S32(data + 18), height = S32(data + 22);
  const uint16_t bits = U16(data + 28);
  if (bits != 8 && bits != 24) {
    UnsupportedDepth(name);
    return false;
  }
  // Top-down, compressed and oversized images are not read.
  if (!SideOk(width, height) || U32(data + 30) != 0) return false;
  // Rows are padded to a multiple of 4 bytes: a 24-bit row 5 pixels wide holds 15 bytes and takes
  // 16.
  const uint64_t pitch = ((static_cast<uint64_t>(width) * (bits / 8)) + 3) & ~3ull;
  // Testing offset first keeps size - offset from wrapping below zero.
  if (offset > size || pitch * height > size - offset) return false;
  uint32_t palette[256];
  std::fill(std::begin(palette), std::end(palette), Opaque(0, 0, 0));
  uint32_t colours = 0;
  if (bits == 8) {
    colours = U32(data + 46);
    // A count of zero in the header stands for the full 256 colours.
    if (colours == 0) colours = 256;
    if (colours > 256 || 54ull + colours * 4ull > size) return false;
    for (uint32_t i = 0; i < colours; ++i) {
      const uint8_t* e = data + 54 + i * 4;
      palette[i] = Opaque(e[0], e[1], e[2]);
    }
  }
  m_pixels.resize(static_cast<size_t>(width) * height);
  for (int32_t row = 0; row < height; ++row) {
    const uint8_t* src = data + offset + pitch * row;
    // The file stores the bottom row first, so with height 3 its row 0 lands in row 2.
    uint32_t* dst = &m_pixels[static_cast<size_t>(height - 1 - row) * width];
    if (bits == 8) {
      // Indices past the colours used read the table's empty entries.
      for (int32_t x = 0; x < width; ++x) dst[x] = palette[src[x]];
    } else {
      for (int32_t x = 0; x < width; ++x, src += 3) dst[x] = Opaque(src[0], src[1], src[2]);
    }
  }
  m_width = width;
  m_height = height;
  m_hasAlpha = 0;
  return true;
}

// Tagged layout: tag, disguised size at 12, depth at 16; 8-bit images carry
// a palette count at 17, a plane of (blue, green) and a plane of (red, 0)
// per entry, then rows as in a plain 8-bit file; 24-bit images carry a
// plane of (blue, green) per pixel and then a plane of red, rows bottom up.
bool CBitmapRes::LoadTaggedBmp(const char* name, const uint8_t* data, uint32_t size) {
  if (size < 17) return false;
  const uint8_t depth = data[16];
  if (depth != 0 && depth != 1) {
    UnsupportedDepth(name);
    return false;
  }
  // Once the mask is removed, the upper 16 bits are the width and the lower 16 the height.
  const uint32_t packed = U32(data + 12) ^ kTaggedBmpSizeMask;
  const int width = static_cast<int>(packed >> 16), height = static_cast<int>(packed & 0xFFFF);
  if (!SideOk(width, height)) return false;
  const uint64_t count = static_cast<uint64_t>(width) * height;
  if (depth == 1) {
    if (size < 18) return false;
    uint32_t colours = data[17] ? data[17] : 256;
    // Two bytes per colour in each plane: 16 colours put blue and green at 18, red at 50 and the
    // rows at 82.
    const uint64_t planes = 18ull + colours * 4ull;
    const uint64_t pitch = (static_cast<uint64_t>(width) + 3) & ~3ull;
    if (planes + pitch * height > size) return false;
    uint32_t palette[256];
    std::fill(std::begin(palette), std::end(palette), Opaque(0, 0, 0));
    for (uint32_t i = 0; i < colours; ++i) {
      const uint8_t* bg = data + 18 + i * 2;
      const uint8_t* r = data + 18 + colours * 2 + i * 2;
      palette[i] = Opaque(bg[0], bg[1], r[0]);
    }
    m_pixels.resize(count);
    for (int row = 0; row < height; ++row) {
      const uint8_t* src = data + planes + pitch * row;
      uint32_t* dst = &m_pixels[static_cast<size_t>(height - 1 - row) * width];
      for (int x = 0; x < width; ++x) dst[x] = palette[src[x]];
    }
  } else {
    // Rows are not padded here: a 4x2 image has blue and green at 17, red at 33 and ends at 41.
    if (17ull + count * 3 > size) return false;
    const uint8_t* bg = data + 17;
    const uint8_t* red = bg + count * 2;
    m_pixels.resize(count);
    for (int row = 0; row < height; ++row) {
      uint32_t* dst = &m_pixels[static_cast<size_t>(height - 1 - row) * width];
      for (int x = 0; x < width; ++x) {
        size_t i = static_cast<size_t>(row) * width + x;
        dst[x] = Opaque(bg[i * 2], bg[i * 2 + 1], red[i]);
      }
    }
  }
  m_width = width;
  m_height = height;
  m_hasAlpha = 0;
  return true;
}

bool CBitmapRes::LoadTga(const uint8_t* data, uint32_t size) {
  if (size < 18 || data[1] != 0 || (data[2] != 2 && data[2] != 10)) return false;
  const int width = U16(data + 12), height = U16(data + 14);
  // Any depth other than 32 is read as 3 bytes per pixel.
  const int bytes = data[16] == 32 ? 4 : 3;
  if (!SideOk(width, height)) return false;
  // The first header byte gives the length of an optional field between the header and the pixels,
  // which is skipped.
  uint64_t pos = 18ull + data[0];
  const uint64_t count = static_cast<uint64_t>(width) * height;
  // A run packet of two to five bytes fills at most 128 pixels.
  if (pos > size || (data[2] == 2 && count * bytes > size - pos) ||
      (data[2] == 10 && count > (size - pos) * 128))
    return false;
  m_pixels.resize(count);
  auto readPixel = [&](uint32_t* out) {
    // Still needed after the size test above, which for run-length data is only an upper bound on
    // the pixels.
    if (pos + bytes > size) return false;
    const uint8_t* p = data + pos;
    *out = (bytes == 4 ? static_cast<uint32_t>(p[3]) << 24 : 0xFF000000u) | p[2] << 16 | p[1] << 8 | p[0];
    pos += bytes;
    return true;
  };
  for (int row = 0; row < height; ++row) {
    uint32_t* dst = &m_pixels[static_cast<size_t>(height - 1 - row) * width];
    int x = 0;
    while (x < width) {
      if (data[2] == 2) {
        if (!readPixel(&dst[x])) break;
        ++x;
        continue;
      }
      if (pos >= size) break;
      const uint8_t h = data[pos++];
      // The low seven bits hold the count less one: 0x85 repeats one pixel 6 times, 0x05 is
      // followed by 6 separate pixels.
      const int n = (h & 127) + 1;
      if (h & 0x80) {
        uint32_t p;
        if (!readPixel(&p)) break;
        // A run crossing the right edge is cut there; the rest is dropped, not carried into the
        // next row.
        for (int i = 0; i < n; ++i, ++x)
          if (x < width) dst[x] = p;
      } else {
        for (int i = 0; i < n; ++i) {
          uint32_t p;
          // Leaves only this packet. As pos never moves back, later reads fail too, so the row
          // ends short unless it was already full.
          if (!readPixel(&p)) break;
          if (x < width) dst[x] = p;
          ++x;
        }
      }
    }
    if (x < width) {  // the data ended before the image was full
      Reset();
      return false;
    }
  }
  m_width = width;
  m_height = height;
  // Set for 24-bit files as well; their pixels simply carry alpha 255.
  m_hasAlpha = 1;
  return true;
}

bool CBitmapRes::LoadJpg(const uint8_t* data, uint32_t size) {
  int w = 0, h = 0;
  std::vector<uint8_t> bgr;
  if (!plat::DecodeJpeg(data, size, &w, &h, &bgr) || !SideOk(w, h)) return false;
  m_pixels.resize(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < m_pixels.size(); ++i) {
    const uint8_t b = bgr[i * 3], g = bgr[i * 3 + 1], r = bgr[i * 3 + 2];
    // Near-magenta counts as the key colour because JPEG compression shifts values slightly: red
    // 254, green 2, blue 255 becomes dark gray with zero alpha, while red 253 stays an ordinary
    // colour.
    m_pixels[i] = (r >= 254 && b >= 254 && g <= 3) ? 0x000A0A0Au : Opaque(b, g, r);
  }
  m_width = w;
  m_height = h;
  m_hasAlpha = 0;
  return true;
}
