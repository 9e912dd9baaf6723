// Writers of map files "gat", "gnd", "rsw", effect animations "str" and image layouts "imf" for tests and
// sample data.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace mapwriter {

// ---- attribute grid ----
struct GatCell {
  float h[4] = {};  // (x0, z0), (x1, z0), (x0, z1), (x1, z1)
  int32_t type = 0;
};
struct Gat {
  uint8_t major = 1;
  uint8_t minor = 2;  // 0, 1 or 2
  int32_t width = 0;
  int32_t height = 0;
  std::vector<GatCell> cells;  // column i, row j at i + width * j
};
std::string WriteGat(const Gat& gat);

// ---- ground ----
// A light map as the reader hands it out: 64 intensities (row y, column x
// at y * 8 + x), then 64 red, green, blue triples.
using Lightmap = std::array<uint8_t, 256>;
struct GndSurface {
  float u[4] = {0, 1, 0, 1};
  float v[4] = {0, 0, 1, 1};
  int16_t texture = 0;
  uint16_t lightmap = 0;
  uint32_t color = 0xFFFFFFFF;
};
struct GndCell {
  float h[4] = {};
  int32_t top = -1;
  int32_t front = -1;  // wall toward the next row
  int32_t right = -1;  // wall toward the next column
};
struct Gnd {
  uint8_t major = 1;
  uint8_t minor = 8;  // 7 stores light maps whole; 8 and later as shared 5-bit channel blocks
  int32_t width = 0;
  int32_t height = 0;
  float cellSize = 10.0f;
  std::vector<std::string> textures;
  int32_t nameLength = 80;
  std::vector<Lightmap> lightmaps;
  std::vector<GndSurface> surfaces;
  std::vector<GndCell> cells;
};
// From 1.8 on, identical channels share one block; their low three bits are lost.
std::string WriteGnd(const Gnd& gnd);

// ---- world ----
struct RswModel {
  std::string name;  // stored from 1.3
  int32_t unused = 0;
  float animSpeed = 1.0f;
  int32_t pointTestExcluded = 0;
  std::string fileName;
  std::string nodeName;
  float position[3] = {};
  float rotation[3] = {};
  float scale[3] = {1, 1, 1};
};
struct RswSound {
  std::string name;
  std::string waveName;
  float position[3] = {};
  float volume = 1.0f;
  int32_t width = 0;
  int32_t height = 0;
  float range = 100.0f;
  float repeatInterval = 4.0f;  // stored from 2.0
};
struct RswEffect {
  std::string name;
  float position[3] = {};
  int32_t effectId = 0;
  float interval = 100.0f;
  float params[4] = {};
};
// One object in file order: type 1 model, 2 light, 3 sound, 4 effect; any
// other type writes only its type word.
struct RswObject {
  int32_t type = 1;
  RswModel model;
  RswSound sound;
  RswEffect effect;
};
struct Rsw {
  uint8_t major = 2;
  uint8_t minor = 1;
  std::string groundName;
  std::string attrName;  // stored from 1.4
  float waterLevel = 0.0f;
  int32_t waterType = 0;
  float waveHeight = 1.0f;
  float waveSpeed = 2.0f;
  float wavePitch = 50.0f;
  int32_t waterAnimSpeed = 3;
  int32_t longitude = 45;
  int32_t latitude = 45;
  float diffuse[3] = {1, 1, 1};
  float ambient[3] = {0.3f, 0.3f, 0.3f};
  int32_t extents[4] = {-500, 500, -500, 500};
  std::vector<RswObject> objects;
  // Version 2.1: the 1365 node boxes (twelve floats each, pre-order); empty
  // writes boxes subdividing the extents.
  std::vector<std::array<float, 12>> treeBoxes;
};
std::string WriteRsw(const Rsw& rsw);

// ---- effect animation ----
struct StrKey {
  int32_t frame = 0;
  int32_t kind = 0;  // 0 absolute, other delta
  float x = 320, y = 240;
  float texLeft = 0, texTop = 0, texWidth = 1, texHeight = 1;
  float unused[4] = {};
  // Corners 0 top left, 1 top right, 2 bottom right, 3 bottom left.
  float cornerX[4] = {-16, 16, 16, -16};
  float cornerY[4] = {-16, -16, 16, 16};
  float textureIndex = 0;
  int32_t textureIndexMode = 0;
  float textureIndexStep = 0;
  float angle = 0;
  float color[4] = {255, 255, 255, 255};
  int32_t srcBlend = 5;
  int32_t destBlend = 2;
  int32_t renderSetting = 0;
};
struct StrLayer {
  std::vector<std::string> textures;
  std::vector<StrKey> keys;
};
struct Str {
  uint32_t magic = 0x4D525453;  // "STRM"
  uint32_t version = 0x94;
  uint32_t word3 = 60;  // frames per second
  uint32_t word4 = 0;   // frame count
  std::vector<StrLayer> layers;
};
std::string WriteStr(const Str& str);

// ---- image layer layout ----
struct ImfFrame {
  int32_t priority = 0;
  int32_t x = 0;
  int32_t y = 0;
};
struct Imf {
  float version = 1.01f;
  int32_t check = 0;
  std::vector<std::vector<std::vector<ImfFrame>>> layers;  // layer, action, frame
};
std::string WriteImf(const Imf& imf);

}  // namespace mapwriter
