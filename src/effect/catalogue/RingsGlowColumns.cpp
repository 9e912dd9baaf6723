// Rings and glow columns: rings standing up facing the owner's way, turning and spreading rings, stacks of
// spinning bands, pulsing ring stacks, the falcon strike's streaks and rings, a dark hit spark and soft glow
// columns rising out of the ground.
#include "effect/catalogue/RingsGlowColumns.h"

#include "effect/Effect.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/catalogue/HitSparks.h"
#include "effect/catalogue/LightPillars.h"
#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "platform/Rand.h"
#include "world/EffectHolder.h"

namespace {

// Sets up ring and column effects by spawning primitives on chosen effect frames and filling in
// their size, speed and fade fields. The table at the end ties effect ids to setup functions,
// which take the current frame from the effect and decide whether anything is due. Small helpers
// load the texture, build the rotation and push a primitive outward, and they must run in that
// dependency: angles first, then the matrix, then the push that reads it. Functions that can
// return false sit in rows marked kEndsOnFalse; the rest return true throughout. The only state
// kept outside the effect is the ring count of the blitz setup.
constexpr int kTrailRingKind = 12;
constexpr int kConeBandKind = 13;
constexpr int kSphereKind = 14;
constexpr int kFlyingQuadKind = 16;
constexpr int32_t kOwnBlendPair = 0x200;
constexpr int32_t kFeredaEnd = 300;

// The rings of the falcon strike since the last start of one; shared by every running strike.
int g_blitzRingCount = 0;

// The duration as a float, so that speeds divided by it don't go through integer division. Set
// m_duration before calling it.
float Life(const CEffectPrimitive& p) { return static_cast<float>(p.m_duration); }

// Makes room for one texture and then loads it into slot 0; the slot has to exist before the load.
void Texture(CEffectPrimitive& p, const char* name) {
  p.SetTextureSlots(1);
  p.LoadTexture(0, name);
}

// Tilts first and turns second. With a pitch of -90 this stands the ring upright and then swings
// it round to the heading; in the other order the tilt would act about an axis the heading had not
// turned. Both angles must be set before the call, since the matrix is rebuilt from them.
void Orient(CEffectPrimitive& p) {
  p.m_matrix.MakeXRotation(RadDeg(p.m_pitch));
  p.m_matrix.AppendYRotation(RadDeg(p.m_heading));
}

// Starts the primitive displaced by the local point p through its matrix.
void PushOut(CEffectPrimitive& prim, const vector3d& p) {
  const C3dMatrix& m = prim.m_matrix;
  // Row vector times matrix, with the fourth row added as translation. The rotated step stays in
  // m_velocity as well as being added to the offset below.
  prim.m_velocity = {p.x * m.m11 + p.y * m.m21 + p.z * m.m31 + m.m41,
                     p.x * m.m12 + p.y * m.m22 + p.z * m.m32 + m.m42,
                     p.x * m.m13 + p.y * m.m23 + p.z * m.m33 + m.m43};
  // Added to the offset rather than assigned, so a displacement already there is kept.
  prim.m_offset = {prim.m_offset.x + prim.m_velocity.x, prim.m_offset.y + prim.m_velocity.y,
                   prim.m_offset.z + prim.m_velocity.z};
}

// A small ring standing up facing the given way, drifting forward from a random place near the owner.
struct StandingRing {
  // Both are whole numbers on purpose of the arithmetic that uses them: the random offsets are
  // divided as integers, which gives a few discrete positions instead of a smooth spread.
  int xDivisor, yBase;
  vector3d push;
  float upper, lower;
  const char* texture;
};
constexpr StandingRing kRedRing = {4, -11, {0, -2, 0}, 7, 4, "effect\\magic_red.tga"};
constexpr StandingRing kBlitzRing = {5, -12, {0, -2, 1}, 1.5f, 0.5f, "effect\\magic_green.tga"};

// Spawns one upright ring. The random numbers are drawn before the spawn, and a third is drawn and
// dropped, so each call moves the shared random sequence on by three even when no primitive is
// available.
void SpawnStandingRing(CEffect& e, int heading, const StandingRing& r) {
  const int r1 = plat::Rand() % 10, r2 = plat::Rand() % 20;
  (void)plat::Rand();
  CEffectPrimitive* p = e.SpawnPrimitive(kConeBandKind, 0, 0, 0);
  if (!p) return;
  p->m_duration = 12;
  p->m_heading = static_cast<float>(heading);
  p->m_pitch = -90;
  Orient(*p);
  // After the -90 pitch, a local y step points horizontally, so the push of -2 moves the ring
  // along its heading and not up or down.
  PushOut(*p, r.push);
  // Integer division throughout. For the red ring x is (1 to 10) / 4, so 0, 1 or 2, and y is (1 to
  // 20) / 2 - 11, so -11 to -1.
  p->m_anchorOffset = {static_cast<float>((r1 + 1) / r.xDivisor), static_cast<float>((r2 + 1) / 2 + r.yBase),
                       0};
  p->m_speed = 0.4f;
  // Sized to take away half the speed over the life: 0.4 / 12 * 0.5 is about 0.0167 a frame, or
  // 0.2 over 12 frames.
  p->m_accel = -(p->m_speed / Life(*p)) * 0.5f;
  p->m_innerRadius = r.upper;
  p->m_outerRadius = r.lower;
  p->m_heightSize = 3.5f;
  p->m_fadeOutFrame = p->m_duration - p->m_duration / 2;
  Texture(*p, r.texture);
}

}  // namespace

// Spawns a band on frame 0 and another on frame 5, plus a single wide trail ring on frame 0 that
// outlasts both.
bool SetupTwinRingBurst(CEffect& e) {
  if (e.m_frame == 0 || e.m_frame == 5) {
    if (CEffectPrimitive* p = e.SpawnPrimitive(kConeBandKind, 0, 0, 0)) {
      // The later band gets the shorter life, 15 frames instead of 20, so both run out at effect
      // frame 20.
      p->m_duration = 20 - e.m_frame;
      // The second band is turned 20 * 5 = 100 degrees from the first, so the two cross instead of
      // lying on each other.
      p->m_heading = static_cast<float>(OwnerFacingAngle(e) + 20 * e.m_frame);
      Orient(*p);
      p->m_innerRadius = 8;
      p->m_innerRadiusSpeed = 0.5f;
      p->m_innerRadiusAccel = -0.03f;
      p->m_outerRadius = 3;
      p->m_outerRadiusSpeed = 0.5f;
      p->m_outerRadiusAccel = -0.03f;
      p->m_heightSize = 3.5f;
      p->m_alpha = static_cast<float>(240 - 7 * e.m_frame);
      // Subtracting the half rounds the fade start up for odd lives: 20 gives 10, 15 gives 8.
      p->m_fadeOutFrame = p->m_duration - p->m_duration / 2;
      Texture(*p, "effect\\ring_blue.tga");
    }
  }
  if (e.m_frame != 0) return true;
  CEffectPrimitive* p = e.SpawnPrimitive(kTrailRingKind, 0, 0, 0);
  if (!p) return true;
  p->m_duration = 50;
  p->m_renderFlag |= kOwnBlendPair;
  p->m_pitch = 90;
  p->m_radius = 8;
  p->m_radiusSpeed = 0.7f;
  // At this rate the growth would stop after 30 frames, but the change frame is 20, when about
  // 0.23 of the 0.7 is left.
  p->m_radiusAccel = -p->m_radiusSpeed / 30;
  p->m_outerRadius = 5;
  p->m_changeFrame = 20;
  p->m_nextAccel = 0;
  p->m_nextSpeed = 0.08f;
  p->m_alpha = 45;
  p->m_fadeOutFrame = 35;
  p->ResetTrail();
  Texture(*p, "effect\\ring_yellow.tga");
  return true;
}

// One upright ring at a fixed height on frame 0. It uses no random offset and no push, so it looks
// the same every time apart from the owner's heading.
bool SetupYellowRing(CEffect& e) {
  if (e.m_frame != 0) return true;
  CEffectPrimitive* p = e.SpawnPrimitive(kConeBandKind, 0, 0, 0);
  if (!p) return true;
  p->m_duration = 15;
  p->m_heading = static_cast<float>(OwnerFacingAngle(e));
  p->m_pitch = -90;
  Orient(*p);
  p->m_anchorOffset = {0, -10, 0};
  p->m_speed = 0.7f;
  p->m_accel = -(p->m_speed / Life(*p)) * 0.5f;
  p->m_innerRadius = 11;
  p->m_outerRadius = 6;
  p->m_heightSize = 2.5f;
  p->m_fadeOutFrame = p->m_duration - p->m_duration / 2;
  Texture(*p, "effect\\ring_yellow.tga");
  return true;
}

bool SetupRedRing(CEffect& e) {
  if (e.m_frame != 0) return true;
  PlaySoundAtEffect(e, "effect\\ezarzob_ubisisere.wav");
  SpawnStandingRing(e, OwnerFacingAngle(e), kRedRing);
  return true;
}

// Runs in stages: ten streaks on frame 0, sounds on frames 5 and 30, then rings from frame 36 on,
// one every third frame, until there are as many as the effect's level. At level 5 they come on
// frames 36, 39, 42, 45 and 48.
bool SetupBlitzStreaks(CEffect& e) {
  if (e.m_frame == 5) PlaySoundAtEffect(e, "effect\\erenka_udapovade_1st.wav");
  if (e.m_frame == 30) PlaySoundAtEffect(e, "effect\\erenka_udapovade.wav");
  FollowOwner(e);
  // Without an owner the streaks and rings simply face heading 0.
  const float facing = e.m_owner ? e.m_owner->m_roty : 0;
  if (e.m_frame == 0) {
    g_blitzRingCount = 0;
    for (int i = 0; i < 10; ++i) {
      CEffectPrimitive* p = e.SpawnPrimitive(kFlyingQuadKind, 0, 0, 0);
      if (!p) break;
      p->m_duration = 20;
      p->m_renderFlag |= kOwnBlendPair;
      p->m_heading = facing;
      p->m_matrix.MakeYRotation(RadDeg(p->m_heading));
      const int a = RandomIn(0, 359);
      PushOut(*p, {0, 0, 15});
      // Scatters the streaks on a horizontal circle of radius 3.5 round the anchor, on top of the
      // push of 15 along the facing.
      p->m_anchorOffset = {GetSin(a) * 3.5f, -7, GetCos(a) * -3.5f};
      p->m_speed = -1.2f;
      p->m_accel = -0.1f;
      // Gives widths from 2.0 to 5.9 in steps of 0.1.
      p->m_widthSize = static_cast<float>(20 + plat::Rand() % 40) * 0.1f;
      p->m_heightSize = 0.2f;
      p->m_widthSpeed = 0.1f;
      p->m_widthAccel = -0.01f;
      p->m_alpha = 0;
      p->m_maxAlpha = 250;
      p->m_changeFrame = 10;
      p->m_nextSpeed = -0.3f;
      p->m_nextAccel = 0.001f;
      // Half the maximum a frame, so two steps take the alpha from 0 to 250.
      p->m_alphaSpeed = p->m_maxAlpha * 0.5f;
      p->m_fadeOutFrame = p->m_duration - 2;
      Texture(*p, "effect\\ac_center2.tga");
      p->m_element[0].active = 0;
    }
  }
  if (e.m_frame > 35 && e.m_frame % 3 == 0 && g_blitzRingCount < e.m_level) {
    SpawnStandingRing(e, TruncToInt(facing), kBlitzRing);
    // Counts attempts: it goes up even when no primitive could be spawned for the ring.
    ++g_blitzRingCount;
  }
  return true;
}

// Adds a pulse every 25 frames. Pulses live 60 frames, so they overlap: on frame 80 those from
// frames 25, 50 and 75 are all still there, over the steady ring from frame 0.
bool SetupPulsingRing(CEffect& e) {
  if (e.m_frame % 25 != 0) return true;
  CEffectPrimitive* p = e.SpawnPrimitive(kConeBandKind, 0, 0, 0);
  if (!p) return true;
  p->m_duration = 60;
  p->m_headingSpeed = 1.5f;
  p->m_headingAccel = 0.03f;
  p->m_innerRadius = 10.5f;
  // Shrinks and then widens: -0.12 rising by 0.003 a frame passes zero after 40 of the 60 frames.
  // The inner radius uses the same pair of values, so the gap between the two radii stays the
  // same.
  p->m_outerRadiusSpeed = -0.12f;
  p->m_outerRadiusAccel = 0.003f;
  p->m_innerRadiusSpeed = -0.12f;
  p->m_innerRadiusAccel = 0.003f;
  p->m_outerRadius = 7.5f;
  p->m_heightSize = 7.5f;
  p->m_alpha = 240;
  p->m_fadeOutFrame = p->m_duration - p->m_duration / 2;
  if (e.m_frame == 0) {
    // The steady ring under the pulses lasts the effect's life.
    p->m_duration = e.m_duration;
    p->m_outerRadiusSpeed = p->m_outerRadiusAccel = 0;
    p->m_headingSpeed = 1.5f;
    p->m_innerRadius = 11;
    p->m_outerRadius = 7.5f;
    p->m_innerRadiusSpeed = p->m_innerRadiusAccel = 0;
    // Has to be worked out again because the value above came from the 60-frame life. Only the
    // last tenth fades now; a life of 100 fades from frame 90.
    p->m_fadeOutFrame = p->m_duration - p->m_duration / 10;
  }
  Texture(*p, "effect\\ring_yellow.tga");
  return true;
}

// Nests three bands, the narrowest being the tallest. It stops at the first failed spawn and
// leaves the bands made so far.
bool SetupRingBand(CEffect& e, uint8_t kind) {
  if (e.m_frame != 0) return true;
  for (int i = 1; i <= 3; ++i) {
    const int b = 4 - i;
    CEffectPrimitive* p = e.SpawnPrimitive(kConeBandKind, 0, 0, 0);
    if (!p) return true;
    p->m_duration = e.m_duration;
    p->m_headingSpeed = -3;
    p->m_innerRadius = static_cast<float>(i + 3);
    p->m_outerRadius = static_cast<float>(i) + 1.5f;
    // With b running 3, 2, 1 the heights are 27.5, 15.5 and 7.5, while the inner radii go 4, 5, 6.
    p->m_heightSize = static_cast<float>(2 * b * (b + 1) + 1) + 2.5f;
    p->m_rotationSpeed = -0.5f;
    p->m_alpha = static_cast<float>(240 - 7 * e.m_frame);
    Texture(*p, kind == 0 ? "effect\\magic_red.tga" : "effect\\ring_white.tga");
  }
  return true;
}

bool SetupDarkHitSpark(CEffect& e) {
  if (e.m_frame == 0) SpawnHitSparkBurst(e, true);
  return true;
}

// Holds no frame test: each call adds another column, so the caller decides when. The equal radii
// give it straight sides.
void SetupGlowColumn(CEffect& e, float rise, int32_t life) {
  CEffectPrimitive* p = e.SpawnPrimitive(kConeBandKind, 0, 0, 0);
  if (!p) return;
  p->m_duration = life;
  p->m_innerRadius = 4.5f;
  p->m_outerRadius = 4.5f;
  p->m_heightSize = 10;
  p->m_heightSpeed = rise;
  p->m_heightAccel = 0.01f;
  p->m_alpha = 0;
  p->m_maxAlpha = 90;
  // A twentieth of the maximum, 4.5 a frame, so it takes 20 frames to reach 90.
  p->m_alphaSpeed = p->m_maxAlpha * 0.05f;
  Texture(*p, "effect\\alpha_down.tga");
}

// Plays an animation clip and adds one column to it. Id 218 gets it at once and for longer; other
// ids, here 219, get it on frame 30. The clip's result is returned and ends the effect.
bool SetupGlowColumnAnim(CEffect& e) {
  FollowOwner(e);
  const bool focus = e.m_effectId == 218;
  if (e.m_frame == (focus ? 0 : 30)) {
    PlaySoundAtListener(e, "effect\\jm_kerabotinmutu.wav");
    SetupGlowColumn(e, focus ? 2.0f : 1.9f, focus ? 50 : 30);
  }
  return e.UpdateAniClip(0, -80, 0);
}

// Fires the same pair, a flat ring and a sphere, on frames 7 and 20. The clip's result is ignored
// here, so the frame limit alone decides the end.
bool SetupFeredaRings(CEffect& e) {
  if (e.m_frame == 7 || e.m_frame == 20) {
    PlaySoundAtEffect(e, "effect\\EF_FeredaBreak.wav");
    if (CEffectPrimitive* p = e.SpawnPrimitive(kTrailRingKind, 0, 0, 0)) {
      p->m_duration = 20;
      p->m_renderFlag |= kOwnBlendPair;
      p->m_maxAlpha = 180;
      p->m_pitch = 90;
      p->m_radiusSpeed = 1.75f;
      p->m_radiusAccel = -(p->m_radiusSpeed / Life(*p)) * 0.5f;
      p->m_outerRadius = 5;
      p->m_alpha = 0;
      p->m_alphaSpeed = p->m_maxAlpha / 15;
      // The fade starts on frame 5, when a rise of 12 a frame has brought the ring to about 60 of
      // its 180.
      p->m_fadeOutFrame = p->m_duration - 15;
      p->ResetTrail();
      Texture(*p, "effect\\ring_yellow.tga");
    }
    if (CEffectPrimitive* p = e.SpawnPrimitive(kSphereKind, 0, 0, 0)) {
      p->m_duration = 20;
      p->m_radiusSpeed = 1.35f;
      p->m_radiusAccel = -(p->m_radiusSpeed / Life(*p)) * 0.5f;
      p->m_headingSpeed = 3;
      p->m_alpha = 0;
      p->m_maxAlpha = 240;
      p->m_alphaSpeed = p->m_maxAlpha / 7;
      p->m_fadeOutFrame = p->m_duration - 15;
      Texture(*p, EffectFileName("effect\\대폭발.tga"));
    }
  }
  if (e.m_frame >= kFeredaEnd) return false;
  e.UpdateAniClip(0, -80, 0);
  return true;
}

namespace {

// Pairs each id with its setup and its way of ending. Lambdas without captures adapt setups that
// need extra arguments to the plain function pointer the row holds.
constexpr EffectSetupRow kRows[] = {
    {73, {&SetupTwinRingBurst, kLivesItsLife}},
    {81, {&SetupYellowRing, kLivesItsLife}},
    {115, {&SetupBlitzStreaks, kLivesItsLife}},
    {122, {&SetupRedRing, kLivesItsLife}},
    {140, {&SetupPulsingRing, kLivesItsLife}},
    {138, {[](CEffect& e) { return SetupRingBand(e, 0); }, kLivesItsLife}},
    {718,
     {[](CEffect& e) {
        // The bands test for frame 0 themselves, so this needs no test of its own. Their result is
        // dropped because it is true in every case.
        SetupRingBand(e, 1);
        for (int i = 0; i < 3; ++i) SetupLightPillars(e, "effect\\ring_white.tga", 11);
        return true;
      },
      kLivesItsLife}},
    {180, {&SetupDarkHitSpark, kLivesItsLife}},
    {184, {&SetupDarkHitSpark, kLivesItsLife}},
    {218, {&SetupGlowColumnAnim, kEndsOnFalse}},
    {219, {&SetupGlowColumnAnim, kEndsOnFalse}},
    {221,
     {[](CEffect& e) {
        SetupGlowColumn(e, 1.0f, 50);
        return true;
      },
      kLivesItsLife}},
    {170, {&SetupFeredaRings, kEndsOnFalse}},
};

}  // namespace

// The span points at a static array, so it stays valid for the whole run.
std::span<const EffectSetupRow> RingGlowColumnSetupRows() { return kRows; }
