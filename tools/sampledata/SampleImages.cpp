// Sample images: the 24-bit BMP writer and the stamp that screenshots carry.
#include "SampleData.h"

#include <cstdint>
#include <string>

namespace fs = std::filesystem;

std::string MakeBmp24(int w, int h, const std::vector<uint32_t>& rgb) {
  if (w <= 0 || h <= 0 || rgb.size() < static_cast<size_t>(w) * static_cast<size_t>(h)) return {};
  const int pitch = (w * 3 + 3) & ~3;
  std::string bmp(54 + static_cast<size_t>(pitch) * h, '\0');
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bmp[at + i] = static_cast<char>((v >> (8 * i)) & 255);
  };
  bmp[0] = 'B', bmp[1] = 'M';
  put32(2, static_cast<uint32_t>(bmp.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(w));
  put32(22, static_cast<uint32_t>(h));
  bmp[26] = 1;
  bmp[28] = 24;
  // Rows are stored bottom first, pixels as blue, green, red.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t c = rgb[static_cast<size_t>(y) * w + x];
      const size_t at = 54 + static_cast<size_t>(h - 1 - y) * pitch + static_cast<size_t>(x) * 3;
      bmp[at] = static_cast<char>(c & 255);
      bmp[at + 1] = static_cast<char>((c >> 8) & 255);
      bmp[at + 2] = static_cast<char>((c >> 16) & 255);
    }
  return bmp;
}

// The stamp the screenshots carry: its magenta shows the frame.
void WriteSampleImages(const fs::path& dir) {
  const int w = 120, h = 40;
  std::vector<uint32_t> rgb(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool frame = x < 2 || y < 2 || x >= w - 2 || y >= h - 2 || (x / 8 + (h - 1 - y) / 8) % 5 == 0;
      rgb[static_cast<size_t>(y) * w + x] = frame ? 0xF0F0F0 : 0xFF00FF;
    }
  WriteFile(dir / "data" / "texture" / "scr_logo.bmp", MakeBmp24(w, h, rgb));
}
