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

  // The ground height under (x, z); 0.0 outside the grid. Inline: dozens
  // of callers ask every frame.
  float GetHeight(float x, float z) const {
    const AttrCell* c;
    float wx, wz;
    if (!Locate(x, z, &c, &wx, &wz)) return 0.0f;
    const float a = c->h[0] + (c->h[2] - c->h[0]) * wz;
    const float b = c->h[1] + (c->h[3] - c->h[1]) * wz;
    return a + (b - a) * wx;
  }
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
  // World units per cell edge; not stored in the file (the world sets 5).
  int32_t GetCellSize() const { return m_cellSize; }
  void SetCellSize(int32_t size);

  int32_t m_width = 0;
  int32_t m_height = 0;
  std::vector<AttrCell> m_cells;  // column i, row j at i + width * j

 private:
  // Where (x, z) falls: false outside; otherwise the cell and the offsets
  // inside it in cells (0 to 1). Column = (half width + x) / size truncated
  // toward zero, so up to one cell before the first column still reads
  // column 0, with a negative offset. The quotient is taken by the inverse
  // size: it can differ from a division only in the last bit, at a cell edge.
  bool Locate(float x, float z, const AttrCell** cell, float* wx, float* wz) const {
    const float fi = (m_halfWidth + x) * m_inverseSize, fj = (m_halfHeight + z) * m_inverseSize;
    if (!(fi > -1.0f && fj > -1.0f && fi < m_widthCells && fj < m_heightCells)) return false;
    const int32_t i = static_cast<int32_t>(fi), j = static_cast<int32_t>(fj);
    if (static_cast<uint32_t>(i) >= static_cast<uint32_t>(m_width) ||
        static_cast<uint32_t>(j) >= static_cast<uint32_t>(m_height))
      return false;
    *cell = &m_cells[static_cast<size_t>(i) + static_cast<size_t>(m_width) * static_cast<size_t>(j)];
    *wx = fi - static_cast<float>(i);
    *wz = fj - static_cast<float>(j);
    return true;
  }
  void UpdateScale();

  int32_t m_cellSize = kDefaultCellSize;
  // Derived from the sizes, so the height query divides nothing.
  float m_size = static_cast<float>(kDefaultCellSize);
  float m_inverseSize = 1.0f / static_cast<float>(kDefaultCellSize);
  float m_halfWidth = 0.0f;
  float m_halfHeight = 0.0f;
  float m_widthCells = 0.0f;
  float m_heightCells = 0.0f;
};
