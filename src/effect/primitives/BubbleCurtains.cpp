// Bubble curtains and bubble waves: ring bands of flip-book bubble pictures, closed curtains that lean out
// and start over, and open bands that swell and travel toward a target. Element k is band k; its value[j]
// is the width at point j. Band 0 of a wave keeps the drift of the whole wave in aux[0].x and aux[0].z and
// every wave band its colour preset in aux[2].x.
#include "effect/primitives/BubbleCurtains.h"

#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "effect/primitives/ElementSteps.h"

#include <algorithm>

namespace {

// Both kinds store per-point widths while processing and join neighbouring points into quads while
// drawing. A curtain band follows the effect and repeats a cycle of widening, leaning out, fading
// and restarting until near the end of the duration. A wave band does not follow it: it plays a
// few pulses, each lower and narrower than the last, then switches itself off. Band 0 moves the
// drift that shifts all wave bands.
constexpr int kBands = 4;
constexpr int kPoints = 21, kSegments = 20;

// Curtain.
constexpr float kCurtainGrowth = 0.07f;
constexpr int16_t kMinTilt = 10;
constexpr float kFadeRadius = 4.0f;
constexpr int kCurtainFade = 3, kCurtainRise = 10;
constexpr int kRestartMargin = 30;  // no restart within this many frames of the end
constexpr float kRestartRadius = 3.37f;
constexpr int16_t kRestartTilt = 74;
constexpr float kSwell = 0.3f;

// Wave.
constexpr int kWaveRiseFrames = 10, kWaveRise = 25, kWaveTop = 250, kWaveFade = 10;
constexpr float kWaveShrink = 0.4f;
constexpr int kWaveTiltDrop = 20, kWaveLastTilt = 40;
constexpr int kSwellFrames = 15, kSwellStep = 6;
constexpr int kDriftTurn = 345;       // the start angle less 15: away from the target
constexpr float kInnerDrift = 0.75f;  // the inner edge moves this share of the outer edge's drift
constexpr int kWavePictures = 13;

float Taper(int j) {
  // The width falls off toward both ends of an open band: 0.4 at points 0 and 20, 0.9 at 5 and 15,
  // full from 6 to 14.
  const int fromEnd = std::min(j, kSegments - j);
  return fromEnd >= 6 ? 1.0f : 0.4f + 0.1f * static_cast<float>(fromEnd);
}

int PictureOf(int counter, int pictures) {
  // A count of zero gives picture 0 instead of a division by zero, and a negative counter wraps:
  // -1 of 13 gives 12.
  return pictures > 0 ? ((counter % pictures) + pictures) % pictures : 0;
}

}  // namespace

bool ProcessBubbleCurtain(CEffectPrimitive& p) {
  FollowEffect(p);
  for (int k = 0; k < kBands; ++k) {
    PrimElement& e = p.m_element[k];
    if (!e.active) continue;
    ++e.frame;
    if (e.frame <= 0) continue;
    e.radius += kCurtainGrowth;
    e.tilt = static_cast<int16_t>(e.tilt - 1);
    // A band that has sunk to the lowest tilt goes dark. If it is also past the fade radius, the
    // code below restarts it in the same frame.
    if (e.tilt < kMinTilt) {
      e.tilt = kMinTilt;
      e.alpha = 0;
    }
    if (e.radius >= kFadeRadius) {
      e.alpha = static_cast<int16_t>(e.alpha - kCurtainFade);
      if (e.alpha <= 0) {
        e.alpha = 0;
        // A restarted band reaches the fade radius in about nine frames with alpha near 80 or 90,
        // then fades for about 30 more. Inside the margin it keeps growing but stays at alpha 0.
        if (e.frame < p.m_duration - kRestartMargin) {
          e.radius = kRestartRadius;
          e.tilt = kRestartTilt;
        }
      }
    } else {
      e.alpha = static_cast<int16_t>(e.alpha + kCurtainRise);
    }
    const int phase = k < 2 ? (90 * k + e.frame) % 360 : (2 * (45 * k + e.frame)) % 360;
    for (int j = 0; j < kPoints; ++j) e.value[j] = e.width * (1 + kSwell * TableSin(phase) * TableSin(9 * j));
  }
  return true;
}

void RenderBubbleCurtain(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    if (!e.active) continue;
    const int step = e.arc / kSegments;
    if (step <= 0) continue;
    const float ct = CosDeg(e.tilt), st = SinDeg(e.tilt);
    const int8_t picture = static_cast<int8_t>(PictureOf(e.frame, p.m_numTexture));
    vector3d prevInner{}, prevOuter{};
    int n = 0;
    // The limit on n protects value[]: an arc of 39 gives step 1 and would otherwise run to point
    // 39 of 21.
    for (int d = 0; d <= e.arc && n <= kSegments; d += step, ++n) {
      int a = WrapDegrees(e.angle + d);
      if (e.arc == 360 && n == kSegments) a = WrapDegrees(static_cast<int>(e.angle));
      const float w = e.value[n];
      const vector3d inner{e.radius * TableCos(a), 0, e.radius * TableSin(a)};
      const vector3d outer{inner.x + w * ct * TableCos(a), -w * st, inner.z + w * ct * TableSin(a)};
      if (n >= 1)
        p.EmitPresetTriangle(count, n - 1, e.alpha, prevInner, inner, outer, prevOuter, view, picture);
      prevInner = inner;
      prevOuter = outer;
    }
  }
}

bool ProcessBubbleWave(CEffectPrimitive& p) {
  for (int k = 0; k < kBands; ++k) {
    PrimElement& e = p.m_element[k];
    if (!e.active) continue;
    ++e.frame;
    if (e.frame <= 0) continue;
    // Band 0 moves the drift one unit a frame for the whole wave, so the wave stops travelling
    // once band 0 has ended.
    if (k == 0) {
      const int b = (e.angle + kDriftTurn) % 360;
      e.aux[0].x += TableCos(b);
      e.aux[0].z += TableSin(b);
    }
    if (e.angle >= 360) e.angle = static_cast<int16_t>(e.angle - 360);
    // From alpha 0, frames 1 to 9 reach 225, and losing 10 a frame then drops it below 0 at frame
    // 32, which ends the pulse.
    if (e.frame < kWaveRiseFrames) {
      e.alpha = static_cast<int16_t>(std::min(kWaveTop, e.alpha + kWaveRise));
    } else {
      e.alpha = static_cast<int16_t>(e.alpha - kWaveFade);
      if (e.alpha < 0) {
        e.alpha = 0;
        e.frame = 0;
        e.radius -= kWaveShrink;
        e.tilt = static_cast<int16_t>(e.tilt - kWaveTiltDrop);
        // Starting from tilt 80 a band plays two pulses, at 80 and 60, and ends when the tilt
        // reaches 40.
        if (e.tilt <= kWaveLastTilt) {
          e.tilt = kWaveLastTilt;
          e.active = 0;
        }
      }
    }
    for (int j = 0; j < kPoints; ++j) {
      float w = Taper(j) * e.width;
      // The width opens along a quarter sine: half at frame 5, full at frame 15, where the factor
      // can be dropped without a jump.
      if (e.frame <= kSwellFrames) w *= TableSin(WrapDegrees(kSwellStep * e.frame));
      e.value[j] = w;
    }
  }
  return true;
}

void RenderBubbleWave(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  const float dx = p.m_element[0].aux[0].x, dz = p.m_element[0].aux[0].z;
  for (const PrimElement& e : p.m_element) {
    if (!e.active || e.frame <= 0) continue;
    const int8_t picture = static_cast<int8_t>(PictureOf(e.frame, std::min(p.m_numTexture, kWavePictures)));
    const int step = e.arc / kSegments;
    // An arc below 20 gives step 0, and the loop over d would never end.
    if (step <= 0) continue;
    const float ct = CosDeg(e.tilt), st = SinDeg(e.tilt);
    vector3d prevInner{}, prevOuter{};
    int n = 0;
    bool first = true;
    for (int d = 0; d <= e.arc; d += step) {
      const int a = WrapDegrees(e.angle + d) % 360;
      const float w = e.value[n];
      // The edges drift by different shares, so the band stretches as it travels: at a drift of 20
      // the inner edge has moved 15 and the outer 20.
      const vector3d inner{e.radius * TableCos(a) - kInnerDrift * dx, 0,
                           e.radius * TableSin(a) - kInnerDrift * dz};
      const vector3d outer{e.radius * TableCos(a) + w * ct * TableCos(a) - dx, -w * st,
                           e.radius * TableSin(a) + w * ct * TableSin(a) - dz};
      if (!first) {
        p.m_scale = e.aux[2].x;
        p.EmitPresetTriangle(count, std::max(n - 1, 0), e.alpha, prevInner, inner, outer, prevOuter, view,
                             picture);
      }
      first = false;
      prevInner = inner;
      prevOuter = outer;
      // Extra steps of an uneven arc reuse the last width, so the index stays within the 21
      // points.
      n = std::min(n + 1, kSegments);
    }
  }
}
