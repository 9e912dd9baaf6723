// Ring band primitives: strips of quads standing on circles around the primitive (cast circles, rising
// walls, expanding ripples), up to four bands per primitive, one per element record.
#include "effect/primitives/RingBands.h"

#include "effect/Effect.h"
#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "gfx/Renderer.h"
#include "platform/Rand.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kPoints = 21;  // 20 quads along a band
constexpr int kShortPoints = 11;
// The points of a band: a sweep in steps of a twentieth of it (cut down to whole degrees) has at most 40.
constexpr int kMaxBandPoints = 41;
// Two band heights that also lift the band off the ground.
constexpr float kLiftTwo = 6.001f;
constexpr float kLiftOne = 24.001f;
// A short band moves by its element's pos (x, z) when pos.y holds this mark.
constexpr float kShiftMark = 1234.5f;
// Preset 3 restricts the pulse and cast rings to their column of light.
constexpr float kColumnOnly = 3.0f;

float Sin(int degrees) { return TableSin(degrees); }
float Cos(int degrees) { return TableCos(degrees); }

// Band points relative to the primitive, kept by coordinate so that their projections run side by side.
struct BandPoints {
  float x[kMaxBandPoints], y[kMaxBandPoints], z[kMaxBandPoints];
  void Set(int i, float px, float py, float pz) { x[i] = px, y[i] = py, z[i] = pz; }
};

// The first n points, moved by the primitive's position and projected.
void ProjectBand(const CEffectPrimitive& p, const BandPoints& in, int n, const C3dMatrix& view,
                 ScreenVertex* out) {
  g_renderer->ProjectPoints(in.x, in.y, in.z, n, p.m_pos, view, out);
}

int16_t Wrap(int angle) {
  while (angle >= 360) angle -= 360;
  while (angle < 0) angle += 360;
  return static_cast<int16_t>(angle);
}

void AddAlpha(PrimElement& e, int step, int cap) {
  e.alpha = static_cast<int16_t>(std::min(e.alpha + step, cap));
}
void SubAlpha(PrimElement& e, int step) { e.alpha = static_cast<int16_t>(std::max(e.alpha - step, 0)); }

// The target height of point j: a half sine over the band.
float Target(const PrimElement& e, int j) { return e.width * Sin(9 * j); }

// Unfinished points rise over 90 frames to their half-sine target and stay
// there; plainAfter90: past frame 90 they take the target at once.
void HalfSineGrowth(PrimElement& e, bool plainAfter90) {
  for (int j = 0; j < kPoints; ++j) {
    if (e.flag[j]) continue;
    const float g = Target(e, j);
    if (e.frame <= 90)
      e.value[j] = Sin(e.frame) * g;
    else if (plainAfter90)
      e.value[j] = g;
    if (g < e.value[j]) {
      e.value[j] = g;
      e.flag[j] = 1;
    }
    if (e.value[j] < 0) e.value[j] = 0;
  }
}

// Every unfinished point at the band's height.
void FlatHeights(PrimElement& e) {
  for (int j = 0; j < kPoints; ++j)
    if (!e.flag[j]) e.value[j] = std::max(e.width, 0.0f);
}

bool InFadeOut(const CEffectPrimitive& p, const PrimElement& e, int window) {
  return e.frame >= p.m_duration - window;
}

// The pulse and cast rings: frame, spin and alpha of one element.
void PulseStep(const CEffectPrimitive& p, PrimElement& e, int k, int columnFade, int columnCap,
               bool testMode) {
  static constexpr int kSpin[3] = {3, 4, 5};
  if (k < 3) e.angle = Wrap(e.angle + kSpin[k]);
  if (InFadeOut(p, e, 40)) {
    SubAlpha(e, k < 3 ? 5 : columnFade);
  } else if (e.frame < 20 && (!testMode || e.mode != 1)) {
    if (k < 3)
      AddAlpha(e, 10, 180);
    else
      AddAlpha(e, 8, columnCap);
  }
}

// Element 3 of the cast rings: grown points pulse between 0.1 and 1.0 of their profile.
void Breathe(PrimElement& e) {
  for (int j = 0; j < kPoints; ++j) {
    const float g = Target(e, j);
    if (!e.flag[j]) {
      if (e.frame <= 90) e.value[j] = Sin(e.frame) * g;
      if (e.frame > 90) e.flag[j] = 1;
      if (e.value[j] < 0) e.value[j] = 0;
    } else {
      e.value[j] = 0.55f * g + 0.45f * g * Sin(e.frame % 360);
    }
  }
}

// Runs step on every active element, after its frame count; the band
// follows the effect.
template <class Step>
bool EachElement(CEffectPrimitive& p, bool columnOnly, Step step) {
  p.m_pos = p.m_ownerEffect->m_pos;
  for (int k = columnOnly ? 3 : 0; k < 4; ++k) {
    PrimElement& e = p.m_element[k];
    if (e.active != 1) continue;
    ++e.frame;
    step(e, k);
  }
  return true;
}

}  // namespace

// Each point of a band is projected once and shared by the two quads that meet there.
void RenderRingBand(CEffectPrimitive& p, const C3dMatrix& view) {
  if (!g_renderer) return;
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    const int step = e.arc / 20;
    if (step <= 0) continue;  // a sweep below 20 degrees draws nothing
    const float lift = e.width == kLiftTwo ? 2.0f : (e.width == kLiftOne ? 1.0f : 0.0f);
    const float ct = Cos(e.tilt), st = Sin(e.tilt);
    // All points first, then the quads: the points do not wait on one another. Point k lies k steps into
    // the sweep and takes the height of point min(k, 20).
    const int n = std::min(e.arc / step + 1, kMaxBandPoints), arc = e.arc, angle = e.angle;
    const float radius = e.radius;
    BandPoints lower, upper;
    for (int k = 0; k < n; ++k) {
      const int i = std::min(k, 20);
      const int d = (arc == 360 && i == 20) ? angle : (k * step + angle) % 360;  // a full ring closes exactly
      const float cd = Cos(d), sd = Sin(d), h = e.value[i];
      lower.Set(k, cd * radius, -lift, sd * radius);
      upper.Set(k, cd * (radius + ct * h), -(st * h + lift), sd * (radius + ct * h));
    }
    ScreenVertex base[kMaxBandPoints], top[kMaxBandPoints];
    ProjectBand(p, lower, n, view, base);
    ProjectBand(p, upper, n, view, top);
    p.EmitPresetBand(count, e.alpha, base, top, n, 20, 0);
  }
}

void RenderShortBand(CEffectPrimitive& p, const C3dMatrix& view) {
  if (!g_renderer) return;
  int count = 0;
  const int turn = p.m_element[2].mode;
  for (const PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    const int step = e.arc / 10;
    if (step <= 0) continue;
    const float ct = Cos(e.tilt), st = Sin(e.tilt);
    vector3d shift{0, 0, 0};
    if (e.pos.y == kShiftMark)
      shift = {e.pos.x * Cos(turn) - e.pos.z * Sin(turn), 0, e.pos.x * Sin(turn) + e.pos.z * Cos(turn)};
    // Point k takes the height of point min(k, 10).
    const int n = std::min(e.arc / step + 1, kMaxBandPoints), arc = e.arc, angle = e.angle;
    const float radius = e.radius;
    BandPoints lower, upper;
    for (int k = 0; k < n; ++k) {
      const int i = std::min(k, kShortPoints - 1);
      const int d = (arc == 360 && i == kShortPoints - 1) ? angle : (k * step + angle) % 360;
      const float cd = Cos(d), sd = Sin(d), h = e.value[i];
      lower.Set(k, cd * radius + shift.x, 0, sd * radius + shift.z);
      upper.Set(k, cd * (radius + ct * h) + shift.x, -(st * h), sd * (radius + ct * h) + shift.z);
    }
    ScreenVertex base[kMaxBandPoints], top[kMaxBandPoints];
    ProjectBand(p, lower, n, view, base);
    ProjectBand(p, upper, n, view, top);
    p.EmitPresetBand(count, e.alpha, base, top, n, kShortPoints - 1, 0);
  }
}

bool ProcessRingPulse(CEffectPrimitive& p) {
  return EachElement(p, p.m_scale == kColumnOnly, [&p](PrimElement& e, int k) {
    PulseStep(p, e, k, 2, 60, true);
    HalfSineGrowth(e, false);
  });
}

bool ProcessCastRings(CEffectPrimitive& p) {
  return EachElement(p, p.m_scale == kColumnOnly, [&p](PrimElement& e, int k) {
    PulseStep(p, e, k, 3, 100, false);
    if (k < 3)
      HalfSineGrowth(e, false);
    else
      Breathe(e);
  });
}

bool ProcessRisingWall(CEffectPrimitive& p) {
  return EachElement(p, false, [](PrimElement& e, int) {
    e.angle = Wrap(e.angle + 1);
    if (e.mode == 1 && e.frame > 250) SubAlpha(e, 1);
    if (e.frame >= 800) e.width = std::max(e.width - 1.0f, 0.0f);
    float h = e.width;
    if (e.frame < 200)
      h = 0;
    else if (e.frame <= 290)
      h = Sin(e.frame - 200) * e.width;
    std::fill(std::begin(e.value), std::end(e.value), std::max(h, 0.0f));
  });
}

bool ProcessFunnel(CEffectPrimitive& p) {
  return EachElement(p, false, [&p](PrimElement& e, int) {
    e.radius -= 0.05f;
    if (e.radius <= 0) {  // starts over, invisible
      e.radius = 10;
      e.alpha = 0;
    }
    e.tilt = static_cast<int16_t>(90 - 9 * e.radius);
    e.width = e.radius;
    FlatHeights(e);
    if (InFadeOut(p, e, 40))
      SubAlpha(e, 3);
    else if (e.alpha < 70)
      ++e.alpha;
  });
}

bool ProcessExpandingRing(CEffectPrimitive& p) {
  return EachElement(p, false, [](PrimElement& e, int) {
    e.radius += 0.1f;
    if (e.radius >= 13) {  // one pass is over
      e.radius = 3;
      e.alpha = 0;
      if (e.frame > 50) e.active = 0;
    }
    const float s = e.radius - 3;
    if (s > 5) {
      e.width = 10 - s;
      if (e.alpha > 0) e.alpha = static_cast<int16_t>(e.alpha - 2);
    } else {
      e.width = s;
      e.alpha = static_cast<int16_t>(e.alpha + 2);
    }
    e.width *= 2;
    e.tilt = static_cast<int16_t>(90 - 5 * s);
    FlatHeights(e);
  });
}

bool ProcessBobbingRing(CEffectPrimitive& p) {
  return EachElement(p, false, [](PrimElement& e, int) {
    e.angle = Wrap(e.angle);
    e.tilt = Wrap(e.tilt);
    if (e.frame > 110)
      SubAlpha(e, 1);
    else if (e.frame < 20)
      AddAlpha(e, 5, 180);
    e.width = 2.5f * Sin(4 * (e.frame % 90)) + e.aux[0].y;
    HalfSineGrowth(e, true);
  });
}

bool ProcessShrinkingRing(CEffectPrimitive& p) {
  return EachElement(p, false, [](PrimElement& e, int) {
    e.angle = Wrap(e.angle + 4);
    if (e.frame <= 30) AddAlpha(e, 8, 160);
    e.radius -= 0.2f;
    HalfSineGrowth(e, false);
  });
}

bool ProcessFireRing(CEffectPrimitive& p) {
  return EachElement(p, false, [](PrimElement& e, int k) {
    e.angle = Wrap(e.angle + (k == 3 ? 2 + plat::Rand() % 2 : 4 + plat::Rand() % 3));
    if (e.frame >= 40)
      SubAlpha(e, 15);
    else if (e.frame < 20)
      AddAlpha(e, 5, 80);
    e.width *= k == 3 ? 1.025f : 1.005f;
    for (int j = 0; j < kPoints; ++j) {
      if (e.frame <= 90) e.value[j] = Sin(e.frame) * e.width * Sin(9 * j);
      if (e.value[j] < 0) e.value[j] = 0;
    }
  });
}
