// Layered and serial billboards: several camera-facing quads per element: a magic circle of ten nested
// squares, a tunnel of fourteen growing flip-book frames along a heading, and a train of five shapes that
// travels to a target point.
#include "effect/primitives/SerialBillboards.h"

#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "effect/primitives/ElementSteps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr int16_t kBlendAdd = 0;
constexpr int16_t kBlendAlpha = 1;
// Kind 2 of the magic circle: squares a unit apart instead of three, lifted 40 instead of 30.
constexpr uint8_t kCompactCircle = 2;
// The tunnel's frames and the train's followers.
constexpr int kFirstTunnelFrame = 4;
constexpr int kLastTunnelFrame = 17;
constexpr int kTrainShapes = 5;

int16_t ClampAlpha(int a) { return static_cast<int16_t>(std::clamp(a, 0, 255)); }

// The four corners of a card shape of half size s from its first corner's angle, turned to the camera.
void ShapeCorners(const CEffectPrimitive& p, const PrimElement& e, float s, vector3d (&c)[4]) {
  int steps[3] = {0, 0, 0};
  ShapeSteps(e.value[10], steps);
  int a = e.arc;
  for (int k = 0; k < 4; ++k) {
    if (k > 0) {
      a += steps[k - 1];
      if (a < 0) a += 360;
    }
    c[k] = {TableCos(a) * s, 0, TableSin(a) * s};
  }
  CEffectPrimitive::RotateVectors(c, p.m_element[0].mode, p.m_element[1].mode);
}

// Corners moved d along the heading from the primitive's point, 12 units up.
void PlaceAlong(const CEffectPrimitive& p, const PrimElement& e, float d, const vector3d (&c)[4],
                vector3d (&out)[4]) {
  const vector3d at{p.m_pos.x + TableCos(e.tilt) * d, p.m_pos.y - 12, p.m_pos.z + TableSin(e.tilt) * d};
  for (int k = 0; k < 4; ++k) out[k] = {c[k].x + at.x, c[k].y + at.y, c[k].z + at.z};
}

float GroundDistance(const vector3d& a, const vector3d& b) {
  const float dx = b.x - a.x, dz = b.z - a.z;
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

bool ProcessMagicCircle(CEffectPrimitive& p) {
  FaceCamera(p);
  if (p.m_element[0].flag[4] == 1) FollowEffect(p);
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    ++e.frame;
    if (e.frame <= 0) continue;
    if (e.frame < 20) {  // the inner squares brighter: limits 70, 90, ..., 250
      for (int j = 0; j < 10; ++j)
        e.value[1 + j] = std::min(e.value[1 + j] + 13, 70.0f + 20.0f * static_cast<float>(j));
    } else {
      for (int j = 1; j <= 9; ++j) e.value[j] = std::max(e.value[j] - 5, 0.0f);
      if (e.frame > 100) {
        e.value[10] -= 5;
        if (e.value[10] > 0)
          e.radius *= 1.01f;
        else
          e.value[10] = 0;
      }
    }
    e.radius *= 1.01f;
  }
  return true;
}

void RenderMagicCircle(CEffectPrimitive& p, const C3dMatrix& view) {
  static constexpr int kCorners[4] = {45, 135, 225, 315};
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    const bool compact = e.flag[4] == kCompactCircle;
    for (int layer = 10; layer >= 1; --layer) {
      const int alpha = TruncToInt(e.value[layer]);
      const float s = e.radius + static_cast<float>(compact ? 10 - layer : 3 * (10 - layer));
      vector3d c[4];
      for (int k = 0; k < 4; ++k)
        c[k] = {s * TableCos(kCorners[k]) + e.value[0], 0, s * TableSin(kCorners[k])};
      CEffectPrimitive::RotateVectors(c, p.m_element[0].mode, p.m_element[1].mode);
      for (vector3d& v : c) v.y -= compact ? 40.0f : 30.0f;
      if (alpha <= 0) continue;
      const int32_t rb = layer == 10 ? 55 : 5;
      p.EmitTriangle(count, static_cast<int16_t>(alpha), c[1], c[0], c[3], c[2], view, kBlendAdd,
                     static_cast<int8_t>(e.flag[0]), 0, rb, rb, 255, 0, 1, 0, 1, 0);
    }
  }
}

bool ProcessFrameTunnel(CEffectPrimitive& p) {
  FaceCamera(p);
  PrimElement& e = p.m_element[0];
  if (e.active != 1) return true;
  ++e.frame;
  if (e.frame % 4 == 0) {  // the flip-book turns
    const int next = e.flag[0] + 1;
    e.flag[0] = static_cast<uint8_t>(next >= p.m_numTexture ? 0 : next);
  }
  int alpha = e.alpha;
  if (e.frame < 30) alpha += 10;
  if (e.frame > 80) alpha -= 3;
  e.alpha = ClampAlpha(alpha);
  return true;
}

void RenderFrameTunnel(CEffectPrimitive& p, const C3dMatrix& view) {
  const uint8_t kind = p.m_element[0].flag[2];
  if (kind != 0 && kind != 3 && kind != 4) return;
  const int pages = std::max(p.m_numTexture, 1);
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    if (e.active != 1 || e.alpha <= 0) continue;
    const float l = GroundDistance(p.m_pos, e.pos);
    for (int j = kFirstTunnelFrame; j <= kLastTunnelFrame; ++j) {
      const auto fj = static_cast<float>(j);
      const float s = fj * e.radius / 14 * (fj + 46) * 0.02f + SinDeg(e.value[8]) * e.radius * 0.05f;
      vector3d shape[4], c[4];
      ShapeCorners(p, e, s, shape);
      PlaceAlong(p, e, l * fj / 12, shape, c);
      if (kind == 4)  // neighbouring frames show consecutive pages: the animation runs along the tunnel
        p.EmitTriangle(count, e.alpha, c[1], c[0], c[3], c[2], view, kBlendAdd,
                       static_cast<int8_t>((e.flag[0] + j) % pages), 1, 255, 150, 150, 0, 1, 0, 1, 0);
      else
        p.EmitTriangle(count, e.alpha, c[0], c[1], c[2], c[3], view, kBlendAlpha,
                       static_cast<int8_t>(e.flag[0]), 1, 255, 255, 255, 0, 1, 0, 1, 0);
    }
  }
}

bool ProcessShapeTrain(CEffectPrimitive& p) {
  FaceCamera(p);
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    ++e.frame;
    e.arc = WrapDegrees(e.arc + 1);
    int alpha = e.alpha;
    if (e.frame < 10) alpha += 25;
    if (e.frame > 40) alpha -= 5;
    e.alpha = ClampAlpha(alpha);
  }
  return true;
}

void RenderShapeTrain(CEffectPrimitive& p, const C3dMatrix& view) {
  struct Rgb {
    int32_t red, green, blue;
  };
  static constexpr Rgb kColours[4] = {{55, 55, 255}, {105, 105, 255}, {75, 75, 255}, {85, 85, 255}};
  const uint8_t kind = p.m_element[0].flag[2];
  if (kind > 3) return;
  const Rgb& rgb = kColours[kind];
  // The frames to reach the target; the catalogue always gives one or more, none would arrive at once.
  const int n = std::max<int>(p.m_element[0].flag[5], 1);
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    if (e.active != 1 || e.alpha <= 0) continue;
    const float s = e.radius + SinDeg(e.value[8]) * e.radius * 0.05f;
    vector3d shape[4];
    ShapeCorners(p, e, s, shape);
    const float l = GroundDistance(p.m_pos, e.pos);
    for (int i = 0; i < kTrainShapes; ++i) {
      const float d = std::max(
          l / static_cast<float>(n) * static_cast<float>(e.frame) - 2.0f * static_cast<float>(i), 0.0f);
      vector3d c[4];
      PlaceAlong(p, e, d, shape, c);
      const int alpha = i == 0 ? e.alpha : std::max(e.alpha - 20 * (5 + i), 0);
      p.EmitTriangle(count, static_cast<int16_t>(alpha), c[1], c[0], c[3], c[2], view, kBlendAdd,
                     static_cast<int8_t>(e.flag[0]), 1, rgb.red, rgb.green, rgb.blue, 0, 1, 0, 1, 0);
    }
  }
}
