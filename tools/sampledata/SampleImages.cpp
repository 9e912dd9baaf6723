// Sample images: the stamp that screenshots carry.
#include <cstdint>
#include <string>

#include "SampleData.h"

namespace fs = std::filesystem;

// The stamp the screenshots carry: a 24-bit BMP whose magenta shows the frame.
void WriteSampleImages(const fs::path& dir) {
  const int w = 120, h = 40, pitch = (w * 3 + 3) & ~3;
  std::string bmp(54 + static_cast<size_t>(pitch) * h, '\0');
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bmp[at + i] = static_cast<char>((v >> (8 * i)) & 255);
  };
  bmp[0] = 'B', bmp[1] = 'M';
  put32(2, static_cast<uint32_t>(bmp.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, w);
  put32(22, h);
  bmp[26] = 1;
  bmp[28] = 24;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool frame = x < 2 || y < 2 || x >= w - 2 || y >= h - 2 || (x / 8 + y / 8) % 5 == 0;
      const size_t at = 54 + static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * 3;
      bmp[at] = static_cast<char>(frame ? 0xF0 : 0xFF);
      bmp[at + 1] = static_cast<char>(frame ? 0xF0 : 0x00);
      bmp[at + 2] = static_cast<char>(frame ? 0xF0 : 0xFF);
    }
  WriteFile(dir / "data" / "texture" / "scr_logo.bmp", bmp);
}
