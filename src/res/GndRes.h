// Ground "gnd": terrain cells, textured surfaces, texture names and 8 x 8 light maps, read in place.
#pragma once

#include "res/File.h"
#include "res/Res.h"

#include <cstdint>
#include <string_view>
#include <vector>

// A textured quad on a cell top or a wall (40 bytes in the file).
struct GndSurface {
  float u[4];
  float v[4];
  int16_t textureIndex;
  uint16_t lightmapIndex;
  uint32_t color;
};

// A ground cell (28 bytes in the file): corner heights as in the attribute
// grid, then the surfaces of its top, of its wall toward the next row (+z)
// and of its wall toward the next column (+x). A surface index below 0 or
// not below the surface count means none.
struct GndCell {
  float h[4];
  int32_t topSurface;
  int32_t frontSurface;
  int32_t rightSurface;
};

class CGndRes : public CRes {
 public:
  static constexpr int kLightmapBlockSize = 256;  // 64 intensities, then 64 RGB triples
  static constexpr size_t kSurfaceSize = 40;
  static constexpr size_t kCellSize = 28;

  CRes* Clone() const override { return new CGndRes; }
  bool Load(const char* path) override;
  void Reset() override;
  // Reads a file image that stays valid, unchanged, as long as the resource
  // holds it (Load keeps the file's image; tests hand their own).
  bool Parse(const char* name, const uint8_t* data, size_t size);

  // The light map in block form: 64 intensity bytes (texel row y, column x
  // at y * 8 + x), then 64 red, green, blue triples. False, with out left
  // alone, for an index outside the light maps.
  bool GetLightmapBlock(int32_t index, uint8_t (&out)[kLightmapBlockSize]) const;
  // The name without its padding; empty outside the table.
  std::string_view GetTextureName(int32_t index) const;
  // False for an index that names no surface.
  bool GetSurface(int32_t index, GndSurface* out) const;
  // False outside the grid.
  bool GetCell(int32_t column, int32_t row, GndCell* out) const;
  // The colour of the surface on the cell's top; false when the cell is
  // outside the grid or has no top.
  bool GetCellColor(int32_t column, int32_t row, uint32_t* color) const;

  int32_t m_valid = 0;  // 1 once the magic matched, even if the load failed later
  uint8_t m_majorVersion = 0;
  uint8_t m_minorVersion = 0;
  int32_t m_width = 0;
  int32_t m_height = 0;
  float m_cellSize = 10.0f;
  int32_t m_surfaceCount = 0;
  int32_t m_lightmapCount = 0;

 private:
  std::vector<std::string_view> m_textureNames;  // into the image
  const uint8_t* m_lightmaps = nullptr;          // version 1.7: blocks as handed out
  const uint8_t* m_channelIndices = nullptr;     // 1.8 and later: four block indices per light map
  const uint8_t* m_channelBlocks = nullptr;      // 1.8 and later: 40-byte packed blocks
  const uint8_t* m_surfaces = nullptr;
  const uint8_t* m_cells = nullptr;
  CFile m_file;
};
