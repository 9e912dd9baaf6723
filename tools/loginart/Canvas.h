// The drawing surface and palette of the sample interface pictures, with the 3 x 5 letters of their captions.
#pragma once

#include "LoginArt.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace loginart {

// One quiet palette for every picture, 0xRRGGBB.
constexpr uint32_t kKey = 0xFF00FF;  // drawn as see-through
constexpr uint32_t kBody = 0xF1EEE6;
constexpr uint32_t kEdge = 0x56637E;
constexpr uint32_t kTitle = 0x93A9C9;
constexpr uint32_t kField = 0x3A4660;
constexpr uint32_t kButton = 0xD9D4C8;
constexpr uint32_t kButtonHover = 0xEFE6CF;
constexpr uint32_t kButtonDown = 0xB9B3A5;

// A 3 x 5 pixel letter of the captions (A to Z, 0 to 9 and a few marks): rows top first, bit 2 the left
// column; null for a character it has no letter for.
const uint8_t* Glyph(char c);

struct Canvas : Picture {
  Canvas(const std::string& n, int width, int height, uint32_t fill) {
    name = n, w = width, h = height;
    rgb.assign(static_cast<size_t>(w) * h, fill);
  }
  // A picture named when it is written.
  Canvas(int width, int height, uint32_t fill) : Canvas(std::string(), width, height, fill) {}
  void Set(int x, int y, uint32_t c) {
    if (x >= 0 && y >= 0 && x < w && y < h) rgb[static_cast<size_t>(y) * w + x] = c;
  }
  void Fill(int x, int y, int fw, int fh, uint32_t c) {
    for (int j = y; j < y + fh; ++j)
      for (int i = x; i < x + fw; ++i) Set(i, j, c);
  }
  void Box(int x, int y, int bw, int bh, uint32_t c) {
    Fill(x, y, bw, 1, c), Fill(x, y + bh - 1, bw, 1, c), Fill(x, y, 1, bh, c), Fill(x + bw - 1, y, 1, bh, c);
  }
  // Text in 3 x 5 letters at scale 1, centred in the picture.
  void Caption(const char* text, uint32_t c) { Text((w - TextWidth(text)) / 2, (h - 5) / 2, text, c); }
  // Text in 3 x 5 letters, each pixel a square of `scale` pixels, its top left corner at (x, y).
  void Text(int x, int y, const char* text, uint32_t c, int scale = 1) {
    for (const char* p = text; *p; ++p, x += 4 * scale)
      if (const uint8_t* g = Glyph(*p))
        for (int r = 0; r < 5; ++r)
          for (int b = 0; b < 3; ++b)
            if (g[r] & (4 >> b)) Fill(x + b * scale, y + r * scale, scale, scale, c);
  }
  // Text ending at x (its last pixel left of x).
  void TextLeftOf(int x, int y, const char* text, uint32_t c, int scale = 1) {
    Text(x - TextWidth(text, scale), y, text, c, scale);
  }
  static int TextWidth(const char* text, int scale = 1) {
    return (static_cast<int>(std::strlen(text)) * 4 - 1) * scale;
  }
};

}  // namespace loginart
