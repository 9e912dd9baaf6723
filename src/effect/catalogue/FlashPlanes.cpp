// Flash planes and ground markers: lightning balls flying to a point, crackling flashes and a plasma ball,
// glowing panel cages, rising water and fire pictures, detection flashes and the marks under an actor.
#include "effect/catalogue/FlashPlanes.h"

#include "effect/Effect.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/catalogue/PictureCards.h"
#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "res/3dAttr.h"
#include "world/EffectHolder.h"
#include "world/Scene.h"
#include "world/World.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Builds effects out of textured planes. A setup is called once per counted step, looks at m_frame
// and spawns planes on chosen frames, which for several setups is frame 0 alone. Motion, growth
// and fade are written into a plane when it is spawned; later steps keep no pointer to it and
// touch just the effect or its owner. The rows tie effect ids to the setups through wrappers that
// return true, and SpawnPlane is the shared way to create a plane.
constexpr int kPlaneKind = 15;
constexpr uint32_t kPulsesHeight = 0x20;
constexpr uint32_t kJitters = 0x8;
constexpr uint32_t kFacesCamera = 0x40;
constexpr uint32_t kKeepsVelocity = 0x100;
constexpr uint32_t kHomes = 0x400;
// These two bits belong in m_renderFlag, while the hexadecimal flags above go in m_flags; the two
// sets must not be mixed.
constexpr int32_t kListAdditive = 0x2;
constexpr int32_t kListTurnsWithCamera = 0x200;
constexpr int32_t kMarkLife = 9999;
// One frame short of kMarkLife, so Mark spawns the next plane before the lifetime of the last one
// is used up.
constexpr int32_t kMarkRestart = 9998;

// One plane at the effect with its textures.
CEffectPrimitive* SpawnPlane(CEffect& e, std::initializer_list<const char*> textures) {
  // Returns null when no primitive is to be had, so callers must test the result before setting
  // fields.
  CEffectPrimitive* p = e.SpawnPrimitive(kPlaneKind, 0, 0, 0);
  if (!p) return nullptr;
  const int n = static_cast<int>(textures.size());
  // Slots are reserved before the loads that fill them. List order becomes slot order, which is
  // the picture order for planes that flip through their textures.
  p->SetTextureSlots(n);
  p->m_numTexture = n;
  int k = 0;
  for (const char* t : textures) p->LoadTexture(k++, t);
  return p;
}

// The owner's way: 180 minus its facing, in 0 to 359.
int OwnerFacing(const CEffect& e) {
  const int f = 180 - TruncToInt(e.m_owner ? e.m_owner->m_roty : 0.0f);
  // One wrap is enough for a facing of 0 to 359: 270 gives -90, which becomes 270. Without an
  // owner the result is 180.
  return f < 0 ? f + 360 : f;
}

// Turns the plane to fly to the point over its life.
void AimAt(CEffectPrimitive& p, const vector3d& target) {
  // The angle is read back from m_roty after this call, and m_heading must take its negative
  // before m_roty is turned round. If m_roty is 200, the heading is -200 and m_roty goes to -20,
  // then 340.
  p.FaceTo(target.x, target.z);
  p.m_heading = -p.m_roty;
  p.m_roty = 180 - p.m_roty;
  if (p.m_roty < 0) p.m_roty += 360;
  // The division needs a nonzero m_duration, so callers set the lifetime before aiming. A target
  // 40 away with 20 frames to live gives a speed of -2.
  p.m_speed = -p.GetDistance(target.x, target.z) / static_cast<float>(p.m_duration);
  p.m_matrix.MakeYRotation(RadDeg(p.m_heading));
}

void SnapToGround(CEffect& e) {
  const CWorld* world = GetSceneWorld();
  const C3dAttr* attr = world ? world->GetAttr() : nullptr;
  // With no world or no ground data the height stays as it was. Smaller y is higher here, so the 2
  // taken off lifts the mark just clear of the ground.
  if (attr) e.m_pos.y = attr->GetHeight(e.m_pos.x, e.m_pos.z) - 2;
}

// Leaves m_alpha alone, so fades are set up separately from the tint.
void SetColour(CEffectPrimitive& p, int red, int green, int blue) {
  p.m_red = red;
  p.m_green = green;
  p.m_blue = blue;
}

// Places two pairs of facing panels, each panel `half` away from the centre, in a square turned
// with the owner. The owner's facing is read on frame 0 only, so later turns of the owner don't
// turn the cage here.
void PanelCage(CEffect& e, float half, bool fadesIn, const char* texture) {
  if (e.m_frame != 0) return;
  FollowOwner(e);
  const int f = OwnerFacing(e);
  C3dMatrix m;
  m.MakeYRotation(GetRadian(f));
  e.m_duration = kMarkLife;
  // The sign j picks one of two opposite sides, and each pass adds one panel for either axis. A
  // failed spawn stops the loop but keeps the panels already made.
  for (int j : {1, -1}) {
    for (int panel = 0; panel < 2; ++panel) {
      CEffectPrimitive* p = SpawnPlane(e, {texture});
      if (!p) return;
      p->m_duration = kMarkLife;
      p->m_flags = kJitters | kPulsesHeight;
      p->m_heightFlipInterval = 50;
      p->m_widthSize = half;
      p->m_heightSize = 15;
      p->m_heightSpeed = 0.25f;
      if (fadesIn) {
        p->m_alpha = 0;
        p->m_maxAlpha = 180;
        // A sixth of the maximum per frame, 180 / 6 = 30, so the panel reaches full alpha in about
        // six frames.
        p->m_alphaSpeed = p->m_maxAlpha / 6;
        p->m_fadeOutFrame = p->m_duration - 35;
      } else {
        p->m_alpha = 180;
        // The same frame as in the branch above, 9999 - 35 = 9964, so both cages start to fade at
        // the same time.
        p->m_fadeOutFrame = 9964;
      }
      const float k = half * static_cast<float>(j);
      // Offsets come from the rows of the rotation matrix. With f at 0 and half at 5, this pair
      // stands at z 5 and -5 with heading 90, the other pair at x 5 and -5 with heading 0.
      if (panel == 0) {
        p->m_anchorOffset = {k * m.m31, k * m.m32, k * m.m33};
        p->m_heading = static_cast<float>(f + 90);
      } else {
        p->m_anchorOffset = {k * m.m11, k * m.m12, k * m.m13};
        p->m_heading = static_cast<float>(f);
      }
    }
  }
}

// Follows the owner on every step, but plays the sound and spawns the plane on frame 0 only.
void Rise(CEffect& e, const char* sound, std::initializer_list<const char*> textures, bool flipBook) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  PlaySoundAtEffect(e, sound);
  CEffectPrimitive* p = SpawnPlane(e, textures);
  if (!p) return;
  p->m_duration = e.m_duration;
  p->m_flags = kFacesCamera | kKeepsVelocity;
  p->m_renderFlag |= kListAdditive;
  if (flipBook) p->m_isLoop = true;
  p->m_widthSize = p->m_heightSize = 3.5f;
  // Spreads a climb of 25 units over the lifetime: 50 frames give -0.5 per frame. The effect's
  // duration must therefore be nonzero.
  p->m_velocity.y = -(25.0f / static_cast<float>(p->m_duration));
  p->m_anchorOffset.y = -5;
  if (flipBook) p->m_texFrameInterval = 5;
}

void Mark(CEffect& e, bool turns, float size, int red, int green, int blue, const char* texture) {
  FollowOwner(e);
  // The reset has to come before the test for frame 0, so that the same call spawns the new plane
  // and no step passes without a mark.
  if (e.m_frame == kMarkRestart) e.m_frame = 0;
  if (e.m_frame == 0) {
    if (CEffectPrimitive* p = SpawnPlane(e, {texture})) {
      p->m_duration = kMarkLife;
      p->m_heading = 0;
      if (turns) p->m_headingSpeed = 4.5f;
      p->m_rotation = 90;
      p->m_widthSize = p->m_heightSize = size;
      SetColour(*p, red, green, blue);
    }
  }
  // Runs on every step, and after FollowOwner, because the ground height is looked up at the
  // effect's current x and z.
  SnapToGround(e);
}

struct DetectLook {
  const char* sound;  // null: none
  int red, green, blue;
};

// Kinds 1 and 3 take the default, silent and white; kind 3 still differs in its timing, which
// SetupDetectFlash chooses.
DetectLook DetectLookOf(uint8_t kind) {
  switch (kind) {
    case 0:
      return {"effect\\erenka_detecting.wav", 255, 255, 255};
    case 2:
      return {"effect\\zibozu_nurememeso.wav", 255, 255, 255};
    case 4:
      return {"effect\\cru_novom uverf.wav", 255, 140, 140};
    case 5:
      return {"effect\\ANALYZE.wav", 210, 250, 210};
    case 6:
      return {nullptr, 10, 10, 10};
    case 7:
      return {nullptr, 250, 210, 140};
    case 8:
      return {nullptr, 140, 255, 140};
    default:
      return {nullptr, 255, 255, 255};
  }
}

// Tints the owner on even frames and whitens it on odd ones.
void Blink(CEffect& e, bool additive, int red, int green, int blue) {
  if (!e.m_owner) return;
  if (e.m_frame % 2 == 0) {
    if (additive) e.m_owner->m_effectState |= kEffAdditive;
    e.m_owner->SetArgb(-1, red, green, blue);
  } else {
    e.m_owner->SetArgb(-1, 255, 255, 255);
  }
}

bool Case722(CEffect& e) {
  SetupDetectFlash(e, 7);
  e.UpdateAniClip(0, -80, 0);
  return true;
}

bool Case724(CEffect& e) {
  // Kind 8 has no sound in DetectLookOf, so this id plays its own, one frame after the flash is
  // spawned.
  if (e.m_frame == 1) {
    FollowOwner(e);
    PlaySoundAtEffect(e, "effect\\kz_ibamozulnedapu.wav");
  }
  SetupDetectFlash(e, 8);
  return true;
}

bool Case786(CEffect& e) {
  // The owner flickers from frame 10 to 90, while the flash itself is spawned on frame 0 by the
  // call below.
  if (e.m_frame >= 10 && e.m_frame <= 90) Blink(e, true, 250, 250, 250);
  SetupDetectFlash(e, 5);
  SetupPictureEffect(e, "effect\\target3.bmp", 21);
  return true;
}

bool Case812(CEffect& e) {
  if (e.m_frame >= 6 && e.m_frame <= 60) Blink(e, false, 0, 0, 0);
  SetupDetectFlash(e, 6);
  return true;
}

// The table holds plain function pointers that take only the effect, so the kind is fixed as a
// template argument.
template <uint8_t K>
bool Detect(CEffect& e) {
  SetupDetectFlash(e, K);
  return true;
}

// The lambdas capture nothing and so convert to EffectSetupFn; the comma turns a void setup into a
// true result. No row gives a warm function, so that pointer stays null.
constexpr EffectSetupRow kRows[] = {
    {93, {[](CEffect& e) { return SetupThunderBall(e, 0), true; }, kLivesItsLife}},
    {94, {[](CEffect& e) { return SetupThunderFlash(e, 0), true; }, kLivesItsLife}},
    {114, {[](CEffect& e) { return SetupPanelCage(e), true; }, kLivesItsLife}},
    {116, {[](CEffect& e) { return SetupWaterRise(e), true; }, kLivesItsLife}},
    {118, {[](CEffect& e) { return SetupFireIvyRise(e), true; }, kLivesItsLife}},
    {119, {&Detect<0>, kLivesItsLife}},
    {137, {[](CEffect& e) { return SetupPanelCageSmall(e), true; }, kLivesItsLife}},
    {159, {[](CEffect& e) { return SetupLockOnMark(e), true; }, kLivesItsLife}},
    {160, {[](CEffect& e) { return SetupPartyMark(e), true; }, kLivesItsLife}},
    {452, {[](CEffect& e) { return SetupThunderFlash(e, 1), true; }, kLivesItsLife}},
    {722, {&Case722, kLivesItsLife}},
    {724, {&Case724, kLivesItsLife}},
    {725, {&Detect<2>, kLivesItsLife}},
    {778, {&Detect<3>, kLivesItsLife}},
    {780, {&Detect<4>, kLivesItsLife}},
    {786, {&Case786, kLivesItsLife}},
    {812, {&Case812, kLivesItsLife}},
};

}  // namespace

std::span<const EffectSetupRow> FlashPlaneSetupRows() { return kRows; }

// Launches a glow and a flickering ball with the same target, lifetime and height offset, so they
// travel together. If the glow can't be spawned, the ball is still tried.
void SetupThunderBall(CEffect& e, uint8_t kind) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  PlaySoundAtEffect(e, "effect\\erenka_biredupestrap.wav");
  const vector3d target = e.m_launchOffset;
  const bool plain = kind == 0;
  if (CEffectPrimitive* glow =
          SpawnPlane(e, {plain ? "effect\\thunder_center.bmp" : "effect\\twirl_soft.bmp"})) {
    glow->m_duration = 20;
    glow->m_flags |= kFacesCamera;
    glow->m_flags |= kHomes;
    glow->m_renderFlag |= kListAdditive;
    glow->m_widthSize = glow->m_heightSize = 3.5f;
    // Must follow the line that sets m_duration, since the speed is derived from it.
    AimAt(*glow, target);
    glow->m_anchorOffset.y = -5;
    glow->m_alpha = 170;
  }
  CEffectPrimitive* ball = plain ? SpawnPlane(e, {"effect\\thunder_ball_a.bmp", "effect\\thunder_ball_b.bmp",
                                                  "effect\\thunder_ball_c.bmp", "effect\\thunder_ball_d.bmp",
                                                  "effect\\thunder_ball_e.bmp", "effect\\thunder_ball_f.bmp"})
                                 : SpawnPlane(e, {"effect\\twirl_soft.bmp", "effect\\thunder_ball_b.bmp",
                                                  "effect\\twirl_soft.bmp", "effect\\thunder_ball_d.bmp",
                                                  "effect\\twirl_soft.bmp", "effect\\thunder_ball_f.bmp"});
  if (!ball) return;
  ball->m_duration = 20;
  ball->m_flags = kFacesCamera;
  ball->m_flags |= kHomes;
  ball->m_renderFlag |= kListAdditive;
  ball->m_isLoop = true;
  ball->m_widthSize = ball->m_heightSize = 4.5f;
  AimAt(*ball, target);
  ball->m_anchorOffset.y = -5;
  ball->m_texFrameInterval = 1;
}

void SetupThunderFlash(CEffect& e, uint8_t kind) {
  FollowOwner(e);
  const bool plain = kind == 0;
  // A burst starts on frames 0, 20, 40 and so on and lives 10 frames, leaving a gap of 10 before
  // the next.
  if (e.m_frame % 20 == 0) {
    if (CEffectPrimitive* p = SpawnPlane(e, {plain ? "effect\\thunder_pang.bmp" : "effect\\pokjuk_d.bmp"})) {
      p->m_duration = 10;
      p->m_flags |= kFacesCamera;
      p->m_renderFlag |= kListAdditive | kListTurnsWithCamera;
      p->m_anchorOffset.y = -5;
      p->m_widthSpeed = p->m_heightSpeed = 2.5f;
      p->m_changeFrame = 10;
      p->m_nextWidthSpeed = p->m_nextHeightSpeed = 0;
      p->m_nextWidthAccel = p->m_nextHeightAccel = 0;
      p->m_fadeOutFrame = 1;
    }
  }
  // Frame 10 is no multiple of 20, so the long-lived ball and a burst are never spawned in the
  // same step.
  if (e.m_frame != 10) return;
  CEffectPrimitive* ball =
      plain ? SpawnPlane(e, {"effect\\thunder_plazma_blast_a.bmp", "effect\\thunder_plazma_blast_b.bmp",
                             "effect\\thunder_ball_d.bmp", "effect\\thunder_ball_e.bmp",
                             "effect\\thunder_ball_f.bmp"})
            : SpawnPlane(e, {"effect\\twirl_soft.bmp", "effect\\thunder_ball_b.bmp", "effect\\twirl_soft.bmp",
                             "effect\\thunder_ball_c.bmp", "effect\\twirl_soft.bmp"});
  if (!ball) return;
  ball->m_duration = 300;
  ball->m_flags |= kFacesCamera;
  ball->m_renderFlag |= kListTurnsWithCamera | kListAdditive;
  ball->m_anchorOffset.y = -5;
  ball->m_isLoop = true;
  ball->m_widthSize = ball->m_heightSize = 7.5f;
  ball->m_texFrameInterval = 1;
}

void SetupPanelCage(CEffect& e) { PanelCage(e, 5, true, "effect\\magic_violet.tga"); }

void SetupPanelCageSmall(CEffect& e) { PanelCage(e, 2.5f, false, "effect\\magic_green.tga"); }

void SetupWaterRise(CEffect& e) {
  Rise(e, "effect\\feleku_waterball_chulung.wav",
       {"effect\\water_out_a.bmp", "effect\\water_out_b.bmp", "effect\\water_out_c.bmp"}, true);
}

void SetupFireIvyRise(CEffect& e) { Rise(e, "effect\\feleku_fire_ivy.wav", {"effect\\fire_ivy.bmp"}, false); }

void SetupDetectFlash(CEffect& e, uint8_t kind) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  const DetectLook look = DetectLookOf(kind);
  if (look.sound) PlaySoundAtEffect(e, look.sound);
  CEffectPrimitive* p = SpawnPlane(e, {"effect\\fashasha.tga"});
  if (!p) return;
  p->m_duration = 57;
  p->m_widthSpeed = p->m_heightSpeed = 1.5f;
  // The acceleration is derived from the speed just set: 1.5 / 14, about 0.107 per frame.
  p->m_widthAccel = p->m_widthSpeed / 14;
  p->m_heightAccel = p->m_heightSpeed / 14;
  p->m_velocity.y = -0.5f;
  p->m_rotation = 90;
  // Kinds 3 and 6 switch to the slow growth at frame 10 instead of 17 and begin fading at 30
  // instead of 40, which leaves 27 of the 57 frames for the fade rather than 17.
  const bool quick = kind == 3 || kind == 6;
  p->m_changeFrame = quick ? 10 : 17;
  p->m_fadeOutFrame = quick ? 30 : 40;
  SetColour(*p, look.red, look.green, look.blue);
  p->m_nextWidthSpeed = p->m_nextHeightSpeed = 0.1f;
  p->m_nextWidthAccel = p->m_nextHeightAccel = 0.1f / 30;
  p->m_anchorOffset.y = -5;
}

void SetupLockOnMark(CEffect& e) {
  const int level = e.m_level;
  // Levels outside 0 to 10 stay within a colour's range.
  const int fade = std::clamp(25 * (10 - level), 0, 255);
  if (level == 11)
    Mark(e, true, 4, 0, 250, 0, "effect\\LockOn128.tga");
  else
    Mark(e, true, 4, 250, fade, fade, "effect\\LockOn128.tga");
}

void SetupPartyMark(CEffect& e) { Mark(e, false, 4, 50, 50, 253, "effect\\party.tga"); }
