// Writers of map files "gat", "gnd", "rsw", effect animations "str" and image layouts "imf" for tests and
// sample data.
#include "MapWriter.h"

#include "LeBytes.h"

#include <map>

namespace mapwriter {

using lebytes::Put32;
using lebytes::PutF32;
using lebytes::PutI32;
using lebytes::PutText;

namespace {

// Writes the n values back to back with no count, so the reader has to know n from the format.
void PutF32s(std::string& out, const float* v, int n) {
  for (int i = 0; i < n; ++i) PutF32(out, v[i]);
}

// The four-character magic and the major and minor version bytes.
std::string Header(const char* magic, uint8_t major, uint8_t minor) {
  // Takes exactly four characters, so the magic must be at least that long; its terminator is not
  // written.
  std::string out(magic, 4);
  out += static_cast<char>(major);
  out += static_cast<char>(minor);
  return out;
}

// Whether a field of minor version 1.n is written.
bool From(const Rsw& rsw, uint8_t minor) { return rsw.major == 2 || (rsw.major == 1 && rsw.minor >= minor); }

// 64 values of 5 bits as one bit stream from the top bit of the first byte;
// value k is texel row k mod 8, column k div 8 of the channel.
std::string PackChannel(const Lightmap& map, int channel) {
  // 64 values of 5 bits fill exactly 40 bytes. They must start at zero because the loop below only
  // ever sets bits.
  std::string block(40, '\0');
  for (int k = 0; k < 64; ++k) {
    // Turns the column-by-column stream position into a row-by-row texel index: k = 1 gives texel
    // 8, the start of the second row, and k = 10 gives 1 + 2 * 8 = 17.
    const int p = k / 8 + (k % 8) * 8;
    const uint8_t byte =
        channel == 0 ? map[static_cast<size_t>(p)] : map[static_cast<size_t>(64 + 3 * p + channel - 1)];
    // Keeps the top five bits: 255 becomes 31, and anything below 8 becomes 0.
    const unsigned value = byte >> 3;
    for (int b = 0; b < 5; ++b) {
      if (!(value & (16u >> b))) continue;
      // Values may straddle bytes: k = 1 covers bits 5 to 9, three in the first byte and two in
      // the second.
      const int bit = 5 * k + b;
      block[static_cast<size_t>(bit / 8)] =
          static_cast<char>(block[static_cast<size_t>(bit / 8)] | (0x80 >> (bit % 8)));
    }
  }
  return block;
}

// Boxes halving the extents down six levels, in pre-order.
void SubdivideBoxes(float minX, float maxX, float minZ, float maxZ, int depth,
                    std::vector<std::array<float, 12>>& out) {
  // Each call stores its own box before its four quarters, low z before high z and low x before
  // high x within each.
  const float cx = (minX + maxX) * 0.5f, cz = (minZ + maxZ) * 0.5f;
  // The order is maximum corner, minimum corner, half extents, centre. The height is fixed at
  // -1000 to 1000.
  out.push_back({maxX, 1000.0f, maxZ, minX, -1000.0f, minZ, (maxX - minX) * 0.5f, 1000.0f,
                 (maxZ - minZ) * 0.5f, cx, 0.0f, cz});
  // Depths 0 to 5 give 1 + 4 + 16 + 64 + 256 + 1024 = 1365 boxes, the count WriteRsw writes.
  // Changing the depth means changing that number too.
  if (depth == 5) return;
  SubdivideBoxes(minX, cx, minZ, cz, depth + 1, out);
  SubdivideBoxes(cx, maxX, minZ, cz, depth + 1, out);
  SubdivideBoxes(minX, cx, cz, maxZ, depth + 1, out);
  SubdivideBoxes(cx, maxX, cz, maxZ, depth + 1, out);
}

}  // namespace

// Writes no cell count, only width and height, so gat.cells has to hold width * height cells for
// the file to match its header.
std::string WriteGat(const Gat& gat) {
  std::string out = Header("VXAT", gat.major, gat.minor);
  PutI32(out, gat.width);
  PutI32(out, gat.height);
  // 20 bytes a cell: four heights and a type of four bytes each.
  out.reserve(out.size() + gat.cells.size() * 20);
  for (const GatCell& c : gat.cells) {
    PutF32s(out, c.h, 4);
    PutI32(out, c.type);
  }
  return out;
}

// Writes textures, lightmaps, surfaces and cells in that order. The first three carry a count; the
// cells don't, so gnd.cells must agree with width and height.
std::string WriteGnd(const Gnd& gnd) {
  std::string out = Header("VXGN", gnd.major, gnd.minor);
  PutI32(out, gnd.width);
  PutI32(out, gnd.height);
  PutF32(out, gnd.cellSize);
  PutI32(out, static_cast<int32_t>(gnd.textures.size()));
  PutI32(out, gnd.nameLength);
  for (const std::string& name : gnd.textures) PutText(out, name, static_cast<size_t>(gnd.nameLength));
  PutI32(out, static_cast<int32_t>(gnd.lightmaps.size()));
  PutI32(out, 8);  // three values readers skip: texel width, height and cells per grid
  PutI32(out, 8);
  PutI32(out, 1);
  // Minor version 7 stores each lightmap's bytes whole. Other versions store four block indices
  // per lightmap and share equal blocks.
  if (gnd.minor == 7) {
    for (const Lightmap& map : gnd.lightmaps)
      out.append(reinterpret_cast<const char*>(map.data()), map.size());
  } else {
    std::map<std::string, int32_t> index;
    std::string blocks;
    std::string indices;
    for (const Lightmap& map : gnd.lightmaps) {
      for (int c = 0; c < 4; ++c) {
        // Sharing is decided on the packed bytes, so channels that differ only in the three
        // dropped bits use one block.
        std::string block = PackChannel(map, c);
        // The index size is read before the insertion, so new blocks are numbered 0, 1, 2 and so
        // on. For a block already present, emplace changes nothing and `it` points at the earlier
        // number.
        auto [it, added] = index.emplace(block, static_cast<int32_t>(index.size()));
        // Appending only new blocks keeps a block's position in `blocks` equal to its number.
        if (added) blocks += block;
        PutI32(indices, it->second);
      }
    }
    // The indices come before the block count and the blocks, yet both are known only after the
    // whole loop, hence the two separate buffers.
    out += indices;
    PutI32(out, static_cast<int32_t>(index.size()));
    out += blocks;
  }
  PutI32(out, static_cast<int32_t>(gnd.surfaces.size()));
  for (const GndSurface& s : gnd.surfaces) {
    PutF32s(out, s.u, 4);
    PutF32s(out, s.v, 4);
    // The texture index goes out as 16 bits, low byte first; -1 becomes FF FF.
    out += static_cast<char>(s.texture & 0xFF);
    out += static_cast<char>((static_cast<uint16_t>(s.texture) >> 8) & 0xFF);
    out += static_cast<char>(s.lightmap & 0xFF);
    out += static_cast<char>(s.lightmap >> 8);
    Put32(out, s.color);
  }
  // 28 bytes a cell: four heights and three surface indices.
  out.reserve(out.size() + gnd.cells.size() * 28);
  for (const GndCell& c : gnd.cells) {
    PutF32s(out, c.h, 4);
    PutI32(out, c.top);
    PutI32(out, c.front);
    PutI32(out, c.right);
  }
  return out;
}

// The version checks follow the file's field order, not the order of version numbers, so they
// can't be regrouped. Version 1.4, for example, gets attrName and the water level but no wave,
// light or extent fields; major version 2 passes every From check.
std::string WriteRsw(const Rsw& rsw) {
  std::string out = Header("VXSW", rsw.major, rsw.minor);
  PutText(out, "", 40);
  PutText(out, rsw.groundName, 40);
  if (From(rsw, 4)) PutText(out, rsw.attrName, 40);
  PutText(out, "", 40);
  if (From(rsw, 3)) PutF32(out, rsw.waterLevel);
  if (From(rsw, 8)) {
    PutI32(out, rsw.waterType);
    PutF32(out, rsw.waveHeight);
    PutF32(out, rsw.waveSpeed);
    PutF32(out, rsw.wavePitch);
  }
  if (From(rsw, 9)) PutI32(out, rsw.waterAnimSpeed);
  if (From(rsw, 5)) {
    PutI32(out, rsw.longitude);
    PutI32(out, rsw.latitude);
    PutF32s(out, rsw.diffuse, 3);
    PutF32s(out, rsw.ambient, 3);
  }
  if (From(rsw, 7)) PutF32(out, 0.5f);
  if (From(rsw, 6))
    for (int32_t e : rsw.extents) PutI32(out, e);
  PutI32(out, static_cast<int32_t>(rsw.objects.size()));
  for (const RswObject& o : rsw.objects) {
    PutI32(out, o.type);
    switch (o.type) {
      case 1: {
        const RswModel& m = o.model;
        // Before version 1.3 a model record starts directly with its file name.
        if (From(rsw, 3)) {
          PutText(out, m.name, 40);
          PutI32(out, m.unused);
          PutF32(out, m.animSpeed);
          PutI32(out, m.pointTestExcluded);
        }
        PutText(out, m.fileName, 80);
        PutText(out, m.nodeName, 80);
        PutF32s(out, m.position, 3);
        PutF32s(out, m.rotation, 3);
        PutF32s(out, m.scale, 3);
        break;
      }
      case 2:
        // A type 2 object is 108 zero bytes after its type; none of its other values reach the
        // file.
        out.append(108, '\0');
        break;
      case 3: {
        const RswSound& s = o.sound;
        PutText(out, s.name, 80);
        PutText(out, s.waveName, 80);
        PutF32s(out, s.position, 3);
        PutF32(out, s.volume);
        PutI32(out, s.width);
        PutI32(out, s.height);
        PutF32(out, s.range);
        // Tests the major version alone, so no 1.x file has this field.
        if (rsw.major == 2) PutF32(out, s.repeatInterval);
        break;
      }
      case 4: {
        const RswEffect& e = o.effect;
        PutText(out, e.name, 80);
        PutF32s(out, e.position, 3);
        PutI32(out, e.effectId);
        PutF32(out, e.interval);
        PutF32s(out, e.params, 4);
        break;
      }
      default:
        break;
    }
  }
  // Only version 2.1 exactly carries the box tree.
  if (rsw.major == 2 && rsw.minor == 1) {
    // A copy, because rsw is const and the list may be filled and resized below. Boxes the caller
    // supplies take precedence over generated ones.
    std::vector<std::array<float, 12>> boxes = rsw.treeBoxes;
    if (boxes.empty())
      SubdivideBoxes(static_cast<float>(rsw.extents[0]), static_cast<float>(rsw.extents[1]),
                     static_cast<float>(rsw.extents[2]), static_cast<float>(rsw.extents[3]), 0, boxes);
    // A shorter supplied list is filled up with all-zero boxes and a longer one is cut; the
    // generated list already has this length.
    boxes.resize(1365);
    for (const auto& box : boxes) PutF32s(out, box.data(), 12);
  }
  return out;
}

// Writes each layer as a counted list of 128-byte texture names followed by a counted list of
// keys. A key is 31 four-byte values, 124 bytes, so adding or moving one shifts all that follows.
std::string WriteStr(const Str& str) {
  std::string out;
  Put32(out, str.magic);
  Put32(out, str.version);
  Put32(out, str.word3);
  Put32(out, str.word4);
  PutI32(out, static_cast<int32_t>(str.layers.size()));
  out.append(16, '\0');
  for (const StrLayer& layer : str.layers) {
    PutI32(out, static_cast<int32_t>(layer.textures.size()));
    for (const std::string& name : layer.textures) PutText(out, name, 128);
    PutI32(out, static_cast<int32_t>(layer.keys.size()));
    for (const StrKey& k : layer.keys) {
      PutI32(out, k.frame);
      PutI32(out, k.kind);
      PutF32(out, k.x);
      PutF32(out, k.y);
      PutF32(out, k.texLeft);
      PutF32(out, k.texTop);
      PutF32(out, k.texWidth);
      PutF32(out, k.texHeight);
      PutF32s(out, k.unused, 4);
      PutF32s(out, k.cornerX, 4);
      PutF32s(out, k.cornerY, 4);
      PutF32(out, k.textureIndex);
      PutI32(out, k.textureIndexMode);
      PutF32(out, k.textureIndexStep);
      PutF32(out, k.angle);
      PutF32s(out, k.color, 4);
      PutI32(out, k.srcBlend);
      PutI32(out, k.destBlend);
      PutI32(out, k.renderSetting);
    }
  }
  return out;
}

std::string WriteImf(const Imf& imf) {
  std::string out;
  PutF32(out, imf.version);
  PutI32(out, imf.check);
  // Stores the last layer's index rather than the count: three layers give 2, none gives -1. The
  // cast comes before the subtraction so that an empty list doesn't wrap around as unsigned. The
  // action and frame counts below are plain counts.
  PutI32(out, static_cast<int32_t>(imf.layers.size()) - 1);
  for (const auto& layer : imf.layers) {
    PutI32(out, static_cast<int32_t>(layer.size()));
    for (const auto& action : layer) {
      PutI32(out, static_cast<int32_t>(action.size()));
      for (const ImfFrame& f : action) {
        PutI32(out, f.priority);
        PutI32(out, f.x);
        PutI32(out, f.y);
      }
    }
  }
  return out;
}

}  // namespace mapwriter
