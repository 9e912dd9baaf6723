// Sample town map: ground textures, light maps, water, placed models, a map sound and a torch effect; the
// torch's animation and the hero's image layout.
#include "MapWriter.h"
#include "SampleData.h"
#include "SampleMaps.h"
#include "SessionTables.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace fs = std::filesystem;
namespace mw = mapwriter;

namespace {

constexpr const char* kTownName = "sample_town";
constexpr const char* kFieldName = "sample_field";

uint32_t Rgb(int r, int g, int b) {
  auto clamp = [](int v) { return static_cast<uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
  return clamp(r) << 16 | clamp(g) << 8 | clamp(b);
}

// A 64 x 64 texture from a colour and a pattern of the pixel position.
template <class Pattern>
std::string Texture(Pattern pattern) {
  const int n = 64;
  std::vector<uint32_t> rgb(static_cast<size_t>(n * n));
  uint32_t seed = 7;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      seed = seed * 1103515245u + 12345u;
      rgb[static_cast<size_t>(y * n + x)] = pattern(x, y, static_cast<int>((seed >> 16) % 32) - 16);
    }
  return MakeBmp24(n, n, rgb);
}

void AddGroundTextures() {
  AddToSampleArchive("texture\\sample\\grass.bmp", Texture([](int x, int y, int noise) {
                       return Rgb(70 + noise, 130 + noise + (x * y) % 9, 50);
                     }));
  AddToSampleArchive("texture\\sample\\stone.bmp", Texture([](int x, int y, int noise) {
                       const bool joint = y % 16 == 0 || (x + (y / 16) * 8) % 16 == 0;
                       const int v = joint ? 90 : 160 + noise;
                       return Rgb(v, v - 5, v - 15);
                     }));
  AddToSampleArchive("texture\\sample\\sand.bmp", Texture([](int, int, int noise) {
                       return Rgb(200 + noise, 180 + noise, 120 + noise / 2);
                     }));
}

// A torch flame: a base glow that pulses and a flame that flickers between
// two pictures and rises.
void AddTorchAnimation() {
  AddToSampleArchive("texture\\effect\\torch\\glow.bmp", Texture([](int x, int y, int) {
                       const double d = std::hypot(x - 31.5, y - 31.5) / 32.0;
                       const int v = d >= 1.0 ? 0 : static_cast<int>(255 * (1.0 - d) * (1.0 - d));
                       return Rgb(v, v * 3 / 5, v / 5);
                     }));
  for (int k = 0; k < 2; ++k)
    AddToSampleArchive("texture\\effect\\torch\\flame0" + std::to_string(k + 1) + ".bmp",
                       Texture([k](int x, int y, int noise) {
                         const double w = (64 - y) / 64.0 * (k ? 20.0 : 24.0);
                         const double dx = std::fabs(x - 31.5 - (k ? 2.0 : -2.0) * std::sin(y * 0.2));
                         const int v = dx < w ? static_cast<int>(255 - dx / w * 200) + noise : 0;
                         return Rgb(v, v * 2 / 3, v / 6);
                       }));
  mw::Str str;
  str.word4 = 60;
  mw::StrLayer glow;
  glow.textures = {"torch\\glow"};
  mw::StrKey start;
  start.color[3] = 160;
  start.srcBlend = 5;
  start.destBlend = 2;  // additive
  mw::StrKey pulse = start;
  pulse.frame = 1;
  pulse.kind = 1;  // grows and fades a little every frame
  for (float& c : pulse.cornerX) c = c > 0 ? 0.2f : -0.2f;
  for (float& c : pulse.cornerY) c = c > 0 ? 0.2f : -0.2f;
  for (float& c : pulse.color) c = 0.0f;
  pulse.color[3] = -1.5f;
  glow.keys = {start, pulse};
  mw::StrLayer flame;
  flame.textures = {"torch\\flame01", "torch\\flame02"};
  mw::StrKey rise = start;
  rise.y = 230.0f;
  rise.color[3] = 255;
  mw::StrKey flicker = rise;
  flicker.frame = 1;
  flicker.kind = 1;
  flicker.x = 0.0f;
  flicker.y = -0.3f;
  flicker.textureIndexMode = 3;  // steps through both pictures and wraps
  flicker.textureIndexStep = 0.25f;
  for (float& c : flicker.cornerX) c = 0.0f;
  for (float& c : flicker.cornerY) c = 0.0f;
  for (float& c : flicker.color) c = 0.0f;
  flame.keys = {rise, flicker};
  str.layers = {glow, flame};
  AddToSampleArchive("texture\\effect\\torch.str", mw::WriteStr(str));
}

// The hero's body and head layers: standing (one frame) the head is drawn
// over the body; walking (four frames) the head bobs with the steps.
void AddHeroLayout() {
  mw::Imf imf;
  std::vector<std::vector<mw::ImfFrame>> body = {{{0, 0, 0}}, {{0, 0, 0}, {0, 0, -1}, {0, 0, 0}, {0, 0, -1}}};
  std::vector<std::vector<mw::ImfFrame>> head = {{{1, 0, -22}},
                                                 {{1, 0, -22}, {1, 0, -23}, {1, 0, -22}, {1, 0, -23}}};
  imf.layers = {body, head};
  AddToSampleArchive("imf\\hero.imf", mw::WriteImf(imf));
}

// A map's overview picture from its attribute grid (north up): walkable cells green, water blue, the rest
// grey.
void WriteMinimapPicture(const fs::path& folder, const std::string& name, const mw::Gat& gat) {
  const int n = 128;
  std::vector<uint32_t> map(static_cast<size_t>(n * n));
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const int i = x * gat.width / n, j = (n - 1 - y) * gat.height / n;
      const size_t at = static_cast<size_t>(i) + static_cast<size_t>(gat.width) * static_cast<size_t>(j);
      const int type = at < gat.cells.size() ? gat.cells[at].type : 1;
      map[static_cast<size_t>(y * n + x)] = type == 0   ? Rgb(96, 150, 80)
                                            : type == 5 ? Rgb(60, 110, 200)
                                                        : Rgb(70, 64, 60);
    }
  WriteFile(folder / (name + ".bmp"), MakeBmp24(n, n, map));
}

// The minimap pictures: the town's overview, the player's arrow and the boss mark on the colour key.
void WriteMinimapImages(const fs::path& dir, const mw::Gat& gat) {
  const fs::path folder = dir / "data" / "texture" / "유저인터페이스" / "map";
  WriteMinimapPicture(folder, kTownName, gat);
  const int m = 16;
  std::vector<uint32_t> arrow(static_cast<size_t>(m * m), 0xFF00FF), boss(arrow);
  for (int y = 0; y < m; ++y)
    for (int x = 0; x < m; ++x) {
      // A tip-up arrow head, and a round mark.
      if (y >= 2 && y <= 13 && std::abs(2 * x - (m - 1)) <= y)
        arrow[static_cast<size_t>(y * m + x)] = 0xFFFFFF;
      const int dx = 2 * x - (m - 1), dy = 2 * y - (m - 1);
      if (dx * dx + dy * dy <= 14 * 14)
        boss[static_cast<size_t>(y * m + x)] = dx * dx + dy * dy <= 8 * 8 ? 0xFFE040 : 0xD02020;
    }
  WriteFile(folder / "map_arrow.bmp", MakeBmp24(m, m, arrow));
  WriteFile(folder / "bossmonster.bmp", MakeBmp24(m, m, boss));
}

// A second effect source at the torch: flames that are an effect animation.
void AddTorchFlames(mw::MapSet& town) {
  auto& objects = town.rsw.objects;
  for (size_t i = 0; i < objects.size(); ++i) {
    if (objects[i].type != 4 || objects[i].effect.name != "torch") continue;
    mw::RswObject flames = objects[i];
    flames.effect.name = "torch flames";
    flames.effect.effectId = 25;     // its life is its animation
    flames.effect.interval = 40.0f;  // a new one as the last ends
    objects.push_back(flames);
    return;
  }
}

}  // namespace

namespace {

// The meadow beside the town, which the town's warp portal leads to.
void WriteSampleField(const fs::path& dir) {
  const mw::MapSet field = mw::MakeFieldMap(kFieldName);
  const std::string base = kFieldName;
  AddToSampleArchive(base + ".rsw", mw::WriteRsw(field.rsw));
  AddToSampleArchive(base + ".gnd", mw::WriteGnd(field.gnd));
  AddToSampleArchive(base + ".gat", mw::WriteGat(field.gat));
  WriteMinimapPicture(dir / "data" / "texture" / "유저인터페이스" / "map", kFieldName, field.gat);
}

}  // namespace

std::vector<WorldMapPlace> SampleWorldMapPlaces() {
  // Side by side on the world map picture's western land.
  return {{kTownName, "Sample Town", 300, 300, 420, 400}, {kFieldName, "Sample Field", 440, 300, 560, 400}};
}

void WriteSampleMap(const fs::path& dir) {
  mw::MapSet town = mw::MakeTownMap(kTownName);
  AddTorchFlames(town);
  const std::string base = kTownName;
  // The map files go into the archive: maps are read through it.
  AddToSampleArchive(base + ".rsw", mw::WriteRsw(town.rsw));
  AddToSampleArchive(base + ".gnd", mw::WriteGnd(town.gnd));
  AddToSampleArchive(base + ".gat", mw::WriteGat(town.gat));
  AddGroundTextures();
  WriteMinimapImages(dir, town.gat);
  WriteFile(dir / "data" / "wav" / "town" / "fountain.wav", ToneWav(1, 22050, 1.5, 330));
  AddTorchAnimation();
  AddHeroLayout();
  WriteSampleField(dir);
}
