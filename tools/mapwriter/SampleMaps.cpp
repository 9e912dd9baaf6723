// Whole maps made by the map writers: the sample town and the large generated map of the benchmarks.
#include "SampleMaps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace mapwriter {

namespace {

// Heights run negative upward in world y, so hills are negative values.
using HeightFn = float (*)(float x, float z);

// A light map shaded by the slope toward the sun, warm in the light and
// blue in the shade; intensity is the texel's alpha.
Lightmap ShadeLightmap(float slopeX, float slopeZ, uint32_t seed) {
  Lightmap map{};
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      seed = seed * 1103515245u + 12345u;
      const float noise = static_cast<float>((seed >> 16) % 16) / 255.0f;
      float light = 0.75f + 0.05f * slopeX - 0.04f * slopeZ + noise;
      light = std::clamp(light, 0.35f, 1.0f);
      const int p = y * 8 + x;
      map[static_cast<size_t>(p)] = static_cast<uint8_t>(light * 255.0f);
      const float shade = 1.0f - light;
      map[static_cast<size_t>(64 + 3 * p)] = static_cast<uint8_t>(40.0f * light);
      map[static_cast<size_t>(65 + 3 * p)] = static_cast<uint8_t>(30.0f * light);
      map[static_cast<size_t>(66 + 3 * p)] = static_cast<uint8_t>(60.0f * shade);
    }
  }
  return map;
}

// Fills ground and attribute grid of equal cell counts from a height field
// over the ground's extent; textureOf picks each cell's texture.
void BuildTerrain(MapSet& set, int size, float (*height)(float, float), int (*textureOf)(int, int, float),
                  int lightmapPatterns) {
  const float cell = set.gnd.cellSize;
  const float half = static_cast<float>(size) * cell * 0.5f;
  auto corner = [&](int i, int j) {
    return height(static_cast<float>(i) * cell - half, static_cast<float>(j) * cell - half);
  };
  set.gnd.width = size;
  set.gnd.height = size;
  set.gnd.cells.resize(static_cast<size_t>(size) * static_cast<size_t>(size));
  std::vector<Lightmap> patterns;
  for (int p = 0; p < lightmapPatterns; ++p) {
    const float slopeX = static_cast<float>(p % 9) - 4.0f, slopeZ = static_cast<float>(p / 9 % 9) - 4.0f;
    patterns.push_back(ShadeLightmap(slopeX, slopeZ, static_cast<uint32_t>(p) * 2654435761u));
  }
  for (int j = 0; j < size; ++j) {
    for (int i = 0; i < size; ++i) {
      GndCell& c = set.gnd.cells[static_cast<size_t>(i) + static_cast<size_t>(size) * static_cast<size_t>(j)];
      c.h[0] = corner(i, j);
      c.h[1] = corner(i + 1, j);
      c.h[2] = corner(i, j + 1);
      c.h[3] = corner(i + 1, j + 1);
      GndSurface s;
      s.texture = static_cast<int16_t>(textureOf(i, j, (c.h[0] + c.h[3]) * 0.5f));
      const float sx = (c.h[1] - c.h[0]) * 0.5f, sz = (c.h[2] - c.h[0]) * 0.5f;
      const int bucket =
          std::clamp(static_cast<int>(sx) + 4, 0, 8) + 9 * std::clamp(static_cast<int>(sz) + 4, 0, 8);
      // Every top has its own light map; their channels repeat, so the
      // packed form shares blocks as real grounds do.
      s.lightmap = static_cast<uint16_t>(set.gnd.lightmaps.size());
      set.gnd.lightmaps.push_back(
          patterns[static_cast<size_t>((bucket + 81 * ((i * 7 + j * 13) % 4)) % lightmapPatterns)]);
      // Texture coordinates tile each texture over four cells.
      const float u0 = static_cast<float>(i % 4) * 0.25f, v0 = static_cast<float>(j % 4) * 0.25f;
      for (int k = 0; k < 4; ++k) {
        s.u[k] = u0 + ((k & 1) ? 0.25f : 0.0f);
        s.v[k] = v0 + ((k & 2) ? 0.25f : 0.0f);
      }
      s.color = 0xFFFFFFFF;
      c.top = static_cast<int32_t>(set.gnd.surfaces.size());
      set.gnd.surfaces.push_back(s);
    }
  }
  // The attribute grid has twice the cells at half the size over the same
  // ground; heights come from the same field.
  const int attrSize = size * 2;
  const float attrCell = 5.0f;
  const float attrHalf = static_cast<float>(attrSize) * attrCell * 0.5f;
  set.gat.width = attrSize;
  set.gat.height = attrSize;
  set.gat.cells.resize(static_cast<size_t>(attrSize) * static_cast<size_t>(attrSize));
  for (int j = 0; j < attrSize; ++j) {
    for (int i = 0; i < attrSize; ++i) {
      GatCell& c =
          set.gat.cells[static_cast<size_t>(i) + static_cast<size_t>(attrSize) * static_cast<size_t>(j)];
      const float x0 = static_cast<float>(i) * attrCell - attrHalf,
                  z0 = static_cast<float>(j) * attrCell - attrHalf;
      c.h[0] = height(x0, z0);
      c.h[1] = height(x0 + attrCell, z0);
      c.h[2] = height(x0, z0 + attrCell);
      c.h[3] = height(x0 + attrCell, z0 + attrCell);
      c.type = c.h[0] > 4.0f ? 5 : 0;  // the pool's bottom is water: not walkable
    }
  }
  set.rsw.extents[0] = static_cast<int32_t>(-half);
  set.rsw.extents[1] = static_cast<int32_t>(half);
  set.rsw.extents[2] = static_cast<int32_t>(-half);
  set.rsw.extents[3] = static_cast<int32_t>(half);
}

float TownHeight(float x, float z) {
  const float r = std::sqrt(x * x + z * z);
  // A round pool in the square, gentle hills beyond the walls.
  if (r < 30.0f) return 8.0f * (1.0f - r / 30.0f) + 0.0f;
  const float d = std::max(std::fabs(x), std::fabs(z));
  if (d < 150.0f) return 0.0f;
  return -(d - 150.0f) * 0.15f - 4.0f * std::sin(x * 0.03f) * std::cos(z * 0.025f);
}

int TownTexture(int i, int j, float h) {
  const int centre = 20;
  const int d = std::max(std::abs(i - centre), std::abs(j - centre));
  if (d <= 4) return 1;                                                               // stone square
  if (d <= 14 && (std::abs(i - centre) <= 1 || std::abs(j - centre) <= 1)) return 2;  // sandy streets
  return 0;                                                                           // grass
}

float FieldHeight(float x, float z) {
  return -3.0f * std::sin(x * 0.02f) * std::cos(z * 0.03f) - 2.0f * std::sin((x + z) * 0.01f);
}

int FieldTexture(int i, int j, float) { return std::abs(i - 15) <= 1 || std::abs(j - 15) <= 1 ? 2 : 0; }

float RollingHeight(float x, float z) {
  return -10.0f * std::sin(x * 0.011f) * std::cos(z * 0.013f) - 4.0f * std::sin(z * 0.05f);
}

int RollingTexture(int i, int j, float h) { return h < -6.0f ? 1 : ((i / 16 + j / 16) % 3 == 0 ? 2 : 0); }

RswObject Model(const std::string& name, const std::string& file, float x, float z, float y, float angle,
                float scale) {
  RswObject o;
  o.type = 1;
  o.model.name = name;
  o.model.fileName = file;
  o.model.position[0] = x;
  o.model.position[1] = y;
  o.model.position[2] = z;
  o.model.rotation[1] = angle;
  o.model.scale[0] = o.model.scale[1] = o.model.scale[2] = scale;
  return o;
}

}  // namespace

std::string GeneratedModelName(int k) {
  char name[64];
  std::snprintf(name, sizeof name, "generated\\model%02d.rsm", k);
  return name;
}

MapSet MakeTownMap(const std::string& baseName) {
  MapSet set;
  set.gnd.textures = {"sample\\grass.bmp", "sample\\stone.bmp", "sample\\sand.bmp"};
  BuildTerrain(set, 40, TownHeight, TownTexture, 81 * 4);
  Rsw& rsw = set.rsw;
  rsw.groundName = baseName + ".gnd";
  rsw.attrName = baseName + ".gat";
  rsw.waterLevel = 2.0f;  // the pool fills below this (y grows downward)
  rsw.waterType = 0;
  rsw.waveHeight = 0.5f;
  rsw.waveSpeed = 2.0f;
  rsw.wavePitch = 50.0f;
  rsw.waterAnimSpeed = 3;
  rsw.longitude = 135;
  rsw.latitude = 50;
  rsw.diffuse[0] = 1.0f, rsw.diffuse[1] = 0.95f, rsw.diffuse[2] = 0.85f;
  rsw.ambient[0] = 0.35f, rsw.ambient[1] = 0.35f, rsw.ambient[2] = 0.45f;
  // Houses around the square, trees along the streets.
  const float houses[][3] = {{-70, -70, 45}, {70, -70, -45}, {-70, 70, 135}, {70, 70, -135}, {0, -110, 0}};
  int n = 0;
  for (const auto& h : houses)
    rsw.objects.push_back(
        Model("house" + std::to_string(n++), "town\\house.rsm", h[0], h[1], 0.0f, h[2], 1.0f));
  for (int k = 0; k < 8; ++k) {
    const float a = static_cast<float>(k) * 0.785398f;
    rsw.objects.push_back(Model("tree" + std::to_string(k), "town\\tree.rsm", 110.0f * std::cos(a),
                                110.0f * std::sin(a), 0.0f, static_cast<float>(k * 40),
                                0.8f + 0.05f * static_cast<float>(k % 3)));
  }
  rsw.objects.push_back(Model("well", "town\\well.rsm", 40.0f, 40.0f, 0.0f, 0.0f, 1.0f));
  rsw.objects.push_back(Model("windmill", "town\\windmill.rsm", 0.0f, 130.0f, 0.0f, 180.0f, 1.0f));
  rsw.objects.back().model.animSpeed = 3.0f;  // its sails turn
  RswObject sound;
  sound.type = 3;
  sound.sound.name = "fountain";
  sound.sound.waveName = "town\\fountain.wav";
  sound.sound.range = 150.0f;
  sound.sound.volume = 0.8f;
  sound.sound.repeatInterval = 4.0f;
  rsw.objects.push_back(sound);
  RswObject light;
  light.type = 2;  // a light the client skips
  rsw.objects.push_back(light);
  RswObject torch;
  torch.type = 4;
  torch.effect.name = "torch";
  torch.effect.position[0] = 0.0f;
  torch.effect.position[1] = -20.0f;
  torch.effect.position[2] = -100.0f;
  torch.effect.effectId = 47;
  torch.effect.interval = 60.0f;
  rsw.objects.push_back(torch);
  return set;
}

MapSet MakeFieldMap(const std::string& baseName) {
  MapSet set;
  set.gnd.textures = {"sample\\grass.bmp", "sample\\stone.bmp", "sample\\sand.bmp"};
  BuildTerrain(set, 30, FieldHeight, FieldTexture, 81 * 4);
  Rsw& rsw = set.rsw;
  rsw.groundName = baseName + ".gnd";
  rsw.attrName = baseName + ".gat";
  rsw.waterLevel = 50.0f;  // below every hill: no water
  rsw.longitude = 100;
  rsw.latitude = 60;
  rsw.diffuse[0] = 0.95f, rsw.diffuse[1] = 1.0f, rsw.diffuse[2] = 0.9f;
  rsw.ambient[0] = 0.4f, rsw.ambient[1] = 0.4f, rsw.ambient[2] = 0.4f;
  const float trees[][2] = {{-50, -40}, {45, -55}, {-35, 50}, {55, 35}, {0, 60}};
  int n = 0;
  for (const auto& t : trees) {
    ++n;
    rsw.objects.push_back(Model("tree" + std::to_string(n - 1), "town\\tree.rsm", t[0], t[1],
                                FieldHeight(t[0], t[1]), static_cast<float>(n * 50), 0.9f));
  }
  return set;
}

MapSet MakeLargeMap(const std::string& baseName, int size, int instances, int distinctModels) {
  MapSet set;
  set.gnd.textures = {"generated\\grass.bmp", "generated\\rock.bmp", "generated\\dirt.bmp"};
  // The attribute grid gets size x size cells: the ground has half as many
  // cells each way, twice as large.
  BuildTerrain(set, size / 2, RollingHeight, RollingTexture, 81 * 4);
  Rsw& rsw = set.rsw;
  rsw.groundName = baseName + ".gnd";
  rsw.attrName = baseName + ".gat";
  rsw.waterLevel = 8.0f;
  const float half = static_cast<float>(size) * 2.5f;
  uint32_t seed = 12345;
  for (int k = 0; k < instances; ++k) {
    seed = seed * 1103515245u + 12345u;
    const float x = static_cast<float>((seed >> 8) % 10000) / 10000.0f * 2.0f * half - half;
    seed = seed * 1103515245u + 12345u;
    const float z = static_cast<float>((seed >> 8) % 10000) / 10000.0f * 2.0f * half - half;
    rsw.objects.push_back(Model("object" + std::to_string(k), GeneratedModelName(k % distinctModels), x, z,
                                RollingHeight(x, z), static_cast<float>(k % 360), 1.0f));
  }
  return set;
}

}  // namespace mapwriter
