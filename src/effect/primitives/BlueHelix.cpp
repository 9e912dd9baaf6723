// Blue helix: a spiral of small spinning blue lights that turns slowly where its owner stood. Element 0 is
// the helix (its counter also turns the spiral); its arc is the spin of each square, its value 8 a pulse.
#include "effect/primitives/BlueHelix.h"

#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "effect/primitives/ElementSteps.h"

namespace {

// Ages the active elements, then draws each as 36 squares in two passes, a small blended core and
// an additive halo of twice the size. The frame counter drives both the fade and the turn of the
// spiral, one degree a frame, while arc spins the single squares the other way.
constexpr int kSquares = 36;
constexpr int kSquareStep = 45;  // degrees between squares along the spiral
constexpr float kSpiralRadius = 10, kClimb = 2;
constexpr int kSpinStep = 10;
constexpr int kFadeInLast = 10, kHoldLast = 100, kRise = 10;
constexpr int kPulse = 8;
constexpr float kPulseShare = 0.05f;

void DrawHelixPass(CEffectPrimitive& p, const C3dMatrix& view, int& count, float size, int layer, int blend,
                   int red, int green, int blue) {
  PrimElement& e = p.m_element[layer];
  if (e.value[kPulse] >= 360 || e.value[kPulse] < 0) e.value[kPulse] = 0;
  // The pulse adds up to 5% of the radius whatever the pass size, so core and halo swell by the
  // same amount.
  const float t = size * e.radius + SinDeg(e.value[kPulse]) * e.radius * kPulseShare;
  vector3d k[4];
  for (int c = 0; c < 4; ++c) {
    const int s = WrapDegrees(e.arc + 90 * c);
    k[c] = {t * TableCos(s), 0, t * TableSin(s)};
  }
  // The square is turned and placed once, and the loop only adds offsets. The spiral therefore
  // stays upright whatever the view.
  TurnToCamera(p, k, e.pos);
  for (int q = 0; q < kSquares; ++q) {
    // Eight squares make a turn, so 36 make four and a half, each 2 units higher than the last, up
    // to 70. The double modulo keeps the table index in range for a negative frame: -10 gives 350.
    const int a = ((kSquareStep * q + e.frame) % 360 + 360) % 360;
    const vector3d off{kSpiralRadius * TableCos(a), -kClimb * q, kSpiralRadius * TableSin(a)};
    vector3d c[4];
    for (int i = 0; i < 4; ++i) c[i] = {k[i].x + off.x, k[i].y + off.y, k[i].z + off.z};
    p.EmitTriangle(count, e.alpha, c[0], c[1], c[2], c[3], view, static_cast<int16_t>(blend),
                   static_cast<int8_t>(e.flag[0]), 1, red, green, blue, 0, 1, 0, 1, 0);
  }
}

}  // namespace

bool ProcessBlueHelix(CEffectPrimitive& p) {
  FaceCamera(p);
  FollowEffect(p);
  for (PrimElement& e : p.m_element) {
    if (!e.active) continue;
    ++e.frame;
    if (e.frame <= 0) continue;
    e.arc = static_cast<int16_t>(e.arc - kSpinStep);
    if (e.arc < 0) e.arc = static_cast<int16_t>(e.arc + 360);
    if (e.frame == 1) continue;
    // Frames 2 to 10 add 10 each, so an alpha of 0 becomes 90 and holds through frame 100. It then
    // loses 1 a frame and the element switches off at frame 191, when the alpha would fall below
    // 0.
    if (e.frame <= kFadeInLast) {
      e.alpha = static_cast<int16_t>(e.alpha + kRise);
    } else if (e.frame > kHoldLast) {
      e.alpha = static_cast<int16_t>(e.alpha - 1);
      if (e.alpha < 0) {
        e.alpha = 0;
        e.active = 0;
      }
    }
  }
  return true;
}

void RenderBlueHelix(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (int i = 0; i < 4; ++i) {
    const PrimElement& e = p.m_element[i];
    if (!e.active || e.alpha <= 0) continue;
    DrawHelixPass(p, view, count, 1.0f, i, 1, 55, 55, 255);
    DrawHelixPass(p, view, count, 2.0f, i, 0, 25, 25, 255);
  }
}
