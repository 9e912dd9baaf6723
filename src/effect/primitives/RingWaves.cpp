// Waving, ripple and portal rings: ring bands whose heights wave, whose bands spin at their own speeds, or
// which spread, fade and start again; and the flared ring whose bands lean outward and inward.
#include "effect/primitives/RingWaves.h"

#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "effect/primitives/ElementSteps.h"
#include "gfx/Renderer.h"
#include "world/Scene.h"
#include "world/View.h"

#include <algorithm>
#include <cstdint>

namespace {

// A band has 21 points, so 9 degrees a step in S carries j from 0 to 20 over 0 to 180 degrees:
// zero at both ends and a peak of 1 at j = 10.
constexpr int kPoints = 21;
// The points of a flared ring: a sweep in steps of a ninth of it (cut down to whole degrees) has at most 17.
constexpr int kMaxFlarePoints = 17;
constexpr float kSlowSpread = 99.0f;  // m_accel holding exactly this slows kind 31 down
constexpr int kSlowRipple = 22;       // kind 30's slow variant in the element's mode
// Stored in element 0's flag[0], which is also read as a spin and as point 0's shape; 33 matches
// no spin, so that band doesn't turn, and its point 0 is shaped like case 0.
constexpr uint8_t kCameraOffset = 33;

float Sin(int degrees) { return TableSin(degrees); }
float S(int j) { return Sin(9 * j); }

void Alpha(PrimElement& e, int value) { e.alpha = static_cast<int16_t>(value); }
// The cap also pulls down an alpha that already stands above it.
void AddCapped(PrimElement& e, int by, int cap) { Alpha(e, std::min(e.alpha + by, cap)); }
void SubFloored(PrimElement& e, int by) { Alpha(e, std::max(e.alpha - by, 0)); }
void Turn(PrimElement& e, int by) { e.angle = WrapDegrees(e.angle + by); }

// Bands 2 and 3 wave faster than 0 and 1: at frame 10, band 1 has phase 100 and band 2 has 200, or
// 210 in PhaseQ.
int PhaseP(int k, int frame) { return k < 2 ? 90 * k + frame : 2 * (45 * k + frame); }
int PhaseQ(int k, int frame) { return k < 2 ? 90 * k + frame : 3 * (30 * k + frame); }

// The end points stay at zero, while the middle one swings between 0.7 and 1.3 times the width.
void Wave(PrimElement& e, int k) {
  const float w = e.width, sp = Sin(PhaseP(k, e.frame) % 360);
  for (int j = 0; j < kPoints; ++j) e.value[j] = w * S(j) + 0.3f * w * S(j) * sp;
}
// Unlike in Wave, the ends stand at the full width and only the inner points swing around it.
void Ripple(PrimElement& e, int k) {
  const float w = e.width, sp = Sin(PhaseP(k, e.frame) % 360);
  for (int j = 0; j < kPoints; ++j) e.value[j] = w + 0.3f * w * S(j) * sp;
}
void Spread(PrimElement& e, int k) {
  const float w = e.width, sq = Sin((90 * k + e.frame) % 360);
  for (int j = 0; j < kPoints; ++j) e.value[j] = w * S(j) + 0.15f * w * S(j) * sq;
}
void Lifted(PrimElement& e, int k) {
  const float w = e.width, sq = Sin(PhaseQ(k, e.frame) % 360);
  for (int j = 0; j < kPoints; ++j) e.value[j] = w + 0.3f * w * S(j) * sq;
}

// Visits the live elements below end, after their frame count.
template <class Step>
bool EachBand(CEffectPrimitive& p, bool follows, int end, Step step) {
  if (follows) FollowEffect(p);
  for (int k = 0; k < end; ++k) {
    PrimElement& e = p.m_element[k];
    if (e.active != 1) continue;
    // Counted before the step runs, so a delayed band still works its way up from a negative frame
    // although its step returns early.
    ++e.frame;
    step(e, k);
  }
  // True whatever the steps did, even with no live band left; clearing active stops just that
  // element.
  return true;
}

// The spreading ripples of kinds 30 and 36: their own growth, threshold and restart.
struct RippleRule {
  float growth, threshold, restartRadius;
  int fade, fadeIn;
};

// Below the threshold radius the band fades in, beyond it the band fades out, and at zero alpha it
// starts again. The frame count isn't reset, so it can still be compared with the duration.
void RippleStep(const CEffectPrimitive& p, PrimElement& e, int k, const RippleRule& r, bool lastFramesHold,
                int16_t restartTilt) {
  if (e.frame <= 0) return;  // a negative start frame delays the band
  e.radius += r.growth;
  e.tilt = static_cast<int16_t>(e.tilt - 1);
  // Zeroing alpha here also forces a restart below if the radius is past the threshold. Kind 36
  // restarts this way: from tilt 74 the limit trips on the 65th frame, before its alpha of about
  // 160 has faded by 2 a frame.
  if (e.tilt < 10) {  // too flat to see
    e.tilt = 10;
    e.alpha = 0;
  }
  if (e.radius >= r.threshold) {
    Alpha(e, e.alpha - r.fade);
    if (e.alpha <= 0) {
      e.alpha = 0;
      // With the hold, a band that fades out in the last 30 frames stays invisible instead of
      // beginning a ripple it couldn't finish.
      if (!lastFramesHold || e.frame < p.m_duration - 30) {
        e.radius = r.restartRadius;
        e.tilt = restartTilt;
      }
    }
  } else {
    Alpha(e, e.alpha + r.fadeIn);
  }
  Ripple(e, k);
}

}  // namespace

bool ProcessWaveRings(CEffectPrimitive& p) {
  return EachBand(p, true, 4, [&p](PrimElement& e, int k) {
    Turn(e, k % 2 == 0 ? 1 : 2);
    // Tested before the rise, so a short duration cuts the fade-in off. From the cap of 80, losing
    // 5 a frame takes 16 of the 20 frames left.
    if (e.frame >= p.m_duration - 20)
      SubFloored(e, 5);
    else if (e.frame < 100)
      AddCapped(e, 1, 80);
    Wave(e, k);
  });
}

bool ProcessBreathingRing(CEffectPrimitive& p) {
  return EachBand(p, true, 4, [](PrimElement& e, int k) {
    // Here mode is an angle, not a variant: it drives the radius between 2 and 4, and different
    // start values put the bands out of step.
    e.mode = WrapDegrees(e.mode + 1);
    e.radius = Sin(e.mode) + 3.0f;
    Turn(e, 3);
    Wave(e, k);
  });
}

bool ProcessRippleRing(CEffectPrimitive& p) {
  return EachBand(p, true, 4, [&p](PrimElement& e, int k) {
    const bool slow = e.mode == kSlowRipple;
    RippleStep(p, e, k, {0.07f, 4.0f, 3.37f, 3, slow ? 5 : 10}, true, static_cast<int16_t>(slow ? 64 : 74));
  });
}

bool ProcessShortRipple(CEffectPrimitive& p) {
  return EachBand(p, true, 4, [&p](PrimElement& e, int k) {
    RippleStep(p, e, k, {0.04f, 2.5f, 2.14f, 2, 20}, false, 74);
  });
}

bool ProcessSpreadRing(CEffectPrimitive& p) {
  const bool slow = p.m_accel == kSlowSpread;
  return EachBand(p, true, 4, [slow](PrimElement& e, int k) {
    Turn(e, slow ? 3 : 5);
    e.radius += slow ? 0.1f : 0.3f;
    e.tilt = static_cast<int16_t>(std::max(e.tilt - 1, slow ? 30 : 40));
    // From frame 0 and alpha 0, ten steps of 20 reach 200, which is gone after 100 more frames, or
    // 25 in mode 2; mode 1 reaches only 100.
    if (e.frame > 10) {
      Alpha(e, e.alpha - (e.mode == 2 ? 8 : 2));
      if (e.alpha <= 0) e.alpha = 0;
    } else {
      Alpha(e, e.alpha + (e.mode == 1 ? 10 : 20));
    }
    Spread(e, k);
  });
}

bool ProcessTeleportRings(CEffectPrimitive& p) {
  return EachBand(p, false, 4, [](PrimElement& e, int k) {
    // Turns even while the start is delayed.
    Turn(e, 5 - k);
    if (e.frame <= 0) return;
    // The height follows half a sine: full at frame 45, back to zero at frame 90, where the flag
    // switches to the fast fade in the same call. The signed flag[1] lets a band reach downward
    // too.
    if (e.flag[0] == 0) {
      const int swing = 2 * e.frame;
      if (swing >= 180)
        e.flag[0] = 1;
      else if (swing >= 135)
        SubFloored(e, 1);
      e.width = static_cast<float>(static_cast<int8_t>(e.flag[1])) * Sin(swing);
    }
    if (e.flag[0] == 1) SubFloored(e, 10);
    // Must follow the width change, since the heights are built from it.
    Lifted(e, k);
  });
}

bool ProcessPortalRings(CEffectPrimitive& p) {
  if (p.m_element[0].flag[0] == kCameraOffset) {
    const CView* view = GetSceneView();
    p.m_element[2].mode = static_cast<int16_t>(360 - static_cast<int>(view ? view->m_angle : 0.0f));
  }
  static constexpr int kPointSpeed[4] = {4, 3, 2, 2};
  return EachBand(p, true, 4, [](PrimElement& e, int k) {
    const int spin = e.flag[0];
    if (spin == 1)
      Turn(e, k + 8);
    else if (spin == 2)
      Turn(e, k < 2 ? k + 4 : k + 2);
    else if (spin == 3)
      Turn(e, k + 6);
    // For the bands, mode is the frame at which fading out starts; a negative one means no
    // fade-out.
    if (e.mode >= 0 && e.frame >= e.mode)
      SubFloored(e, 2);
    else if (e.frame < 16)
      AddCapped(e, spin == 2 ? 3 : (spin == 3 ? 2 : 5), 180);
    const float w = e.width, rise = Sin(e.frame);
    for (int j = 0; j < kPoints; ++j) {
      // Each point picks its own shape through flag[j]; flag[0] serves as the band's spin as well.
      switch (e.flag[j]) {
        case 0:
        case kCameraOffset: {
          float v = 0.75f * w + 0.25f * w * Sin((34 * j + kPointSpeed[k] * e.frame) % 360);
          // The sine reaches 1 at frame 90, so dropping the factor afterwards causes no jump.
          if (e.frame <= 90) v *= rise;
          e.value[j] = std::max(v, 0.0f);
          break;
        }
        case 1:
        case 3:
          e.value[j] = e.frame <= 90 ? w * rise : w;
          break;
        case 2:
          // A single bump that peaks near frame 22 and is flat from frame 45 on.
          e.value[j] = e.frame <= 45 ? w * Sin(4 * e.frame) : 0.0f;
          break;
        default:
          break;  // left alone
      }
    }
  });
}

bool ProcessRepeatRipple(CEffectPrimitive& p) {
  // Element 3 isn't drawn as a band here: its mode selects the variant and its frame holds the
  // total count, which survives the bands' restarts.
  PrimElement& state = p.m_element[3];
  const int kind = state.mode;
  return EachBand(p, true, 3, [&state, kind](PrimElement& e, int k) {
    // Ticks only while band 0 is live. Once that band has ended, the total stays past the limit,
    // so the others end at their next fade-out.
    if (k == 0) ++state.frame;
    if (e.frame <= 0) return;
    const int total = state.frame;
    if (kind == 3) {  // shrinking
      e.radius -= 0.25f;
      if (e.radius < 7) {
        e.radius = std::max(e.radius, 0.0f);
        Alpha(e, e.alpha - 7);
        if (e.alpha < 0) {
          e.alpha = 0;
          if (total > 1400) {
            e.active = 0;
          } else {
            e.frame = 0;
            e.radius = 14;
          }
        }
      }
    } else {
      e.radius += 0.5f;
      if (e.radius > 7) {
        Alpha(e, e.alpha - (kind == 4 ? 5 : 15));
        if (e.alpha < 0) {
          e.alpha = 0;
          // Checked only once a band has faded out, so no ripple is cut off midway.
          if ((total > 120 && (kind == 1 || kind == 4)) || total > 1400) {
            e.active = 0;
          } else {
            e.frame = 0;
            e.radius = 0;
          }
        }
      }
    }
    // Runs after a restart too, with frame 0: that call plus frames 1 to 9 make ten steps of 24,
    // exactly the cap of 240.
    if (kind == 3) {
      if (e.frame < 20) AddCapped(e, 12, 240);
    } else if (kind == 4) {
      if (e.frame < 10) AddCapped(e, 4, 40);
    } else if (e.frame < 10) {
      AddCapped(e, 24, 240);
    }
    const float h = e.frame <= 10 ? e.width * Sin(9 * e.frame) : e.width;
    std::fill(std::begin(e.value), std::end(e.value), h);
  });
}

bool ProcessFlaredRing(CEffectPrimitive& p) {
  return EachBand(p, false, 4, [](PrimElement& e, int) {
    e.radius -= 0.01f;
    if (e.frame >= 10) {
      Alpha(e, e.alpha - 1);
      if (e.alpha <= 0) {
        e.alpha = 0;
        e.radius = 20;
        e.tilt = 90;
        // A band that fades out sooner stays live but invisible until frame 31.
        if (e.frame > 30) e.active = 0;
      }
    } else {
      Alpha(e, e.alpha + 10);
    }
    std::fill(std::begin(e.value), std::end(e.value), Sin(e.frame) * e.width);
  });
}

void RenderFlaredRing(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (int k = 0; k < 4; ++k) {
    PrimElement& e = p.m_element[k];
    if (e.active != 1) continue;
    const int step = e.arc / 9;
    if (step <= 0) continue;  // a sweep below 9 degrees draws nothing
    // With 90, b points away from the centre and the band leans outward; with 270 it points
    // inward. Tilt 90 stands the band upright, as its cosine is zero.
    const int lean = k % 2 == 0 ? 90 : 270;
    const float ct = TableCos(e.tilt), st = TableSin(e.tilt);
    const float dx = static_cast<float>(static_cast<int8_t>(e.flag[0]));
    const float dz = static_cast<float>(static_cast<int8_t>(e.flag[1]));
    // The foot and the top of each point (the element keeps the last ones), projected once for the two
    // quads that meet there.
    float x[2][kMaxFlarePoints], y[2][kMaxFlarePoints], z[2][kMaxFlarePoints];
    int n = 0, i = 0;
    // The end of the sweep is excluded: an arc of 17 gives step 1 and 17 points, an arc of 100
    // gives step 11 and 10 points.
    for (int a = 0; a < e.arc && n < kMaxFlarePoints; a += step, ++n) {
      const int d = WrapDegrees((a + e.angle) % 360);
      const int b = WrapDegrees(lean - d);
      const float h = e.value[i];
      const vector3d base{TableCos(d) * e.radius, 0, TableSin(d) * e.radius};
      e.pos = {base.x + dx, 0, base.z + dz};
      e.aux[0] = {base.x + TableSin(b) * ct * h + dx, -(st * h), base.z + TableCos(b) * ct * h + dz};
      x[0][n] = e.pos.x, y[0][n] = e.pos.y, z[0][n] = e.pos.z;
      x[1][n] = e.aux[0].x, y[1][n] = e.aux[0].y, z[1][n] = e.aux[0].z;
      e.aux[1] = e.pos;
      e.aux[2] = e.aux[0];
      i = std::min(i + 1, 20);
    }
    if (n < 2 || !g_renderer) continue;
    ScreenVertex foot[kMaxFlarePoints], top[kMaxFlarePoints];
    g_renderer->ProjectPoints(x[0], y[0], z[0], n, p.m_pos, view, foot);
    g_renderer->ProjectPoints(x[1], y[1], z[1], n, p.m_pos, view, top);
    p.EmitPresetBand(count, e.alpha, foot, top, n, 20, 0);
  }
}
