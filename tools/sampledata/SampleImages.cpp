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
  // The logo of the login screens' fade-out, 192 x 122 in the lower right corner.
  const int lw = 180, lh = 110;
  std::vector<uint32_t> logo(static_cast<size_t>(lw) * lh, 0x203048);
  for (int y = 30; y < 80; ++y)
    for (int x = 20; x < 160; ++x)
      logo[static_cast<size_t>(y) * lw + x] = (x / 10 + y / 10) % 2 ? 0xE8C040 : 0xF0F0F0;
  WriteFile(dir / "data" / "texture" / "qel_logo.bmp", MakeBmp24(lw, lh, logo));
  // The patch notice the first login window shows: two pages.
  std::string notice =
      "Welcome to the sample service.\n\nThis notice has two pages; Next shows the second.\n";
  for (int i = 1; i <= 24; ++i) notice += "Line " + std::to_string(i) + " of the first page.\n";
  notice += "^\nSecond page: OK closes the notice.\nRead to its end, it stays closed until it changes.\n";
  WriteFile(dir / "notice_patch.txt", notice);
}
