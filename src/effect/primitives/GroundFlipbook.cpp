// Flip-book ground picture: a square lying just above the ground at its effect that plays its textures in
// turn (dust, torch flames, water), and unless held still turns and breathes.
// Element 0: radius (the size), angle (the square's turn), tilt (the breathing phase), frame (the picture
// counter), value[0] the height, value[1] the picture shown and value[2] the still mark (1: held still and
// blended over the scene; 0: turning and additive).
#include "effect/primitives/GroundFlipbook.h"

#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "effect/primitives/ElementSteps.h"

namespace {

constexpr int kTurnStep = 6, kBreathStep = 3;
constexpr int kFramesPerPicture = 4;
constexpr float kBaseShare = 0.8f, kBreathShare = 0.1f;
constexpr int16_t kBlendAdd = 0, kBlendAlpha = 1;

bool HeldStill(const PrimElement& e) { return e.value[2] == 1.0f; }

}  // namespace

bool ProcessGroundFlipbook(CEffectPrimitive& p) {
  FollowEffect(p);
  const auto pictures = static_cast<float>(p.m_numTexture);
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    ++e.frame;
    if (!HeldStill(e)) {
      e.angle = WrapDegrees(e.angle + kTurnStep);
      e.tilt = WrapDegrees(e.tilt + kBreathStep);
    }
    if (e.frame % kFramesPerPicture == 0) {
      e.value[1] += 1;
      if (e.value[1] >= pictures) e.value[1] -= pictures;
    }
  }
  return true;
}

void RenderGroundFlipbook(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    const float r = kBaseShare * e.radius + e.radius * (TableSin(WrapDegrees(e.tilt)) + 1) * kBreathShare;
    vector3d c[4];
    for (int i = 0; i < 4; ++i) {
      const int a = WrapDegrees(e.angle + 90 * i);
      c[i] = {r * TableCos(a), e.value[0], r * TableSin(a)};
    }
    const auto picture = static_cast<int8_t>(TruncToInt(e.value[1]));
    p.EmitTriangle(count, e.alpha, c[0], c[1], c[2], c[3], view, HeldStill(e) ? kBlendAlpha : kBlendAdd,
                   picture, 0, 255, 255, 255, 0, 1, 0, 1, 0);
  }
}
