// Triangle emitters of effect primitives: a quad of four corners projected into two triangle records with
// an explicit colour, a colour preset or a strip-texture row, and the yaw-and-pitch turn of corner sets.
#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "gfx/Renderer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// A render call fills at most this many records; a quad needs two.
constexpr int kLastQuadStart = CEffectPrimitive::kMaxTriangles - 2;
// Columns and rows of a strip texture.
constexpr float kStrips = 21.0f;
// These are destination factors, and every emitter here pairs them with source alpha as the source
// factor. With factor one the quad adds its light to what is already drawn; with inverse source
// alpha it covers it in proportion to its alpha.
constexpr uint32_t kBlendAdditive = plat::kBlendOne;
constexpr uint32_t kBlendAlpha = plat::kBlendInvSrcAlpha;

struct Preset {
  int32_t red, green, blue;
  uint32_t destBlend;
};

// The colour and blending of a preset number (the whole part of m_scale).
Preset PresetOf(int p) {
  // Indexed directly by preset number, so the order of the entries matters and the bound of 22 in
  // the check below has to move with the table's length.
  static constexpr Preset kPresets[23] = {
      {255, 255, 255, kBlendAlpha},    {255, 175, 175, kBlendAdditive}, {195, 195, 255, kBlendAlpha},
      {255, 255, 255, kBlendAlpha},    {100, 100, 255, kBlendAdditive}, {255, 255, 255, kBlendAdditive},
      {255, 100, 100, kBlendAdditive}, {100, 255, 100, kBlendAdditive}, {255, 255, 170, kBlendAdditive},
      {140, 210, 140, kBlendAdditive}, {255, 89, 182, kBlendAdditive},  {170, 170, 255, kBlendAdditive},
      {50, 50, 50, kBlendAlpha},       {255, 50, 255, kBlendAlpha},     {120, 120, 255, kBlendAlpha},
      {10, 255, 10, kBlendAdditive},   {20, 255, 20, kBlendAdditive},   {0, 0, 255, kBlendAdditive},
      {255, 0, 0, kBlendAdditive},     {0, 255, 0, kBlendAdditive},     {255, 255, 0, kBlendAdditive},
      {255, 0, 255, kBlendAdditive},   {0, 255, 255, kBlendAdditive}};
  // The range check keeps negative and large numbers out of the table. Apart from 100, they all
  // end as white additive: 23 and -1 look the same.
  if (p >= 0 && p <= 22) return kPresets[p];
  if (p == 100) return {250, 250, 255, kBlendAlpha};
  return {255, 255, 255, kBlendAdditive};
}
constexpr int kPresetFixedAlpha = 3;  // always drawn with alpha 80
constexpr int16_t kFixedAlpha = 80;
constexpr int kPresetShortTop = 100;  // its top edge reads v 0.9

// Gives 0xAARRGGBB. Each component is cut to its low byte, not clamped, so 300 becomes 44 and -1
// becomes 255; callers must keep values within 0 to 255 to get the colour they mean.
uint32_t Pack(int32_t alpha, int32_t red, int32_t green, int32_t blue) {
  return (static_cast<uint32_t>(alpha) & 0xFFu) << 24 | (static_cast<uint32_t>(red) & 0xFFu) << 16 |
         (static_cast<uint32_t>(green) & 0xFFu) << 8 | (static_cast<uint32_t>(blue) & 0xFFu);
}

vector3d Add(const vector3d& a, const vector3d& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

// A corner of a triangle record from its projection; on top: in front of everything. Written as two
// halves of 16 bytes (position, then colour and uv), not field by field.
struct CornerTail {
  uint32_t color, specular;
  float tu, tv;
};
// PutCorner copies raw bytes 0 to 15 and 16 to 31, so a field added to or moved in ScreenVertex
// has to stop the build here rather than put colours where coordinates belong.
static_assert(sizeof(ScreenVertex) == 32 && offsetof(ScreenVertex, color) == 16 &&
              offsetof(ScreenVertex, tv) == 28);
inline void PutCorner(ScreenVertex& out, const ScreenVertex& c, uint32_t color, float u, float v,
                      bool onTop) {
  if (onTop) {
    // Only the screen x and y of the projection survive. The depth is almost zero and the fourth
    // value is the same for each corner, so the distance of the corner no longer counts.
    const float place[4] = {c.x, c.y, 1e-9f, 1.0f};
    std::memcpy(&out, place, sizeof place);
  } else {
    // Takes just the four position floats. Colour and uv of the projected corner are ignored,
    // which lets one projected corner serve several quads with different uv.
    std::memcpy(&out, &c, 4 * sizeof(float));
  }
  const CornerTail tail{color, 0xFF000000u, u, v};
  std::memcpy(reinterpret_cast<char*>(&out) + offsetof(ScreenVertex, color), &tail, sizeof tail);
}

// The quad's triangles (s1, s2, s3) and (s4, s3, s1), from corners projected before: the two triangles share
// two corners, so each corner is projected once.
void QueueProjectedQuad(const ScreenVertex& s1, const ScreenVertex& s2, const ScreenVertex& s3,
                        const ScreenVertex& s4, uint32_t color, const float (&uvA)[6], const float (&uvB)[6],
                        CTexture* texture, uint32_t destBlend, bool onTop, uint32_t flags) {
  // The callback runs once per triangle, with i as its index and v as the three corners to fill.
  // It captures locals by reference, so it is valid only while this call lasts.
  g_renderer->QueueTriangles(2, texture, plat::kBlendSrcAlpha, destBlend, flags, [&](int i, ScreenVertex* v) {
    if (i == 0) {
      PutCorner(v[0], s1, color, uvA[0], uvA[1], onTop);
      PutCorner(v[1], s2, color, uvA[2], uvA[3], onTop);
      PutCorner(v[2], s3, color, uvA[4], uvA[5], onTop);
    } else {
      // uvB follows the order s4, s3, s1. Corners s3 and s1 lie on the shared diagonal and need
      // the same uv here as in uvA, or the texture breaks along it. This triangle also winds the
      // opposite way to the first.
      PutCorner(v[0], s4, color, uvB[0], uvB[1], onTop);
      PutCorner(v[1], s3, color, uvB[2], uvB[3], onTop);
      PutCorner(v[2], s1, color, uvB[4], uvB[5], onTop);
    }
  });
}

// The quad's triangles (p1, p2, p3) and (p4, p3, p1).
void QueueQuad(const vector3d& p1, const vector3d& p2, const vector3d& p3, const vector3d& p4,
               const C3dMatrix& view, uint32_t color, const float (&uvA)[6], const float (&uvB)[6],
               CTexture* texture, uint32_t destBlend, bool onTop, uint32_t flags) {
  ScreenVertex s[4];
  g_renderer->ProjectFour({p1, p2, p3, p4}, view, s);
  QueueProjectedQuad(s[0], s[1], s[2], s[3], color, uvA, uvB, texture, destBlend, onTop, flags);
}

// The preset quad of a strip-texture column from its projected corners.
struct PresetQuad {
  uint32_t color;
  uint32_t destBlend;
  float uvA[6], uvB[6];
};

// The left edges of the strip columns 0 to 100, divided once.
struct StripEdges {
  // One entry more than the columns read from it, because a right edge is the next column's left
  // edge: column 99 needs entry 100.
  float u[101];
  constexpr StripEdges() : u() {
    for (int c = 0; c <= 100; ++c) u[c] = static_cast<float>(c) / kStrips;
  }
};
constexpr StripEdges kStripEdges;

// The left and right edges of a strip column.
void ColumnEdges(int32_t column, float& u0, float& u1) {
  // Column 2 spans 2/21 to 3/21, about 0.095 to 0.143. Columns from 21 up give edges beyond 1,
  // such as 1 to 22/21 for column 21.
  if (column >= 0 && column < 100) {
    u0 = kStripEdges.u[column];
    u1 = kStripEdges.u[column + 1];
  } else if (column < 100) {
    // Reached only by negative columns, which the table cannot hold: -1 gives -1/21 to 0.
    u0 = static_cast<float>(column) / kStrips;
    u1 = static_cast<float>(column + 1) / kStrips;
  } else if (column == 100) {
    // From 100 on the column no longer counts strips but picks a fixed slice a tenth of the
    // texture wide; 102 and everything above it share the last one.
    u0 = 0.35f, u1 = 0.45f;
  } else if (column == 101) {
    u0 = 0.45f, u1 = 0.55f;
  } else {
    u0 = 0.55f, u1 = 0.65f;
  }
}

// The colour, blending and top edge of a preset.
struct PresetLook {
  uint32_t color;
  uint32_t destBlend;
  float vTop;
};
PresetLook PresetLookOf(int preset, int16_t alpha) {
  const Preset p = PresetOf(preset);
  // Replaces the caller's alpha before packing, so a fade has no effect on this preset.
  if (preset == kPresetFixedAlpha) alpha = kFixedAlpha;
  return {Pack(alpha, p.red, p.green, p.blue), p.destBlend, preset == kPresetShortTop ? 0.9f : 1.0f};
}

PresetQuad PresetQuadOf(int preset, int32_t column, int16_t alpha) {
  const PresetLook look = PresetLookOf(preset, alpha);
  const float vTop = look.vTop;
  float u0, u1;
  ColumnEdges(column, u0, u1);
  // Corners 1 and 2 read vTop and corners 3 and 4 read v 0, while u runs from u0 at corners 1 and
  // 4 to u1 at corners 2 and 3.
  return {look.color, look.destBlend, {u0, vTop, u1, vTop, u1, 0.0f}, {u0, 0.0f, u1, 0.0f, u0, vTop}};
}

}  // namespace

// Projects the corners as given: m_pos is not added and no record counter is checked or raised, so
// both are up to the caller.
void CEffectPrimitive::QueueTriangle(const vector3d& a, const vector3d& b, const vector3d& c,
                                     const C3dMatrix& view, uint32_t color, const float (&uv)[6],
                                     CTexture* texture, uint32_t destBlend, bool onTop) {
  ScreenVertex s[3];
  g_renderer->ProjectPoint(a, view, &s[0]);
  g_renderer->ProjectPoint(b, view, &s[1]);
  g_renderer->ProjectPoint(c, view, &s[2]);
  g_renderer->QueueTriangles(1, texture, plat::kBlendSrcAlpha, destBlend, static_cast<uint32_t>(m_renderFlag),
                             [&](int, ScreenVertex* v) {
                               for (int i = 0; i < 3; ++i)
                                 PutCorner(v[i], s[i], color, uv[2 * i], uv[2 * i + 1], onTop);
                             });
}

void CEffectPrimitive::EmitTriangle(int& count, int16_t alpha, const vector3d& c1, const vector3d& c2,
                                    const vector3d& c3, const vector3d& c4, const C3dMatrix& view,
                                    int16_t blend, int8_t slot, uint8_t absolute, int32_t red, int32_t green,
                                    int32_t blue, float vBottom, float vTop, float uLeft, float uRight,
                                    uint8_t onTop) {
  // With 512 records the limit is 510: a count of 508 still draws and becomes 510, which turns the
  // next quad away. A refused quad leaves count as it was.
  if (count >= kLastQuadStart || !g_renderer) return;
  // Corners are offsets from m_pos unless absolute is nonzero, when they are already world
  // positions.
  const vector3d p1 = absolute ? c1 : Add(c1, m_pos), p2 = absolute ? c2 : Add(c2, m_pos);
  const vector3d p3 = absolute ? c3 : Add(c3, m_pos), p4 = absolute ? c4 : Add(c4, m_pos);
  const uint32_t color = Pack(alpha, red, green, blue);
  const uint32_t dest = blend == 0 ? kBlendAdditive : kBlendAlpha;
  CTexture* texture = GetTexture(slot);
  // Only the value 1 puts the quad in front; other nonzero values keep the projected depth.
  const bool top = onTop == 1;
  QueueQuad(p1, p2, p3, p4, view, color, {uLeft, vTop, uRight, vTop, uRight, vBottom},
            {uLeft, vBottom, uRight, vBottom, uLeft, vTop}, texture, dest, top,
            static_cast<uint32_t>(m_renderFlag));
  count += 2;
}

void CEffectPrimitive::EmitPresetTriangle(int& count, int32_t column, int16_t alpha, const vector3d& c1,
                                          const vector3d& c2, const vector3d& c3, const vector3d& c4,
                                          const C3dMatrix& view, int8_t slot) {
  // EmitPresetProjected checks this again, but the renderer is needed for projecting before that,
  // and a full record list saves the projection.
  if (count >= kLastQuadStart || !g_renderer) return;
  ScreenVertex s[4];
  g_renderer->ProjectFour({Add(c1, m_pos), Add(c2, m_pos), Add(c3, m_pos), Add(c4, m_pos)}, view, s);
  EmitPresetProjected(count, column, alpha, s[0], s[1], s[2], s[3], slot);
}

void CEffectPrimitive::EmitPresetProjected(int& count, int32_t column, int16_t alpha, const ScreenVertex& s1,
                                           const ScreenVertex& s2, const ScreenVertex& s3,
                                           const ScreenVertex& s4, int8_t slot) {
  if (count >= kLastQuadStart || !g_renderer) return;
  // m_scale serves as a preset number here, not as a size: 5.9 still selects preset 5.
  const PresetQuad q = PresetQuadOf(TruncToInt(m_scale), column, alpha);
  CTexture* texture = GetTexture(slot);
  const auto flags = static_cast<uint32_t>(m_renderFlag);
  QueueProjectedQuad(s1, s2, s3, s4, q.color, q.uvA, q.uvB, texture, q.destBlend, false, flags);
  count += 2;
}

void CEffectPrimitive::EmitPresetBand(int& count, int16_t alpha, const ScreenVertex* bottom,
                                      const ScreenVertex* top, int points, int columns, int8_t slot) {
  if (!g_renderer) return;
  // With count 500 and 21 points, five of the twenty quads fit and count ends at 510; the rest are
  // dropped from the far end of the strip. Fewer than two points give no quad.
  int quads = 0;  // those the record limit leaves room for
  while (quads < points - 1 && count + 2 * quads < kLastQuadStart) ++quads;
  if (quads <= 0) return;
  const PresetLook look = PresetLookOf(TruncToInt(m_scale), alpha);
  const float vTop = look.vTop;
  const uint32_t color = look.color;
  // Kept outside the callback because the even triangle of a quad sets these edges and the odd one
  // reuses them. This relies on the renderer asking for triangles in ascending order.
  float u0 = 0, u1 = 0;
  g_renderer->QueueTriangles(2 * quads, GetTexture(slot), plat::kBlendSrcAlpha, look.destBlend,
                             static_cast<uint32_t>(m_renderFlag), [&](int i, ScreenVertex* v) {
                               // Two triangles per quad: i 0 and 1 give k 1, i 6 and 7 give k 4.
                               const int k = i / 2 + 1;
                               if ((i & 1) == 0) {
                                 // Quads past the last column repeat it: with 3 columns, quads 1
                                 // to 5 read columns 0, 1, 2, 2, 2.
                                 ColumnEdges(std::min(k, columns) - 1, u0, u1);
                                 PutCorner(v[0], bottom[k - 1], color, u0, vTop, false);
                                 PutCorner(v[1], bottom[k], color, u1, vTop, false);
                                 PutCorner(v[2], top[k], color, u1, 0.0f, false);
                               } else {
                                 // Same corner order as the second triangle in QueueProjectedQuad:
                                 // s4, s3, s1.
                                 PutCorner(v[0], top[k - 1], color, u0, 0.0f, false);
                                 PutCorner(v[1], top[k], color, u1, 0.0f, false);
                                 PutCorner(v[2], bottom[k - 1], color, u0, vTop, false);
                               }
                             });
  count += 2 * quads;
}

void CEffectPrimitive::EmitRowTriangle(int& count, int32_t row, int16_t alpha, const vector3d& c1,
                                       const vector3d& c2, const vector3d& c3, const vector3d& c4,
                                       const C3dMatrix& view, uint8_t blend, int32_t red, int32_t green,
                                       int32_t blue) {
  if (count >= kLastQuadStart || !g_renderer) return;
  // Here the strips are stacked along v: row 4 covers 4/21 to 5/21, about 0.190 to 0.238.
  const float vFrom = static_cast<float>(row) / kStrips, vTo = static_cast<float>(row + 1) / kStrips;
  const uint32_t color = Pack(alpha, red, green, blue);
  const uint32_t dest = blend == 0 ? kBlendAdditive : kBlendAlpha;
  const vector3d p1 = Add(c1, m_pos), p2 = Add(c2, m_pos), p3 = Add(c3, m_pos), p4 = Add(c4, m_pos);
  CTexture* texture = GetTexture(0);
  // The texture lies turned on the quad: v runs from corner 1 to corner 2, and u falls from 1 at
  // corners 1 and 2 to 0 at corners 3 and 4.
  QueueQuad(p1, p2, p3, p4, view, color, {1.0f, vFrom, 1.0f, vTo, 0.0f, vTo},
            {0.0f, vFrom, 0.0f, vTo, 1.0f, vFrom}, texture, dest, false, static_cast<uint32_t>(m_renderFlag));
  count += 2;
}

void CEffectPrimitive::RotateVectors(vector3d (&v)[4], int16_t yaw, int16_t pitch) {
  const float cp = TableCos(pitch), sp = TableSin(pitch), cy = TableCos(yaw), sy = TableSin(yaw);
  for (vector3d& p : v) {
    // y goes into a local because the next line still needs the old p.y. With pitch 90, (0, 0, 1)
    // becomes (0, 1, 0).
    const float y = p.y * cp + p.z * sp;
    const float z = p.z * cp - p.y * sp;
    // The yaw uses the z already turned by the pitch, so swapping the two turns would give another
    // result. With yaw 90, (1, 0, 0) becomes (0, 0, 1).
    const float x = p.x * cy - z * sy;
    p = {x, y, p.x * sy + z * cy};
  }
}
