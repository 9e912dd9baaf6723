// Coins, steal sparks and spiral motes: a shower of bouncing coins, sparks of a stolen item, a looping
// pattern of rings and motes, and motes that spiral up around the owner.
#include "effect/catalogue/CoinSparks.h"

#include "effect/Effect.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"

namespace {

// Each setup routine follows the owner, then on chosen frames spawns primitives and fills in their
// start offset, speeds and fade; the primitives' own step does the moving. For coins, sparks and
// motes a heading is built into the matrix, and its third row times a distance gives the offset. A
// primitive's duration is set before the rates that are divided by it. The effect's frame drives
// the timing; the looping pattern also rewinds it, and the two spiral routines rewrite the
// effect's duration.
constexpr int kCoinKind = 6;
constexpr int kSpiralKind = 7;
constexpr int kRingKind = 12;
constexpr uint32_t kUncapped = 0x1;
constexpr int32_t kRingCycle = 145;

// Both names pass through EffectFileName because they are written here in UTF-8 while the files go
// by code-page bytes.
void SetSprite(CEffectPrimitive& p, const char* spr, const char* act) {
  p.SetSpr(EffectFileName(spr));
  p.SetAct(EffectFileName(act));
}

// Row 2 is the matrix's second row; any other number, 1 included, gives the third.
vector3d Row(const C3dMatrix& m, int row) {
  switch (row) {
    case 2:
      return {m.m21, m.m22, m.m23};
    default:
      return {m.m31, m.m32, m.m33};
  }
}

// A mote spiralling up from 30 units above the owner's feet.
CEffectPrimitive* SpiralMote(CEffect& e, float radiusSpeed, float brake, float brakeSpeed, float turn) {
  CEffectPrimitive* p = e.SpawnPrimitive(kSpiralKind, 0, 0, 0);
  if (!p) return nullptr;
  p->m_duration = 300;
  p->m_radius = 0.1f;
  p->m_heading = 2;
  p->m_matrix.MakeYRotation(GetRadian(2));
  p->m_headingAccel = -0.01f;
  p->m_scale = 1.2f;
  const vector3d ahead = Row(p->m_matrix, 3), up = Row(p->m_matrix, 2);
  // The heading is a fixed 2 degrees, so each mote starts at the same spot: 0.1 ahead and, as up
  // is negative y, 30 units above the effect.
  p->m_anchorOffset = {p->m_radius * ahead.x - 30 * up.x, p->m_radius * ahead.y - 30 * up.y,
                       p->m_radius * ahead.z - 30 * up.z};
  p->m_radiusSpeed = radiusSpeed;
  p->m_fallSpeed = brake;
  p->m_fallAccel = brakeSpeed;
  p->m_headingSpeed = turn;
  SetSprite(*p, "이팩트\\particle1.spr", "이팩트\\particle1.act");
  p->ResetTrail();
  return p;
}

// Gives null when no primitive can be spawned, so callers test the result. Radius, alpha and
// ResetTrail are left to the caller.
CEffectPrimitive* Ring(CEffect& e, int32_t life, const char* texture) {
  CEffectPrimitive* p = e.SpawnPrimitive(kRingKind, 0, 0, 0);
  if (!p) return nullptr;
  p->m_duration = life;
  p->m_anchorOffset.y = -1;
  p->m_pitch = 90;
  p->SetTextureSlots(1);
  p->LoadTexture(0, texture);
  return p;
}

// The coin shower alone ends on false, because it returns the state of its animation; the other
// routines return true throughout.
constexpr EffectSetupRow kRows[] = {
    {10, {&SetupCoinShower, kEndsOnFalse}},        {18, {&SetupStealSparks, kLivesItsLife}},
    {61, {&SetupLoopingRings, kLivesItsLife}},     {71, {&SetupSpiralMote, kLivesItsLife}},
    {72, {&SetupSpiralMoteReturn, kLivesItsLife}},
};

}  // namespace

std::span<const EffectSetupRow> CoinSparkSetupRows() { return kRows; }

bool SetupCoinShower(CEffect& e) {
  FollowOwner(e);
  // Reduced effects drop the coins, but the animation below still runs and still decides when the
  // effect ends.
  if (e.m_frame == 20 && !g_isReducedEffect) {
    for (int i = 0; i < 5; ++i) {
      CEffectPrimitive* p = e.SpawnPrimitive(kCoinKind, 0, 0, 0);
      if (!p) break;
      p->m_duration = RandomIn(40, 69);
      // Headings come in steps of 30 degrees, 0 to 330, so two coins can share one.
      const int angle = 30 * RandomIn(0, 11);
      p->m_heading = static_cast<float>(angle);
      p->m_matrix.MakeYRotation(GetRadian(angle));
      const auto d = static_cast<float>(RandomIn(2, 3));
      const vector3d ahead = Row(p->m_matrix, 3);
      p->m_anchorOffset = {d * ahead.x, d * ahead.y - 10, d * ahead.z};
      p->m_matrix.MakeYRotation(GetRadian(angle));
      const auto life = static_cast<float>(p->m_duration);
      p->m_speed = static_cast<float>(50 + RandomIn(0, 49)) * 0.01f;
      // Over its whole life the coin loses two sevenths of its forward speed.
      p->m_accel = p->m_speed / life * (-2.0f / 7);
      p->m_fallSpeed = static_cast<float>(50 + RandomIn(0, 99)) * -0.04f;
      // The upward speed is used up after a quarter of the life, and the coin falls from then on.
      // With a life of 40 and a speed of -4 the rate is 0.4, so it turns after 10 frames.
      p->m_fallAccel = -(p->m_fallSpeed / life * 4);
      p->m_scale = 2;
      p->m_fadeOutFrame = p->m_duration - p->m_duration / 3;
      p->m_bounceSound = 1;
      p->m_texFrameInterval = 1;
      SetSprite(*p, "이팩트\\동전.spr", "이팩트\\동전.act");
      p->m_numTrail = 2;
      p->ResetTrail();
    }
  }
  // Called on every frame, not just the one with coins, since the animation advances here.
  return e.UpdateAniClip(0, -80, 0);
}

bool SetupStealSparks(CEffect& e) {
  FollowOwner(e);
  if (e.m_frame != 0) return true;
  PlaySoundAtEffect(e, "effect\\EF_Steal.wav");
  for (int i = 0; i < 10; ++i) {
    CEffectPrimitive* p = e.SpawnPrimitive(kCoinKind, 0, 0, 0);
    if (!p) break;
    const int angle = RandomIn(0, 359);
    const int pitch = RandomIn(-50, 49);
    p->m_heading = static_cast<float>(angle);
    p->m_pitch = static_cast<float>(pitch);
    p->m_matrix.MakeYRotation(GetRadian(angle));
    p->m_matrix.AppendXRotation(GetRadian(pitch));
    const auto d = static_cast<float>(RandomIn(4, 7));
    const vector3d ahead = Row(p->m_matrix, 3);
    p->m_anchorOffset = {d * ahead.x, d * ahead.y - 10, d * ahead.z};
    // Rebuilt from the heading alone: the pitch has served to spread the starting offsets and is
    // taken out of the matrix again.
    p->m_matrix.MakeYRotation(GetRadian(angle));
    p->m_duration = e.m_duration;
    const auto life = static_cast<float>(p->m_duration);
    p->m_speed = static_cast<float>(50 + RandomIn(0, 49)) * 0.01f;
    p->m_accel = -(p->m_speed / life) * 0.5f;
    p->m_fallSpeed = -static_cast<float>(60 + RandomIn(0, 89)) * 0.01f;
    // The rise is spent at half the life, after which the spark sinks.
    p->m_fallAccel = p->m_fallSpeed / life * -2;
    p->m_scale = static_cast<float>(100 + RandomIn(0, 99)) * 0.01f;
    // The scale reaches 0 just as the life ends: 1.5 over 60 frames shrinks by 0.025 a frame.
    p->m_scaleSpeed = -p->m_scale / life;
    p->m_fadeOutFrame = p->m_duration - p->m_duration / 3;
    SetSprite(*p, "이팩트\\particle7.spr", "이팩트\\particle7.act");
    p->ResetTrail();
  }
  return true;
}

bool SetupLoopingRings(CEffect& e) {
  // The rewind comes before the tests below, so the same call already spawns everything due on
  // frame 0.
  if (e.m_frame == kRingCycle) e.m_frame = 0;
  FollowOwner(e);
  if (e.m_frame == 0) {
    // A life of 158 outlasts the cycle of 145 by 13 frames. The old ring's fade mark is frame 148,
    // by which time its successor has begun to brighten, so the pattern shows no break.
    if (CEffectPrimitive* p = Ring(e, 158, "effect\\alpha_down.tga")) {
      p->m_flags |= kUncapped;
      p->m_radius = 15;
      p->m_alpha = 0;
      p->m_maxAlpha = 128;
      p->m_alphaSpeed = p->m_maxAlpha * 0.1f;
      p->m_fadeOutFrame = p->m_duration - 10;
      p->ResetTrail();
    }
  }
  // Spawns on frames 0, 28, 56, 84 and 112; the limit keeps out frame 140, close to the rewind.
  if (e.m_frame % 28 == 0 && e.m_frame < 117) {
    if (CEffectPrimitive* p = Ring(e, 80, "effect\\ring_blue.tga")) {
      p->m_outerRadius = 4;
      p->m_matrix.MakeXRotation(GetRadian(90));
      p->m_radius = 14;
      // Over 80 frames the radius shrinks by 12, from 14 to 2, so it stays positive.
      p->m_radiusSpeed = -0.15f;
      p->m_alpha = 5;
      p->m_maxAlpha = 200;
      p->m_alphaSpeed = 10;
      p->m_fadeOutFrame = p->m_duration - p->m_duration / 5;
      p->ResetTrail();
    }
  }
  if (e.m_frame % 10 == 0) {
    CEffectPrimitive* p = e.SpawnPrimitive(kSpiralKind, 0, 0, 0);
    if (!p) return true;
    // The integer division comes before the cast, so k is 0 or 1 and the radius is 5 or 5.75, with
    // nothing between.
    const auto k = static_cast<float>(RandomIn(0, 199) / 100);
    p->m_radius = 5 + 0.75f * k;
    p->m_radiusSpeed = 0.0005f;
    p->m_duration = 130;
    const int angle = RandomIn(0, 359);
    p->m_heading = static_cast<float>(angle);
    p->m_headingSpeed = 2;
    p->m_fallSpeed = -0.2f;
    // Takes away two thirds of the rising speed over the life, so the mote slows but does not turn
    // back.
    p->m_fallAccel = p->m_fallSpeed / static_cast<float>(p->m_duration) * (-2.0f / 3);
    p->m_matrix.MakeYRotation(GetRadian(angle));
    const vector3d ahead = Row(p->m_matrix, 3);
    p->m_anchorOffset = {p->m_radius * ahead.x, p->m_radius * ahead.y, p->m_radius * ahead.z};
    p->m_scale = 0.7f;
    p->m_fadeOutFrame = p->m_duration - p->m_duration / 3;
    SetSprite(*p, "이팩트\\particle1.spr", "이팩트\\particle1.act");
    p->ResetTrail();
  }
  return true;
}

bool SetupSpiralMote(CEffect& e) {
  FollowOwner(e);
  // Frame 0 passes this test too, so the first mote starts at once and the effect's duration is
  // set from the beginning.
  if (e.m_frame % 130 != 0) return true;
  e.m_duration = 200;
  SpiralMote(e, 0.2f, 0.1f, 0.005f, 15);
  return true;
}

bool SetupSpiralMoteReturn(CEffect& e) {
  FollowOwner(e);
  if (e.m_frame % 10 != 0) return true;
  // The total shrinks as the frame grows, and the two meet at 250: on frame 250 the duration
  // becomes 250.
  e.m_duration = 500 - e.m_frame;
  CEffectPrimitive* p = SpiralMote(e, 0.15f, 0.15f, 0, 8);
  if (!p) return true;
  // It spirals out for 95 frames and then back in.
  p->m_isRadiusKey = 1;
  p->m_alphaKeyIndex = 0;
  // The alpha key fields carry a radius speed here. At 0.15 a frame the radius grows from 0.1 to
  // 14.35 in 95 frames; the key value is the same speed negated, so the way back takes another 95.
  p->m_alphaKeyFrame = {95};
  p->m_alphaKeyValue = {-0.15f};
  p->m_alphaKeyMax = {0};
  return true;
}
