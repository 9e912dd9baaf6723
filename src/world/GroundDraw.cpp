// Drawing the terrain: water, cell surfaces in one or two passes, and textured quads on single attribute
// cells.
#include "effect/WeatherMgr.h"
#include "gfx/3dDevice.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "world/Ground.h"
#include "world/Scene.h"
#include "world/View.h"

#include <algorithm>
#include <cmath>

namespace {

// Whether a box lies wholly in front of the eye and wholly beyond one screen
// edge, so that every point of it projects off that edge. Boxes within a
// rounding margin of an edge are left to the screen test.
bool OffScreen(const Plane* planes, const float (&lo)[3], const float (&hi)[3]) {
  // In world units, since the planes' distances are compared with it directly.
  constexpr float kMargin = 0.05f;
  const float c[3] = {(lo[0] + hi[0]) * 0.5f, (lo[1] + hi[1]) * 0.5f, (lo[2] + hi[2]) * 0.5f};
  const float e[3] = {(hi[0] - lo[0]) * 0.5f, (hi[1] - lo[1]) * 0.5f, (hi[2] - lo[2]) * 0.5f};
  // Returns the signed distance of the box's centre from a plane, and in radius how far the box
  // reaches from its centre along the plane's normal.
  auto distance = [&](const Plane& p, float* radius) {
    *radius = std::fabs(p.a) * e[0] + std::fabs(p.b) * e[1] + std::fabs(p.c) * e[2];
    return p.a * c[0] + p.b * c[1] + p.c * c[2] + p.d;
  };
  float radius;
  // If the nearest point of the box is less than 1 in front of the eye, the edge planes cannot
  // settle the matter, so the box is kept.
  if (distance(planes[4], &radius) - radius < 1.0f) return false;
  // Even the corner nearest to the screen must lie beyond the edge. A centre at -12 with radius 10
  // gives -2 and is off; a centre at -10 gives 0 and is kept.
  for (int i = 0; i < 4; ++i)
    if (distance(planes[i], &radius) + radius < -kMargin) return true;
  return false;
}

uint32_t ToByte(float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f); }

// Copies the position only; the caller must still set colours and texture coordinates.
void CopyScreen(ScreenVertex& out, const ScreenVertex& p) {
  out.x = p.x, out.y = p.y, out.z = p.z, out.oow = p.oow;
}

}  // namespace

// Draws an inclusive range of cells, cut to the map, giving each cell one turn per frame. Water is
// tested and queued ahead of the cell's own surfaces.
void CGround::DrawCells(const C3dMatrix& view, int x0, int y0, int x1, int y1, bool clip,
                        const Plane* cullPlanes) {
  CRenderer& r = *g_renderer;
  // Water quads reach anywhere between the lowest and the highest wave.
  const float waveLow = m_waterLevel - std::fabs(m_waveHeight),
              waveHigh = m_waterLevel + std::fabs(m_waveHeight);
  // Without clip or planes no cell is culled here.
  const bool cull = clip && cullPlanes && m_cellBoxes.size() == m_cells.size();
  x0 = std::max(x0, 0), y0 = std::max(y0, 0);
  x1 = std::min(x1, m_width - 1), y1 = std::min(y1, m_height - 1);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const size_t index = static_cast<size_t>(y) * m_width + x;
      CellBox& box = m_cellBoxes[index];
      // The stamp keeps overlapping ranges from drawing a cell twice. It is set before culling, so
      // a culled cell is not tested again in this frame.
      if (box.frameStamp == r.m_frameCounter) continue;
      box.frameStamp = r.m_frameCounter;
      // A cell without surfaces has lo greater than hi, so its box cannot be tested.
      if (cull && box.lo[0] <= box.hi[0]) {
        // Only y is widened, for the water quad has the same x and z extent as the top.
        const float lo[3] = {box.lo[0], std::min(box.lo[1], waveLow), box.lo[2]};
        const float hi[3] = {box.hi[0], std::max(box.hi[1], waveHigh), box.hi[2]};
        if (OffScreen(cullPlanes, lo, hi)) continue;
      }
      Cell& cell = m_cells[index];
      if (cell.top) {
        // Heights grow downwards, so the largest y is the deepest corner.
        float deepest = cell.top->vert[0].y;
        for (const Vertex& v : cell.top->vert) deepest = std::max(deepest, v.y);
        // A top wholly above the lowest wave is never under water.
        if (deepest > waveLow) DrawWater(view, cell, x, y);
        DrawSurface(view, *cell.top, clip);
      }
      if (cell.front) DrawSurface(view, *cell.front, clip);
      if (cell.right) DrawSurface(view, *cell.right, clip);
    }
  }
}

void CGround::DrawWater(const C3dMatrix& view, Cell& cell, int x, int y) {
  CRenderer& r = *g_renderer;
  float wh[4];
  if (m_waveHeight != 0.0f) {
    // A corner's wave depends only on its x + y, so cells sharing a corner agree on its height:
    // corner 1 of (x, y) and corner 0 of (x + 1, y) both get x + y. The double remainder in the
    // angle brings negative ones into 0 to 359, for example -50 to 310.
    const int base = x + y - 1;
    const int offs[4] = {0, 1, 1, 2};
    for (int k = 0; k < 4; ++k)
      wh[k] = m_waterLevel +
              m_waveHeight * GetSin((((m_wavePhase + (base + offs[k]) * m_wavePitch) % 360) + 360) % 360);
  } else {
    std::fill(wh, wh + 4, m_waterLevel);
  }
  bool below = false;
  // Corners 1 and 2 have equal waves, midway along the cell's diagonal. One top corner deeper than
  // that is enough to draw water.
  for (const Vertex& v : cell.top->vert) below |= v.y > wh[1] && v.y > wh[2];
  if (!below) return;
  ScreenVertex p[4];
  for (int k = 0; k < 4; ++k) {
    // The height is stored in the cell, whose x and z Build has set and which do not change.
    cell.pos[k].y = wh[k];
    r.ProjectPoint(cell.pos[k], view, &p[k]);
  }
  // Keeps only quads wound the right way on the screen: with corner 0 at (0, 0), 1 at (10, 0) and
  // 2 at (0, -10), the test is 0 > -100. Quads turned over or without area are dropped.
  if (!((p[1].y - p[0].y) * (p[2].x - p[0].x) > (p[2].y - p[0].y) * (p[1].x - p[0].x))) return;
  // Covers a draw before the first water step; it also moves the waves on by one step, after wh
  // was worked out.
  if (!m_waterTexture) ProcessWater();
  RenderQuad* q = r.AllocQuad();
  // One water picture spans 4 by 4 cells, so column 6 starts at u = 0.5.
  const float u = static_cast<float>(x % 4) * 0.25f, v = static_cast<float>(y % 4) * 0.25f;
  const float us[4] = {u, u + 0.25f, u, u + 0.25f}, vs[4] = {v, v, v + 0.25f, v + 0.25f};
  uint32_t colour = 0x90FFFFFFu;
  // Lava-like water glows in the map's ambient colour, but not to a blinded player.
  if (m_waterType == 4 && !IsPlayerBlind()) {
    const float* a = g_weatherMgr.m_baseColor;
    colour = 0xFF000000u | ToByte(a[0]) << 16 | ToByte(a[1]) << 8 | ToByte(a[2]);
  }
  for (int k = 0; k < 4; ++k) {
    CopyScreen(q->quad[k], p[k]);
    q->quad[k].color = colour;
    q->quad[k].specular = 0xFF000000u;
    q->quad[k].tu = us[k], q->quad[k].tv = vs[k];
  }
  q->texture = m_waterTexture;
  r.AddPrimitive(q, kPrimBlended);
}

// Projects one cell side and queues it with the weather's light applied. A surface with a light
// map takes either one quad with two textures or two quads, one per pass.
void CGround::DrawSurface(const C3dMatrix& view, Surface& s, bool clip) {
  CRenderer& r = *g_renderer;
  ScreenVertex p[4];
  for (int k = 0; k < 4; ++k) r.ProjectPoint({s.vert[k].x, s.vert[k].y, s.vert[k].z}, view, &p[k]);
  if (clip) {
    const float w = static_cast<float>(r.m_width), h = static_cast<float>(r.m_height);
    bool right = true, left = true, bottom = true, top = true;
    // A quad is dropped only when all four corners are beyond the same edge; one that straddles a
    // corner of the screen is kept.
    for (const ScreenVertex& v : p) right &= v.x >= w, left &= v.x < 0, bottom &= v.y >= h, top &= v.y < 0;
    if (right || left || bottom || top) return;
  }
  const float* f = g_weatherMgr.m_lightFactor;
  uint32_t colour[4];
  for (int k = 0; k < 4; ++k) {
    const uint32_t c = s.vert[k].color;
    // The factors must lie within 0 to 1: a product above 255 would run into the next channel.
    // Alpha passes unchanged.
    colour[k] = (c & 0xFF000000u) | static_cast<uint32_t>(((c >> 16) & 0xFF) * f[0]) << 16 |
                static_cast<uint32_t>(((c >> 8) & 0xFF) * f[1]) << 8 |
                static_cast<uint32_t>((c & 0xFF) * f[2]);
  }
  const bool lightmap = g_isLightMap && s.lightmapPage;
  // With two texture stages a single vertex carries both coordinate pairs, so no second quad
  // follows.
  if (lightmap && g_twoStageLightMap) {
    GroundPrim* g = r.AllocGroundQuad();
    g->verts = g->quad;
    g->numVerts = 4;
    g->texture = s.texture;
    g->lightmap = s.lightmapPage;
    for (int k = 0; k < 4; ++k) {
      g->quad[k] = {p[k].x,      p[k].y,      p[k].z,      p[k].oow,     colour[k],
                    0xFF000000u, s.vert[k].u, s.vert[k].v, s.vert[k].lu, s.vert[k].lv};
    }
    r.AddGroundPrimitive(g, 0);
    return;
  }
  // With one stage the light map goes into a pass of its own, using the lu and lv coordinates, and
  // the textured quad below follows in the ground pass.
  if (lightmap) {
    RenderQuad* q = r.AllocQuad();
    for (int k = 0; k < 4; ++k) {
      CopyScreen(q->quad[k], p[k]);
      q->quad[k].color = colour[k], q->quad[k].specular = 0xFF000000u;
      q->quad[k].tu = s.vert[k].lu, q->quad[k].tv = s.vert[k].lv;
    }
    q->texture = s.lightmapPage;
    r.AddPrimitive(q, kPrimLightMapPass);
  }
  RenderQuad* q = r.AllocQuad();
  for (int k = 0; k < 4; ++k) {
    CopyScreen(q->quad[k], p[k]);
    q->quad[k].color = colour[k], q->quad[k].specular = 0xFF000000u;
    q->quad[k].tu = s.vert[k].u, q->quad[k].tv = s.vert[k].v;
  }
  q->texture = s.texture;
  r.AddPrimitive(q, kPrimGroundPage);
}

void CGround::DrawHighlight(const C3dMatrix& view, int ax, int ay, uint32_t color) {
  // Negative indices are caught before halving, which would round -1 to 0.
  const Cell* c = ax < 0 || ay < 0 ? nullptr : GetCell(ax / 2, ay / 2);
  if (!c || !c->top) return;
  static const float kUv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  DrawCellQuad(view, ax, ay, color, g_textureMgr.GetTexture("grid.tga", false), kUv);
}

void CGround::DrawCellQuad(const C3dMatrix& view, int ax, int ay, uint32_t color, CTexture* texture,
                           const float (&uv)[4][2]) {
  vector3d v[4];
  if (!GetCellQuad(v, ax, ay)) return;
  // Copied because the loop moves the corners it compares against.
  const vector3d v0 = v[0], v1 = v[1], v2 = v[2];
  for (vector3d& p : v) {
    // An odd index keeps the half with the higher coordinate, an even one the lower half: a cell
    // from x = 0 to 10 becomes 5 to 10 for odd ax and 0 to 5 for even. The other axis works alike.
    if (ax & 1) {
      if (p.x < v1.x) p.x = (p.x + v1.x) * 0.5f;
    } else if (p.x > v0.x) {
      p.x = (p.x + v0.x) * 0.5f;
    }
    if (ay & 1) {
      if (p.z < v2.z) p.z = (p.z + v2.z) * 0.5f;
    } else if (p.z > v0.z) {
      p.z = (p.z + v0.z) * 0.5f;
    }
  }
  CRenderer& r = *g_renderer;
  RenderQuad* q = r.AllocQuad();
  const float ru = texture && texture->GetWidth()
                       ? static_cast<float>(texture->GetImageWidth()) / texture->GetWidth()
                       : 1.0f;
  const float rv = texture && texture->GetHeight()
                       ? static_cast<float>(texture->GetImageHeight()) / texture->GetHeight()
                       : 1.0f;
  for (int k = 0; k < 4; ++k) {
    r.ProjectPoint(v[k], view, &q->quad[k]);
    // A small step in depth keeps the quad from lying at exactly the depth of the ground beneath
    // it.
    q->quad[k].z -= 1.0f / 32768.0f;
    q->quad[k].color = color;
    q->quad[k].specular = 0xFF000000u;
    q->quad[k].tu = uv[k][0] * ru, q->quad[k].tv = uv[k][1] * rv;
  }
  q->texture = texture;
  // The alpha of the given colour, together with that of the texture, decides how much ground
  // shows through.
  q->srcBlend = plat::kBlendSrcAlpha;
  q->destBlend = plat::kBlendInvSrcAlpha;
  r.AddPrimitive(q, kPrimBlended);
}
