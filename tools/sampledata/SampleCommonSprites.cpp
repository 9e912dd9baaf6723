// The sprites every login preloads: the ground shadow under actors and the digits of damage numbers.
#include "SampleData.h"
#include "SpriteWriter.h"

#include <array>

namespace fs = std::filesystem;
namespace sw = spritewriter;

namespace {

// Five rows of three pixels per digit, top row first, a set bit per lit pixel.
constexpr std::array<std::array<uint8_t, 5>, 10> kDigitRows = {{
    {7, 5, 5, 5, 7},  // 0
    {2, 6, 2, 2, 7},  // 1
    {7, 1, 7, 4, 7},  // 2
    {7, 1, 7, 1, 7},  // 3
    {5, 5, 7, 1, 1},  // 4
    {7, 4, 7, 1, 7},  // 5
    {7, 4, 7, 5, 7},  // 6
    {7, 1, 1, 1, 1},  // 7
    {7, 5, 7, 5, 7},  // 8
    {7, 5, 7, 1, 7},  // 9
}};

// A digit drawn twice as large with a dark outline: palette index 2 lit, 1 the outline.
sw::PalImage Digit(const std::array<uint8_t, 5>& rows) {
  constexpr int kScale = 2, kW = 3 * kScale + 2, kH = 5 * kScale + 2;
  sw::PalImage img{kW, kH, std::vector<uint8_t>(kW * kH, 0)};
  auto lit = [&](int x, int y) {
    const int cx = (x - 1) / kScale, cy = (y - 1) / kScale;
    return x >= 1 && y >= 1 && cx < 3 && cy < 5 && (rows[static_cast<size_t>(cy)] >> (2 - cx) & 1);
  };
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      bool near = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) near = near || lit(x + dx, y + dy);
      img.pixels[static_cast<size_t>(y * kW + x)] = lit(x, y) ? 2 : near ? 1 : 0;
    }
  return img;
}

sw::Act OneImagePerMotion(size_t images) {
  sw::Act act;
  act.actions.resize(1);
  for (size_t i = 0; i < images; ++i) {
    sw::Motion m;
    sw::Clip c;
    c.index = static_cast<int32_t>(i);
    m.clips = {c};
    act.actions[0].motions.push_back(m);
  }
  return act;
}

}  // namespace

void WriteSampleCommonSprites(const fs::path& dir) {
  const fs::path sprite = dir / "data" / "sprite";
  // The shadow: a soft dark ellipse, half transparent where the actor's drawing blends it.
  constexpr int kW = 24, kH = 10;
  sw::PalImage oval{kW, kH, std::vector<uint8_t>(kW * kH, 0)};
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const double u = (x + 0.5 - kW / 2.0) / (kW / 2.0), v = (y + 0.5 - kH / 2.0) / (kH / 2.0);
      if (u * u + v * v <= 1.0) oval.pixels[static_cast<size_t>(y * kW + x)] = 1;
    }
  sw::Sprite shadow;
  shadow.palette = sw::SamplePalette();
  shadow.palette[1] = 0x202020;
  shadow.palImages = {oval};
  WriteFile(sprite / "shadow.spr", sw::WriteSpr(shadow));
  sw::Act shadowAct = OneImagePerMotion(1);
  shadowAct.actions[0].motions[0].clips[0].color[3] = 128;
  WriteFile(sprite / "shadow.act", sw::WriteAct(shadowAct));

  // The digits 0 to 9, one motion each, white on a dark outline.
  sw::Sprite digits;
  digits.palette = sw::SamplePalette();
  digits.palette[1] = 0x181818;
  digits.palette[2] = 0xF8F8F8;
  for (const auto& rows : kDigitRows) digits.palImages.push_back(Digit(rows));
  WriteFile(sprite / "이팩트" / "숫자.spr", sw::WriteSpr(digits));
  WriteFile(sprite / "이팩트" / "숫자.act", sw::WriteAct(OneImagePerMotion(kDigitRows.size())));
}
