// Portals, warps, wind clouds and glass walls: ring primitives stacked over the first frames (kinds 60, 63,
// 65, 107), swirling cloud walls (kind 62) and the warp point's circling particles (kinds 12 and 7).
#include "effect/catalogue/Portals.h"

#include "effect/Effect.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/catalogue/InlineSteps.h"
#include "effect/catalogue/LayeredPieces.h"
#include "effect/primitives/EffectPrimitive.h"
#include "gfx/3dMatrix.h"
#include "world/EffectHolder.h"

namespace {

constexpr int kRingKind = 60;
constexpr int kCloudKind = 62;
constexpr int kPulseKind = 63;
constexpr int kFunnelKind = 65;
constexpr int kOpenRingKind = 107;
constexpr int kTrailRingKind = 12;
constexpr int kSpiralKind = 7;
// The value does not fit a signed 16-bit number, which is why the noFadeIn parameters that receive
// it are unsigned.
constexpr uint16_t kAllBits = 65535;

// This is the one-texture form of SpawnLayered. It may return null, and its callers skip their
// layers in that case.
CEffectPrimitive* Spawn(CEffect& e, int kind, const char* texture, float size) {
  return SpawnLayered(e, kind, {texture}, size);
}

// Both arrays are overwritten from end to end, so a caller that wants a special entry has to write
// it after this call.
void ClearSegments(PrimElement& el, float width, uint8_t done) {
  for (float& v : el.value) v = width;
  for (uint8_t& d : el.flag) d = done;
}

// pulse ring (F, A, C): a thin ring that waits F frames, then pulses outward.
void PulseRing(PrimElement& el, int frame, int16_t startAngle, int16_t tilt, uint16_t noFadeIn) {
  el.active = 1;
  // A negative count makes the ring wait: -20 holds it back for 20 frames. Radius and alpha start
  // at 0, so nothing shows in the meantime.
  el.frame = frame;
  el.arc = 360;
  el.width = 6.001f;
  el.angle = startAngle;
  el.alpha = 0;
  el.radius = 0;
  el.tilt = tilt;
  el.mode = static_cast<int16_t>(noFadeIn);
  el.pos.y = 0;
  ClearSegments(el, 0, 1);
}

// cloud (W, A, R, N)
void Cloud(PrimElement& el, float width, int16_t startAngle, float radius, int16_t noFadeIn) {
  // The fields that are the same for all clouds are fixed here, such as the 30-degree arc and the
  // upright tilt of 90. What differs comes in through the parameters.
  el.active = 1;
  el.frame = 0;
  el.arc = 30;
  el.width = width;
  el.angle = startAngle;
  el.alpha = 0;
  el.radius = radius;
  el.tilt = 90;
  el.mode = noFadeIn;
  ClearSegments(el, 1.5f, 0);
}

// Three pulse rings a little apart, and the fourth layer's marker.
void ThreePulses(CEffectPrimitive& p, int gap, uint16_t noFadeIn, int16_t marker) {
  // With a gap of 10 the rings start at counts 0, -10 and -20, so they pulse one after another.
  // The start angles 0, 25, 50 and the tilts 2, 3, 4 keep them from lying exactly on each other.
  PulseRing(p.m_element[0], 0, 0, 2, noFadeIn);
  PulseRing(p.m_element[1], -gap, 25, 3, noFadeIn);
  PulseRing(p.m_element[2], -2 * gap, 50, 4, noFadeIn);
  // The fourth layer is switched off and draws no ring; its mode field just carries the marker.
  // SetupWarpPortal passes its variant there, the other callers pass 1.
  p.m_element[3].active = 0;
  p.m_element[3].frame = 0;
  p.m_element[3].mode = marker;
}

// The portal's column of three rings (frame 0 of the warps).
void PortalColumn(CEffect& e, bool red, float width, const float (&radii)[3], uint16_t noFadeIn,
                  uint8_t done) {
  // The red flag changes both the texture and the size given to Spawn, 10 against 4. The ring
  // measurements come from the caller and do not depend on it.
  CEffectPrimitive* p = red ? Spawn(e, kRingKind, "effect\\ring_red.tga", 10.0f)
                            : Spawn(e, kRingKind, "effect\\magic_violet.tga", 4.0f);
  if (!p) return;
  for (int i = 0; i < 3; ++i) RingLayer(p->m_element[i], width, kRandomStart, radii[i], 90, noFadeIn, done);
}

// These are the four values that differ between the layers of a cloud wall; Cloud supplies the
// rest.
struct CloudLayer {
  float width;
  int16_t startAngle;
  float radius;
  int16_t noFadeIn;
};

void CloudWall(CEffect& e, bool red, const CloudLayer (&layers)[4]) {
  // Both colours use the same cloud texture, so red changes nothing but the size here.
  CEffectPrimitive* p = Spawn(e, kCloudKind, "effect\\cloud11.tga", red ? 10.0f : 4.0f);
  if (!p) return;
  for (int i = 0; i < 4; ++i)
    Cloud(p->m_element[i], layers[i].width, layers[i].startAngle, layers[i].radius, layers[i].noFadeIn);
}

// The open rings of the black portal and the warp point: radius and width alike, start angles a quarter
// turn apart.
void OpenRings(CEffectPrimitive& p, const float (&radii)[4], const int16_t (&starts)[4],
               const int16_t (&tilts)[4]) {
  for (int i = 0; i < 4; ++i) {
    PrimElement& el = p.m_element[i];
    el.active = 1;
    el.frame = 0;
    el.arc = 360;
    el.alpha = 0;
    el.pos.y = 0;
    // One table serves both fields, so a wider ring is also a taller one. Values, flags and mode
    // are not written here and keep what the spawn gave them.
    el.radius = el.width = radii[i];
    el.angle = starts[i];
    el.tilt = tilts[i];
  }
}

// Set B repeats set A with each radius 0.2 larger, each start angle one degree further and each
// tilt one degree less. Spawned a frame apart, the two sets nearly coincide, so an edit to one
// calls for the same edit to the other.
constexpr float kOpenRadiiA[4] = {2.5f, 5.0f, 7.5f, 10.0f};
constexpr int16_t kOpenStartsA[4] = {270, 0, 90, 180};
constexpr int16_t kOpenTiltsA[4] = {53, 60, 55, 50};
constexpr float kOpenRadiiB[4] = {2.7f, 5.2f, 7.7f, 10.2f};
constexpr int16_t kOpenStartsB[4] = {271, 1, 91, 181};
constexpr int16_t kOpenTiltsB[4] = {52, 59, 54, 49};

// Walls of three rings, by the glass wall's stage.
struct WallRing {
  float width, radius;
};
void Wall(CEffect& e, const char* texture, const WallRing (&rings)[3], int16_t tilt) {
  CEffectPrimitive* p = Spawn(e, kRingKind, texture, 16.0f);
  if (!p) return;
  // The rings differ in width and radius and start at random angles; tilt and texture are shared
  // by the whole wall.
  for (int i = 0; i < 3; ++i)
    RingLayer(p->m_element[i], rings[i].width, kRandomStart, rings[i].radius, tilt, 3080, 0);
}

bool CloudCase(CEffect& e, int kind, int tintFirst, int tintLast, int red, int green, int blue) {
  // The sound belongs to kind 0, so effect 389 plays it and effect 402, which passes kind 1, does
  // not.
  if (kind == 0 && e.m_frame == 0) PlaySoundAtOwner(e, EffectFileName("effect\\니굔녀잼.wav"));
  // Both ends of the range count: effect 389 tints its owner on frames 5 to 25, effect 402 on
  // frames 5 to 65.
  if (e.m_frame >= tintFirst && e.m_frame <= tintLast) {
    AddOwnerDrawBit(e, kEffAdditive);
    TintOwner(e, red, green, blue);
  }
  SetupWindCloud(e, kind);
  return true;
}

// The steps are written to be called on each frame, since the Setup functions look at m_frame to
// pick their stage. All of them return true except 315, whose false on the last frame goes with
// kEndsOnFalse. Effect 754 joins two functions, the repeating pulse and the staged glass wall.
constexpr EffectSetupRow kRows[] = {
    {316,
     {[](CEffect& e) {
        SetupReadyPortal(e);
        return true;
      },
      kLivesItsLife}},
    {754,
     {[](CEffect& e) {
        SetupPortalPulse(e);
        SetupGlassWall(e, "effect\\alpha_down.tga");
        return true;
      },
      kLivesItsLife}},
    {317,
     {[](CEffect& e) {
        SetupWarpPortal(e, 0);
        return true;
      },
      kLivesItsLife}},
    {341,
     {[](CEffect& e) {
        SetupWarpPortal(e, 3);
        return true;
      },
      kLivesItsLife}},
    {561,
     {[](CEffect& e) {
        SetupWarpField(e, 0);
        return true;
      },
      kLivesItsLife}},
    {562,
     {[](CEffect& e) {
        SetupWarpField(e, 1);
        return true;
      },
      kLivesItsLife}},
    {344,
     {[](CEffect& e) {
        SetupPortalRings(e);
        return true;
      },
      kLivesItsLife}},
    {321,
     {[](CEffect& e) {
        SetupWarpPoint(e, "effect\\ring_blue.tga");
        return true;
      },
      kLivesItsLife}},
    {487,
     {[](CEffect& e) {
        SetupBlackPortal(e, "effect\\ring_black.tga");
        return true;
      },
      kLivesItsLife}},
    {315, {[](CEffect& e) { return SetupAgilabElit(e, "effect\\alpha_down.tga"); }, kEndsOnFalse}},
    {389, {[](CEffect& e) { return CloudCase(e, 0, 5, 25, 220, 250, 220); }, kLivesItsLife}},
    {402, {[](CEffect& e) { return CloudCase(e, 1, 5, 65, 250, 250, 200); }, kLivesItsLife}},
};

}  // namespace

std::span<const EffectSetupRow> PortalSetupRows() { return kRows; }

void SetupWarpPortal(CEffect& e, int variant) {
  const bool red = variant == 3;
  // The portal is built in three stages on frames 0, 1 and 2: column, pulse rings, cloud wall.
  // Each test is for one exact frame, so a skipped frame leaves its stage out.
  switch (e.m_frame) {
    case 0:
      PortalColumn(e, red, 50.0f, {4.0f, 3.0f, 2.0f}, 1400, 1);
      break;
    case 1: {
      FollowOwner(e);
      CEffectPrimitive* p = red ? Spawn(e, kPulseKind, "effect\\ring_red.tga", 10.0f)
                                : Spawn(e, kPulseKind, "effect\\ring_blue.tga", 4.0f);
      if (p) ThreePulses(*p, red ? 20 : 10, 3111, static_cast<int16_t>(variant));
      break;
    }
    case 2:
      // From layer to layer the width grows from 1.5 to 7.5 while the radius shrinks from 9 to
      // 4.5, with the start angles a quarter turn apart, so that the wall has no single open side.
      CloudWall(e, red,
                {{1.5f, 0, 9.0f, 0}, {3.5f, 90, 7.5f, 0}, {5.5f, 180, 6.0f, 0}, {7.5f, 270, 4.5f, 0}});
      break;
    default:
      break;
  }
}

void SetupWarpField(CEffect& e, int variant) {
  const bool red = variant == 3;
  // Variant 1 differs from variant 0 in this one noFadeIn value; the sizes and the cloud wall on
  // frame 2 are the same.
  if (e.m_frame == 0) PortalColumn(e, red, 80.0f, {7.0f, 5.5f, 4.0f}, variant == 1 ? kAllBits : 1400, 3);
  if (e.m_frame == 2)
    CloudWall(e, red,
              {{2.5f, 0, 13.0f, 3}, {5.0f, 90, 11.0f, 3}, {7.5f, 180, 9.0f, 3}, {10.0f, 270, 8.0f, 3}});
}

void SetupReadyPortal(CEffect& e) {
  // The sound repeats on frames 0, 14, 28 and so on, while the rings are spawned once, on frame 0.
  if (e.m_frame % 14 == 0) {
    FollowOwner(e);
    PlaySoundAtEffect(e, "effect\\EF_ReadyPortal.wav");
  }
  if (e.m_frame != 0) return;
  if (CEffectPrimitive* p = Spawn(e, kPulseKind, "effect\\ring_blue.tga", 5.0f)) ThreePulses(*p, 10, 100, 1);
}

void SetupPortalPulse(CEffect& e) {
  // A fresh set of rings is spawned on frames 0, 100, 200 and so on. The owner is not followed
  // here; in effect 754 the glass wall step that runs next does it.
  if (e.m_frame % 100 != 0) return;
  if (CEffectPrimitive* p = Spawn(e, kPulseKind, "effect\\ring_white.tga", 16.0f))
    ThreePulses(*p, 10, 100, 1);
}

void SetupPortalRings(CEffect& e) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  PlaySoundAtEffect(e, "effect\\EF_Portal.wav", -150.0f);
  CEffectPrimitive* p = Spawn(e, kRingKind, "effect\\ring_blue.tga", 4.0f);
  if (!p) return;
  // Two rings of width 30 stand upright at tilt 90, and two of width 4 lie almost flat at tilts 10
  // and 5 around nearly the same radius.
  RingLayer(p->m_element[0], 30.0f, kRandomStart, 3.7f, 90, 1400, 2);
  RingLayer(p->m_element[1], 30.0f, kRandomStart, 3.4f, 90, 1400, 2);
  RingLayer(p->m_element[2], 4.0f, kRandomStart, 3.6f, 10, 1400, 2);
  RingLayer(p->m_element[3], 4.0f, kRandomStart, 3.7f, 5, 1400, 2);
}

void SetupBlackPortal(CEffect& e, const char* texture) {
  FollowOwner(e);
  if (e.m_frame == 1) {
    if (CEffectPrimitive* p = Spawn(e, kOpenRingKind, texture, 12.0f))
      OpenRings(*p, kOpenRadiiA, kOpenStartsA, kOpenTiltsA);
  } else if (e.m_frame == 2) {
    if (CEffectPrimitive* p = Spawn(e, kOpenRingKind, texture, 12.0f))
      OpenRings(*p, kOpenRadiiB, kOpenStartsB, kOpenTiltsB);
  }
}

void SetupWarpPoint(CEffect& e, const char* texture) {
  // The restart mark is turned into frame 0 before the frame is read, so a restart runs the stages
  // of frames 0, 1 and 2 again.
  if (e.m_frame == CEffect::kRestartFrame) e.m_frame = 0;
  const int f = e.m_frame;
  if (f == 1 || f == 2) {
    FollowOwner(e);
    if (CEffectPrimitive* p = Spawn(e, kFunnelKind, texture, f == 1 ? 11.0f : 4.0f)) {
      if (f == 1)
        OpenRings(*p, kOpenRadiiA, kOpenStartsA, kOpenTiltsA);
      else
        OpenRings(*p, kOpenRadiiB, kOpenStartsB, kOpenTiltsB);
    }
  }
  if (f == 0) {
    if (CEffectPrimitive* p = e.SpawnPrimitive(kTrailRingKind, 0, 0, 0)) {
      p->m_duration = CEffect::kUntilStopped;
      p->m_flags |= 0x1;
      p->m_radius = 15.0f;
      p->m_anchorOffset.y -= 1.5f;
      p->m_pitch = 90.0f;
      p->m_alpha = 0;
      p->m_maxAlpha = 128.0f;
      // A tenth of the maximum is added per step, 12.8 of 128, so the ring takes ten steps to fade
      // in from 0.
      p->m_alphaSpeed = p->m_maxAlpha * 0.1f;
      p->m_fadeOutFrame = p->m_duration - 10;
      p->ResetTrail();
      p->SetTextureSlots(1);
      p->LoadTexture(0, "effect\\alpha_down.tga");
    }
  }
  // A particle is spawned on every tenth frame and lives for 70, so about seven circle at the same
  // time once the first life is over.
  if (f % 10 != 0) return;
  CEffectPrimitive* p = e.SpawnPrimitive(kSpiralKind, 0, 0, 0);
  if (!p) return;
  // The division is between whole numbers and yields 0 or 1, so the radius is either 4.5 or 5.25
  // and nothing between.
  p->m_radius = 4.5f + 0.75f * static_cast<float>(RandomIn(0, 199) / 100);
  p->m_radiusSpeed = 0.0005f;
  p->m_duration = 70;
  p->m_heading = static_cast<float>(RandomIn(0, 359));
  const float turn = 0.1f * static_cast<float>(RandomIn(0, 10));
  // The turn speed lies between 1.5 and 2.5 in size, and an even or odd draw picks the direction.
  p->m_headingSpeed = RandomIn(0, 32767) % 2 == 0 ? 2.5f - turn : turn - 2.5f;
  // It sinks a little and slows its sinking over its life.
  p->m_fallSpeed = -0.3f;
  // The opposing acceleration takes back two thirds of the speed over the life: about 0.00286 per
  // frame over 70 frames is 0.2, so -0.3 ends near -0.1. It is derived from the speed and the
  // life, so both must be set first.
  p->m_fallAccel = (p->m_fallSpeed / static_cast<float>(p->m_duration)) * -0.6666667f;
  p->m_matrix.MakeYRotation(GetRadian(static_cast<int>(p->m_heading)));
  // This is the point (0, 0, radius) put through the rotation, so the particle starts on its
  // circle at the drawn heading. The matrix must be built first.
  p->m_offset = {p->m_matrix.m31 * p->m_radius + p->m_matrix.m41,
                 p->m_matrix.m32 * p->m_radius + p->m_matrix.m42,
                 p->m_matrix.m33 * p->m_radius + p->m_matrix.m43};
  p->m_scale = 0.7f;
  // The division drops the remainder: 70 - 23 = 47, so the fade takes the last 23 frames.
  p->m_fadeOutFrame = p->m_duration - p->m_duration / 3;
  p->SetSpr(EffectFileName("이팩트\\particle1.spr"));
  p->SetAct(EffectFileName("이팩트\\particle1.act"));
  p->ResetTrail();
}

void SetupWindCloud(CEffect& e, int kind) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  CEffectPrimitive* p = Spawn(e, kCloudKind, "effect\\cloud11.tga", kind == 1 ? 8.0f : 5.0f);
  if (!p) return;
  for (int i = 0; i < 4; ++i) {
    PrimElement& el = p->m_element[i];
    const auto fi = static_cast<float>(i);
    el.active = 1;
    el.frame = 0;
    el.arc = 30;
    // For layers 0 to 3 the widths are 5, 7, 9, 11 for kind 0; 3, 5, 7, 9 for kind 1; 48, 43, 38,
    // 33 for kind 2; and 28, 23, 18, 13 for kind 3.
    el.width = kind == 1 ? 2 * fi + 3 : kind == 2 ? 48 - 5 * fi : kind == 3 ? 28 - 5 * fi : 2 * fi + 5;
    el.angle = static_cast<int16_t>(90 * i);
    el.alpha = 0;
    el.mode = kind < 2 ? 1 : 2;
    // Kinds 2 and 3 shrink evenly, 14, 12, 10, 8 and 6, 5, 4, 3. Kind 1 draws each radius between
    // 2.5 and 3.5, and the remaining case between 4.5 and 7.5.
    el.radius = kind == 1   ? 2.5f + 0.01f * static_cast<float>(RandomIn(0, 100))
                : kind == 2 ? 14 - 2 * fi
                : kind == 3 ? 6 - fi
                            : 4.5f + 0.03f * static_cast<float>(RandomIn(0, 100));
    el.tilt = static_cast<int16_t>(80 + RandomIn(0, 20));
    ClearSegments(el, 1.0f, 0);
  }
}

bool SetupAgilabElit(CEffect& e, const char* texture) {
  FollowOwner(e);
  if (e.m_frame == 0) {
    PlaySoundAtEffect(e, "effect\\EF_GlassWall.wav");
    if (CEffectPrimitive* p = Spawn(e, kRingKind, texture, 10.0f)) {
      RingLayer(p->m_element[0], 34.0f, kRandomStart, 3.6f, 90, 3080, 0);
      RingLayer(p->m_element[1], 37.0f, kRandomStart, 3.3f, 90, 3080, 0);
      RingLayer(p->m_element[2], 40.0f, kRandomStart, 3.0f, 90, 3080, 0);
    }
  }
  e.UpdateAniClip(0, -80, 0);
  // False is returned on the very frame that equals the duration, which is how row 315 ends its
  // effect.
  return e.m_frame != e.m_duration;
}

void SetupGlassWall(CEffect& e, const char* texture) {
  FollowOwner(e);
  // The wall grows in three stages: low rings leaning at 25 degrees, then upright ones of width 34
  // to 40 with the sound, then narrow ones of width 74 to 80. Each stage spawns a new primitive
  // and leaves the earlier ones to their own life.
  switch (e.m_frame) {
    case 0:
      Wall(e, texture, {{13.0f, 3.6f}, {14.0f, 3.3f}, {15.0f, 3.0f}}, 25);
      break;
    case 30:
      PlaySoundAtEffect(e, "effect\\EF_GlassWall.wav");
      Wall(e, texture, {{34.0f, 3.6f}, {37.0f, 3.3f}, {40.0f, 3.0f}}, 90);
      break;
    case 60:
      Wall(e, texture, {{74.0f, 1.3f}, {77.0f, 1.0f}, {80.0f, 0.7f}}, 90);
      break;
    default:
      break;
  }
}
