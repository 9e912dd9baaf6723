// Projected rings, bands and the sphere: a rising spiral ribbon with its past segments, trailing flat rings,
// a band between two rings and a textured sphere, built from triangles in the world.
#include "effect/primitives/ProjectedRings.h"

#include "effect/Effect.h"
#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "effect/primitives/ElementSteps.h"
#include "gfx/Renderer.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr uint32_t kFlagBlended = 1;
// Flag 0x1: kind 12 has no cap on its radius; kinds 13 and 18 close the upper ring from the fade-out frame.
constexpr uint32_t kNoCap = 0x1;
constexpr uint32_t kUpperCloses = 0x1;
// The records a render may fill; a step that would need more is cut short.
constexpr int kMaxRecords = CEffectPrimitive::kMaxTriangles;

vector3d Sum(const vector3d& a, const vector3d& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

void Anchor(CEffectPrimitive& p) { p.m_origin = Sum(p.m_ownerEffect->m_pos, p.m_anchorOffset); }

// X by pitch, then Y by heading (row vectors: the first acts first).
void Orient(C3dMatrix& m, float pitch, float heading) {
  m.MakeXRotation(RadDeg(pitch));
  m.AppendYRotation(RadDeg(heading));
}

// Segments of a ring of angular step step; 0 for a step that is not above 0.
int Segments(float step) {
  if (!(step > 0.0f)) return 0;
  int n = 0;
  for (float a = 0; a <= 360.0f - step; a += step) ++n;
  return n;
}

// The motion of the band (13) and of its invisible twin (18).
void BandStep(CEffectPrimitive& p, bool turns) {
  Anchor(p);
  p.m_speed += p.m_accel;
  p.m_heightSpeed += p.m_heightAccel;
  p.m_innerRadiusSpeed += p.m_innerRadiusAccel;
  p.m_outerRadiusSpeed += p.m_outerRadiusAccel;
  if (turns) {
    p.m_headingSpeed += p.m_headingAccel;
    p.m_pitchSpeed += p.m_pitchAccel;
    p.m_heading += p.m_headingSpeed;
    p.m_pitch += p.m_pitchSpeed;
  }
  Orient(p.m_matrix, p.m_pitch, p.m_heading);
  const C3dMatrix& m = p.m_matrix;
  p.m_velocity = {-p.m_speed * m.m21 + m.m41, -p.m_speed * m.m22 + m.m42, -p.m_speed * m.m23 + m.m43};
  p.m_offset = Sum(p.m_offset, p.m_velocity);
  p.m_pos = Sum(p.m_origin, p.m_offset);
  p.m_heading += p.m_headingSpeed;  // the band turns twice its heading speed a frame
  p.m_innerRadius += p.m_innerRadiusSpeed;
  p.m_outerRadius += p.m_outerRadiusSpeed;
  p.m_heightSize = std::min(p.m_heightSize + p.m_heightSpeed, p.m_maxHeight);
  if ((p.m_flags & kUpperCloses) && p.m_frame == p.m_fadeOutFrame)
    p.m_innerRadiusSpeed = -p.m_innerRadius / static_cast<float>(p.m_duration - p.m_frame + 1);
  p.UpdateAlpha();
}

}  // namespace

bool ProcessSpiralRibbon(CEffectPrimitive& p) {
  Anchor(p);
  const float a1 = p.m_heading, a2 = p.m_heading + p.m_headingSpeed, r = p.m_radius;
  auto q = [&p, r](float a, float dy) {
    return vector3d{p.m_origin.x + SinDeg(a) * r, p.m_origin.y + dy, p.m_origin.z - CosDeg(a) * r};
  };
  p.m_corner[0] = q(a1, 0);
  p.m_corner[1] = q(a2, p.m_heightSpeed);
  p.m_corner[2] = q(a1, -p.m_scale);
  p.m_corner[3] = q(a2, p.m_heightSpeed - p.m_scale);
  p.UpdateAlpha();
  p.PushTrail();
  p.m_heading += p.m_headingSpeed;
  p.m_anchorOffset.y += p.m_heightSpeed;
  return true;
}

void RenderSpiralRibbon(CEffectPrimitive& p, const C3dMatrix& view) {
  CTexture* texture = p.GetTexture(0);
  const int n = std::clamp(p.m_numTrail, 1, CEffectPrimitive::kMaxTrail);
  for (int k = 0; k < n; ++k) {
    const TrailRecord& t = std::as_const(p.m_trail)[k];
    QueueWorldQuad(t.corner, {0, 1, 1, 1, 0, 0}, {1, 0, 0, 0, 1, 1}, t.argb, texture, view, kFlagBlended,
                   plat::kBlendInvSrcAlpha);
  }
}

bool ProcessTrailRings(CEffectPrimitive& p) {
  Anchor(p);
  if (p.m_frame == p.m_changeFrame) {
    p.m_radiusAccel = p.m_nextAccel;
    p.m_radiusSpeed = p.m_nextSpeed;
  }
  p.m_speed += p.m_accel;
  p.m_headingSpeed += p.m_headingAccel;
  p.m_radiusSpeed += p.m_radiusAccel;
  p.m_outerRadiusSpeed += p.m_outerRadiusAccel;
  p.m_heading += p.m_headingSpeed;
  p.m_radius += p.m_radiusSpeed;
  p.m_outerRadius += p.m_outerRadiusSpeed;
  Orient(p.m_matrix, p.m_pitch, p.m_heading);
  const C3dMatrix& m = p.m_matrix;
  p.m_velocity = {p.m_speed * m.m31 + m.m41, p.m_speed * m.m32 + m.m42, p.m_speed * m.m33 + m.m43};
  p.m_offset = Sum(p.m_offset, p.m_velocity);
  p.m_pos = Sum(p.m_origin, p.m_offset);
  p.m_scale = p.m_radius;
  if (!(p.m_flags & kNoCap) && p.m_radius >= p.m_outerRadius) p.m_scale = p.m_outerRadius;
  p.UpdateAlpha();
  p.PushTrail();
  return true;
}

void RenderTrailRings(CEffectPrimitive& p, const C3dMatrix& view) {
  if (!g_renderer) return;
  const float step = p.m_arcAngle;
  const int segments = Segments(step);
  if (!segments) return;
  const int n = std::clamp(p.m_numTrail, 1, CEffectPrimitive::kMaxTrail);
  const int rings = std::min(n, kMaxRecords / (2 * segments));
  const C3dMatrix& m = p.m_matrix;
  CTexture* texture = p.GetTexture(0);
  const auto flags = static_cast<uint32_t>(p.m_renderFlag);
  // The corners of a ring at its segments' edges, inner ring then outer ring: each edge is shared by two
  // segments, so each corner is projected once (four at a time).
  constexpr int kMaxEdges = kMaxRecords / 2 + 1;
  vector3d corners[2 * kMaxEdges + 3];
  ScreenVertex s[2 * kMaxEdges + 3];
  const int edges = segments + 1;
  for (int k = 0; k < rings; ++k) {
    const TrailRecord& t = std::as_const(p.m_trail)[k];
    const float radii[2] = {t.radius - p.m_scale, t.radius};
    for (int side = 0; side < 2; ++side) {
      float a = 0;
      for (int i = 0; i < edges; ++i, a += step) {
        const float c = CosDeg(a) * radii[side], sn = SinDeg(a) * radii[side];
        corners[side * edges + i] = {t.pos.x + c * m.m11 + sn * m.m21 + m.m41,
                                     t.pos.y + c * m.m12 + sn * m.m22 + m.m42,
                                     t.pos.z + c * m.m13 + sn * m.m23 + m.m43};
      }
    }
    std::fill(corners + 2 * edges, corners + 2 * edges + 3, corners[0]);  // the last four may run over
    for (int i = 0; i < 2 * edges; i += 4) {
      ScreenVertex four[4];
      g_renderer->ProjectFour({corners[i], corners[i + 1], corners[i + 2], corners[i + 3]}, view, four);
      std::copy(std::begin(four), std::end(four), s + i);
    }
    // Segment i joins edges i and i + 1 of both rings, its texture a quarter further along than the last
    // segment's, from ring to ring.
    const ScreenVertex* in = s;
    const ScreenVertex* out = s + edges;
    const uint32_t color = t.argb;
    const int first = k * segments;
    g_renderer->QueueTriangles(2 * segments, texture, plat::kBlendSrcAlpha, plat::kBlendInvSrcAlpha, flags,
                               [&](int tri, ScreenVertex* v) {
                                 const int i = tri / 2;
                                 const float u = 0.25f * static_cast<float>((first + i) % 4), u2 = u + 0.25f;
                                 auto put = [color](ScreenVertex& o, const ScreenVertex& c, float tu,
                                                    float tv) {
                                   o = {c.x, c.y, c.z, c.oow, color, 0xFF000000u, tu, tv};
                                 };
                                 if (tri % 2 == 0) {
                                   put(v[0], in[i], u, 1);
                                   put(v[1], in[i + 1], u2, 1);
                                   put(v[2], out[i], u, 0);
                                 } else {
                                   put(v[0], out[i + 1], u2, 0);
                                   put(v[1], out[i], u, 0);
                                   put(v[2], in[i + 1], u2, 1);
                                 }
                               });
  }
}

bool ProcessConeBand(CEffectPrimitive& p) {
  BandStep(p, true);
  p.AdvanceTextureFrame();  // the end of a flip-book does not end the band
  return true;
}

bool ProcessBandMotion(CEffectPrimitive& p) {
  BandStep(p, false);
  p.AdvanceTextureFrame();
  return true;
}

void RenderConeBand(CEffectPrimitive& p, const C3dMatrix& view) {
  if (!g_renderer) return;
  const float step = p.m_arcAngle;
  const int segments = std::min(Segments(step), kMaxRecords / 2);
  if (segments <= 0) return;
  const C3dMatrix& m = p.m_matrix;
  const float big = p.m_outerRadius, small = p.m_innerRadius, h = p.m_heightSize;
  // The corners on both rings at the segments' edges, relative to the primitive: each edge is shared by two
  // segments, so each corner is projected once.
  struct Ring {
    float x[kMaxRecords / 2 + 1], y[kMaxRecords / 2 + 1], z[kMaxRecords / 2 + 1];
    ScreenVertex s[kMaxRecords / 2 + 1];
  };
  Ring lower, upper;
  float a = 0;
  for (int i = 0; i <= segments; ++i, a += step) {
    const float cl = CosDeg(a) * big, sl = SinDeg(a) * big;
    lower.x[i] = cl * m.m11 + sl * m.m31 + m.m41;
    lower.y[i] = cl * m.m12 + sl * m.m32 + m.m42;
    lower.z[i] = cl * m.m13 + sl * m.m33 + m.m43;
    const float cu = CosDeg(a) * small, su = SinDeg(a) * small;
    upper.x[i] = cu * m.m11 - h * m.m21 + su * m.m31 + m.m41;
    upper.y[i] = cu * m.m12 - h * m.m22 + su * m.m32 + m.m42;
    upper.z[i] = cu * m.m13 - h * m.m23 + su * m.m33 + m.m43;
  }
  g_renderer->ProjectPoints(lower.x, lower.y, lower.z, segments + 1, p.m_pos, view, lower.s);
  g_renderer->ProjectPoints(upper.x, upper.y, upper.z, segments + 1, p.m_pos, view, upper.s);
  // Segment i: (lower a, upper a, lower b) and (lower b, upper a, upper b), its texture a quarter further
  // along than the last one's.
  const uint32_t color = p.m_argb;
  g_renderer->QueueTriangles(2 * segments, p.GetTexture(p.m_curMotion), plat::kBlendSrcAlpha,
                             plat::kBlendInvSrcAlpha, kFlagBlended, [&](int t, ScreenVertex* v) {
                               const int i = t / 2;
                               const float u = 0.25f * static_cast<float>(i % 4), u2 = u + 0.25f;
                               auto put = [color](ScreenVertex& out, const ScreenVertex& c, float tu,
                                                  float tv) {
                                 out = {c.x, c.y, c.z, c.oow, color, 0xFF000000u, tu, tv};
                               };
                               if (t % 2 == 0) {
                                 put(v[0], lower.s[i], u, 1);
                                 put(v[1], upper.s[i], u, 0);
                                 put(v[2], lower.s[i + 1], u2, 1);
                               } else {
                                 put(v[0], lower.s[i + 1], u2, 1);
                                 put(v[1], upper.s[i], u, 0);
                                 put(v[2], upper.s[i + 1], u2, 0);
                               }
                             });
}

bool ProcessSphere(CEffectPrimitive& p) {
  Anchor(p);
  p.m_pos = p.m_origin;
  p.m_radiusSpeed += p.m_radiusAccel;
  p.m_radius += p.m_radiusSpeed;
  p.m_heading += p.m_headingSpeed;
  p.UpdateAlpha();
  return true;
}

void RenderSphere(CEffectPrimitive& p, const C3dMatrix& view) {
  if (!g_renderer) return;
  const float step = p.m_arcAngle;
  if (!(step > 0.0f)) return;
  const float du = 1.0f / (360.0f / step), dv = 1.0f / (180.0f / step);
  CTexture* texture = p.GetTexture(0);
  // Each quad of a row joins the longitude l + heading on its left to l + step + 0.25 + heading on its right,
  // the same longitudes in every row. A row takes at most all the records.
  constexpr int kMaxColumns = kMaxRecords / 2;
  float sinL[2][kMaxColumns], cosL[2][kMaxColumns];
  int columns = 0;
  const float h = p.m_heading;
  for (float l = 0; l <= 360.0f - step && columns < kMaxColumns; l += step, ++columns) {
    const int left = TruncToInt(l + h), right = TruncToInt(l + step + 0.25f + h);
    sinL[0][columns] = TableSin(left), cosL[0][columns] = TableCos(left);
    sinL[1][columns] = TableSin(right), cosL[1][columns] = TableCos(right);
  }
  // The corners of latitude b relative to the primitive (the third row of a turn about X by b, then about Y
  // by the longitude, read from the whole-degree tables), projected side by side: lefts, then rights.
  struct Row {
    float x[2 * kMaxColumns], y[2 * kMaxColumns], z[2 * kMaxColumns];
    ScreenVertex s[2 * kMaxColumns];
  };
  auto project = [&](float b, Row& row) {
    const int bd = TruncToInt(b);
    const float cb = TableCos(bd), sb = TableSin(bd);
    for (int side = 0; side < 2; ++side)
      for (int j = 0; j < columns; ++j) {
        const int k = side * columns + j;
        row.x[k] = p.m_radius * (cb * sinL[side][j]);
        row.y[k] = p.m_radius * -sb;
        row.z[k] = p.m_radius * (cb * cosL[side][j]);
      }
    g_renderer->ProjectPoints(row.x, row.y, row.z, 2 * columns, p.m_pos, view, row.s);
  };
  // A row's upper corners are the next row's lower ones: each corner is turned and projected once.
  Row rows[2];
  Row* lower = &rows[0];
  Row* upper = &rows[1];
  int records = 0;
  float v = 0;
  bool first = true;
  for (float b = -90.0f; b <= 90.0f - step; b += step, v += dv) {
    if (records + 2 > kMaxRecords) return;  // a step too fine for the records: the rest is left out
    if (first) project(b, *lower);
    first = false;
    project(b + step, *upper);
    // The row's quads as one batch: (lower left, upper left, lower right) and (upper right, lower right,
    // upper left), u stepping on by du from column to column.
    const int quads = std::min(columns, (kMaxRecords - records) / 2);
    float us[kMaxColumns];
    float u = 0;
    for (int j = 0; j < quads; ++j, u += du) us[j] = u;
    const float v2 = v + dv;
    const uint32_t color = p.m_argb;
    g_renderer->QueueTriangles(2 * quads, texture, plat::kBlendSrcAlpha, plat::kBlendInvSrcAlpha,
                               kFlagBlended, [&](int t, ScreenVertex* out) {
                                 const int j = t / 2;
                                 const float u1 = us[j], u2 = u1 + du;
                                 auto put = [color](ScreenVertex& o, const ScreenVertex& c, float tu,
                                                    float tv) {
                                   o = {c.x, c.y, c.z, c.oow, color, 0xFF000000u, tu, tv};
                                 };
                                 if (t % 2 == 0) {
                                   put(out[0], lower->s[j], u1, v);
                                   put(out[1], upper->s[j], u1, v2);
                                   put(out[2], lower->s[columns + j], u2, v);
                                 } else {
                                   put(out[0], upper->s[columns + j], u2, v2);
                                   put(out[1], lower->s[columns + j], u2, v);
                                   put(out[2], upper->s[j], u1, v2);
                                 }
                               });
    records += 2 * quads;
    if (quads < columns) return;  // the records ran out in this row
    std::swap(lower, upper);
  }
}
