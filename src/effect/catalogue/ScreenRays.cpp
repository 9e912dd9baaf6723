// Screen ray bursts: spinning light rays and growing or shrinking glow disks on the screen plane around the
// owner's place on the screen.
#include "effect/catalogue/ScreenRays.h"

#include "effect/Effect.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/primitives/EffectPrimitive.h"
#include "world/ActorMsgIds.h"
#include "world/EffectHolder.h"

namespace {

// Builds bursts of rays and glow disks out of CEffectPrimitive objects. The Setup functions expect
// a call on each frame of an effect: they refresh the screen anchor every time, while tests on
// m_frame make primitives, sounds and messages come on their own frame. SpawnTextured is the base
// of SpawnRay and SpawnDisk, which fill in the shared fields, and a Setup function then adjusts
// the primitive it gets back. kRows ties effect ids to these functions and to the rule that ends
// the effect.
constexpr int kRayKind = 3;
constexpr int kDiskKind = 4;
constexpr int kSpiralKind = 7;
constexpr int kPlaneKind = 15;
constexpr uint32_t kUncapped = 0x1;
constexpr int32_t kListAdditive = 0x2;

// Returns null when the effect yields no primitive, so a caller must test the result before using
// it. The slot count is set before slot 0 is loaded.
CEffectPrimitive* SpawnTextured(CEffect& e, int kind, const char* texture) {
  CEffectPrimitive* p = e.SpawnPrimitive(kind, 0, 0, 0);
  if (!p) return nullptr;
  p->SetTextureSlots(1);
  p->LoadTexture(0, texture);
  return p;
}

// The lengths and alpha of one routine's rays.
struct RayLook {
  // Becomes m_duration and the divisor of the turning slowdown, so it must not be zero.
  int32_t life;
  int openBase;  // the opening in tenths: openBase + rand mod 25
  // A spread of 0 gives a fixed length; 60 on a base of 30 gives 30 to 89.
  int lengthBase, lengthSpread;
  float speedBase, speedSpread, speedScale;  // (base + rand mod spread) x scale
  bool fades;                                // alpha 0 rising to 200 (150: shrinking rays)
  float maxAlpha;
  bool fadeOutLate;  // fade over the last third
};

// One ray from the anchor, 40 pixels up, turning and slowing.
CEffectPrimitive* SpawnRay(CEffect& e, const RayLook& r) {
  CEffectPrimitive* p = SpawnTextured(e, kRayKind, "EFFECT\\alpha_center.tga");
  if (!p) return nullptr;
  p->m_duration = r.life;
  if (r.fades) p->m_alpha = 0;
  p->m_anchorOffset.y = -40;
  p->m_heading = static_cast<float>(RandomIn(0, 359));
  p->m_headingSpeed = static_cast<float>(10 + RandomIn(0, 59)) * 0.1f;
  // Needs m_duration and m_headingSpeed set first. Added once a frame, it takes away two thirds of
  // the turning speed over the ray's life: speed 3.0 and life 20 give -0.1 a frame, so 1.0 is left
  // at the end.
  p->m_headingAccel = -(p->m_headingSpeed / static_cast<float>(p->m_duration)) * 2 / 3;
  p->m_arcAngle = static_cast<float>(r.openBase + RandomIn(0, 24)) * 0.1f;
  p->m_heightSize =
      static_cast<float>(r.lengthBase + (r.lengthSpread > 0 ? RandomIn(0, r.lengthSpread - 1) : 0));
  // The test on the spread keeps RandomIn from getting an upper bound of -1. Base 95, spread 35
  // and scale 0.1 give 9.5 to 12.9; a negative scale makes the ray shrink instead.
  p->m_heightSpeed =
      (r.speedBase +
       static_cast<float>(r.speedSpread > 0 ? RandomIn(0, static_cast<int>(r.speedSpread) - 1) : 0)) *
      r.speedScale;
  if (r.fades) {
    p->m_maxAlpha = r.maxAlpha;
    p->m_alphaSpeed = p->m_maxAlpha * 0.1f;
  }
  // Integer division: a life of 20 starts the fade at 20 - 6 = 14, a life of 70 at 70 - 23 = 47.
  if (r.fadeOutLate) p->m_fadeOutFrame = p->m_duration - p->m_duration / 3;
  return p;
}

// A failed spawn costs just that one ray; the loop goes on with the rest.
void SpawnRays(CEffect& e, int count, const RayLook& r) {
  for (int i = 0; i < count; ++i) SpawnRay(e, r);
}

CEffectPrimitive* SpawnDisk(CEffect& e, const char* texture, int32_t life, float offsetY) {
  CEffectPrimitive* p = SpawnTextured(e, kDiskKind, texture);
  if (!p) return nullptr;
  p->m_duration = life;
  p->m_anchorOffset.y = offsetY;
  return p;
}

// The disk of the degan-bafaf burst: it grows quickly and slows, fading from its first frame.
void DeganBafafDisk(CEffect& e, int32_t life) {
  PlaySoundAtEffect(e, "effect\\EF_DeganBafaf.wav");
  CEffectPrimitive* p = SpawnDisk(e, "effect\\alpha_center.tga", life, -20);
  if (!p) return;
  p->m_fadeOutFrame = 0;
  p->m_arcAngle = 10;
  p->m_outerRadius = 10;
  p->m_radiusSpeed = 7.0f;
  // Added once a frame, this brings the growth to zero after (life + 40) / 2 frames. With a life
  // of 40 it is -0.175, which uses up the 7.0 exactly at the end. A longer life would pass zero
  // earlier and draw the disk in again.
  p->m_radiusAccel = -(p->m_radiusSpeed / static_cast<float>(p->m_duration + 40)) * 2;
}

// The first row alone uses kEndsOnFalse, because SetupKavrumBurst is the one function here that
// can return something other than true.
constexpr EffectSetupRow kRows[] = {
    {40, {&SetupKavrumBurst, kEndsOnFalse}},      {82, {&SetupBashBurst, kLivesItsLife}},
    {98, {&SetupRushBurst, kLivesItsLife}},       {99, {&SetupFlasherBurst, kLivesItsLife}},
    {121, {&SetupDeganBafafDisk, kLivesItsLife}}, {128, {&SetupSitivirvumDisk, kLivesItsLife}},
    {215, {&SetupSmokeRays, kLivesItsLife}},
};

}  // namespace

std::span<const EffectSetupRow> ScreenRaySetupRows() { return kRows; }

bool SetupKavrumBurst(CEffect& e) {
  UpdateScreenAnchor(e);
  if (e.m_frame == 30) {
    PlaySoundAtEffect(e, "effect\\EF_Kavrum.wav");
    PlaySoundAtEffect(e, "effect\\EF_Bash.wav");
    if (CEffectPrimitive* disk = SpawnDisk(e, "effect\\alpha_down.tga", 40, -40)) {
      disk->m_flags |= kUncapped;
      disk->m_radius = 100;
      disk->m_alpha = 0;
      disk->m_maxAlpha = 170;
      disk->m_alphaSpeed = disk->m_maxAlpha / 6;
      disk->m_fadeOutFrame = disk->m_duration - disk->m_duration / 3;
    }
    SpawnRays(e, 20, {35, 15, 30, 60, 95, 35, 0.1f, true, 200, false});
  }
  // Runs on every frame, not just on frame 30, since its result is what tells the caller whether
  // the effect goes on.
  return e.UpdateAniClip(0, -80, 0);
}

bool SetupBashBurst(CEffect& e) {
  if (e.m_frame == 37) PlaySoundAtEffect(e, "effect\\EF_Bash.wav");
  UpdateScreenAnchor(e);
  if (e.m_frame == 0) {
    if (CEffectPrimitive* disk = SpawnDisk(e, "effect\\alpha_down.tga", 20, -40)) {
      disk->m_radius = 370;
      // Read from m_radius, so the radius must be set first. It is -18.5 a frame, which closes the
      // disk from 370 to 0 in its 20 frames.
      disk->m_radiusSpeed = -disk->m_radius * 0.05f;
      disk->m_flags |= kUncapped;
      disk->m_alpha = 0;
      disk->m_maxAlpha = 130;
      disk->m_alphaSpeed = disk->m_maxAlpha / 6;
      disk->m_fadeOutFrame = disk->m_duration - 10;
    }
    // The scale of -0.1 turns speeds of 150 to 179 into -15.0 to -17.9, so these rays start 350 to
    // 379 long and shrink.
    SpawnRays(e, 5, {20, 5, 350, 30, 150, 30, -0.1f, true, 150, true});
  }
  FollowOwner(e);
  if (e.m_frame == 50) {
    if (CEffectPrimitive* ring = SpawnTextured(e, kPlaneKind, "effect\\ring_liner.tga")) {
      ring->m_duration = 30;
      ring->m_rotation = 90;
      ring->m_widthSpeed = ring->m_heightSpeed = 1.5f;
      ring->m_widthAccel = ring->m_widthSpeed * 0.1f;
      ring->m_heightAccel = ring->m_heightSpeed * 0.1f;
      ring->m_anchorOffset.y = -7;
      ring->m_alpha = 150;
      ring->m_fadeOutFrame = ring->m_duration - 10;
      ring->m_changeFrame = 15;
      ring->m_nextWidthSpeed = ring->m_nextHeightSpeed = 0.5f;
      // The second phase starts at m_changeFrame 15 with a speed of 0.5. Losing 1/30 a frame, the
      // ring stops growing after 15 more frames, just as its life of 30 ends.
      ring->m_nextWidthAccel = ring->m_nextHeightAccel = -1.0f / 30;
      ring->ResetTrail();
    }
  }
  return true;
}

bool SetupRushBurst(CEffect& e) {
  if (e.m_frame == 0) {
    e.m_duration = 300;
    PlaySoundAtEffect(e, "effect\\black_vermodalisjurv_a.wav");
  }
  if (e.m_frame == 30) PlaySoundAtEffect(e, "effect\\black_vermodalisjurv_b.wav");
  UpdateScreenAnchor(e);
  if (e.m_frame != 0) return true;
  for (int i = 0; i < 20; ++i) {
    // Zero spreads and zero speeds leave the length at 0, and the growth speed is written over
    // below. With fades false the spawned alpha stays as it is.
    CEffectPrimitive* p = SpawnRay(e, {80, 5, 0, 0, 0, 0, 0, false, 0, false});
    if (!p) break;
    p->m_heightSpeed = static_cast<float>(50 + RandomIn(0, 19)) / 13;
    // Half of the 80 frame life: the ray grows up to here, then m_nextHeightSpeed 0 holds its
    // length.
    p->m_changeFrame = 40;
    p->m_nextSpeed = static_cast<float>(15 + RandomIn(0, 9)) * 0.1f;
    p->m_nextAccel = 0;
    p->m_nextHeightSpeed = 0;
  }
  for (int a : {0, 90, 180, 270}) {
    CEffectPrimitive* p = e.SpawnPrimitive(kSpiralKind, 0, 0, 0);
    if (!p) break;
    p->m_duration = 100;
    p->m_radius = 7;
    p->m_fallSpeed = -0.1f;
    p->m_fallAccel = -0.002f;
    p->m_heading = static_cast<float>(a);
    p->m_headingAccel = 0.2f;
    // Uses m_headingAccel, so that line must stay above this one.
    p->m_headingSpeed = p->m_headingAccel * static_cast<float>(p->m_frame) + 0.3f;
    p->m_scale = 1.2f;
    p->m_matrix.MakeYRotation(GetRadian(a));
    p->m_fadeOutFrame = p->m_duration - p->m_duration / 5;
    p->SetSpr(EffectFileName("이팩트\\particle1.spr"));
    p->SetAct(EffectFileName("이팩트\\particle1.act"));
    p->ResetTrail();
  }
  return true;
}

bool SetupFlasherBurst(CEffect& e) {
  if (e.m_frame == 0) PlaySoundAtEffect(e, "effect\\erenka_flasher.wav");
  UpdateScreenAnchor(e);
  if (e.m_frame != 0) return true;
  if (CEffectPrimitive* flash = SpawnTextured(e, kPlaneKind, "effect\\thunder_center.bmp")) {
    flash->m_duration = 70;
    // A plain assignment that replaces the flags the primitive was spawned with, unlike the |=
    // used for the disks. The value includes the kUncapped bit.
    flash->m_flags = 0x41;
    flash->m_renderFlag |= kListAdditive;
    flash->m_anchorOffset.y = -10;
    flash->m_widthSize = flash->m_heightSize = 20;
    flash->m_alpha = 0;
    flash->m_maxAlpha = 200;
    flash->m_alphaSpeed = flash->m_maxAlpha / 6;
    flash->m_isAlphaKey = 1;
    flash->m_alphaKeyFrame = {40, 100};
    flash->m_alphaKeyValue = {120, 0};
    flash->m_alphaKeyMax = {200, 80};
    flash->m_fadeOutFrame = flash->m_duration - 10;
  }
  SpawnRays(e, 20, {70, 5, 20, 40, 50, 30, 0.1f, true, 200, true});
  return true;
}

bool SetupDeganBafafDisk(CEffect& e) {
  UpdateScreenAnchor(e);
  if (e.m_frame == 0) DeganBafafDisk(e, e.m_duration);
  return true;
}

bool SetupSitivirvumDisk(CEffect& e) {
  if (e.m_frame == 0) PlaySoundAtEffect(e, "effect\\black_sitivirvum.wav");
  UpdateScreenAnchor(e);
  if (e.m_frame == 0) {
    e.m_duration = 9999;
    // The disk gets its own life of 40 and does not take the long effect duration set just above.
    DeganBafafDisk(e, 40);
  }
  return true;
}

bool SetupSmokeRays(CEffect& e) {
  UpdateScreenAnchor(e);
  if (e.m_frame == 0) SpawnRays(e, 20, {40, 5, 20, 40, 20, 30, 0.1f, true, 200, true});
  // Sent five frames before the 40 frame rays end, and skipped when the effect has no owner.
  if (e.m_frame == 35 && e.m_owner) e.m_owner->SendMsg(nullptr, AM_SMOKE, 0, 0, 0);
  return true;
}
