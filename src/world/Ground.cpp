// The terrain: lit ground cells with walls, light-map pages, per-cell light colours and animated water.
#include "world/Ground.h"

#include "effect/WeatherMgr.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "platform/CodePage.h"
#include "res/3dAttr.h"
#include "res/GndRes.h"
#include "res/MapLimits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Turns a ground resource into drawable, lit cells and answers lookups on them. Build sizes the
// grid through Create, packs light maps into pages, makes the sides of the cells and ends with
// LightCells, which needs the whole grid in place. Cells point into m_surfaces, and surfaces into
// m_lightmaps and m_pages, so these must stay put while the cells live. ComputeCellColors needs
// both the built ground and the attribute map, whose cells are half a ground cell wide. Heights
// grow downwards: a smaller y is higher up. SetWater and ProcessWater keep the state that the
// water drawing reads.
constexpr int kPageSide = 256;
// A light map is 8 by 8 texels, so a page side holds 256 / 8 = 32 of them and a page 32 * 32 =
// 1024.
constexpr int kMapsPerPage = 1024;

vector3d Normalise(vector3d v) {
  const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  // A zero vector comes back unchanged instead of being divided by zero.
  return len > 0 ? vector3d{v.x / len, v.y / len, v.z / len} : v;
}

// The part of the texture's width that its image fills: an image 100 wide in a texture 128 wide
// gives 0.78125. Without a texture or a width it is 1, which leaves coordinates as they are.
float UsedRatioU(const CTexture* t) {
  return t && t->GetWidth() ? static_cast<float>(t->GetImageWidth()) / static_cast<float>(t->GetWidth())
                            : 1.0f;
}
float UsedRatioV(const CTexture* t) {
  return t && t->GetHeight() ? static_cast<float>(t->GetImageHeight()) / static_cast<float>(t->GetHeight())
                             : 1.0f;
}

uint32_t Shade(uint32_t base, const vector3d& n, const vector3d& light, const float* diffuse,
               const float* ambient) {
  // A face turned away from the light gets 0 here and keeps its ambient part.
  const float i = std::max(0.0f, n.x * light.x + n.y * light.y + n.z * light.z);
  uint32_t out = 0xFF000000u;
  for (int c = 0; c < 3; ++c) {
    // Only the upper end is capped, so the light values must not be negative. With i = 0.5,
    // diffuse 0.5 and ambient 0.25, k is 0.5 and a channel of 200 becomes 100.
    const float k = std::min(1.0f, i * diffuse[c] + ambient[c]);
    const uint32_t channel = (base >> (16 - 8 * c)) & 0xFF;
    out |= static_cast<uint32_t>(k * static_cast<float>(channel)) << (16 - 8 * c);
  }
  return out;
}

}  // namespace

CGround::CGround() = default;

CGround::~CGround() {
  // Only the light-map pages are owned; the surface textures come from g_textureMgr and are not
  // deleted here.
  for (CTexture* page : m_pages) delete page;
}

// Cells and surfaces go together, since the cells point into the surfaces. Light maps and their
// pages stay until the next Build.
void CGround::Reset() {
  m_surfaces.clear();
  m_cellColors.clear();
  m_cells.clear();
  m_cellBoxes.clear();
  m_normals.clear();
}

void CGround::Create(int32_t width, int32_t height) {
  Reset();
  m_width = width;
  m_height = height;
  m_cells.assign(static_cast<size_t>(width) * height, Cell{});
  m_cellBoxes.assign(m_cells.size(), CellBox{});
  // Each ground cell covers 2 by 2 attribute cells with three floats each. All start at 1, so
  // GetCellColor answers white until ComputeCellColors has run.
  m_cellColors.assign(static_cast<size_t>(width) * height * 4 * 3, 1.0f);
  m_waterTick = 0;
  m_wavePhase = 0;
}

bool CGround::Build(const CGndRes& gnd, const vector3d& lightDir, const float* diffuse,
                    const float* ambient) {
  // A bad size is refused before anything changes. A later failure, on a light map, returns after
  // the old ground has been dropped.
  if (gnd.m_width <= 0 || gnd.m_height <= 0 || gnd.m_width > 4096 || gnd.m_height > 4096) return false;
  Create(gnd.m_width, gnd.m_height);
  m_cellSize = gnd.m_cellSize;
  // The old pages go only after Create has cleared the surfaces that pointed to them.
  for (CTexture* page : m_pages) delete page;
  m_pages.clear();
  m_lightmaps.clear();
  if (g_isLightMap) {
    // Sized once, before any surface takes a pointer to an element; growing it later would move
    // the elements.
    m_lightmaps.resize(static_cast<size_t>(std::max(0, gnd.m_lightmapCount)));
    std::vector<uint32_t> pixels(kPageSide * kPageSide, 0);
    uint8_t block[CGndRes::kLightmapBlockSize];
    for (int32_t n = 0; n < gnd.m_lightmapCount; ++n) {
      if (!gnd.GetLightmapBlock(n, block)) return false;
      // Map 1057 is slot 33 of the second page, which is column 1, row 1, so its texels start at
      // (8, 8).
      const int slot = n % kMapsPerPage, bx = slot % 32, by = slot / 32;
      // A block holds 64 shadow bytes first, then 64 RGB triples; together they make one ARGB
      // texel with the shadow as alpha.
      auto texel = [&](int row, int col) {
        const uint8_t* rgb = block + 64 + (row * 8 + col) * 3;
        return static_cast<uint32_t>(block[row * 8 + col]) << 24 | static_cast<uint32_t>(rgb[0]) << 16 |
               static_cast<uint32_t>(rgb[1]) << 8 | rgb[2];
      };
      for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col) pixels[(by * 8 + row) * kPageSide + bx * 8 + col] = texel(row, col);
      Lightmap& lm = m_lightmaps[static_cast<size_t>(n)];
      // The coordinates stay one texel inside the block, from 1 to 7 of its 8 texels, so that
      // filtering does not pull in the neighbouring map on the page.
      const float ua = std::clamp((8.0f * bx + 1) / 256.0f, 0.0f, 1.0f),
                  ub = std::clamp((8.0f * bx + 7) / 256.0f, 0.0f, 1.0f);
      const float va = std::clamp((8.0f * by + 1) / 256.0f, 0.0f, 1.0f),
                  vb = std::clamp((8.0f * by + 7) / 256.0f, 0.0f, 1.0f);
      const float uv[4][2] = {{ua, va}, {ub, va}, {ua, vb}, {ub, vb}};
      std::copy(&uv[0][0], &uv[0][0] + 8, &lm.uv[0][0]);
      const uint32_t centre = texel(4, 4);
      lm.centre[0] = (centre >> 16) & 0xFF, lm.centre[1] = (centre >> 8) & 0xFF, lm.centre[2] = centre & 0xFF;
      // One sample from each quarter of the block, in the order GetLightmapTexel indexes: column
      // bit first, then row bit.
      lm.corner[0] = texel(1, 1), lm.corner[1] = texel(1, 5), lm.corner[2] = texel(5, 1),
      lm.corner[3] = texel(5, 5);
      // A page is made when it is full or when the maps run out: 1500 maps give one full page and
      // one with 476.
      if (slot == kMapsPerPage - 1 || n == gnd.m_lightmapCount - 1) {
        m_pages.push_back(
            CreateTextureFromPixels(kPageSide, kPageSide, pixels.data(), plat::kTexel8888, false));
        // Cleared so that a last, partly filled page does not show maps of the page before.
        std::fill(pixels.begin(), pixels.end(), 0);
      }
    }
    for (size_t n = 0; n < m_lightmaps.size(); ++n) m_lightmaps[n].page = m_pages[n / kMapsPerPage];
  }

  const float s = m_cellSize;
  // Makes one cell side from a surface index and four corners, or returns null when the resource
  // has no such surface. As a side effect it sets the cell's light from the surface's light map.
  auto fill = [&](int32_t index, Cell& cell, const vector3d(&v)[4]) -> Surface* {
    GndSurface src;
    if (!gnd.GetSurface(index, &src)) return nullptr;
    // Each cell side gets its own record: a file may name one surface from several cells.
    Surface& out = m_surfaces.emplace_back();
    // m_surfaces is a deque, so adding a record leaves the pointers already handed to cells valid.
    out.texture = g_textureMgr.GetTexture(std::string(gnd.GetTextureName(src.textureIndex)).c_str(), false);
    out.color = src.color;
    // The file's coordinates refer to the image, so they are scaled to the part of the texture it
    // fills.
    const float ru = UsedRatioU(out.texture), rv = UsedRatioV(out.texture);
    // An index beyond the loaded maps counts as no light map.
    const Lightmap* lm =
        g_isLightMap && src.lightmapIndex < m_lightmaps.size() ? &m_lightmaps[src.lightmapIndex] : nullptr;
    out.lightmap = lm;
    out.lightmapPage = lm ? lm->page : nullptr;
    for (int k = 0; k < 4; ++k) {
      out.vert[k] = {v[k].x,
                     v[k].y,
                     v[k].z,
                     0xFFFFFFFFu,
                     src.u[k] * ru,
                     src.v[k] * rv,
                     lm ? lm->uv[k][0] : 0.0f,
                     lm ? lm->uv[k][1] : 0.0f};
    }
    // The centre colour is doubled and capped: 100 becomes 200, while 128 and above become 255.
    if (lm)
      for (int c = 0; c < 3; ++c) cell.light[c] = static_cast<uint8_t>(std::min(255, lm->centre[c] * 2));
    return &out;
  };
  for (int y = 0; y < m_height; ++y) {
    for (int x = 0; x < m_width; ++x) {
      Cell& cell = m_cells[static_cast<size_t>(y) * m_width + x];
      GndCell src;
      gnd.GetCell(x, y, &src);
      std::copy(src.h, src.h + 4, cell.h);
      // The map is centred on the world's origin with the half rounded down: at width 5, cell 2
      // starts at x = 0. WorldToCell adds the same half back, so the two must change together.
      const float x0 = static_cast<float>(x - m_width / 2) * s, x1 = x0 + s;
      const float z0 = static_cast<float>(y - m_height / 2) * s, z1 = z0 + s;
      cell.pos[0] = {x0, 0, z0}, cell.pos[1] = {x1, 0, z0}, cell.pos[2] = {x0, 0, z1},
      cell.pos[3] = {x1, 0, z1};
      // The corner order used throughout: 0 is low x and low z, 1 high x, 2 high z, 3 both high.
      const vector3d top[4] = {
          {x0, src.h[0], z0}, {x1, src.h[1], z0}, {x0, src.h[2], z1}, {x1, src.h[3], z1}};
      cell.top = fill(src.topSurface, cell, top);
      GndCell next;
      // A front wall joins this cell's high z edge to the low z edge of the next row, so the last
      // row has none.
      if (y + 1 < m_height && gnd.GetCell(x, y + 1, &next)) {
        const vector3d front[4] = {
            {x0, src.h[2], z1}, {x1, src.h[3], z1}, {x0, next.h[0], z1}, {x1, next.h[1], z1}};
        // The cell's light must come from its top, so the value is put back after fill has
        // overwritten it for the wall.
        uint8_t keep[3] = {cell.light[0], cell.light[1], cell.light[2]};
        cell.front = fill(src.frontSurface, cell, front);
        std::copy(keep, keep + 3, cell.light);
      }
      if (x + 1 < m_width && gnd.GetCell(x + 1, y, &next)) {
        // The wall runs from high z to low z: this cell's corners 3 and 1 above or below the
        // neighbour's 2 and 0.
        const vector3d right[4] = {
            {x1, src.h[3], z1}, {x1, src.h[1], z0}, {x1, next.h[2], z1}, {x1, next.h[0], z0}};
        uint8_t keep[3] = {cell.light[0], cell.light[1], cell.light[2]};
        cell.right = fill(src.rightSurface, cell, right);
        std::copy(keep, keep + 3, cell.light);
      }
      // The box spans all sides of the cell. A cell without any keeps lo greater than hi, which
      // DrawCells takes as no box.
      CellBox& box = m_cellBoxes[static_cast<size_t>(y) * m_width + x];
      for (const Surface* side : {cell.top, cell.front, cell.right})
        if (side)
          for (const Vertex& v : side->vert) {
            const float p[3] = {v.x, v.y, v.z};
            for (int k = 0; k < 3; ++k)
              box.lo[k] = std::min(box.lo[k], p[k]), box.hi[k] = std::max(box.hi[k], p[k]);
          }
    }
  }
  // Lighting reads the heights and colours of neighbours on every side, so it must wait until all
  // cells are filled.
  LightCells(lightDir, diffuse, ambient);
  return true;
}

// Outside the map, or for a cell without a top, the colour is 0, which Shade turns into opaque
// black.
uint32_t CGround::BaseColor(int x, int y) const {
  const Cell* c = GetCell(x, y);
  return c && c->top ? c->top->color : 0;
}

// Works in two passes: first the face normals of all cells, then the vertex colours from the
// normals and base colours around each corner.
void CGround::LightCells(const vector3d& light, const float* diffuse, const float* ambient) {
  const float s = m_cellSize;
  m_normals.assign(m_cells.size() * 2, vector3d{0, 1, 0});
  for (size_t i = 0; i < m_cells.size(); ++i) {
    const float* h = m_cells[i].h;
    // Triangle A has corners 0, 1 and 2, triangle B corners 1, 2 and 3. Normals have a positive y,
    // and flat ground gives (0, 1, 0). With cell size 10 and heights 0, 10, 0, A is (-100, 100, 0)
    // before scaling, about (-0.71, 0.71, 0) after.
    m_normals[i * 2] = Normalise({(h[0] - h[1]) * s, s * s, (h[0] - h[2]) * s});
    m_normals[i * 2 + 1] = Normalise({(h[2] - h[3]) * s, s * s, (h[1] - h[3]) * s});
  }
  auto add = [&](vector3d& sum, int x, int y, int corner, float height, bool a, bool b) {
    const Cell* c = GetCell(x, y);
    // A neighbour counts only if its corner has exactly the same height, so slopes shade smoothly
    // while the edge of a step stays sharp.
    if (!c || c->h[corner] != height) return;
    const size_t i = static_cast<size_t>(y) * m_width + x;
    if (a) sum = {sum.x + m_normals[i * 2].x, sum.y + m_normals[i * 2].y, sum.z + m_normals[i * 2].z};
    if (b)
      sum = {sum.x + m_normals[i * 2 + 1].x, sum.y + m_normals[i * 2 + 1].y, sum.z + m_normals[i * 2 + 1].z};
  };
  for (int y = 0; y < m_height; ++y) {
    for (int x = 0; x < m_width; ++x) {
      Cell& cell = m_cells[static_cast<size_t>(y) * m_width + x];
      const float* h = cell.h;
      if (cell.top) {
        vector3d n[4] = {};
        // The flags name the triangles touching that corner: corner 0 only A, corner 3 only B,
        // corners 1 and 2 both.
        add(n[0], x, y, 0, h[0], true, false);
        add(n[0], x, y - 1, 2, h[0], true, true);
        add(n[0], x - 1, y, 1, h[0], true, true);
        add(n[0], x - 1, y - 1, 3, h[0], false, true);
        add(n[1], x, y, 1, h[1], true, true);
        add(n[1], x + 1, y, 0, h[1], true, false);
        add(n[1], x, y - 1, 3, h[1], false, true);
        add(n[1], x + 1, y - 1, 2, h[1], true, true);
        add(n[2], x, y, 2, h[2], true, true);
        add(n[2], x - 1, y, 3, h[2], false, true);
        add(n[2], x, y + 1, 0, h[2], true, false);
        add(n[2], x - 1, y + 1, 1, h[2], true, true);
        add(n[3], x, y, 3, h[3], false, true);
        add(n[3], x + 1, y, 2, h[3], true, true);
        add(n[3], x, y + 1, 1, h[3], true, true);
        add(n[3], x + 1, y + 1, 0, h[3], true, false);
        // Each corner takes the base colour of the cell that starts there, so colours run smoothly
        // from cell to cell.
        const uint32_t base[4] = {BaseColor(x, y), BaseColor(x + 1, y), BaseColor(x, y + 1),
                                  BaseColor(x + 1, y + 1)};
        for (int k = 0; k < 4; ++k)
          cell.top->vert[k].color = Shade(base[k], Normalise(n[k]), light, diffuse, ambient);
      }
      const uint32_t below = BaseColor(x, y + 1), belowRight = BaseColor(x + 1, y + 1),
                     right = BaseColor(x + 1, y);
      if (cell.front) {
        const Cell* next = GetCell(x, y + 1);
        // This cell is the higher one when its y is smaller. The normal then points back under it,
        // the same inward sense as the positive y of the top normals.
        const vector3d n = next && h[2] < next->h[0] ? vector3d{0, 0, -1} : vector3d{0, 0, 1};
        const uint32_t base[4] = {below, belowRight, below, belowRight};
        for (int k = 0; k < 4; ++k) cell.front->vert[k].color = Shade(base[k], n, light, diffuse, ambient);
      }
      if (cell.right) {
        const Cell* next = GetCell(x + 1, y);
        const vector3d n = next && h[2] < next->h[0] ? vector3d{-1, 0, 0} : vector3d{1, 0, 0};
        // Corners 0 and 2 of this wall lie at high z, 1 and 3 at low z, hence the alternating
        // colours.
        const uint32_t base[4] = {belowRight, right, belowRight, right};
        for (int k = 0; k < 4; ++k) cell.right->vert[k].color = Shade(base[k], n, light, diffuse, ambient);
      }
    }
  }
}

// The range is 0 to 0 outside the map. A cell without a top gives an inverted range, which
// GetHeightRange's minimum and maximum then ignore.
void CGround::GetCellHeightRange(int x, int y, float* minY, float* maxY) const {
  const Cell* c = GetCell(x, y);
  if (!c) {
    *minY = *maxY = 0.0f;
    return;
  }
  *minY = 999999.0f, *maxY = -999999.0f;
  if (!c->top) return;
  for (const Vertex& v : c->top->vert) *minY = std::min(*minY, v.y), *maxY = std::max(*maxY, v.y);
}

void CGround::GetHeightRange(int x0, int y0, int x1, int y1, float* minY, float* maxY) const {
  *minY = *maxY = 0.0f;
  // Both ends are inclusive, and a range one cell wide or high also gives 0 to 0. With the ends in
  // order, two corners inside the map put the whole range inside.
  if (!GetCell(x0, y0) || !GetCell(x1, y1) || x0 >= x1 || y0 >= y1) return;
  *minY = 999999.0f, *maxY = -999999.0f;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      float lo, hi;
      GetCellHeightRange(x, y, &lo, &hi);
      *minY = std::min(*minY, lo), *maxY = std::max(*maxY, hi);
    }
}

void CGround::WorldToCell(float x, float z, int* cx, int* cy) const {
  *cx = HoldCellIndex(x / m_cellSize) + m_width / 2;
  *cy = HoldCellIndex(z / m_cellSize) + m_height / 2;
}

void CGround::GetCellLightColor(float x, float z, uint8_t (&rgb)[3]) const {
  int cx, cy;
  WorldToCell(x, z, &cx, &cy);
  const Cell* c = GetCell(cx, cy);
  // A position off the map gets full white.
  for (int k = 0; k < 3; ++k) rgb[k] = c ? c->light[k] : 255;
}

void CGround::GetLightmapTexel(int ax, int ay, int* shadow, int* r, int* g, int* b) const {
  *shadow = *r = *g = *b = 255;
  // Tested before halving, because -1 / 2 is 0 and would land in the first cell.
  if (ax < 0 || ay < 0) return;
  const Cell* c = GetCell(ax / 2, ay / 2);
  if (!c || !c->top || !c->top->lightmap) return;
  // Attribute cell (5, 2) lies in ground cell (2, 1) and takes corner 1.
  const uint32_t t = c->top->lightmap->corner[(ax & 1) + (ay & 1) * 2];
  *shadow = static_cast<int>(t >> 24), *r = (t >> 16) & 0xFF, *g = (t >> 8) & 0xFF, *b = t & 0xFF;
}

void CGround::ComputeCellColors() {
  if (!g_isLightMap || !m_attr) return;
  const int aw = m_width * 2, ah = m_height * 2;
  for (int y = 0; y < ah; ++y) {
    for (int x = 0; x < aw; ++x) {
      const AttrCell* ac = m_attr->GetCell(x, y);
      const float a = ac ? (ac->h[0] + ac->h[1] + ac->h[2] + ac->h[3]) * 0.25f : 0.0f;
      float t, unused;
      GetCellHeightRange(x / 2, y / 2, &t, &unused);
      float* out = &m_cellColors[(static_cast<size_t>(y) * aw + x) * 3];
      // An attribute cell more than 2.5 above the highest point of the ground is not lit by its
      // light map and stays white: ground at 0 and a mean of -5 give -2.5 > -5. A cell without a
      // top also ends here through its inverted range.
      if (t - 2.5f > a) {
        out[0] = out[1] = out[2] = 1.0f;
        continue;
      }
      int S = 0, R = 0, G = 0, B = 0;
      static const int kOffsets[5][2] = {{0, 0}, {0, -1}, {0, 1}, {1, 0}, {-1, 0}};
      // Averages the cell with its four neighbours to soften the steps; neighbours without a light
      // map count as 255.
      for (const auto& o : kOffsets) {
        int s, r, g, b;
        GetLightmapTexel(x + o[0], y + o[1], &s, &r, &g, &b);
        S += s, R += r, G += g, B += b;
      }
      // Five shadow values of 255 add up to 1275, and the factor is 1 / 1275, so m runs from 0 to
      // 1.
      const float m = static_cast<float>(S) * 0.0007843137f;
      // The factor is 1 / 640, so an average colour value of 128 adds 1.
      out[0] = static_cast<float>(R) * 0.0015625f + m;
      out[1] = static_cast<float>(G) * 0.0015625f + m;
      out[2] = static_cast<float>(B) * 0.0015625f + m;
      const float top = std::max({out[0], out[1], out[2]});
      // Dividing all three by the largest keeps the hue where clamping would not: 1.5, 1, 1
      // becomes 1, 0.67, 0.67.
      if (top > 1.0f) out[0] /= top, out[1] /= top, out[2] /= top;
    }
  }
}

void CGround::GetCellColor(int ax, int ay, float* r, float* g, float* b) const {
  *r = *g = *b = 1.0f;
  if (ax < 0 || ay < 0 || ax >= m_width * 2 || ay >= m_height * 2 || m_cellColors.empty()) return;
  const float* c = &m_cellColors[(static_cast<size_t>(ay) * m_width * 2 + ax) * 3];
  *r = c[0], *g = c[1], *b = c[2];
}

// The x and z are those of the whole ground cell, while the heights come from the attribute cell
// if there is one. DrawCellQuad cuts the quad down to its quarter.
bool CGround::GetCellQuad(vector3d (&quad)[4], int ax, int ay) const {
  if (ax < 0 || ay < 0) return false;
  const Cell* c = GetCell(ax / 2, ay / 2);
  if (!c || !c->top) return false;
  for (int k = 0; k < 4; ++k) quad[k] = {c->top->vert[k].x, c->top->vert[k].y, c->top->vert[k].z};
  const AttrCell* a = m_attr ? m_attr->GetCell(ax, ay) : nullptr;
  if (a)
    for (int k = 0; k < 4; ++k) quad[k].y = a->h[k];
  return true;
}

void CGround::SetWater(float level, int32_t type, int32_t animSpeed, int32_t wavePitch, int32_t waveSpeed,
                       float waveHeight) {
  m_waterLevel = level;
  m_waterType = type;
  // A speed of 0 or below would divide by zero: the water then stands on its first frame.
  m_waterAnimSpeed = animSpeed;
  m_wavePitch = wavePitch;
  // The remainder keeps its sign and stays below a full turn, so the single wrap in ProcessWater
  // is enough: 180 + 359 = 539 comes back to 179.
  m_waveSpeed = waveSpeed % 360;
  m_waveHeight = waveHeight;
}

void CGround::ProcessWater() {
  if (m_waterAnimSpeed > 0) {
    // Each of the 32 frames lasts m_waterAnimSpeed ticks. At speed 3 the count wraps at 96, and
    // tick 7 shows frame 2.
    if (++m_waterTick >= m_waterAnimSpeed * 32) m_waterTick = 0;
  }
  char name[64];
  static const char* const kFolder = plat::Cp949("\xec\x9b\x8c\xed\x84\xb0\\");  // the water folder
  // Type 1 at frame 5 gives water105.jpg.
  std::snprintf(name, sizeof name, "%swater%d%02d.jpg", kFolder, m_waterType, GetWaterFrame());
  m_waterTexture = g_textureMgr.GetTexture(name, false);
  m_wavePhase += m_waveSpeed;
  // Waves running the other way (a negative speed) wrap at the other end, so the phase stays a half turn
  // either side of 0 however long the map is shown.
  if (m_wavePhase > 180) m_wavePhase -= 360;
  if (m_wavePhase < -180) m_wavePhase += 360;
}
