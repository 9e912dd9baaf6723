// Minimap geometry: the visible part of the map picture and where a cell lands in the 128-pixel square.
#pragma once

#include <cstdint>

// What one frame's minimap is drawn from.
struct MinimapInput {
  int screenWidth = 0;
  int gridWidth = 0, gridHeight = 0;  // attribute cells
  int playerCellX = 0, playerCellY = 0;
  float playerFacing = 0;  // degrees
  float zoom = 1.0f;       // 1.0 = the whole map
  uint32_t color = 0xFFFFFFFF;
  const char* imageName = "";  // the map's overview picture
};

class CMinimapGeometry {
 public:
  static constexpr int kSize = 128;
  static constexpr int kMargin = 16;

  explicit CMinimapGeometry(const MinimapInput& in);

  // The minimap pixel of a cell for the scales (ax, ay).
  void CellToPixel(float cx, float cy, float ax, float ay, float* x, float* y) const;
  // The square's centre.
  float CentreX() const { return static_cast<float>(m_w - 80); }
  static constexpr float CentreY() { return 80.0f; }
  float Left() const { return static_cast<float>(m_w - kSize - kMargin); }

  float sx = 0, sy = 0;                      // aspect scales
  float tu0 = 0, tv0 = 0, tu1 = 1, tv1 = 1;  // visible texture rectangle

 private:
  int m_w;
  float m_gridW, m_gridH;
};

// The cell of a world position on a grid of w x h cells of the given size.
int WorldToMinimapCell(float position, float cellSize, int cells);
