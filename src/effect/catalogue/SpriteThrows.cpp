// Sprite throws and particle puffs: a spear thrown at a point, a water ball and triple sparks arcing to a
// point, motes drifting up from the owner, poison and smoke puffs, chimney smoke.
#include "effect/catalogue/SpriteThrows.h"

#include "effect/Effect.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "world/EffectHolder.h"
#include "world/GameObject.h"

namespace {

constexpr int kSteeredKind = 5;
constexpr int kSpiralKind = 7;
constexpr int kSwingKind = 8;
constexpr uint32_t kHomingFacing = 0x120;

void SetSprite(CEffectPrimitive& p, const char* spr, const char* act) {
  p.SetSpr(EffectFileName(spr));
  p.SetAct(EffectFileName(act));
}

// Turns the primitive toward the launch point: its heading and the planar distance to it.
float AimAt(CEffectPrimitive& p, const vector3d& target) {
  // FaceTo has to come first, because the heading is the negated m_roty that it leaves behind.
  p.FaceTo(target.x, target.z);
  p.m_heading = -p.m_roty;
  return p.GetDistance(target.x, target.z);
}

// A swinging spark of kind 8 that leaves toward the launch point and arcs to it.
CEffectPrimitive* SpawnArc(CEffect& e, int32_t life, float speedFactor, float brake, float roll) {
  // A failed spawn gives null, and callers stop there without touching the fields. On success they
  // still have to set the sprite and scale and call ResetTrail.
  CEffectPrimitive* p = e.SpawnPrimitive(kSwingKind, 0, 0, 0);
  if (!p) return nullptr;
  p->m_duration = life;
  p->m_anchorOffset = {0, -10, 0};
  const vector3d& target = e.m_launchOffset;
  p->m_radius = p->GetDistance(target.x, target.z);
  AimAt(*p, target);
  const auto lifeF = static_cast<float>(life);
  // Over the whole life the speed adds up to speedFactor times the distance. With factor 1, 80
  // units in 40 frames is 2 a frame. life is a divisor here and below, so it must not be 0.
  p->m_speed = speedFactor * p->m_radius / lifeF;
  p->m_fallSpeed = brake;
  // Losing twice brake over the life turns the speed round at half time. A brake of 3.5 over 40
  // frames loses 0.175 a frame, passes 0 at frame 20 and ends at -3.5, so both halves cancel out.
  // The pitch does the same from -2 to 2.
  p->m_fallAccel = -(brake / lifeF) * 2;
  p->m_pitchSpeed = -2;
  p->m_pitchAccel = -(p->m_pitchSpeed / lifeF) * 2;
  p->m_rotation = roll;
  p->m_matrix.MakeYRotation(RadDeg(p->m_heading));
  const C3dMatrix& m = p->m_matrix;
  // This is the point (0, 0, 1) put through the heading matrix: its third row plus its translation
  // row.
  p->m_rotAxis = {m.m31 + m.m41, m.m32 + m.m42, m.m33 + m.m43};
  return p;
}

// A mote of kind 7 rising from the owner in a random direction.
CEffectPrimitive* SpawnMote(CEffect& e, int32_t life) {
  // Only the life is set here. The caller adds speeds, scale and fade, then finishes with
  // FinishMote.
  CEffectPrimitive* p = e.SpawnPrimitive(kSpiralKind, 0, 0, 0);
  if (!p) return nullptr;
  p->m_duration = life;
  return p;
}

// Picks a random heading and builds the matching matrix. The sprite itself is loaded later, by
// FinishMote.
void AngleAndSprite(CEffectPrimitive& p) {
  p.m_heading = static_cast<float>(RandomIn(0, 359));
  p.m_matrix.MakeYRotation(RadDeg(p.m_heading));
}

void FinishMote(CEffectPrimitive& p) {
  SetSprite(p, "이팩트\\particle1.spr", "이팩트\\particle1.act");
  p.ResetTrail();
}

// A puff of kind 5 leaving a point a little beside the owner and rising along its tilted axis.
void SpawnPuff(CEffect& e, float speed, float size) {
  CEffectPrimitive* p = e.SpawnPrimitive(kSteeredKind, 0, 0, 0);
  if (!p) return;
  p->m_duration = 40;
  C3dMatrix m;
  m.MakeYRotation(GetRadian(RandomIn(0, 359)));
  // The puff starts 2 to 7 units out, along the third row of a randomly turned matrix, so
  // successive puffs are scattered around the owner. That matrix serves only for this offset; the
  // direction of travel comes from the primitive's own matrix below.
  const auto d = static_cast<float>(2 + RandomIn(0, 5));
  p->m_anchorOffset = {d * m.m31, d * m.m32, d * m.m33};
  p->m_matrix.MakeXRotation(GetRadian(90));
  p->m_speed = speed;
  // Half the speed is lost over the 40 frames, so the puff slows down but does not stop.
  p->m_accel = -(p->m_speed / static_cast<float>(p->m_duration)) * 0.5f;
  p->m_scale = size;
  p->m_rotationSpeed = 3;
  p->m_alpha = 0;
  // A tenth of the maximum a frame brings the puff from invisible to full in 10 frames. The fade
  // out starts at 40 - 8 = 32.
  p->m_alphaSpeed = p->m_maxAlpha * 0.1f;
  p->m_fadeOutFrame = p->m_duration - p->m_duration / 5;
  SetSprite(*p, "이팩트\\particle3.spr", "이팩트\\particle3.act");
  p->ResetTrail();
}

// The result is at least base and less than base + spread, in hundredths: Hundredths(30, 30) gives
// 0.30 up to but not including 0.60.
float Hundredths(int base, int spread) { return static_cast<float>(base + RandomIn(0, spread - 1)) * 0.01f; }

// Adds a flicker of the owner to the mist: during the first 81 frames its green is removed on even
// frames and restored on odd ones. Without an owner only the mist runs.
bool Case493(CEffect& e) {
  SetupPoisonMist(e);
  if (e.m_frame < 81 && e.m_owner) {
    if (e.m_frame % 2 == 0) {
      e.m_owner->m_effectState |= kEffAdditive;
      e.m_owner->SetArgb(-1, 255, 0, 255);
    } else {
      e.m_owner->SetArgb(-1, 255, 255, 255);
    }
  }
  return true;
}

// A row holds a function that takes just the effect, so lambdas without captures fix the extra
// kind argument. Ids 216 and 217 share one function, which reads the id back to choose its colour.
constexpr EffectSetupRow kRows[] = {
    {20, {[](CEffect& e) { return SetupPoisonParticles(e, 0); }, kLivesItsLife}},
    {80, {&SetupSpearThrow, kLivesItsLife}},
    {86, {&SetupSorekomoMotes, kEndsOnFalse}},
    {100, {&SetupTrapRemoval, kLivesItsLife}},
    {117, {&SetupWaterBall, kLivesItsLife}},
    {125, {[](CEffect& e) { return SetupPoisonParticles(e, 0); }, kLivesItsLife}},
    {171, {&SetupSmokePuffs, kLivesItsLife}},
    {216, {&SetupTripleBolts, kLivesItsLife}},
    {217, {&SetupTripleBolts, kLivesItsLife}},
    {373, {&SetupOffsetChimneySmoke, kLivesItsLife}},
    {493, {&Case493, kLivesItsLife}},
    {772, {[](CEffect& e) { return SetupPoisonParticles(e, 1); }, kLivesItsLife}},
};

}  // namespace

std::span<const EffectSetupRow> SpriteThrowSetupRows() { return kRows; }

// Throws four spears, on frames 0, 4, 8 and 12, each living 15 frames and fainter than the one
// before.
bool SetupSpearThrow(CEffect& e) {
  FollowOwner(e);
  if (e.m_frame > 12 || e.m_frame % 4 != 0) return true;
  PlaySoundAtEffect(e, "effect\\EF_FireBall.wav");
  CEffectPrimitive* p = e.SpawnPrimitive(kSteeredKind, 0, 0, 0);
  if (!p) return true;
  p->m_duration = 15;
  p->m_flags |= kHomingFacing;
  p->m_anchorOffset = {0, -15, 0};
  const float distance = AimAt(*p, e.m_launchOffset);
  // Mirrors the facing only. AimAt has already stored the heading, and the matrix below is built
  // from that, so the path does not change.
  p->m_roty = 180 - p->m_roty;
  if (p->m_roty < 0) p->m_roty += 360;
  p->m_speed = -distance / static_cast<float>(p->m_duration);
  p->m_matrix.MakeYRotation(RadDeg(p->m_heading));
  p->m_scale = 1.0f;
  p->m_texFrameInterval = 1;
  if (e.m_frame > 0) p->m_alpha = static_cast<float>(230 - 50 * (e.m_frame / 4));  // 180, 130, 80
  // The effect faces one of eight ways as the owner does, seen from the camera.
  float a = (e.m_owner ? e.m_owner->m_roty : 0.0f) - GetCameraAngle();
  while (a < 0) a += 360;
  while (a >= 360) a -= 360;
  // Adding 22.5 centres each 45 degree sector on its direction: 30 gives 52.5 / 45, so 1, and 337
  // gives 7. From 337.5 up the division would reach 8, which is why that range is sent to 0
  // together with the angles below 22.5.
  const int direction = a >= 22.5f && a < 337.5f ? TruncToInt((a + 22.5f) / 45) : 0;
  e.SetAction(direction, 1, 1);
  SetSprite(*p, "이팩트\\창.spr", "이팩트\\창.act");
  p->ResetTrail();
  return true;
}

bool SetupTrapRemoval(CEffect& e) {
  FollowOwner(e);
  if (e.m_frame == 0) PlaySoundAtEffect(e, "effect\\erenka_removetrap.wav");
  // Two bursts of twelve motes, seven frames apart.
  if (e.m_frame != 0 && e.m_frame != 7) return true;
  for (int i = 0; i < 12; ++i) {
    CEffectPrimitive* p = SpawnMote(e, 50);
    if (!p) break;
    p->m_radiusSpeed = 0.2f;
    RandomIn(0, 1);  // drawn and not used
    p->m_fallSpeed = -2.0f;
    // Starting at -2 and gaining 0.08 to 0.089 a frame, the vertical speed reaches 0 after about
    // 22 to 25 of the 50 frames, and the motes then turn back.
    p->m_fallAccel = 0.08f + static_cast<float>(RandomIn(0, 9)) * 0.001f;
    AngleAndSprite(*p);
    p->m_scale = 0.8f;
    p->m_anchorOffset = {0, 0, 0};
    p->m_fadeOutFrame = 35;
    FinishMote(*p);
  }
  return true;
}

bool SetupWaterBall(CEffect& e) {
  FollowOwner(e);
  if (e.m_frame != 0) return true;
  PlaySoundAtEffect(e, "effect\\feleku_waterball_chulung.wav");
  CEffectPrimitive* p = SpawnArc(e, 40, 1, 3.5f, 0);
  if (!p) return true;
  SetSprite(*p, "이팩트\\Waterball.spr", "이팩트\\Waterball.act");
  p->m_scale = 0.75f;
  // The trail length is set before ResetTrail, so the reset works with the final count.
  p->m_numTrail = 12;
  p->ResetTrail();
  return true;
}

bool SetupTripleBolts(CEffect& e) {
  FollowOwner(e);
  if (e.m_frame != 0) return true;
  const bool red = e.m_effectId == 216;
  // The three sparks share target, speed and colour and differ only in their roll.
  for (float roll : {-90.0f, 0.0f, 90.0f}) {
    CEffectPrimitive* p = SpawnArc(e, 60, 2, 2, roll);
    if (!p) break;
    p->m_red = red ? 250 : 100;
    p->m_green = 100;
    p->m_blue = red ? 100 : 250;
    p->m_scale = 1.7f;
    SetSprite(*p, "이팩트\\particle1.spr", "이팩트\\particle1.act");
    p->m_numTrail = 7;
    p->ResetTrail();
  }
  return true;
}

bool SetupPoisonParticles(CEffect& e, uint8_t kind) {
  FollowOwner(e);
  if (kind == 0) {
    if (e.m_frame == 0) {
      PlaySoundAtEffect(e, "effect\\ezarzob_selasepovorir.wav");
      PlaySoundAtEffect(e, "effect\\EF_PoisonAttack.wav");
    }
    if (e.m_frame % 5 == 0) {
      // Drawn into a local first because C++ leaves the order of evaluating arguments open. With
      // both draws inside the call, speed and size could swap their random numbers between
      // compilers.
      const float speed = Hundredths(30, 30);
      SpawnPuff(e, speed, Hundredths(40, 50));
    }
  } else if (e.m_frame % 9 == 0) {
    // Any kind other than 0 comes here and stays silent. Dividing by 170 instead of 100 brings the
    // sizes down to about 0.24 to 0.52.
    const float speed = Hundredths(30, 30);
    SpawnPuff(e, speed, static_cast<float>(40 + RandomIn(0, 49)) / 170);
  }
  return true;
}

bool SetupPoisonMist(CEffect& e) {
  FollowOwner(e);
  // The gaps between the sounds widen from 5 to 14 frames.
  for (int32_t f : {0, 5, 11, 18, 26, 40})
    if (e.m_frame == f) PlaySoundAtEffect(e, "effect\\ezarzob_selasepovorir.wav");
  if (e.m_frame % 3 == 0) {
    const float speed = Hundredths(30, 50);
    SpawnPuff(e, speed, Hundredths(20, 20));
  }
  return true;
}

bool SetupSmokePuffs(CEffect& e) {
  FollowOwner(e);
  if (e.m_frame % 5 != 0) return true;
  CEffectPrimitive* p = e.SpawnPrimitive(kSteeredKind, 0, 0, 0);
  if (!p) return true;
  p->m_duration = 10;
  p->m_matrix.MakeYRotation(GetRadian(RandomIn(0, 359)));
  p->m_matrix.MakeXRotation(GetRadian(90));
  p->m_speed = static_cast<float>(20 + RandomIn(0, 19)) * 0.0125f;
  // As in SpawnPuff, half the speed is lost over the life, here 10 frames, with the fade out
  // starting at frame 8.
  p->m_accel = -(p->m_speed / static_cast<float>(p->m_duration)) * 0.5f;
  p->m_scale = 0.8f;
  p->m_rotationSpeed = 3;
  p->m_alpha = 70;
  p->m_alphaSpeed = p->m_maxAlpha * 0.1f;
  p->m_fadeOutFrame = p->m_duration - p->m_duration / 5;
  SetSprite(*p, "이팩트\\particle3.spr", "이팩트\\particle3.act");
  p->ResetTrail();
  return true;
}

bool SetupOffsetChimneySmoke(CEffect& e) {
  FollowOwner(e);
  if (e.m_frame != 0) return true;
  const vector3d& at = e.m_launchOffset;
  // A single primitive lasts as long as the effect, unlike the repeated short puffs above.
  CEffectPrimitive* p = e.SpawnPrimitive(kSteeredKind, at.x, at.y, at.z);
  if (!p) return true;
  p->m_duration = e.m_duration;
  p->m_rotationSpeed = 0.75f;
  // The tilt comes first and the turn is appended to it, so the smoke leans up to about 15 degrees
  // off the 90 degree axis, towards a random side.
  p->m_matrix.MakeXRotation(GetRadian(75 + RandomIn(0, 29)));
  p->m_matrix.AppendYRotation(GetRadian(RandomIn(0, 359)));
  p->m_anchorOffset.y = -9;
  p->m_speed = static_cast<float>(3 + RandomIn(0, 2)) * 0.1f;
  p->m_scale = 1.5f;
  // The last third of the life fades: a duration of 90 starts fading at 60.
  p->m_fadeOutFrame = p->m_duration - p->m_duration / 3;
  SetSprite(*p, "이팩트\\굴뚝연기.spr", "이팩트\\굴뚝연기.act");
  p->ResetTrail();
  return true;
}

bool SetupSorekomoMotes(CEffect& e) {
  if (e.m_frame == 70) PlaySoundAtEffect(e, "effect\\zibozu_sorekomo.wav");
  // Frames 65 to 135 in steps of five, which makes fifteen motes. Each of these frames also sets
  // the effect's duration to 400.
  if (e.m_frame > 60 && e.m_frame < 140 && e.m_frame % 5 == 0) {
    e.m_duration = 400;
    if (CEffectPrimitive* p = SpawnMote(e, 40)) {
      p->m_radius = 1.5f;
      p->m_fallSpeed = 0.19f;
      p->m_fallAccel = 0.01f;
      AngleAndSprite(*p);
      p->m_scale = 1.2f;
      const C3dMatrix& m = p->m_matrix;
      // Needs the matrix from AngleAndSprite. That is a pure turn about y, so the second row adds
      // just -30 in y and the third row puts the mote 1.5 units out on its heading.
      p->m_anchorOffset = {p->m_radius * m.m31 - 30 * m.m21, p->m_radius * m.m32 - 30 * m.m22,
                           p->m_radius * m.m33 - 30 * m.m23};
      p->m_fadeOutFrame = 30;
      FinishMote(*p);
    }
  }
  e.UpdateAniClip(0, -80, 0);
  return true;
}
