// Sprite images "spr": palette images kept zero-run coded, RGBA images, and the sprite's palette.
#include "res/SprRes.h"

#include "app/ErrorMsg.h"
#include "res/ByteReader.h"
#include "res/File.h"
#include "res/PaletteRes.h"

#include <cstring>
#include <string>

// Reads sprite files into two image lists, one of palette indices held as zero-run code and one of
// 32-bit pixels, plus a palette of 256 colors. Load opens the file and Parse walks it from front
// to back, taking the palette from the tail. The two half-size switches are read while a file is
// parsed, so a new mode changes just the files parsed after it. Before old images go or the
// palette is refilled, Reset tells a registered hook which addresses are about to lose their
// content.
int g_spriteHalfWidth = 0;
int g_spriteHalfHeight = 0;

namespace {

constexpr size_t kPaletteBytes = 1024;

// Keeps every second row and/or column, as the half-size modes ask.
template <class T>
std::vector<T> Shrink(const T* pixels, int width, int height, int newWidth, int newHeight) {
  std::vector<T> out(static_cast<size_t>(newWidth) * static_cast<size_t>(newHeight));
  // The step follows from the sizes alone. A width of 5 shrinks to 2 and keeps columns 0 and 2; a
  // width of 1 shrinks to 0 and leaves no pixels.
  const int rowStep = newHeight != height ? 2 : 1;
  const int colStep = newWidth != width ? 2 : 1;
  for (int i = 0; i < newHeight; ++i)
    for (int j = 0; j < newWidth; ++j)
      out[static_cast<size_t>(i) * static_cast<size_t>(newWidth) + static_cast<size_t>(j)] =
          pixels[static_cast<size_t>(i * rowStep) * static_cast<size_t>(width) +
                 static_cast<size_t>(j * colStep)];
  return out;
}

// Applies the half-size switches to an image's recorded size.
void HalveSize(SprImage& image, int& newWidth, int& newHeight) {
  newWidth = image.width;
  newHeight = image.height;
  if (g_spriteHalfWidth) {
    newWidth = image.width / 2;
    image.halfWidth = 1;
  }
  if (g_spriteHalfHeight) {
    newHeight = image.height / 2;
    image.halfHeight = 1;
  }
}

}  // namespace

// Mode 0 halves both directions, mode 1 just the height, and other values keep the full size.
void SetSpriteSizeMode(int mode) {
  g_spriteHalfWidth = mode == 0 ? 1 : 0;
  g_spriteHalfHeight = mode == 0 || mode == 1 ? 1 : 0;
}

// Counts the pixels a code would give, without writing them. A zero byte is followed by its run
// length, other bytes stand for themselves: 5 0 3 7 gives 1 + 3 + 1 = 5. A run length of 0, or a
// zero as the last byte, counts as one pixel. SIZE_MAX means the code passes the limit.
size_t ZeroRunLength(const uint8_t* code, size_t size, size_t limit) {
  size_t n = 0;
  for (size_t i = 0; i < size; ++i) {
    size_t run = 1;
    if (code[i] == 0 && i + 1 < size) {
      run = code[++i];
      if (run == 0) run = 1;
    }
    // n stays at or below limit, so this subtraction cannot wrap.
    if (limit - n < run) return SIZE_MAX;
    n += run;
  }
  return n;
}

// Must read runs by the same rules as ZeroRunLength, since Parse relies on the two agreeing. The
// caller provides room for pixelCount bytes; on false some of them may already be written.
bool DecodeZeroRun(const uint8_t* code, size_t size, uint8_t* out, size_t pixelCount) {
  size_t n = 0;
  for (size_t i = 0; i < size; ++i) {
    if (code[i] != 0) {
      if (n >= pixelCount) return false;
      out[n++] = code[i];
      continue;
    }
    size_t run = 1;
    if (i + 1 < size) {
      run = code[++i];
      if (run == 0) run = 1;
    }
    if (pixelCount - n < run) return false;
    std::memset(out + n, 0, run);
    n += run;
  }
  // A code that ends early leaves the rest of the image at index 0.
  if (n < pixelCount) std::memset(out + n, 0, pixelCount - n);
  return true;
}

// Writes the form DecodeZeroRun reads: 0 0 0 7 becomes 0 3 7. Even a single zero takes two bytes.
void EncodeZeroRun(const uint8_t* pixels, size_t count, std::vector<uint8_t>& out) {
  out.clear();
  out.reserve(count / 2 + 2);
  size_t run = 0;
  for (size_t i = 0; i < count; ++i) {
    if (pixels[i] == 0) {
      // The length must fit one byte, so a full run is written out before the next zero is
      // counted: 300 zeros become 0 255 0 45.
      if (run == 255) {
        out.push_back(0);
        out.push_back(255);
        run = 0;
      }
      ++run;
      continue;
    }
    if (run) {
      out.push_back(0);
      out.push_back(static_cast<uint8_t>(run));
      run = 0;
    }
    out.push_back(pixels[i]);
  }
  if (run) {
    out.push_back(0);
    out.push_back(static_cast<uint8_t>(run));
  }
}

bool CSprRes::Load(const char* path) {
  CFile file;
  if (!file.Open(path, 0)) {
    const std::string text = std::string("Spr :: Cannot find File : ") + path;
    ErrorMsgFew(text, text);
    return false;
  }
  return Parse(path, file.GetBuffer(), file.GetLength());
}

// A file refused by its header leaves the old content in place, because Reset comes after those
// checks. A failure further on leaves the images read so far in the lists.
bool CSprRes::Parse(const char* path, const uint8_t* buffer, size_t length) {
  ByteReader header(buffer, length);
  uint16_t version = 0, palCount = 0, rgbaCount = 0;
  const uint8_t* magic = header.Take(2);
  if (!magic || !header.U16(version) || !header.U16(palCount)) return false;
  if (magic[0] != 'S' || magic[1] != 'P') {
    // The boxes once per file, and a few files a stay: a broken file is asked for again at every appearance
    // that uses it, and the server's job ids pick ever new names.
    if (ErrorMsgFew(std::string("spr format: ") + (path ? path : ""), "Illegal File Format"))
      ErrorMsg(path ? path : "");
    return false;
  }
  if (version >= 0x202) {
    ErrorMsgFew(std::string("spr version: ") + (path ? path : ""),
                "Unsupported Version. Content may be corrupted");
    return false;
  }
  // The palette is the file's last 1024 bytes; the images must end before it.
  size_t imagesEnd = length;
  if (version >= 0x101) {
    if (length < 6 + kPaletteBytes) return false;
    imagesEnd = length - kPaletteBytes;
  }
  // The six bytes skipped are the magic, the version and the palette image count. The checks above
  // keep imagesEnd at 6 or more, so the size cannot wrap.
  ByteReader r(buffer + 6, imagesEnd - 6);
  if (version >= 0x200 && !r.U16(rgbaCount)) return false;

  // Must come before the palette is converted, so that the hook hears of the old colors before
  // they are overwritten.
  Reset();
  if (version >= 0x101) ConvertPaletteColors(m_pal, buffer + imagesEnd, 256);
  const bool half = g_spriteHalfWidth || g_spriteHalfHeight;
  std::vector<uint8_t> raw;

  m_sprites[kPalette].reserve(palCount);
  for (int k = 0; k < palCount; ++k) {
    SprImage image;
    if (!r.I16(image.width) || !r.I16(image.height)) return false;
    // Negative sizes count as empty, which keeps them out of the unsigned product below.
    const bool empty = image.width <= 0 || image.height <= 0;
    const size_t pixels = empty ? 0 : static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    const uint8_t* stored;
    size_t storedSize;
    if (version < 0x201) {
      storedSize = pixels;
      if (!(stored = r.Take(storedSize))) return false;
    } else {
      uint16_t size16;
      if (!r.U16(size16)) return false;
      storedSize = size16;
      if (!(stored = r.Take(storedSize))) return false;
      // For a 4 by 2 image, code giving 9 pixels fails the whole file, while code giving 7 just
      // empties this image.
      const size_t produced = ZeroRunLength(stored, storedSize, pixels);
      if (produced == SIZE_MAX) return false;  // runs past the image
      if (produced != pixels) storedSize = 0;  // falls short: drawn as an empty image
    }
    // Empty images are still added to the list, so that later ones keep their index from the file.
    if (empty || storedSize == 0) {
      image.width = image.height = 0;
    } else if (!half) {
      // Files before 0x201 hold plain pixels; coding them here gives image.data one form for every
      // version.
      if (version < 0x201)
        EncodeZeroRun(stored, pixels, image.data);
      else
        image.data.assign(stored, stored + storedSize);
    } else {
      const uint8_t* full = stored;
      if (version >= 0x201) {
        raw.resize(pixels);
        // The result needs no check: ZeroRunLength has already shown that the code fills the image
        // exactly.
        DecodeZeroRun(stored, storedSize, raw.data(), pixels);
        full = raw.data();
      }
      int newWidth, newHeight;
      const int width = image.width, height = image.height;
      HalveSize(image, newWidth, newHeight);
      std::vector<uint8_t> small = Shrink(full, width, height, newWidth, newHeight);
      // Rows and columns can be dropped only from plain pixels, so the smaller image is coded
      // anew.
      EncodeZeroRun(small.data(), small.size(), image.data);
      image.width = static_cast<int16_t>(newWidth);
      image.height = static_cast<int16_t>(newHeight);
    }
    m_sprites[kPalette].push_back(std::move(image));
  }

  m_sprites[kRgba].reserve(rgbaCount);
  for (int k = 0; k < rgbaCount; ++k) {
    SprImage image;
    if (!r.I16(image.width) || !r.I16(image.height)) return false;
    const bool empty = image.width <= 0 || image.height <= 0;
    const size_t w = empty ? 0 : static_cast<size_t>(image.width);
    const size_t h = empty ? 0 : static_cast<size_t>(image.height);
    const uint8_t* stored = r.Take(w * h * 4);
    if (!stored) return false;
    if (empty) {
      image.width = image.height = 0;
      m_sprites[kRgba].push_back(std::move(image));
      continue;
    }
    // Rows are stored from the bottom up; bytes are alpha, blue, green, red.
    std::vector<uint32_t> full(w * h);
    for (size_t row = 0; row < h; ++row) {
      const uint8_t* src = stored + row * w * 4;
      // The first stored row lands in row h - 1. Stored bytes 255 10 20 30 become 0xFF1E140A.
      uint32_t* dst = full.data() + (h - 1 - row) * w;
      for (size_t col = 0; col < w; ++col, src += 4)
        dst[col] = static_cast<uint32_t>(src[0]) << 24 | static_cast<uint32_t>(src[3]) << 16 |
                   static_cast<uint32_t>(src[2]) << 8 | src[1];
    }
    if (half) {
      int newWidth, newHeight;
      const int width = image.width, height = image.height;
      HalveSize(image, newWidth, newHeight);
      image.rgba = Shrink(full.data(), width, height, newWidth, newHeight);
      image.width = static_cast<int16_t>(newWidth);
      image.height = static_cast<int16_t>(newHeight);
    } else {
      image.rgba = std::move(full);
    }
    m_sprites[kRgba].push_back(std::move(image));
  }
  return true;
}

namespace {
SpriteForgetHook g_spriteForgetHook = nullptr;
}  // namespace

void SetSpriteForgetHook(SpriteForgetHook hook) { g_spriteForgetHook = hook; }

void ForgetSpriteData(const SprImage* images, size_t count, const uint32_t* palette) {
  if (g_spriteForgetHook && ((images && count > 0) || palette)) g_spriteForgetHook(images, count, palette);
}

CSprRes::~CSprRes() { Reset(); }

// The palette is told too: it stays at its address but a reload refills it, and the object's own
// death frees it.
void CSprRes::Reset() {
  // The hook runs while the images still exist; after the clear below these addresses would be
  // stale.
  ForgetSpriteData(m_sprites[kPalette].data(), m_sprites[kPalette].size(), m_pal);
  ForgetSpriteData(m_sprites[kRgba].data(), m_sprites[kRgba].size(), nullptr);
  for (auto& list : m_sprites) list.clear();
}

// Gives null for an unknown kind or an index outside the list. The pointer holds until the next
// Reset, which a reload also runs.
const SprImage* CSprRes::GetImage(int kind, int index) const {
  if (kind < 0 || kind > 1 || index < 0) return nullptr;
  const auto& list = m_sprites[kind];
  return static_cast<size_t>(index) < list.size() ? &list[static_cast<size_t>(index)] : nullptr;
}

// Sizes out to the image, one palette index per pixel. An empty image succeeds with an empty
// result; a missing one returns false and leaves out alone.
bool CSprRes::DecodePaletteImage(int index, std::vector<uint8_t>& out) const {
  const SprImage* image = GetImage(kPalette, index);
  if (!image) return false;
  const size_t pixels = static_cast<size_t>(image->width) * static_cast<size_t>(image->height);
  out.assign(pixels, 0);
  return DecodeZeroRun(image->data.data(), image->data.size(), out.data(), pixels);
}
