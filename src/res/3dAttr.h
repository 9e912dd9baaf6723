// Attribute grid "gat": corner heights and a type per ground cell, with height, type and ray queries.
#pragma once

#include "res/Res.h"

#include <cstdint>
#include <vector>

struct ray3d;

// One cell: heights at (x0, z0), (x1, z0), (x0, z1), (x1, z1), then its type
// (0 plain ground, 1 to 5 blocking kinds). The same 20 bytes as in the file.
struct AttrCell {
  float h[4];
  int32_t type;
};
static_assert(sizeof(AttrCell) == 20);

// A block of cells, both ends inclusive: left..right columns, top..bottom rows.
struct AttrRect {
  int32_t left, top, right, bottom;
};

class C3dAttr : public CRes {
 public:
  static constexpr int32_t kDefaultCellSize = 5;
  static constexpr float kMiss = 999999.0f;
  static constexpr int32_t kOutsideType = 1;

  CRes* Clone() const override { return new C3dAttr; }
  bool Load(const char* path) override;
  void Reset() override;
  // Reads a file image; name only labels diagnostics.
  bool Parse(const char* name, const uint8_t* data, size_t size);

  // The ground height under (x, z); 0.0 outside the grid.
  float GetHeight(float x, float z) const;
  // The cell type under (x, z); 1 outside the grid, after showing both
  // positions in boxes.
  int32_t GetAttr(float x, float z) const;
  // Lowest and highest corner over the cells of rect inside the grid; the
  // start values 999999.0 and -999999.0 stay when none is.
  void GetHeightRange(const AttrRect& rect, float* minHeight, float* maxHeight) const;
  // Where the ray meets the surface of one cell; 999999.0 when it misses or
  // the cell is outside the grid.
  float RayTestCell(const ray3d& ray, int32_t column, int32_t row) const;
  // Null outside the grid.
  const AttrCell* GetCell(int32_t column, int32_t row) const;

  int32_t m_width = 0;
  int32_t m_height = 0;
  int32_t m_cellSize = kDefaultCellSize;
  std::vector<AttrCell> m_cells;  // column i, row j at i + width * j
};
