// Rising bubbles: groups of small glowing bubbles or frost flecks that rise out of the ground, drift, fade in
// as they surface and out higher up, and start again below. Element k is a group of four bubbles: its arc is
// the field's turn, its tilt the size S, flag[10..12] the colour pairs, width the rise, radius the bubble's
// half-diagonal and value[0..15] eight drift pairs (current, target).
#include "effect/primitives/RisingBubbles.h"

#include "effect/primitives/DriftingPuffs.h"
#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "effect/primitives/ElementSteps.h"
#include "platform/Rand.h"

#include <algorithm>

namespace {

constexpr int kBubbles = 4;
constexpr int kDriftPairs = 8;
constexpr float kDrift = 0.01f;
constexpr float kRestartHeight = -8;  // times g
constexpr int kRed = 10, kGreen = 11, kBlue = 12;
constexpr float kColourScale = 2.57f;
constexpr float kFullFrom = -0.5f, kFadeFrom = -4;
constexpr int kHeldAlpha = 50;
constexpr int kCornerAngles[4] = {45, 135, 225, 315};
// The sign of each bubble's drift along x and z.
constexpr float kDriftSign[kBubbles][2] = {{1, 1}, {-1, -1}, {1, -1}, {-1, 1}};

// One step of a drift pair: up toward its target, or down and then a new target above.
void DriftPair(float& current, float& target) {
  if (target > current) {
    current = std::min(current + 1, 359.0f);
    return;
  }
  current = std::max(current - 1, 0.0f);
  if (current <= target) {
    const int n = TruncToInt(current);
    target = n > 0 ? 359.0f - static_cast<float>(plat::Rand() % n) : 359.0f;
  }
}

}  // namespace

vector3d& RisingBubble(PrimElement& e, int bubble) {
  return PuffPoint(e, bubble);  // the bubbles keep their points where the puffs keep theirs
}

void PlaceRisingBubble(vector3d& b, float g, int angle, bool narrow) {
  const float x = static_cast<float>(narrow ? plat::Rand() % 25 - 12 : plat::Rand() % 45 - 22) * g;
  const float y = static_cast<float>(plat::Rand() % 30) * g;
  const float z = static_cast<float>(plat::Rand() % 11 - 5) * g;
  const int a = WrapDegrees(angle);
  b = {x * TableCos(a) - z * TableSin(a), y, x * TableSin(a) + z * TableCos(a)};
}

int RisingBubbleAlpha(float y) {
  int alpha = kHeldAlpha;
  if (y < kFadeFrom) alpha = TruncToInt((y - kFadeFrom) * 15 + kHeldAlpha);
  if (y > kFullFrom) alpha = TruncToInt(-100 * y);
  return std::max(alpha, 0);
}

bool ProcessRisingBubbles(CEffectPrimitive& p) {
  FaceCamera(p);
  for (PrimElement& e : p.m_element) {
    if (!e.active) continue;
    for (int m = 0; m < kDriftPairs; ++m) DriftPair(e.value[2 * m], e.value[2 * m + 1]);
    const float g = static_cast<float>(e.tilt) * 0.1f;
    for (int b = 0; b < kBubbles; ++b) {
      vector3d& bubble = RisingBubble(e, b);
      if (bubble.y < 0) {
        bubble.x += kDriftSign[b][0] * kDrift * SinDeg(e.value[4 * b]);
        bubble.z += kDriftSign[b][1] * kDrift * SinDeg(e.value[4 * b + 2]);
        if (bubble.y < kRestartHeight * g) PlaceRisingBubble(bubble, g, e.arc, b == 0 && e.flag[kBlue] != 0);
      }
      bubble.y -= e.width;
    }
  }
  return true;
}

void RenderRisingBubbles(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (PrimElement& e : p.m_element) {
    if (!e.active) continue;
    const int red = TruncToInt(e.flag[kRed] * kColourScale),
              green = TruncToInt(e.flag[kGreen] * kColourScale);
    const int blue = TruncToInt(e.flag[kBlue] * kColourScale);
    vector3d quad[4];
    for (int c = 0; c < 4; ++c)
      quad[c] = {e.radius * TableCos(kCornerAngles[c]), 0, e.radius * TableSin(kCornerAngles[c])};
    CEffectPrimitive::RotateVectors(quad, p.m_element[0].mode, p.m_element[1].mode);
    for (int b = 0; b < kBubbles; ++b) {
      const vector3d& at = RisingBubble(e, b);
      const float top = quad[0].y + at.y;
      if (top > 0) continue;
      vector3d c[4];
      for (int i = 0; i < 4; ++i) c[i] = {quad[i].x + at.x, quad[i].y + at.y, quad[i].z + at.z};
      p.EmitTriangle(count, static_cast<int16_t>(RisingBubbleAlpha(top)), c[0], c[1], c[2], c[3], view, 0, 0,
                     0, red, green, blue, 0, 1, 0, 1, 0);
    }
  }
}
