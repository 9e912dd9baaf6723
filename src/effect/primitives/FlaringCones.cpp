// Flaring cones: two short-lived open cone bands of one primitive that flash in and out within a dozen
// frames. Element k is band k; its mode is the band number, which sets how bright it flashes.
#include "effect/primitives/FlaringCones.h"

#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "effect/primitives/ElementSteps.h"

#include <algorithm>

namespace {

constexpr int kBands = 4;
constexpr int kFadeInFrames = 8;
constexpr int kFirstRise = 10, kFirstTop = 80;   // band 0
constexpr int kSecondRise = 5, kSecondTop = 40;  // every other band
constexpr int kFadeStep = 30;
constexpr int kMaxTriangles = 256;  // tested before each band
constexpr int kSegments = 20;
constexpr float kLift = 3;  // the band rises from this far above the centre

}  // namespace

bool ProcessFlaringCone(CEffectPrimitive& p) {
  FollowEffect(p);
  for (PrimElement& e : p.m_element) {
    if (!e.active) continue;
    ++e.frame;
    if (e.tilt < 0) e.tilt = 0;
    if (e.angle >= 360) e.angle = static_cast<int16_t>(e.angle - 360);
    if (e.frame <= kFadeInFrames) {
      const bool first = e.mode == 0;
      const int top = first ? kFirstTop : kSecondTop;
      e.alpha = static_cast<int16_t>(std::min(top, e.alpha + (first ? kFirstRise : kSecondRise)));
    } else {
      e.alpha = static_cast<int16_t>(e.alpha - kFadeStep);
      if (e.alpha < 0) {
        e.alpha = 0;
        e.active = 0;
      }
    }
  }
  return true;
}

void RenderFlaringCone(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (int i = 0; i < kBands && count < kMaxTriangles; ++i) {
    const PrimElement& e = p.m_element[i];
    if (!e.active) continue;
    const int step = e.arc / kSegments;
    if (step <= 0) continue;
    const float r = e.radius, w = e.width;
    const float ct = CosDeg(e.tilt), st = SinDeg(e.tilt);
    vector3d prevInner{}, prevOuter{};
    int n = 0;
    for (int d = 0; d <= e.arc; d += step) {
      int a = WrapDegrees(e.angle + d);
      if (e.arc == 360 && n == kSegments) a = e.angle;
      const vector3d inner{r * TableCos(a), -kLift, r * TableSin(a)};
      const vector3d outer{inner.x + w * ct * TableCos(a), -(w * st + kLift), inner.z + w * ct * TableSin(a)};
      if (n >= 1 && e.alpha > 0)
        p.EmitPresetTriangle(count, n - 1, e.alpha, prevInner, inner, outer, prevOuter, view, 0);
      prevInner = inner;
      prevOuter = outer;
      n = std::min(n + 1, kSegments);
    }
  }
}
