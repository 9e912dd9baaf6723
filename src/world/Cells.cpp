// Conversions between world coordinates and cells of the attribute grid.
#include "world/Cells.h"

#include "res/3dAttr.h"
#include "res/MapLimits.h"

#include <cmath>

// Takes the grid's size from the attribute map and converts between its cells and world
// coordinates, whose origin lies at the middle of the grid. The conversions use only the copied
// width, height and edge. A null map leaves the defaults, and a cell size of zero or less leaves
// the edge at 5, so the divisions have a positive edge.
CellGrid CellGrid::Of(const C3dAttr* attr) {
  CellGrid grid;
  if (attr) {
    grid.width = attr->m_width;
    grid.height = attr->m_height;
    if (attr->GetCellSize() > 0) grid.cellSize = attr->GetCellSize();
  }
  return grid;
}

void CellGrid::CellToWorld(int cellX, int cellY, float* x, float* z) const {
  const float s = static_cast<float>(cellSize);
  *x = (cellX - width * 0.5f) * s + s * 0.5f;
  *z = (cellY - height * 0.5f) * s + s * 0.5f;
}

void CellGrid::CellSubToWorld(int cellX, int cellY, int subX, int subY, float* x, float* z) const {
  // Sub-step 8 is the cell's middle: width 10, edge 5, cell 6 gives (6 - 5 + 0.5) * 5 = 7.5, as
  // CellToWorld does.
  const float s = static_cast<float>(cellSize);
  *x = (cellX - width * 0.5f + subX * 0.0625f) * s;
  *z = (cellY - height * 0.5f + subY * 0.0625f) * s;
}

void CellGrid::WorldToCell(float x, float z, int* cellX, int* cellY) const {
  const float s = static_cast<float>(cellSize);
  *cellX = HoldCellIndex(width / 2 + x / s);
  *cellY = HoldCellIndex(height / 2 + z / s);
}

void CellGrid::WorldToCellSub(float x, float z, int* cellX, int* cellY, int* subX, int* subY) const {
  const float s = static_cast<float>(cellSize);
  // The cell must come first, because the sixteenths are measured from it.
  WorldToCell(x, z, cellX, cellY);
  // The sixteenths into the cell; a position held to the far cells (or NaN) lies at its cell's corner.
  const auto sixteenths = [](float cells, int cell) {
    const float into = cells - static_cast<float>(cell);
    return into >= 0.0f && into < 1.0f ? static_cast<int>(std::floor(into * 16)) % 16 : 0;
  };
  *subX = sixteenths(width / 2 + x / s, *cellX);
  *subY = sixteenths(height / 2 + z / s, *cellY);
}
