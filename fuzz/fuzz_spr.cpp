// Fuzzes the sprite reader on raw input and on mutations of a valid sprite, in every size mode.
#include "FuzzBoxes.h"
#include "FuzzSeed.h"
#include "SpriteWriter.h"
#include "res/SprRes.h"

#include <cstdint>
#include <string>

namespace {

std::string Seed(uint16_t version) {
  namespace sw = spritewriter;
  sw::Sprite s;
  s.version = version;
  s.palImages = {sw::PalImage{3, 2, {0, 0, 5, 6, 0, 7}}, sw::PalImage{2, 2, {1, 0, 0, 0}}};
  s.rgbaImages = {sw::RgbaImage{2, 1, {0xFF102030, 0x80405060}}};
  std::string bytes = sw::WriteSpr(s);
  // Drop most of the palette so the mutations hit the images.
  return version >= 0x101 ? bytes.substr(0, bytes.size() - 1024) + std::string(1024, '\x01') : bytes;
}

void Check(const std::string& bytes, int mode) {
  SetSpriteSizeMode(mode);
  CSprRes spr;
  if (!spr.Parse("fuzz.spr", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) return;
  std::vector<uint8_t> pixels;
  for (int i = 0; i < static_cast<int>(spr.m_sprites[0].size()); ++i) spr.DecodePaletteImage(i, pixels);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UseQuietBoxes();
  static const std::string seeds[] = {Seed(0x100), Seed(0x101), Seed(0x200), Seed(0x201)};
  const int mode = size ? data[0] % 3 : 2;
  Check(std::string(reinterpret_cast<const char*>(data), size), mode);
  const std::string& seed = seeds[size > 2 ? data[2] % 4 : 3];
  Check(MutateSeed(seed, data, size), mode);
  std::vector<uint8_t> out(size / 2 + 1);
  DecodeZeroRun(data, size, out.data(), out.size());
  return 0;
}
