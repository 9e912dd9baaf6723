// Arc and bolt tubes: thin luminous three-sided tubes along a curve of up to 21 control values: sparks
// running along small arches, electric arches spreading from the owner and a wavy bolt toward a point.
#include "effect/primitives/ArcTubes.h"

#include "effect/Effect.h"
#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "effect/primitives/ElementSteps.h"
#include "platform/Rand.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int16_t kBlendAdd = 0;
// The last control value of a curve; the history and the jitter table hold this many plus one.
constexpr int kLastValue = 20;
// The arches and the bolt draw only their middle segments.
constexpr int kFirstDrawn = 1;
constexpr int kLastDrawn = 18;

struct Rgb {
  int32_t red, green, blue;
};

vector3d Add(const vector3d& a, const vector3d& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

// The history length of a curve: aux[0].y cut to a whole count the value table can hold.
int Segments(const PrimElement& e) { return std::clamp(TruncToInt(e.aux[0].y), 0, kLastValue); }

// A triangular tube of radius w from a to b, lowered by lift; colourOf gives each of its three quads a
// colour (some kinds draw a new one per quad).
template <class ColourOf>
void Tube(CEffectPrimitive& p, int& count, const C3dMatrix& view, const vector3d& a, const vector3d& b,
          float w, float lift, int alpha, ColourOf colourOf) {
  if (alpha <= 0) return;
  const int d = WrapDegrees(HeadingOf(a.x - b.x, a.z - b.z) + 90);
  const float cd = TableCos(d), sd = TableSin(d);
  auto offset = [&](int m) {
    return vector3d{w * TableCos(m) * cd, w * TableSin(m) - lift, w * TableCos(m) * sd};
  };
  for (int m = 120; m <= 360; m += 120) {
    const vector3d now = offset(m), before = offset(m - 120);
    const Rgb c = colourOf();
    p.EmitTriangle(count, static_cast<int16_t>(alpha), Add(a, now), Add(b, now), Add(b, before),
                   Add(a, before), view, kBlendAdd, 0, 1, c.red, c.green, c.blue, 0, 1, 0, 1, 0);
  }
}

// The point of an arch angle (0 foot, 180 the far end): a half-sine arch of length 2 x radius in direction
// tilt.
vector3d ArchPoint(const PrimElement& e, float a) {
  const float s = a > 0 ? a / 90.0f * e.radius : 0.0f;
  return {e.pos.x + s * TableCos(e.tilt), e.pos.y - SinDeg(a) * e.aux[0].x * e.radius,
          e.pos.z + s * TableSin(e.tilt)};
}

// Point j of the bolt: evenly along its heading, lifted by the sine of its phase.
vector3d BoltPoint(const PrimElement& e, int j) {
  const float s = 0.2f * static_cast<float>(j) * e.radius;
  return {e.pos.x + s * TableCos(e.tilt), e.pos.y - 15.0f * SinDeg(e.value[j]) * e.aux[0].x,
          e.pos.z + s * TableSin(e.tilt)};
}

// value[n..1] move up one place: the head's value of the last frames becomes the tail.
void ShiftHistory(PrimElement& e) {
  for (int j = Segments(e); j >= 1; --j) e.value[j] = e.value[j - 1];
}

// A small random offset per control point, drawn anew in every render call: the tubes flicker.
struct Jitter {
  vector3d at[kLastValue + 1] = {};

  Jitter(const PrimElement& e, int spread, float shift) {
    const int n = std::clamp(TruncToInt(e.aux[0].y), 0, kLastValue + 1);
    for (int i = 0; i < n; ++i) {
      const float y = static_cast<float>(plat::Rand() % spread) * 0.1f - shift;
      const float x = static_cast<float>(plat::Rand() % spread) * 0.1f - shift;
      const float z = static_cast<float>(plat::Rand() % spread) * 0.1f - shift;
      at[i] = {x, y, z};
    }
  }
  vector3d Moved(const vector3d& point, int i, float lift) const {
    return {point.x + at[i].x, point.y + at[i].y - lift, point.z + at[i].z};
  }
};

bool Drawable(const PrimElement& e) { return e.active == 1 && e.alpha > 0 && e.frame > 0 && Segments(e) > 0; }

int16_t NotBelowZero(int a) { return static_cast<int16_t>(std::max(a, 0)); }

}  // namespace

bool ProcessSparkArcs(CEffectPrimitive& p) {
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    ++e.frame;
    if (e.frame <= 0) continue;
    if (e.frame > 35) e.alpha = NotBelowZero(e.alpha - 5);
    e.value[0] = std::min(e.value[0] + 6.0f, 180.0f);
    ShiftHistory(e);
    if (p.m_ownerEffect) e.pos = p.m_ownerEffect->m_pos;
  }
  return true;
}

void RenderSparkArcs(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    if (!Drawable(e) || e.mode < 0) continue;
    const int n = std::min(Segments(e), kLastValue);
    for (int j = 0; j < n; ++j) {
      const vector3d a = ArchPoint(e, e.value[j]), b = ArchPoint(e, e.value[j + 1]);
      const int alpha = e.alpha - 10 * j;
      Rgb c{255, 200, (30 * j) % 256};
      if (e.mode == 1) {
        const int q = (22 * j + 10) % 256;
        c = {q, q, 255};
      } else if (e.mode == 2) {
        c = {255, 200, (50 * j) % 256};
      } else if (e.mode >= 3) {
        const int q = (30 * j + 105) % 256;
        c = {q, q, q};
      }
      Tube(p, count, view, a, b, e.width, 5, alpha, [&] { return c; });
      if (e.mode == 3)  // a wide blue glow around the streak
        Tube(p, count, view, a, b, 4 * e.width, 5, static_cast<int>(static_cast<float>(alpha) * 0.5f), [] {
          return Rgb{0, 0, 255};
        });
    }
  }
}

bool ProcessElectricArches(CEffectPrimitive& p) {
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    ++e.frame;
    if (e.frame <= 0) continue;
    e.radius += 0.4f;
    int alpha = e.alpha;
    if (e.radius > 15) alpha -= 2;
    if (e.frame <= 25) alpha += 5 + plat::Rand() % 4;
    e.alpha = NotBelowZero(alpha);
    if (e.frame != 1) continue;
    // The whole arch at once: 180 at the head down to 9 at the foot.
    for (int i = 0; i < 21; ++i) {
      e.value[0] += 9;
      if (e.value[0] > 180) {
        e.value[0] = 180;
      } else {
        ShiftHistory(e);
      }
    }
  }
  return true;
}

void RenderElectricArches(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    const Jitter jitter(e, 7, 0.3f);
    if (!Drawable(e)) continue;
    const int n = std::min(TruncToInt(e.aux[0].y), kLastDrawn + 1);
    for (int j = kFirstDrawn; j < n; ++j) {
      const vector3d a = jitter.Moved(ArchPoint(e, e.value[j]), j, 2);
      const vector3d b = jitter.Moved(ArchPoint(e, e.value[j + 1]), j + 1, 2);
      Rgb c{(6 * j) % 256, (6 * j) % 256, 255};
      if (e.arc == 3) {  // purple, flickering
        const int green = plat::Rand() % 100;
        c = {200 + plat::Rand() % 50, green, 255};
      }
      Tube(p, count, view, a, b, e.width, 0, e.alpha - 5 * j, [&] { return c; });
    }
  }
}

bool ProcessWavyBolt(CEffectPrimitive& p) {
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    ++e.frame;
    if (e.frame <= 0) continue;
    e.radius += 0.6f;
    int alpha = e.alpha;
    if (e.frame <= 10) alpha += 15 + plat::Rand() % 6;
    if (e.frame > 20) alpha -= 5;
    e.alpha = NotBelowZero(alpha);
    if (e.frame == 1) {
      for (int i = 0; i < 21; ++i) {
        e.value[0] += 18;
        if (e.value[0] >= 360) {
          e.value[0] -= 360;
        } else {
          ShiftHistory(e);
        }
      }
    } else {
      // The phases march along the bolt: the wave travels.
      for (int j = 0; j <= Segments(e); ++j) {
        e.value[j] += 8;
        if (e.value[j] > 360) e.value[j] -= 360;
        if (!(e.value[j] >= 0 && e.value[j] <= 360)) e.value[j] = 0;
      }
    }
  }
  return true;
}

void RenderWavyBolt(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    const Jitter jitter(e, 11, 0.5f);
    if (!Drawable(e)) continue;
    const int n = std::min(TruncToInt(e.aux[0].y), kLastDrawn + 1);
    for (int j = kFirstDrawn; j < n; ++j) {
      const vector3d a = jitter.Moved(BoltPoint(e, j), j, 8);
      const vector3d b = jitter.Moved(BoltPoint(e, j + 1), j + 1, 8);
      const int alpha = j <= 9 ? e.alpha - 15 * (9 - j) : e.alpha - 15 * (j - 10);  // brightest in the middle
      Tube(p, count, view, a, b, e.width, 0, alpha, [] {
        const int green = plat::Rand() % 121;
        return Rgb{plat::Rand() % 121, green, 255};
      });
    }
  }
}
