// The terrain: lit ground cells with walls, light-map pages, per-cell light colours and animated water.
#pragma once

#include "gfx/3dMatrix.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class C3dAttr;
class CGndRes;
class CTexture;
struct Plane;

class CGround {
 public:
  struct Vertex {
    float x, y, z;
    uint32_t color;
    float u, v, lu, lv;
  };
  struct Lightmap {
    uint8_t centre[3];
    CTexture* page = nullptr;
    float uv[4][2];
    uint32_t corner[4];  // ARGB, alpha the shadow value
  };
  struct Surface {
    Vertex vert[4];
    CTexture* texture = nullptr;
    CTexture* lightmapPage = nullptr;
    const Lightmap* lightmap = nullptr;
    uint32_t color = 0;
  };
  struct Cell {
    float h[4] = {};
    vector3d pos[4] = {};
    Surface* top = nullptr;
    Surface* right = nullptr;
    Surface* front = nullptr;
    uint8_t light[3] = {255, 255, 255};
  };

  CGround();
  ~CGround();
  CGround(const CGround&) = delete;
  CGround& operator=(const CGround&) = delete;

  void Create(int32_t width, int32_t height);
  // False for a ground whose size, surfaces or light maps cannot be built.
  bool Build(const CGndRes& gnd, const vector3d& lightDir, const float* diffuse, const float* ambient);
  void Reset();
  void SetAttr(const C3dAttr* attr) { m_attr = attr; }
  // With clip, cullPlanes (when given) are four world planes, one per
  // screen edge, and a fifth in front of the eye: a cell wholly in front and
  // wholly beyond one edge is off the screen and skipped before projecting.
  void DrawCells(const C3dMatrix& view, int x0, int y0, int x1, int y1, bool clip,
                 const Plane* cullPlanes = nullptr);
  void GetCellHeightRange(int x, int y, float* minY, float* maxY) const;
  void GetHeightRange(int x0, int y0, int x1, int y1, float* minY, float* maxY) const;
  bool HasCellColors() const { return true; }
  void ComputeCellColors();
  void GetCellColor(int ax, int ay, float* r, float* g, float* b) const;
  void DrawHighlight(const C3dMatrix& view, int ax, int ay, uint32_t color);
  bool GetCellQuad(vector3d (&quad)[4], int ax, int ay) const;
  void SetWater(float level, int32_t type, int32_t animSpeed, int32_t wavePitch, int32_t waveSpeed,
                float waveHeight);
  void ProcessWater();
  void WorldToCell(float x, float z, int* cx, int* cy) const;
  void GetCellLightColor(float x, float z, uint8_t (&rgb)[3]) const;
  void GetLightmapTexel(int ax, int ay, int* shadow, int* r, int* g, int* b) const;
  void DrawCellQuad(const C3dMatrix& view, int ax, int ay, uint32_t color, CTexture* texture,
                    const float (&uv)[4][2]);

  int32_t GetWidth() const { return m_width; }
  int32_t GetHeight() const { return m_height; }
  float GetCellSize() const { return m_cellSize; }
  const Cell* GetCell(int x, int y) const {
    return x < 0 || y < 0 || x >= m_width || y >= m_height ? nullptr
                                                           : &m_cells[static_cast<size_t>(y) * m_width + x];
  }
  int32_t GetPageCount() const { return static_cast<int32_t>(m_pages.size()); }
  CTexture* GetWaterTexture() const { return m_waterTexture; }
  int32_t GetWavePhase() const { return m_wavePhase; }
  int32_t GetWaterFrame() const { return m_waterAnimSpeed > 0 ? (m_waterTick / m_waterAnimSpeed) % 32 : 0; }

 private:
  void DrawSurface(const C3dMatrix& view, Surface& surface, bool clip);
  // The water quad over a cell whose top may lie under a wave.
  void DrawWater(const C3dMatrix& view, Cell& cell, int x, int y);
  void LightCells(const vector3d& dir, const float* diffuse, const float* ambient);
  uint32_t BaseColor(int x, int y) const;

  const C3dAttr* m_attr = nullptr;
  int32_t m_width = 0;
  int32_t m_height = 0;
  float m_cellSize = 10.0f;
  std::vector<Lightmap> m_lightmaps;
  std::vector<CTexture*> m_pages;  // owned
  float m_waterLevel = 0.0f;
  int32_t m_waterAnimSpeed = 3;
  int32_t m_wavePitch = 50;
  int32_t m_waveSpeed = 2;
  int32_t m_waterType = 0;
  float m_waveHeight = 1.0f;
  CTexture* m_waterTexture = nullptr;
  int32_t m_waterTick = 0;
  int32_t m_wavePhase = 0;
  std::deque<Surface> m_surfaces;   // one per drawn cell side; cells point into it
  std::vector<float> m_cellColors;  // three per attribute cell
  std::vector<Cell> m_cells;
  // Beside each cell, what every frame reads first: its draw stamp and the
  // world box of its surfaces (kept apart so that culling touches little memory).
  struct CellBox {
    float lo[3] = {1e30f, 1e30f, 1e30f};
    float hi[3] = {-1e30f, -1e30f, -1e30f};
    uint32_t frameStamp = 0;
  };
  std::vector<CellBox> m_cellBoxes;
  // Face normals per cell: triangle A, then B.
  std::vector<vector3d> m_normals;
};
