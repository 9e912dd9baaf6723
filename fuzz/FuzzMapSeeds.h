// Small valid map, effect-animation and image-layout files of every version, as fuzz seeds.
#pragma once

#include "MapWriter.h"

#include <string>
#include <vector>

namespace fuzzseeds {

namespace mw = mapwriter;

inline std::vector<std::string> GatSeeds() {
  mw::Gat g;
  g.width = 3;
  g.height = 2;
  g.cells.resize(6);
  g.cells[4].h[2] = 7.0f;
  g.cells[5].type = 1;
  std::vector<std::string> seeds;
  // One grid serves all three seeds, with only the minor version changing between writes. The
  // order matters to FuzzReader, which falls back to the last seed for inputs under three bytes.
  for (uint8_t minor : {0, 1, 2}) {
    g.minor = minor;
    seeds.push_back(mw::WriteGat(g));
  }
  return seeds;
}

inline std::vector<std::string> GndSeeds() {
  mw::Gnd g;
  g.width = 2;
  g.height = 2;
  g.textures = {"a.bmp", "b"};
  g.nameLength = 8;
  mw::Lightmap map{};
  // The cast keeps the low byte, so the ramp wraps: index 19 gives 247 and index 20 gives 260 -
  // 256 = 4.
  for (size_t i = 0; i < map.size(); ++i) map[i] = static_cast<uint8_t>(i * 13);
  g.lightmaps = {map, mw::Lightmap{}};
  g.surfaces.resize(3);
  // Points at the second lightmap, the zero-filled one.
  g.surfaces[1].lightmap = 1;
  g.cells.resize(4);
  g.cells[0].top = 0;
  g.cells[1].front = 2;
  g.cells[2].right = 5;
  std::vector<std::string> seeds;
  for (uint8_t minor : {7, 8, 9}) {
    g.minor = minor;
    seeds.push_back(mw::WriteGnd(g));
  }
  return seeds;
}

inline std::vector<std::string> RswSeeds() {
  std::vector<std::string> seeds;
  const uint8_t versions[][2] = {{1, 2}, {1, 5}, {1, 8}, {1, 9}, {2, 0}, {2, 1}};
  for (const auto& v : versions) {
    // Built anew for each version, because the loop below appends objects and a shared one would
    // gain five more each round.
    mw::Rsw w;
    w.major = v[0];
    w.minor = v[1];
    w.groundName = "a.gnd";
    w.attrName = "a.gat";
    for (int type : {1, 2, 3, 4, 7}) {
      mw::RswObject o;
      o.type = type;
      o.model.fileName = "m.rsm";
      o.sound.waveName = "s.wav";
      w.objects.push_back(o);
    }
    seeds.push_back(mw::WriteRsw(w));
  }
  return seeds;
}

inline std::vector<std::string> StrSeeds() {
  mw::Str s;
  mw::StrLayer a, b;
  a.textures = {"x", "y.bmp"};
  a.keys.resize(3);
  a.keys[1].kind = 1;
  b.keys.resize(1);
  // The layers are copied here, so a and b must be filled first; b has a key but no textures
  // added.
  s.layers = {a, b, mw::StrLayer{}};
  return {mw::WriteStr(s)};
}

inline std::vector<std::string> ImfSeeds() {
  mw::Imf imf;
  // Uneven nesting: the first layer holds groups of two and one triples, the second a single group
  // of two.
  imf.layers = {{{{1, 2, 3}, {0, 1, 1}}, {{0, 0, 0}}}, {{{0, 4, 5}, {1, 0, 0}}}};
  return {mw::WriteImf(imf)};
}

}  // namespace fuzzseeds
