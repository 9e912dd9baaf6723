// Cross-fading ground picture: a square flat under its owner that fades back and forth between two textures.
// Element 0: radius, angle (the square's turn), tilt (a size jitter fixed for life) and value[0] the height.
#include "effect/primitives/CrossFadePicture.h"

#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "effect/primitives/ElementSteps.h"

namespace {

constexpr float kJitterShare = 0.1f, kBaseShare = 0.8f;
constexpr int kPeriod = 256;

}  // namespace

int CrossFadeAlpha(int counter) {
  const int t = ((counter % kPeriod) + kPeriod) % kPeriod;
  return 2 * t <= 255 ? 2 * t : 511 - 2 * t;
}

bool ProcessCrossFadePicture(CEffectPrimitive& p) {
  FollowEffect(p);
  for (PrimElement& e : p.m_element)
    if (e.active) ++e.frame;
  return true;
}

void RenderCrossFadePicture(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    if (!e.active) continue;
    const float r =
        kBaseShare * e.radius + (SinDeg(WrapDegrees(static_cast<int>(e.tilt))) + 1) * e.radius * kJitterShare;
    vector3d c[4];
    for (int i = 0; i < 4; ++i) {
      const int a = WrapDegrees(e.angle + 90 * i);
      c[i] = {r * TableCos(a), e.value[0], r * TableSin(a)};
    }
    const int alpha = CrossFadeAlpha(e.frame);
    p.EmitTriangle(count, static_cast<int16_t>(alpha), c[0], c[1], c[2], c[3], view, 1, 0, 0, 255, 255, 255,
                   0, 1, 0, 1, 0);
    p.EmitTriangle(count, static_cast<int16_t>(255 - alpha), c[0], c[1], c[2], c[3], view, 1, 1, 0, 255, 255,
                   255, 0, 1, 0, 1, 0);
  }
}
