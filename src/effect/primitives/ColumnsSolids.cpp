// Columns, funnels and solids: an open box of light walls with a strip of light running round its base, a
// storm funnel of stacked turning squares, a pulsing cube, upright squares that grow and respawn, and a
// turning target pattern laid over the ground cells.
#include "effect/primitives/ColumnsSolids.h"

#include "effect/Effect.h"
#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "effect/primitives/ElementSteps.h"
#include "gfx/Texture.h"
#include "platform/Rand.h"
#include "world/Cells.h"
#include "world/Ground.h"
#include "world/Scene.h"
#include "world/World.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int16_t kBlendAdd = 0;
constexpr int16_t kBlendAlpha = 1;
constexpr int kMaxColumnFrame = 29000;
// An end frame above this means the column has not been told to sink yet.
constexpr int kNoEndYet = 2000;
// The standing squares' green variant: drawn on top, ending after frame 300.
constexpr float kGreenVariant = 2.0f;
constexpr int kTargetCells = 7;
constexpr char kTargetTexture[] = "effect\\magic_target.tga";

struct Rgb {
  int32_t red, green, blue;
};

int16_t Alpha(int a) { return static_cast<int16_t>(a); }

void Quad(CEffectPrimitive& p, int& count, const C3dMatrix& view, int alpha, const vector3d& a,
          const vector3d& b, const vector3d& c, const vector3d& d, int16_t blend, const Rgb& rgb,
          uint8_t onTop = 0) {
  p.EmitTriangle(count, static_cast<int16_t>(alpha), a, b, c, d, view, blend, 0, 0, rgb.red, rgb.green,
                 rgb.blue, 0, 1, 0, 1, onTop);
}

vector3d Up(const vector3d& v, float h) { return {v.x, v.y - h, v.z}; }

// The wall height of one element of the column: rising over 90 frames, standing, then sinking after its end
// frame (or in fixed frame windows for the kinds below 10).
void ColumnHeight(const CEffectPrimitive& p, PrimElement& e) {
  const int f = e.frame;
  const float kind = e.value[4];
  const CEffect* owner = p.m_ownerEffect;
  if (kind >= 20 && f > 200 && owner && e.mode > kNoEndYet &&
      (p.m_pos.x != owner->m_pos.x || p.m_pos.z != owner->m_pos.z))
    e.mode = static_cast<int16_t>(f);  // the owner has moved: sink now
  if (f > e.mode) {
    int d = 2475 - f;
    if (kind >= 20)
      d = (e.mode - f + 18) * 5;
    else if (kind >= 10)
      d = e.mode - f + 90;
    else if (kind == 0.0f)
      d = 2505 - f;
    e.value[2] = TableSin(std::clamp(d, 0, 90)) * e.width;
  } else {
    e.value[2] = f < 90 ? TableSin(f) * e.width : e.width;
  }
}

// A point on the column's base, t units along side 1 to 4 (side 1 runs along x = w from z = d to -d,
// then round the base in that sense).
vector3d OnSide(int side, float t, float w, float d) {
  switch (side) {
    case 1:
      return {w, -1, d - t};
    case 2:
      return {w - t, -1, -d};
    case 3:
      return {-w, -1, -d + t};
    default:
      return {-w + t, -1, d};
  }
}

void RenderStrip(CEffectPrimitive& p, int& count, const C3dMatrix& view, const PrimElement& e) {
  const Rgb rgb = e.value[4] >= 10 ? Rgb{50, 50, 250} : Rgb{150, 250, 150};
  const float w = e.value[0], d = e.value[1], h = e.value[2], s = e.radius, length = e.value[3];
  // Every side counts 2w: the catalogue's bases are square.
  const int side = s < 2 * w ? 1 : s < 4 * w ? 2 : s < 6 * w ? 3 : 4;
  const float start = s - 2 * w * static_cast<float>(side - 1);
  const float end = std::min(start + length, 2 * w);
  const vector3d a = OnSide(side, start, w, d), b = OnSide(side, end, w, d);
  Quad(p, count, view, e.alpha, a, b, Up(b, h), Up(a, h), kBlendAdd, rgb);
  const float over = start + length - 2 * w;
  if (over > 0) {  // the rest runs on along the next side
    const int next = side % 4 + 1;
    const vector3d c = OnSide(next, 0, w, d), f = OnSide(next, over, w, d);
    Quad(p, count, view, e.alpha, c, f, Up(f, h), Up(c, h), kBlendAdd, rgb);
  }
}

// One step of the funnel's stack colour kinds: blend, colour and alpha divisor; false draws nothing.
struct FunnelLayer {
  int16_t blend;
  Rgb rgb;
  int divisor;
};

int FunnelLayers(int kind, FunnelLayer (&out)[2]) {
  switch (kind) {
    case 0:
      out[0] = {kBlendAdd, {50, 50, 255}, 1};
      return 1;
    case 1:
      out[0] = {kBlendAlpha, {164, 136, 55}, 1};
      return 1;
    case 2:
      out[0] = {kBlendAlpha, {155, 255, 155}, 1};
      return 1;
    case 3:
      out[0] = {kBlendAlpha, {130, 130, 255}, 1};
      return 1;
    case 4:
      out[0] = {kBlendAlpha, {255, 50, 50}, 1};
      return 1;
    case 5:
      out[0] = {kBlendAlpha, {5, 5, 5}, 1};
      return 1;
    case 6:
      out[0] = {kBlendAlpha, {255, 255, 255}, 1};
      return 1;
    case 7:
      out[0] = {kBlendAlpha, {255, 125, 255}, 1};
      return 1;
    case 8:
      out[0] = {kBlendAlpha, {225, 225, 255}, 10};
      return 1;
    case 10:
      out[0] = {kBlendAdd, {125, 125, 255}, 1};
      return 1;
    case 11:
      out[0] = {kBlendAlpha, {255, 255, 255}, 3};
      out[1] = {kBlendAdd, {255, 55, 55}, 1};
      return 2;
    default:
      return 0;
  }
}

}  // namespace

bool ProcessLightColumn(CEffectPrimitive& p) {
  for (int k = 0; k < 4; ++k) {
    PrimElement& e = p.m_element[k];
    if (e.active != 1) continue;
    e.frame = std::min(e.frame + 1, kMaxColumnFrame);
    if (e.frame <= 0) continue;
    if (k >= 2) {  // the strips run round the base, one lap in 8 half widths
      e.radius += 0.5f;
      const float lap = 8 * e.value[0];
      if (e.radius > lap) e.radius -= lap;
    }
    ColumnHeight(p, e);
  }
  FollowEffect(p);
  return true;
}

void RenderLightColumn(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (int k = 0; k < 2; ++k) {
    const PrimElement& e = p.m_element[k];
    if (e.active != 1 || e.alpha <= 0) continue;
    const float w = e.value[0], d = e.value[1], h = e.value[2];
    const vector3d c[4] = {{w, -1, d}, {w, -1, -d}, {-w, -1, -d}, {-w, -1, d}};
    const Rgb rgb = e.value[4] >= 10 ? Rgb{100, 100, 250} : Rgb{200, 250, 200};
    for (int i = 0; i < 4; ++i) {
      const vector3d& a = c[i];
      const vector3d& b = c[(i + 1) % 4];
      Quad(p, count, view, e.alpha, a, b, Up(b, h), Up(a, h), kBlendAdd, rgb);
    }
  }
  for (int k = 2; k < 4; ++k) {
    const PrimElement& e = p.m_element[k];
    if (e.active != 1 || e.alpha <= 0) continue;
    RenderStrip(p, count, view, e);
  }
}

bool ProcessStormFunnel(CEffectPrimitive& p) {
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    ++e.frame;
    if (e.frame <= 0) continue;
    e.angle = static_cast<int16_t>(e.angle + 3 + plat::Rand() % 3);
    if (e.angle >= 360) e.angle = static_cast<int16_t>(e.angle - 360);
    int alpha = e.alpha;
    if (e.frame > (e.flag[5] == 1 ? 120 : 60)) alpha -= 1;
    if (e.frame <= 40) alpha += 1;
    e.alpha = Alpha(std::max(alpha, 0));
  }
  return true;
}

void RenderStormFunnel(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    if (e.active != 1 || e.alpha <= 0) continue;
    FunnelLayer layers[2];
    const int n = FunnelLayers(e.flag[4], layers);
    if (n == 0) continue;
    float r = e.width, y = -e.value[0];
    for (int i = 0; i < e.flag[0]; ++i) {
      if (i > 0) {  // each square lower and narrower than the one above
        y += e.value[1];
        r -= (2.2f - 0.2f * static_cast<float>(i)) * e.radius;
      }
      const int a = (e.angle + 45 * i) % 360;
      auto corner = [&](int turn, float height) {
        const int b = WrapDegrees(a + turn);
        return vector3d{TableCos(b) * r, height, TableSin(b) * r};
      };
      // Tipped by one unit.
      const vector3d q1 = corner(0, y - 1), q2 = corner(90, y - 1), q3 = corner(180, y), q4 = corner(270, y);
      for (int l = 0; l < n; ++l)
        Quad(p, count, view, e.alpha / layers[l].divisor, q1, q2, q3, q4, layers[l].blend, layers[l].rgb);
    }
  }
}

bool ProcessPulsingCube(CEffectPrimitive& p) {
  FollowEffect(p);
  // Element 0 turns and brightens even while it is not shown.
  PrimElement& e = p.m_element[0];
  if (e.alpha < 140) e.alpha = Alpha(e.alpha + 2);
  e.tilt = WrapDegrees(e.tilt + 1);
  e.angle = WrapDegrees(e.angle + 1);
  return true;
}

void RenderPulsingCube(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    const float h = 2 * TableSin(e.angle) + e.value[0];
    const float pulse = (TableSin(e.tilt) + 1) * e.radius * 0.1f;
    const float s = 0.8f * e.radius + pulse;
    vector3d c[4], u[4];
    for (int k = 0; k < 4; ++k) {
      const int a = WrapDegrees(e.angle + 90 * k);
      c[k] = {s * TableCos(a), h, s * TableSin(a)};
      u[k] = Up(c[k], e.radius);
    }
    const int32_t q = e.flag[0];
    Quad(p, count, view, e.alpha, c[0], c[1], c[2], c[3], kBlendAdd, {q, q, 250});
    static constexpr int32_t kSideBlue[4] = {220, 190, 130, 160};
    for (int k = 0; k < 4; ++k) {
      const int n = (k + 1) % 4;
      Quad(p, count, view, e.alpha, c[k], c[n], u[n], u[k], kBlendAdd, {q, q, kSideBlue[k]});
    }
    Quad(p, count, view, e.alpha, u[0], u[1], u[2], u[3], kBlendAdd, {q, q, 250});
  }
}

bool ProcessStandingSquares(CEffectPrimitive& p) {
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    ++e.frame;
    if (e.frame <= 0) continue;
    e.arc = WrapDegrees(e.arc + 1);
    e.width *= 1.02f;
    if (e.width > 20) e.alpha = Alpha(e.alpha - 3);
    if (e.alpha <= 0) {
      const bool green = e.value[5] == kGreenVariant;
      if (green && e.frame > 300) {
        e.alpha = 0;
        e.active = 0;
        continue;
      }
      // Back again at a new angle.
      e.width = 10;
      e.angle = static_cast<int16_t>(plat::Rand() % 360);
      e.alpha = green ? 100 : 200;
    }
    e.value[2] = std::max(TableSin(e.arc) * e.width * 0.1f + e.width * 0.9f, 0.0f);
  }
  return true;
}

void RenderStandingSquares(CEffectPrimitive& p, const C3dMatrix& view) {
  static constexpr Rgb kGreens[4] = {{105, 255, 105}, {5, 255, 5}, {55, 255, 55}, {155, 255, 155}};
  static constexpr Rgb kBlues[4] = {{105, 105, 255}, {5, 5, 255}, {55, 55, 255}, {155, 155, 255}};
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    if (e.active != 1 || e.alpha <= 0 || e.frame <= 0 || !(e.value[2] > 0)) continue;
    const float h = e.value[2] * 0.5f;
    const int a = e.angle, b = WrapDegrees(a + 180);
    const vector3d b1{h * TableCos(a), h - e.value[4], h * TableSin(a)};
    const vector3d b2{h * TableCos(b), h - e.value[4], h * TableSin(b)};
    const bool green = e.value[5] == kGreenVariant;
    // Levels other than 0 to 3 take the colour of level 0.
    int level = 0;
    for (int l = 1; l < 4; ++l)
      if (e.value[3] == static_cast<float>(l)) level = l;
    const Rgb& rgb = green ? kGreens[level] : kBlues[level];
    Quad(p, count, view, e.alpha, b1, b2, Up(b2, e.value[2]), Up(b1, e.value[2]), kBlendAdd, rgb,
         green ? 1 : 0);
  }
}

bool ProcessGroundTarget(CEffectPrimitive& p) {
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    e.angle = WrapDegrees(e.angle + 1);
    e.width = TableSin(e.angle) * 0.5f + 1.5f;  // the pattern's scale pulses between 1 and 2
  }
  return true;
}

void RenderGroundTarget(CEffectPrimitive& p, const C3dMatrix& view) {
  CWorld* world = GetSceneWorld();
  CGround* ground = world ? world->GetGround() : nullptr;
  if (!ground) return;
  int cx = 0, cy = 0;
  CellGrid::Of(world->GetAttr()).WorldToCell(p.m_pos.x, p.m_pos.z, &cx, &cy);
  cx -= 3, cy -= 3;
  CTexture* texture = g_textureMgr.GetTexture(kTargetTexture, false);
  for (const PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    const float sa = TableSin(e.angle), ca = TableCos(e.angle);
    // Two passes at slightly different scales give a soft double edge.
    const struct {
      float scale;
      uint32_t color;
    } passes[2] = {{e.width, 0xAA9999FFu}, {e.width + 0.1f, 0x559999FFu}};
    for (const auto& pass : passes) {
      for (int r = 0; r < kTargetCells; ++r) {
        for (int k = 0; k < kTargetCells; ++k) {
          float uv[4][2];
          static constexpr int kCorner[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
          for (int c = 0; c < 4; ++c) {
            const float x = static_cast<float>(k + kCorner[c][0]) - 3.5f;
            const float y = static_cast<float>(r + kCorner[c][1]) - 3.5f;
            uv[c][0] = ((y * sa + x * ca) * pass.scale + 3.5f) / 7.0f;
            uv[c][1] = ((y * ca - x * sa) * pass.scale + 3.5f) / 7.0f;
          }
          ground->DrawCellQuad(view, cx + k, cy + r, pass.color, texture, uv);
        }
      }
    }
  }
}
