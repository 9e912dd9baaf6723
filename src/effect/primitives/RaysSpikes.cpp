// Rays and spikes: thin rays radiating from the primitive, one per element record: an upright blade sliding
// outward, a camera-facing needle of light, a flash ray that grows very fast and a spike that pulses.
#include "effect/primitives/RaysSpikes.h"

#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "effect/primitives/ElementSteps.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int16_t kBlendAdd = 0;
constexpr int16_t kBlendAlpha = 1;

struct Rgb {
  int32_t red, green, blue;
};

// The corners run round the outline, so a caller that passes the same point for two neighbouring
// corners gets a triangle. One count is shared by all quads of a render call and must not restart
// per element.
void Quad(CEffectPrimitive& p, int& count, const C3dMatrix& view, const vector3d (&c)[4], int alpha,
          int16_t blend, const Rgb& rgb) {
  p.EmitTriangle(count, static_cast<int16_t>(alpha), c[0], c[1], c[2], c[3], view, blend, 0, 0, rgb.red,
                 rgb.green, rgb.blue, 0, 1, 0, 1, 0);
}

// The subtraction runs in int and stops at zero before narrowing: alpha 10 less 15 gives 0, which
// the render functions skip.
void SubFloored(PrimElement& e, int by) { e.alpha = static_cast<int16_t>(std::max(e.alpha - by, 0)); }

}  // namespace

void RenderBladeRay(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    if (e.active != 1 || e.alpha <= 0) continue;
    const float r = e.value[0], len = e.radius;
    // Three upright fins one degree apart give the blade some body: the middle one at full size,
    // the outer two lower and fainter.
    for (int fin = -1; fin <= 1; ++fin) {
      const int h = WrapDegrees(e.angle + fin);
      const float c = TableCos(h), s = TableSin(h);
      const bool middle = fin == 0;
      // Negative y is up. With width 2 the middle fin is 2.0 high at its far end and 0.4 at its
      // near end, the side fins 0.8 and 0.2.
      const float outer = (middle ? 1.0f : 0.4f) * e.width, inner = (middle ? 0.2f : 0.1f) * e.width;
      const vector3d q[4] = {{r * c, 0, r * s},
                             {(r + len) * c, 0, (r + len) * s},
                             {(r + len) * c, -outer, (r + len) * s},
                             {r * c, -inner, r * s}};
      Quad(p, count, view, q, middle ? e.alpha : e.alpha / 3, kBlendAdd, {255, 255, 255});
    }
  }
}

// value[0] is the distance of the near end from the centre and radius the length beyond it, so the
// far end moves by the sum of both steps.
bool ProcessBladeRay(CEffectPrimitive& p) {
  FollowEffect(p);
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    ++e.frame;
    e.value[0] += 1.0f;  // slides outward
    if (e.value[0] > 10.0f) {
      e.alpha = static_cast<int16_t>(e.alpha - 2);
      // Only a result below zero retires the ray. Once the gain below has ended, alpha 2 first
      // drops to 0, where the ray is active but not drawn, and the next frame retires it. The
      // continue keeps the growth below from touching a retired ray.
      if (e.alpha < 0) {
        e.alpha = 0;
        e.active = 0;
        continue;
      }
    }
    // The slow kind gains alpha on frames 1 to 5, the other on frames 1 to 7: 25 against 35 if
    // both start from frame 0 and alpha 0.
    const bool slow = e.flag[0] == 1;
    e.radius += slow ? 1.0f : 2.0f;
    // The limit is tested before the step, so the width can end up to one step above it.
    if (e.width < (slow ? 2.0f : 4.0f)) e.width += slow ? 0.2f : 0.4f;
    if (e.frame < (slow ? 6 : 8)) e.alpha = static_cast<int16_t>(e.alpha + 5);
  }
  return true;
}

void RenderNeedle(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    if (e.active != 1 || e.alpha <= 0) continue;
    const int a = e.tilt;
    const float len = e.radius;
    // A white wedge 6 degrees wide at half alpha lies inside a bluish one 10 degrees wide at full
    // alpha; both add light, so the core comes out brightest. Corners 0 and 3 coincide at the
    // centre.
    for (int pass = 0; pass < 2; ++pass) {
      const int d = pass == 0 ? 3 : 5;
      vector3d q[4] = {{0, 0, 0},
                       {len * TableCos(a - d), 0, len * TableSin(a - d)},
                       {len * TableCos(a + d), 0, len * TableSin(a + d)},
                       {0, 0, 0}};
      // The two rotation angles are taken from the mode fields of elements 0 and 1 for every
      // needle, even when those elements are inactive, so mode cannot hold a per-needle setting
      // here.
      CEffectPrimitive::RotateVectors(q, p.m_element[0].mode, p.m_element[1].mode);
      if (pass == 0)
        Quad(p, count, view, q, e.alpha / 2, kBlendAdd, {255, 255, 255});
      else
        Quad(p, count, view, q, e.alpha, kBlendAdd, {130, 130, 255});
    }
  }
}

// From frame 0 and alpha 0 a needle reaches 180 on frame 10, holds through frame 20 and is back at
// 0 after twelve steps of 15. It stays active at zero.
bool ProcessNeedle(CEffectPrimitive& p) {
  FaceCamera(p);
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    ++e.frame;
    if (e.frame <= 10) e.alpha = static_cast<int16_t>(e.alpha + 18);
    if (e.frame > 20) SubFloored(e, 15);
  }
  return true;
}

void RenderFlashRay(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    if (e.active != 1 || e.alpha <= 0) continue;
    const float kind = e.value[4], len = e.radius, h = e.value[0];
    const float ce = TableCos(e.angle), se = TableSin(e.angle);
    // The point lies len away from the centre, in a plane that holds the z axis and is turned
    // around it by angle; b is the heading within that plane. Wrapping is needed because tilt less
    // the half width can fall below zero.
    auto edge = [&](int b) {
      const int w = WrapDegrees(b);
      return vector3d{ce * TableCos(w) * len, se * TableCos(w) * len + h, TableSin(w) * len};
    };
    const vector3d centre{0, h, 0};
    const bool two = kind == 2.0f;
    // Half widths in degrees: kind 2 is 2 degrees wide inside and 4 outside, the other kinds 4 and
    // 10.
    const int innerD = two ? 1 : 2, outerD = two ? 2 : 5;
    const vector3d inner[4] = {edge(e.tilt - innerD), edge(e.tilt + innerD), centre, centre};
    const vector3d outer[4] = {edge(e.tilt - outerD), edge(e.tilt + outerD), centre, centre};
    Rgb innerRgb{0, 250, 250}, outerRgb{250, 0, 0};
    // The inner wedge is always additive; kinds 3, 4 and 5 switch the outer one to alpha blending.
    int16_t outerBlend = kBlendAdd;
    if (two) {
      innerRgb = {0, 0, 250}, outerRgb = {250, 250, 0};
    } else if (kind == 3.0f) {
      innerRgb = {250, 250, 250}, outerRgb = {250, 250, 250}, outerBlend = kBlendAlpha;
    } else if (kind == 4.0f) {
      innerRgb = {0, 0, 250}, outerRgb = {250, 250, 0}, outerBlend = kBlendAlpha;
    } else if (kind == 5.0f) {
      innerRgb = {50, 50, 50}, outerRgb = {250, 250, 250}, outerBlend = kBlendAlpha;
    }
    Quad(p, count, view, inner, e.alpha, kBlendAdd, innerRgb);
    Quad(p, count, view, outer, e.alpha, outerBlend, outerRgb);
  }
}

bool ProcessFlashRay(CEffectPrimitive& p) {
  FollowEffect(p);
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    ++e.frame;
    const float kind = e.value[4];
    // Kinds 2 and 3 lengthen by a fixed 3 per frame, the rest by 15 percent, about fourfold in ten
    // frames. The latter need a starting radius above zero or they never grow.
    if (kind == 2.0f || kind == 3.0f) {
      const bool two = kind == 2.0f;
      if (e.frame <= 10) e.alpha = static_cast<int16_t>(e.alpha + (two ? 10 : 6));
      if (e.frame >= 12) e.alpha = static_cast<int16_t>(e.alpha - (two ? 3 : 1));
      e.radius += 3.0f;
    } else {
      if (e.frame <= 10) e.alpha = static_cast<int16_t>(e.alpha + 20);
      if (e.frame >= 13) e.alpha = static_cast<int16_t>(e.alpha - 15);
      e.radius *= 1.15f;
    }
    e.alpha = static_cast<int16_t>(std::max<int>(e.alpha, 0));
  }
  return true;
}

void RenderSpike(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    if (e.active != 1 || e.alpha <= 0) continue;
    // The length swings between 0 and twice the radius as arc turns: 2 * radius at 90 degrees, 0
    // at 270. value[3] lifts foot and tip together.
    const float f = e.radius + e.radius * TableSin(e.arc), foot = -e.value[3];
    const float ct = TableCos(e.tilt);
    const vector3d tip{f * ct * TableCos(e.angle), f * TableSin(e.tilt) - e.value[3],
                       f * ct * TableSin(e.angle)};
    const Rgb rgb{TruncToInt(e.value[0]), TruncToInt(e.value[1]), TruncToInt(e.value[2])};
    // Two blades cross at right angles, each one unit wide at the foot and running to the shared
    // tip, so the spike keeps some width when one is seen edge on.
    const vector3d a[4] = {{0.5f, foot, 0}, tip, tip, {-0.5f, foot, 0}};
    const vector3d b[4] = {{0, foot, 0.5f}, tip, tip, {0, foot, -0.5f}};
    Quad(p, count, view, a, e.alpha, kBlendAdd, rgb);
    Quad(p, count, view, b, e.alpha, kBlendAdd, rgb);
  }
}

bool ProcessSpike(CEffectPrimitive& p) {
  FollowEffect(p);
  for (PrimElement& e : p.m_element) {
    // This test accepts any nonzero active value, while RenderSpike draws only elements set to 1.
    if (e.active == 0) continue;
    ++e.frame;
    if (e.radius < 10.0f) e.radius *= 1.02f;
    if (e.frame > 500 && e.alpha > 0) e.alpha = static_cast<int16_t>(e.alpha - 1);
    // width is the pulse speed in degrees per frame. arc is whole, so the fraction is lost each
    // time: 10 plus 2.9 becomes 12.
    e.arc = WrapDegrees(TruncToInt(static_cast<float>(e.arc) + e.width));
  }
  return true;
}
