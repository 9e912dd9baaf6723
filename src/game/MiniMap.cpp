// Minimap: the map picture, the player's arrow, party and guild members, server marks and the boss, top
// right.
#include "game/MiniMap.h"

#include "app/ModeDraw.h"
#include "game/GameMode.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "res/3dAttr.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "world/GameActor.h"
#include "world/GameObject.h"
#include "world/LocalPlayer.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>

namespace {

// The picture and the marks get separate depths so that they do not compete at one value.
// DrawTriangle also uses kMarkDepth as the reciprocal w and derives its z from it.
constexpr float kMapDepth = 0.0998f;
constexpr float kMarkDepth = 0.0999f;
constexpr uint32_t kBlinkLifeMs = 15000;

// Corners are truncated to whole pixels.
void DrawRect(float l, float t, float r, float b, int angle, float depth, uint32_t color, CTexture* texture) {
  // Both edges of a side are cut the same way, so a mark keeps its size while it moves: x = 100.6
  // with half width 5 gives 95 to 105.
  const ImageRect rect{static_cast<int>(l), static_cast<int>(t), static_cast<int>(r), static_cast<int>(b)};
  DrawImage(rect, angle, depth, color, texture, 0, 0, 1, 1);
}

CTexture* InterfaceTexture(const char* name) {
  // The minimap pictures are fetched at full quality whatever the setting.
  const int divisor = g_textureDetailDivisor;
  // The divisor is a shared global, so it is changed just around this one call. Without the
  // restore below, later textures would be fetched at full quality too.
  g_textureDetailDivisor = 1;
  CTexture* texture = g_textureMgr.GetTexture(name, false);
  g_textureDetailDivisor = divisor;
  return texture;
}

// (cx, cy) is the centre and ax, ay are full extents. A mark that would cross the edge is refused
// whole: with ax = 128 and half = 2, x may lie from cx - 62 to cx + 62.
bool InsideSquare(float x, float y, float half, float ax, float ay, float cx, float cy) {
  return x - half >= cx - ax / 2 && x + half <= cx + ax / 2 && y - half >= cy - ay / 2 &&
         y + half <= cy + ay / 2;
}

}  // namespace

// The longer grid side fills the 128 pixels and the other shrinks in proportion: a 200 x 100 grid
// gives sx = 128 and sy = 64. Sides below 1 count as 1, which avoids a division by zero here and
// in CellToPixel.
CMinimapGeometry::CMinimapGeometry(const MinimapInput& in)
    : m_w(in.screenWidth),
      m_gridW(static_cast<float>(std::max(in.gridWidth, 1))),
      m_gridH(static_cast<float>(std::max(in.gridHeight, 1))) {
  const float m = std::max(m_gridW, m_gridH);
  sx = kSize * m_gridW / m;
  sy = kSize * m_gridH / m;
  const float zoom = in.zoom > 0 ? in.zoom : 1.0f;
  // Half the visible share of the texture: zoom 2 gives r = 0.25, so half of each side shows.
  const float r = 1.0f / (2.0f * zoom);
  const float cu = static_cast<float>(in.playerCellX) / m_gridW;
  // Cell y grows upwards while texture v grows downwards, hence the flip.
  const float cv = (m_gridH - static_cast<float>(in.playerCellY)) / m_gridH;
  tu0 = cu - r, tu1 = cu + r, tv0 = cv - r, tv1 = cv + r;
  // At a border the window is shifted back inside, not cut: at zoom 2, cu = 0.1 gives -0.15 to
  // 0.35, which becomes 0 to 0.5. The caps at 1 and 0 matter for zooms below 1, where 2r exceeds
  // the texture.
  if (tu0 < 0) tu0 = 0, tu1 = std::min(2 * r, 1.0f);
  if (tv0 < 0) tv0 = 0, tv1 = std::min(2 * r, 1.0f);
  if (tu1 > 1) tu1 = 1, tu0 = std::max(1 - 2 * r, 0.0f);
  if (tv1 > 1) tv1 = 1, tv0 = std::max(1 - 2 * r, 0.0f);
}

// Places the cell on the unzoomed square, with the shorter side centred by (kSize - a) / 2, then
// moves and stretches it by the visible window. On a 200 x 100 grid at zoom 1 with ay = 64, cy =
// 25 gives 64 - 16 + 32 = 80, plus the margin 96.
void CMinimapGeometry::CellToPixel(float cx, float cy, float ax, float ay, float* x, float* y) const {
  const float du = tu1 - tu0, dv = tv1 - tv0;
  *x = Left() - tu0 * kSize / du + (cx * ax / m_gridW + (kSize - ax) / 2) / du;
  *y = kMargin - tv0 * kSize / dv + (ay - cy * ay / m_gridH + (kSize - ay) / 2) / dv;
}

// World position 0 lies at cell cells / 2. The floor keeps positions beyond the low edge negative:
// -502 with cell size 5 and 200 cells gives -0.4 and so -1, where a plain cast would give 0.
int WorldToMinimapCell(float position, float cellSize, int cells) {
  return static_cast<int>(std::floor(position / cellSize + static_cast<float>(cells / 2)));
}

void CGameMode::DrawMinimap() {
  if (!g_windowMgr.FindWindow(WID_MINIMAP_ZOOM) || !m_world || !m_world->GetAttr() || !m_world->GetPlayer())
    return;
  const C3dAttr* attr = m_world->GetAttr();
  const CLocalPlayer* player = m_world->GetPlayer();
  const float cellSize = static_cast<float>(std::max(attr->GetCellSize(), 1));
  MinimapInput in;
  in.screenWidth = g_renderer ? g_renderer->m_width : 0;
  in.gridWidth = attr->m_width;
  in.gridHeight = attr->m_height;
  in.playerCellX = WorldToMinimapCell(player->m_pos.x, cellSize, attr->m_width);
  // The grid's second axis is world z; m_pos.y is the height.
  in.playerCellY = WorldToMinimapCell(player->m_pos.z, cellSize, attr->m_height);
  in.playerFacing = player->m_roty;
  in.zoom = g_windowMgr.m_minimapZoom;
  in.color = g_windowMgr.m_minimapColor;
  // Borrowed from m_minimapName, so the input must not outlive that string or a change to it.
  in.imageName = m_minimapName.c_str();
  DrawMinimapAt(in);
}

void CGameMode::DrawMinimapAt(const MinimapInput& in) {
  const CMinimapGeometry g(in);
  const float left = g.Left(), top = static_cast<float>(CMinimapGeometry::kMargin);
  const ImageRect square{static_cast<int>(left), static_cast<int>(top),
                         static_cast<int>(left) + CMinimapGeometry::kSize,
                         static_cast<int>(top) + CMinimapGeometry::kSize};
  DrawImage(square, 0, kMapDepth, in.color, InterfaceTexture(in.imageName), g.tu0, g.tv0, g.tu1, g.tv1);

  float x = 0, y = 0;
  g.CellToPixel(static_cast<float>(in.playerCellX), static_cast<float>(in.playerCellY), g.sx, g.sy, &x, &y);
  const int angle = 180 - static_cast<int>(in.playerFacing);
  CTexture* arrow = InterfaceTexture(plat::Cp949("유저인터페이스\\map\\map_arrow.bmp"));
  // The same arrow, larger, dark and translucent, is drawn first as a shadow under the white one.
  DrawRect(x - 7, y - 7, x + 7, y + 9, angle, kMarkDepth, 0x77333333, arrow);
  DrawRect(x - 5, y - 5, x + 5, y + 5, angle, kMarkDepth, 0xFFFFFFFF, arrow);

  // Members and the boss use the map's aspect only at zoom 1.
  const float ax = in.zoom == 1.0f ? g.sx : 128.0f, ay = in.zoom == 1.0f ? g.sy : 128.0f;
  if (m_isBossShown) DrawBossMarker(g, ax, ay);
  DrawMemberMarks(g, ax, ay);
  DrawBlinkMarks(g);
}

void CGameMode::DrawBossMarker(const CMinimapGeometry& g, float ax, float ay) {
  if (m_bossX < 0 || m_bossY < 0) return;
  float x = 0, y = 0;
  g.CellToPixel(static_cast<float>(m_bossX), static_cast<float>(m_bossY), ax, ay, &x, &y);
  // Kept inside the square: a boss out of view sits at its edge.
  const float cx = g.CentreX(), cy = CMinimapGeometry::CentreY();
  // The 6 is the mark's half size, so the whole picture stays inside: with ax = 128, x is held
  // from cx - 58 to cx + 58.
  x = std::min(std::max(x, cx - ax / 2 + 6), cx + ax / 2 - 6);
  y = std::min(std::max(y, cy - ay / 2 + 6), cy + ay / 2 - 6);
  DrawRect(x - 6, y - 6, x + 6, y + 6, 0, kMarkDepth, 0xFFFFFFFF,
           InterfaceTexture(plat::Cp949("유저인터페이스\\map\\bossmonster.bmp")));
}

void CGameMode::DrawMemberMarks(const CMinimapGeometry& g, float ax, float ay) {
  if (m_memberMarks.empty() && m_memberMarks2.empty()) return;
  const float cx = g.CentreX(), cy = CMinimapGeometry::CentreY();
  float x = 0, y = 0;
  for (const auto& [aid, mark] : m_memberMarks) {
    g.CellToPixel(static_cast<float>(mark.x), static_cast<float>(mark.y), ax, ay, &x, &y);
    // Unlike the boss, a member out of view is left out, not held at the edge.
    if (!InsideSquare(x, y, 2, ax, ay, cx, cy)) continue;
    // The translucent white square is one pixel larger on each side and so leaves a rim around the
    // coloured one.
    DrawRect(x - 3, y - 3, x + 3, y + 3, 0, kMarkDepth, 0x99FFFFFF, nullptr);
    DrawRect(x - 2, y - 2, x + 2, y + 2, 0, kMarkDepth, mark.color, nullptr);
  }
  for (const auto& [aid, mark] : m_memberMarks2) {
    if (m_memberMarks.count(aid)) continue;  // a party member is drawn once, as a square
    g.CellToPixel(static_cast<float>(mark.x), static_cast<float>(mark.y), ax, ay, &x, &y);
    if (!InsideSquare(x, y, 2, ax, ay, cx, cy)) continue;
    DrawTriangle(x, y, 3.0f, 0xAAFFFFFF);
    DrawTriangle(x, y, 2.0f, mark.color);
  }
}

void CGameMode::DrawTriangle(float x, float y, float size, uint32_t color) {
  if (!g_renderer) return;
  RenderQuad* q = g_renderer->AllocQuad();
  q->texture = nullptr;
  q->SetQuad(x, y, x, y, RhwToZ(kMarkDepth), kMarkDepth, color, 0, 0, 1, 1);
  const float h = size * std::sqrt(3.0f);
  // The fourth corner repeats the second, so half of the quad has no area and one triangle
  // remains. It is equilateral and centred on (x, y): size 2 puts the tip at y - 4 and the base at
  // y + 2.
  const float px[4] = {x, x - h, x + h, x - h}, py[4] = {y - 2 * size, y + size, y + size, y + size};
  for (int i = 0; i < 4; ++i) {
    q->quad[i].x = px[i];
    q->quad[i].y = py[i];
    q->quad[i].specular = 0xFF000000u;
  }
  g_renderer->AddPrimitive(q, kPrim2D | kPrimBlended);
}

void CGameMode::DrawBlinkMarks(const CMinimapGeometry& g) {
  if (m_compassMarks.empty()) return;
  const uint32_t now = plat::TimeMs();
  for (auto it = m_compassMarks.begin(); it != m_compassMarks.end();) {
    // Expired marks are erased in a pass of their own, going on from the iterator erase returns.
    // Permanent marks stay; others go once they are older than kBlinkLifeMs.
    const bool expired = !it->second.permanent && it->second.createdMs + kBlinkLifeMs < now;
    it = expired ? m_compassMarks.erase(it) : std::next(it);
  }
  const float cx = g.CentreX(), cy = CMinimapGeometry::CentreY();
  float x = 0, y = 0;
  for (const auto& [id, mark] : m_compassMarks) {
    // The phase counts from each mark's own creation: an age of 1300 ms gives 300 and shows, 1700
    // ms gives 700 and does not.
    if ((now - mark.createdMs) % 1000 >= 500) continue;  // blinks: shown the first half of each second
    g.CellToPixel(static_cast<float>(mark.x), static_cast<float>(mark.y), g.sx, g.sy, &x, &y);
    if (!InsideSquare(x, y, 1, g.sx, g.sy, cx, cy)) continue;
    DrawRect(x - 4, y - 1, x + 4, y + 1, 0, kMarkDepth, mark.color, nullptr);
    DrawRect(x - 1, y - 4, x + 1, y + 4, 0, kMarkDepth, mark.color, nullptr);
  }
}
