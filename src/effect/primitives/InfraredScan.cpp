// Infrared scan: two electric arcs turning about their owner, each trailing a red fan of three lagging
// copies of itself. Each element is one arm: element 0 the arc, elements 1 to 3 its lagging copies.
#include "effect/primitives/InfraredScan.h"

#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "effect/primitives/ElementSteps.h"
#include "platform/Rand.h"

#include <algorithm>

namespace {

constexpr int kArms = 4;
constexpr int kLagPerArm = 10;  // frames each copy starts turning after the one before
constexpr int kTurnStep = 2;    // degrees a frame
constexpr int kFadeFrom = 60;   // the arm counter after which the arm fades
constexpr int kFadeStep = 6;
constexpr int16_t kTurnsUp = 1;    // mode: the heading grows
constexpr float kProfileStep = 9;  // degrees of the arc profile between points
constexpr float kProfileTop = 180;
constexpr int kProfileBuilds = 21;
constexpr int kPoints = 21;
constexpr int kFirstSegment = 1, kLastSegment = 18;
constexpr float kCentreLift = 10;  // the sweep's centre above the anchor
constexpr float kArcLift = 2;
constexpr int16_t kSparkMode = 3;  // element 0's arc value that sparks the arc's colours
constexpr int kTubeSides = 3, kTubeStep = 120;

// The profile angle and the segment count live in the element's extra values.
float Lift(const PrimElement& e) { return e.aux[0].x; }
float SegmentCount(const PrimElement& e) { return e.aux[0].y; }

struct Jitter {
  float y, x, z;
};

float JitterValue() { return static_cast<float>(plat::Rand() % 7) * 0.1f - 0.3f; }

vector3d ArcPoint(const PrimElement& e, float angle, const Jitter& j) {
  const float reach = e.radius;
  const float r = angle > 0 ? angle / 90.0f * reach : 0.0f;
  const float h = e.tilt;
  return {r * CosDeg(h) + j.x + e.pos.x, -(SinDeg(angle) * Lift(e) * reach) + j.y - kArcLift + e.pos.y,
          r * SinDeg(h) + j.z + e.pos.z};
}

vector3d Plus(const vector3d& a, const vector3d& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

}  // namespace

bool ProcessInfraredScan(CEffectPrimitive& p) {
  FollowEffect(p);
  for (int i = 0; i < kArms; ++i) {
    PrimElement& e = p.m_element[i];
    if (!e.active) continue;
    const int lag = kLagPerArm * i;
    ++e.frame;
    e.pos = {p.m_pos.x, p.m_pos.y - kCentreLift, p.m_pos.z};
    if (e.frame > 0) {
      if (e.mode == kTurnsUp) {
        if (e.frame > lag) e.tilt = static_cast<int16_t>(e.tilt + kTurnStep);
        if (e.tilt >= 360) e.tilt = static_cast<int16_t>(e.tilt - 360);
      } else {
        if (e.frame > lag) e.tilt = static_cast<int16_t>(e.tilt - kTurnStep);
        if (e.tilt < 0) e.tilt = static_cast<int16_t>(e.tilt + 360);
      }
    }
    if (e.frame > kFadeFrom) e.alpha = static_cast<int16_t>(std::max(0, e.alpha - kFadeStep));
    if (e.frame == 1) {
      const int last = std::clamp(TruncToInt(SegmentCount(e)), 0, kPoints - 1);
      for (int n = 0; n < kProfileBuilds; ++n) {
        e.value[0] += kProfileStep;
        if (e.value[0] > kProfileTop) {
          e.value[0] = kProfileTop;
          continue;
        }
        for (int k = last; k >= 1; --k) {
          e.value[k] = e.value[k - 1];
          e.flag[k] = e.flag[k - 1];
        }
      }
    }
  }
  return true;
}

void RenderInfraredScan(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  // Element 0's outer tube edge of each segment, which the fans of the copies reach back to.
  vector3d leadNear[kPoints] = {}, leadFar[kPoints] = {};
  for (int i = 0; i < kArms; ++i) {
    PrimElement& e = p.m_element[i];
    // The jitter is drawn for every element, drawn or not, so the arc flickers between logic frames.
    Jitter jitter[kPoints] = {};
    const int points = std::clamp(TruncToInt(SegmentCount(e)), 0, kPoints);
    for (int k = 0; k < points; ++k) jitter[k] = {JitterValue(), JitterValue(), JitterValue()};
    if (!e.active || e.alpha <= 0 || e.frame <= 0 || SegmentCount(e) <= 0) continue;
    const float w = e.width;
    for (int j = kFirstSegment; j <= kLastSegment; ++j) {
      const vector3d p0 = ArcPoint(e, e.value[j], jitter[j]);
      const vector3d p1 = ArcPoint(e, e.value[j + 1], jitter[j + 1]);
      const int side = WrapDegrees(HeadingOf(p0.x - p1.x, p0.z - p1.z) + 90);
      vector3d q0[kTubeSides + 1], q1[kTubeSides + 1];
      for (int s = 0; s <= kTubeSides; ++s) {
        const int b = s * kTubeStep;
        const vector3d off{w * TableCos(b) * TableCos(side), w * TableSin(b),
                           w * TableCos(b) * TableSin(side)};
        q0[s] = Plus(p0, off);
        q1[s] = Plus(p1, off);
        if (s == 0 || i != 0) continue;
        const int alpha = e.alpha - 5 * j;
        if (alpha <= 0) continue;
        int green = 3 * j, blue = 3 * j;
        if (e.arc == kSparkMode) {
          blue = 100 + plat::Rand() % 26;
          green = plat::Rand() % 51;
        }
        p.EmitTriangle(count, static_cast<int16_t>(alpha), q0[s], q1[s], q1[s - 1], q0[s - 1], view, 0, 0, 1,
                       255, green, blue, 0, 1, 0, 1, 0);
      }
      if (i == 0) {
        leadNear[j] = q0[kTubeSides];
        leadFar[j] = q1[kTubeSides];
      } else {
        const int alpha = i == 1 ? e.alpha / 3 : i == 2 ? e.alpha / 2 : e.alpha;
        p.EmitTriangle(count, static_cast<int16_t>(alpha), q0[kTubeSides], q1[kTubeSides], leadFar[j],
                       leadNear[j], view, 0, 0, 1, 255, 0, 0, 0, 1, 0, 1, 0);
      }
    }
  }
}
