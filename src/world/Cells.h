// Conversions between world coordinates and cells of the attribute grid.
#pragma once

class C3dAttr;

// The grid's size and cell edge; an absent grid has no cells and edge 5.
struct CellGrid {
  int width = 0;
  int height = 0;
  int cellSize = 5;

  static CellGrid Of(const C3dAttr* attr);
  bool IsValid(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  // The centre of a cell.
  void CellToWorld(int cellX, int cellY, float* x, float* z) const;
  // A point inside a cell given in sixteenths; no half-cell offset.
  void CellSubToWorld(int cellX, int cellY, int subX, int subY, float* x, float* z) const;
  // Odd sizes make the two directions differ by half a cell: this one halves
  // the size as an integer, CellToWorld as a float.
  void WorldToCell(float x, float z, int* cellX, int* cellY) const;
  void WorldToCellSub(float x, float z, int* cellX, int* cellY, int* subX, int* subY) const;
};
