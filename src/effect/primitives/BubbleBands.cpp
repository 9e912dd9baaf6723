// Bubble bands: four nested cone bands of bubble pictures that spin, breathe and glow in one colour.
// Element k is band k: its angle the turn, its mode the colour mode, value[j] the width at point j.
#include "effect/primitives/BubbleBands.h"

#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "effect/primitives/ElementSteps.h"

#include <algorithm>

namespace {

// ProcessBubbleBands turns and fades each band and stores the width of its 21 points.
// RenderBubbleBands builds an inner and an outer edge from them and draws each of the 20 segments
// twice, first blended, then as a coloured glow.
constexpr int kBands = 4;
constexpr int kPoints = 21, kSegments = 20;
constexpr int kTurnStep = 3;
constexpr int kRiseFrames = 30, kRise = 3, kTop = 100;
constexpr int kFadeMargin = 46, kFade = 2;
constexpr float kSwell = 0.3f;
constexpr int kPictures = 27;
constexpr float kBlendedPreset = 0;  // white, blended over the scene

}  // namespace

int BubbleBandGlowPreset(int mode) {
  switch (mode) {
    case 3:
      return 18;  // red
    case 4:
      return 19;  // green
    case 5:
      return 20;  // yellow
    case 6:
      return 5;  // white
    case 7:
      return 21;  // magenta
    case 8:
      return 22;  // cyan
    // Mode 0 lands here, as does every other mode without a case.
    default:
      return 17;  // blue
  }
}

// Modes up to 3 saturate from alpha 85 on, while the others reach 200 at the top band alpha of
// 100.
int BubbleBandGlowAlpha(int mode, int alpha) { return std::min(255, alpha * (mode <= 3 ? 3 : 2)); }

bool ProcessBubbleBands(CEffectPrimitive& p) {
  FollowEffect(p);
  for (int k = 0; k < kBands; ++k) {
    PrimElement& e = p.m_element[k];
    if (!e.active) continue;
    ++e.frame;
    e.angle = static_cast<int16_t>(e.angle + kTurnStep);
    if (e.angle >= 360) e.angle = static_cast<int16_t>(e.angle - 360);
    // Frames 1 to 29 lift an alpha of 0 to 87. The cap matters when the counter starts below zero
    // and the rise has more steps.
    if (e.frame < kRiseFrames) e.alpha = static_cast<int16_t>(std::min(kTop, e.alpha + kRise));
    if (e.frame > p.m_duration - kFadeMargin) e.alpha = static_cast<int16_t>(std::max(0, e.alpha - kFade));
    // The bands start 90 degrees apart. Bands 0 and 1 breathe once in 360 frames, bands 2 and 3
    // once in 180.
    const int phase =
        k < 2 ? ((90 * k + e.frame) % 360 + 360) % 360 : ((2 * (45 * k + e.frame)) % 360 + 360) % 360;
    // The sine over j is zero at both ends, so the ends keep the plain width and a closed ring
    // meets without a step. At the middle point a width of 10 swings between 7 and 13.
    for (int j = 0; j < kPoints; ++j) e.value[j] = e.width * (1 + kSwell * TableSin(9 * j) * TableSin(phase));
  }
  return true;
}

void RenderBubbleBands(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    if (!e.active) continue;
    const int turn = WrapDegrees(static_cast<int>(e.angle));
    const int step = e.arc / kSegments;
    // The radius sways by one unit either way per turn, which takes 120 frames.
    const float r = e.radius + TableSin(turn);
    const float ct = CosDeg(e.tilt), st = SinDeg(e.tilt);
    vector3d inner[kPoints], outer[kPoints];
    for (int j = 0; j < kPoints; ++j) {
      int a = (turn + step * j) % 360;
      if (e.arc == 360 && j == kSegments) a = turn;
      const float w = e.value[j];
      inner[j] = {r * TableCos(a), 0, r * TableSin(a)};
      // The tilt splits the width into outward and upward parts: 0 lies flat, 90 stands upright.
      outer[j] = {(r + w * ct) * TableCos(a), -w * st, (r + w * ct) * TableSin(a)};
    }
    const auto picture = static_cast<int8_t>(((e.frame % kPictures) + kPictures) % kPictures);
    const auto glow = static_cast<int16_t>(BubbleBandGlowAlpha(e.mode, e.alpha));
    for (int j = 1; j <= kSegments; ++j) {
      // The colour preset travels in m_scale, so it has to be set anew before each of the two
      // draws.
      p.m_scale = kBlendedPreset;
      p.EmitPresetTriangle(count, j - 1, e.alpha, inner[j - 1], inner[j], outer[j], outer[j - 1], view,
                           picture);
      p.m_scale = static_cast<float>(BubbleBandGlowPreset(e.mode));
      p.EmitPresetTriangle(count, j - 1, glow, inner[j - 1], inner[j], outer[j], outer[j - 1], view, picture);
    }
  }
}
