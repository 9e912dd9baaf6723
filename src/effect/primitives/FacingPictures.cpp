// Camera-facing pictures: up to four squares per primitive (icons, notes, clouds, sparks), one per element
// record, turned to the camera, breathing in size, drifting, wandering or flying off.
#include "effect/primitives/FacingPictures.h"

#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "effect/primitives/ElementSteps.h"
#include "platform/Rand.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int16_t kBlendAdd = 0;
constexpr int16_t kBlendAlpha = 1;
// value[9] holding exactly this shifts the square 4 units along its own x.
constexpr float kShiftMark = 10.0f;
// Cloud kinds of 99 and above stand still.
constexpr float kFrozenCloud = 99.0f;

// When draws is false the other fields are only filler, and RenderFacingPicture emits nothing.
struct Look {
  bool draws;
  int16_t blend;
  int32_t red, green, blue;
};

// The blend and colour of a colour mode (element 0's flag[2]) and its sub-mode.
Look LookOf(int mode, int subMode) {
  switch (mode) {
    case 0:
      return {true, kBlendAlpha, 255, 255, 255};
    case 1:
      return {true, kBlendAdd, 150, 150, 250};
    case 2:
      return {true, kBlendAdd, 130, 130, 250};
    case 3:
      return {true, kBlendAdd, 200, 200, 100};
    case 4:
      return {true, kBlendAlpha, 255, 255, 255};
    case 7:
      return {true, kBlendAdd, 255, 255, 255};
    case 8:
      return {true, kBlendAlpha, 135, 255, 135};
    case 9:
      // Only mode 9 looks at the sub-mode.
      switch (subMode) {
        case 1:
          return {true, kBlendAlpha, 255, 135, 135};
        case 2:
          return {true, kBlendAlpha, 255, 205, 135};
        case 3:
          return {true, kBlendAlpha, 255, 255, 135};
        case 4:
          return {true, kBlendAlpha, 255, 255, 255};
        case 5:
          return {true, kBlendAlpha, 135, 135, 255};
        case 6:
          return {true, kBlendAdd, 255, 255, 255};
        default:
          return {false, 0, 0, 0, 0};
      }
    case 10:
      return {true, kBlendAdd, 250, 250, 150};
    case 11:
      return {true, kBlendAdd, 220, 250, 220};
    case 12:
      return {true, kBlendAlpha, 252, 171, 143};
    case 13:
      return {true, kBlendAdd, 250, 100, 100};
    case 14:
      return {true, kBlendAlpha, 94, 0, 0};
    case 15:
      return {true, kBlendAlpha, 255, 200, 255};
    case 16:
      return {true, kBlendAlpha, 0, 0, 0};
    case 17:
      return {true, kBlendAlpha, 255, 180, 180};
    case 18:
      return {true, kBlendAdd, 255, 255, 255};
    default:
      return {false, 0, 0, 0, 0};  // 5, 6 and anything out of range
  }
}

// value[8] is the phase of the size pulse in degrees, so a step of 1 takes 360 calls for one
// breath and a step of 5 takes 72.
void StepPulse(PrimElement& e, float by) { e.value[8] = WrapDegrees(e.value[8] + by); }

// The first two actions of every picture step.
void FaceAndFollow(CEffectPrimitive& p) {
  // Done on every step, so that the render that follows finds the current camera angles in the
  // element modes.
  FaceCamera(p);
  FollowEffect(p);
}

// A new place for a cloud that has faded out.
void ReplaceCloud(CEffectPrimitive& p, PrimElement& e, float kind) {
  float x, z;
  if (kind == 0 || kind == 2 || kind == 3 || kind == 5) {
    x = static_cast<float>(plat::Rand() % 300 - 150);
    z = static_cast<float>(plat::Rand() % 300 - 150);
    // Overrides the frame of 0 that StepCloud has just set. At 300 the fade-in is skipped, and if
    // e.angle is below that the cloud is replaced again on the next step, so it stays unseen until
    // the primitive's y is no longer above value[6].
    if (kind == 0 && p.m_pos.y > e.value[6]) e.frame = 300;
    // Kind 3 hangs 20 to 24 units above the ground at its new place, since y grows downward.
    if (kind == 3)
      e.pos.y = GroundHeightAt(p.m_pos.x + x, p.m_pos.z + z) - 20.0f - static_cast<float>(plat::Rand() % 5);
  } else {
    // Each axis gets a distance of 25 to 224 and then a random sign, which keeps these kinds from
    // appearing right at the primitive.
    x = static_cast<float>(plat::Rand() % 200 + 25);
    z = static_cast<float>(plat::Rand() % 200 + 25);
    if (plat::Rand() % 2 == 0) x = -x;
    if (plat::Rand() % 2 == 0) z = -z;
  }
  e.pos.x = p.m_pos.x + x;
  e.pos.z = p.m_pos.z + z;
}

// One cloud's life runs from a fade-in over its early frames, through a hold, to a slow fade-out,
// after which it starts again at another place. value[7] is the kind that sets the fade rate, the
// placing and the drift.
void StepCloud(CEffectPrimitive& p, PrimElement& e) {
  const float kind = e.value[7];
  ++e.frame;
  // Starting from 0, kinds 0, 2 and 5 gain up to 79 * 2 = 158, kind 3 up to 169 and the others up
  // to 79 * 3 = 237, so the sums stay below 255.
  if (kind == 0) {
    if (e.frame < 80 && p.m_pos.y < e.value[6]) e.alpha = static_cast<int16_t>(e.alpha + 2);
  } else if (kind == 2 || kind == 5) {
    if (e.frame < 80) e.alpha = static_cast<int16_t>(e.alpha + 2);
  } else if (kind == 3) {
    if (e.frame < 170) e.alpha = static_cast<int16_t>(e.alpha + 1);
  } else if (e.frame < 80) {
    e.alpha = static_cast<int16_t>(e.alpha + 3);
  }
  // Here e.angle is no direction but the frame after which the fade-out begins, at 1 per step.
  if (e.frame > e.angle) {
    e.alpha = static_cast<int16_t>(e.alpha - 1);
    if (e.alpha <= 0) {
      e.frame = 0;
      e.alpha = 0;
      // Must come after the resets, because it may set the frame itself.
      ReplaceCloud(p, e, kind);
    }
  }
  // value[0] and value[1] are the current and target angle for the x drift, value[2] and value[3]
  // those for z. Their sines make the drift change direction smoothly.
  WanderAngle(e.value[0], e.value[1], 1, 1);
  WanderAngle(e.value[2], e.value[3], 1, 1);
  const float sa = SinDeg(e.value[0]), sb = SinDeg(e.value[2]);
  if (kind == 3) {
    e.pos.x += 0.015f * sa, e.pos.z += 0.015f * sb;
  } else if (kind == 4) {
    // The absolute value lets kind 4 move only toward positive x, while z still sways both ways.
    e.pos.x += 0.2f * std::fabs(sa), e.pos.z += 0.05f * sb;
  } else if (kind == 5) {
    e.pos.x += 0.035f * sa, e.pos.z += 0.035f * sb;
  } else {
    e.pos.x += 0.05f * sa, e.pos.z += 0.05f * sb;
  }
}

// Frames 2 to 10 fade a flying piece in, later ones out until it ends.
void FlyingFade(PrimElement& e) {
  // From 0, nine frames of 15 reach 135. From frame 11 on it loses 3 a frame, is at 0 on frame 55
  // and goes inactive on frame 56, after which the step functions pass it over.
  if (e.frame >= 2 && e.frame <= 10) {
    e.alpha = static_cast<int16_t>(e.alpha + 15);
  } else if (e.frame >= 11) {
    e.alpha = static_cast<int16_t>(e.alpha - 3);
    if (e.alpha < 0) {
      e.alpha = 0;
      e.active = 0;
    }
  }
}

}  // namespace

void RenderFacingPicture(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  // Element 0 sets the look of the whole primitive; the flags 2 and 3 of the other elements are
  // not read.
  const int mode = p.m_element[0].flag[2];
  const Look look = LookOf(mode, p.m_element[0].flag[3]);
  const bool straight = mode == 0 || mode == 1 || mode == 15;
  for (PrimElement& e : p.m_element) {
    if (e.active != 1 || e.alpha <= 0) continue;
    // Brings a phase that is out of range or NaN back to 0 before its sine is taken.
    if (e.value[8] >= 360.0f || e.value[8] < 0.0f || e.value[8] != e.value[8]) e.value[8] = 0;
    if (!look.draws) continue;
    // The half-diagonal swings 5 percent either way, so a radius of 10 runs from 9.5 to 10.5.
    const float s = e.radius + SinDeg(e.value[8]) * e.radius * 0.05f;
    vector3d q[4];
    for (int i = 0; i < 4; ++i) {
      // The corners lie 90 degrees apart starting at arc, so changing arc spins the square within
      // its own plane.
      const int g = WrapDegrees(e.arc + 90 * i);
      q[i] = {TableCos(g) * s, 0, TableSin(g) * s};
      // Shifted before the turn to the camera, so the offset follows the picture's own x axis and
      // not the world's.
      if (e.value[9] == kShiftMark) q[i].x += 4.0f;
    }
    TurnToCamera(p, q, e.pos);
    // Mode 18 halves only the drawn alpha; the stored one is left alone, so the fades keep their
    // pace.
    const int16_t alpha = mode == 18 ? static_cast<int16_t>(e.alpha / 2) : e.alpha;
    // flag[0] chooses the picture slot, which ProcessBurstPieces switches between 0 and 1 for its
    // flash.
    const auto slot = static_cast<int8_t>(e.flag[0]);
    if (straight)
      p.EmitTriangle(count, alpha, q[0], q[1], q[2], q[3], view, look.blend, slot, 1, look.red, look.green,
                     look.blue, 0, 1, 0, 1, 0);
    else
      p.EmitTriangle(count, alpha, q[1], q[0], q[3], q[2], view, look.blend, slot, 1, look.red, look.green,
                     look.blue, 0, 1, 0, 1, 0);
  }
}

bool ProcessDriftingClouds(CEffectPrimitive& p) {
  FaceAndFollow(p);
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    if (e.value[7] < kFrozenCloud) StepCloud(p, e);
    // Outside the kind test, so a cloud that stands still goes on breathing.
    StepPulse(e, 1);
  }
  return true;
}

bool ProcessWanderingItems(CEffectPrimitive& p) {
  FaceAndFollow(p);
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    ++e.frame;
    // Frames 1 to 49 add 245 in all. As with the clouds, e.angle is the frame after which the
    // piece fades, here by 5 a step.
    if (e.frame < 50) e.alpha = static_cast<int16_t>(e.alpha + 5);
    if (e.frame > e.angle) e.alpha = static_cast<int16_t>(e.alpha - 5);
    WanderAngle(e.value[0], e.value[1], 1, 1);
    WanderAngle(e.value[2], e.value[3], 1, 1);
    e.pos.x += 0.1f * SinDeg(e.value[0]);
    e.pos.z += 0.1f * SinDeg(e.value[2]);
    StepPulse(e, 1);
    e.arc = WrapDegrees(e.arc + 1);
  }
  return true;
}

bool ProcessRisingNotes(CEffectPrimitive& p) {
  FaceAndFollow(p);
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    ++e.frame;
    // Ten frames of 25 reach 250, and fifty of 5 bring it back to 0, so from an alpha and frame of
    // 0 a note repeats every 60 frames.
    if (e.frame <= 10) {
      e.alpha = static_cast<int16_t>(e.alpha + 25);
    } else {
      e.alpha = static_cast<int16_t>(e.alpha - 5);
      if (e.alpha <= 0) {
        e.alpha = 0;
        e.frame = 0;
        // Only the height starts over, at the primitive's own or 5 units above it; x and z stay.
        e.pos.y = e.flag[1] == 0 ? p.m_pos.y : p.m_pos.y - 5.0f;
      }
      e.pos.y -= 0.2f;
    }
    StepPulse(e, 5);
    if (e.flag[1] == 1) e.arc = WrapDegrees(e.arc + 5);
  }
  return true;
}

bool ProcessGlowPicture(CEffectPrimitive& p) {
  FaceAndFollow(p);
  PrimElement& e = p.m_element[0];
  if (e.active != 1) return true;
  ++e.frame;
  StepPulse(e, 3);
  // Twenty frames of 4 give 80, which holds through frame 100 and then falls by 1 a frame to reach
  // 0 at frame 180. The element stays active after that, but with no alpha it is not drawn.
  if (e.frame <= 20) e.alpha = static_cast<int16_t>(e.alpha + 4);
  if (e.frame > 100) e.alpha = static_cast<int16_t>(std::max(e.alpha - 1, 0));
  return true;
}

bool ProcessScatterShot(CEffectPrimitive& p) {
  FaceAndFollow(p);
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    ++e.frame;
    // A frame that starts below zero acts as a delay: from -10 the piece first moves on the
    // eleventh step, when its frame is 1.
    if (e.frame <= 0) continue;
    e.arc = WrapDegrees(e.arc - 5);
    if (e.frame == 1) {
      // Each piece leaves within 30 degrees of the target's direction.
      const int heading = HeadingOf(p.m_offset.x - p.m_pos.x, p.m_offset.z - p.m_pos.z);
      // The random part runs from -30 to 29, and the wrap brings a sum such as 360 + 29 back to
      // 29. It is chosen once, so the piece then flies straight.
      e.angle = WrapDegrees(heading + plat::Rand() % 60 - 30);
    }
    FlyingFade(e);
    e.pos.y += e.value[2];
    // value[1] is the ground speed along the chosen heading and value[2] the change in height per
    // step.
    e.pos.x += TableCos(e.angle) * e.value[1];
    e.pos.z += TableSin(e.angle) * e.value[1];
  }
  return true;
}

bool ProcessBurstPieces(CEffectPrimitive& p) {
  FaceAndFollow(p);
  for (int k = 0; k < 4; ++k) {
    PrimElement& e = p.m_element[k];
    if (e.active != 1) continue;
    ++e.frame;
    if (e.frame <= 0) continue;
    e.arc = WrapDegrees(e.arc - 5);
    // Drawn once on the first moving frame, so each piece keeps one direction out of the full
    // circle.
    if (e.frame == 1) e.angle = static_cast<int16_t>(plat::Rand() % 360);
    if (e.frame >= 11 && e.flag[1] == 1) {
      // Each piece flashes once, the last element first.
      const int flash = 35 - 7 * k;
      // Element 3 shows slot 1 on frames 14 and 15, and element 0 on frames 35 and 36; on the
      // other frames from 11 on the flag returns to 0.
      e.flag[0] = (e.frame == flash || e.frame == flash + 1) ? 1 : 0;
    }
    FlyingFade(e);
    // value[2] is subtracted here, so a positive value lifts the piece, whereas ProcessScatterShot
    // adds it.
    e.pos.y -= e.value[2];
    e.pos.x += TableCos(e.angle) * e.value[1];
    e.pos.z += TableSin(e.angle) * e.value[1];
  }
  return true;
}
