// Sight lights and thunder sprites: the light circling an actor with its shadow, the smaller orbiting light,
// the burst that throws the light outward, and the thunderstorm sprite.
#include "effect/catalogue/SightLights.h"

#include "effect/Effect.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "world/ActorMsgIds.h"
#include "world/EffectHolder.h"

namespace {

// Draws moving lights by leaving short-lived sprites behind, not by moving one sprite around. On
// chosen frames the Setup functions work out a point or direction from the frame number, spawn a
// light there and often a shadow beneath it, and let each sprite shrink or fade by its own speeds.
// SpawnSprite opens a sprite and FinishSprite closes it; the position, scale and alpha are set in
// between. The blast is linked to the circling light through kSightEffect, the id it asks the
// owner to stop.
constexpr int kSpriteKind = 5;
constexpr int kRingKind = 12;
constexpr int kSightEffect = 22;
constexpr uint32_t kVelocityMotion = 0x400;
constexpr uint32_t kClipColours = 0x200;
constexpr float kOrbit = 15;

struct Point2 {
  float x, z;
};
// The orbit point of a whole-degree angle on the ground around the owner.
Point2 OrbitPoint(int a) { return {kOrbit * GetSin(a), -kOrbit * GetCos(a)}; }

CEffectPrimitive* SpawnSprite(CEffect& e, int32_t life) {
  CEffectPrimitive* p = e.SpawnPrimitive(kSpriteKind, 0, 0, 0);
  if (!p) return nullptr;
  p->m_duration = life;
  return p;
}

// Called last, once the caller has set the sprite's fields, and ends with ResetTrail.
void FinishSprite(CEffectPrimitive& p, const char* spr, const char* act) {
  p.SetSpr(EffectFileName(spr));
  p.SetAct(EffectFileName(act));
  p.ResetTrail();
}

void FinishLight(CEffectPrimitive& p) { FinishSprite(p, "이팩트\\Sight.spr", "이팩트\\Sight.act"); }
void FinishShadow(CEffectPrimitive& p) { FinishSprite(p, "Shadow.spr", "Shadow.act"); }

// One step of the circling light: a light (and its shadow) at the orbit point of the frame.
void CirclingLight(CEffect& e, float alpha, bool shadow) {
  FollowOwner(e);
  UpdateScreenAnchor(e);
  if (e.m_frame % 2 != 0) return;
  // Five degrees a frame makes a full circle in 72 frames. A new light comes every second frame,
  // 10 degrees on, and lives 20 frames, so about ten are visible as a tail.
  const int a = e.m_frame * -5;
  const Point2 at = OrbitPoint(a);
  if (CEffectPrimitive* p = SpawnSprite(e, 20)) {
    p->m_anchorOffset = {at.x, -20, at.z};
    p->m_acceleration.y = 0.1f;
    p->m_texFrameInterval = 3;
    p->m_scale = 2.5f;
    // The light shrinks from 2.5 to 0.5 over its 20 frames.
    p->m_scaleSpeed = -0.1f;
    p->m_alpha = alpha;
    p->m_alphaSpeed = -3;
    FinishLight(*p);
  }
  if (!shadow) return;
  if (CEffectPrimitive* p = SpawnSprite(e, 20)) {
    p->m_anchorOffset = {at.x, 0, at.z};
    p->m_texFrameInterval = 2;
    p->m_scale = 1.5f;
    p->m_scaleSpeed = -0.06f;
    p->m_alpha = 120;
    p->m_alphaSpeed = -1;
    FinishShadow(*p);
  }
}

// One light or shadow of the blast, spawned on frame f at angle a.
void BlastPiece(CEffect& e, int f, int a, bool light) {
  // The life and the later frame marks all subtract f, so pieces spawned on frames 0, 5, 10 and 15
  // slow down, fade and end together on effect frames 35, 65 and 85.
  CEffectPrimitive* p = SpawnSprite(e, 85 - f);
  if (!p) return;
  p->m_flags |= kVelocityMotion;
  // Integer division: the four waves start at radius 5, 6, 7 and 8.
  const int r = f / 5 + 5;
  const float s = GetSin(a), c = GetCos(a);
  p->m_anchorOffset.x = static_cast<float>(r) * s;
  p->m_anchorOffset.z = -static_cast<float>(r) * c;
  p->m_velocity = {s, 0, -c};
  // 150, 140, 130 and 120 for the four waves, so later ones are fainter.
  p->m_alpha = static_cast<float>((75 - f) * 2);
  p->m_changeFrame = 35 - f;
  p->m_nextVelocity = {0.5f * s, 0, -0.5f * c};
  p->m_nextAcceleration = {-0.004f, 0, 0.004f};
  p->m_fadeOutFrame = 65 - f;
  if (light) {
    p->m_anchorOffset.y = static_cast<float>(f / 3 - 20);
    p->m_texFrameInterval = 3 + RandomIn(0, 1);
    p->m_scale = 2.5f - 0.1f * static_cast<float>(f);
    FinishLight(*p);
  } else {
    p->m_anchorOffset.y = 0;
    p->m_texFrameInterval = 3;
    // The float cast matters: frame 15 gives 0.5, where integer division would leave every shadow
    // at 1.0.
    p->m_scale = 1.0f - static_cast<float>(f) / 30;
    FinishShadow(*p);
  }
}

constexpr EffectSetupRow kRows[] = {
    {22, {&SetupSight, kLivesItsLife}},
    {33, {&SetupOrbitLight, kLivesItsLife}},
    {62, {&SetupSightBlast, kLivesItsLife}},
    {601, {&SetupSightFaint, kLivesItsLife}},
    {622, {&SetupThunderStormSprite, kLivesItsLife}},
};

}  // namespace

std::span<const EffectSetupRow> SightLightSetupRows() { return kRows; }

bool SetupSight(CEffect& e) {
  CirclingLight(e, 150, true);
  return true;
}

bool SetupSightFaint(CEffect& e) {
  // Alpha 50 falling by 3 a frame is used up after about 17 of the 20 frames.
  CirclingLight(e, 50, false);
  return true;
}

bool SetupOrbitLight(CEffect& e) {
  FollowOwner(e);
  if (e.m_frame % 3 != 0) return true;
  // Evaluated left to right in integers, so the angle moves by 10 or 15 degrees between spawns:
  // frame 9 gives 6 * -5 = -30, frame 12 gives 9 * -5 = -45. Regrouping the factors would change
  // the path.
  const int a = e.m_frame * 10 / 13 * -5;
  const Point2 at = OrbitPoint(a);
  if (CEffectPrimitive* p = SpawnSprite(e, 25)) {
    p->m_anchorOffset = {at.x, -10, at.z};
    p->m_scale = 3;
    p->m_scaleSpeed = -0.1f;
    p->m_alpha = 250;
    p->m_alphaSpeed = -3;
    p->m_fadeOutFrame = p->m_duration - 6;
    FinishSprite(*p, "이팩트\\particle2.spr", "이팩트\\particle2.act");
  }
  if (CEffectPrimitive* p = SpawnSprite(e, 25)) {
    p->m_anchorOffset = {at.x, 0, at.z};
    p->m_texFrameInterval = 2;
    p->m_scale = 1.5f;
    p->m_scaleSpeed = -0.06f;
    p->m_alpha = 150;
    p->m_alphaSpeed = -2.5f;
    p->m_fadeOutFrame = p->m_duration - 6;
    FinishShadow(*p);
  }
  return true;
}

bool SetupSightBlast(CEffect& e) {
  UpdateScreenAnchor(e);
  if (e.m_frame == 0) {
    // Stops the effect whose row is SetupSight, so the circling light gives way to the blast.
    // Without an owner the blast still runs.
    if (e.m_owner) e.m_owner->SendMsg(nullptr, AM_EFFECT_STOP_ID, kSightEffect, 0, 0);
    PlaySoundAtEffect(e, "effect\\feleku_afafovofava.wav");
  }
  if (e.m_frame % 5 == 0 && e.m_frame < 20) {
    for (int k = 0; k < 8; ++k) {
      BlastPiece(e, e.m_frame, -45 * k, true);
      BlastPiece(e, e.m_frame, -45 * k, false);
    }
  }
  if (e.m_frame == 10) {
    CEffectPrimitive* p = e.SpawnPrimitive(kRingKind, 0, 0, 0);
    if (!p) return true;
    p->m_duration = 30;
    p->m_pitch = 90;
    p->m_radiusSpeed = 2.5f;
    // Uses the speed and life set above. Added once a frame, it takes off two thirds of the speed
    // in 30 frames, from 2.5 to about 0.83.
    p->m_radiusAccel = p->m_radiusSpeed / static_cast<float>(p->m_duration) * (-2.0f / 3);
    p->m_outerRadius = -10;
    p->m_alpha = 150;
    p->m_fadeOutFrame = p->m_duration - 10;
    p->ResetTrail();
    p->SetTextureSlots(1);
    p->LoadTexture(0, "effect\\ring_yellow.tga");
  }
  return true;
}

bool SetupThunderStormSprite(CEffect& e) {
  FollowOwner(e);
  if (e.m_frame != 0) return true;
  PlaySoundAtEffect(e, "effect\\EF_ThunderStorm.wav");
  // The sprite takes the effect's whole duration as its life, so it is spawned just once.
  CEffectPrimitive* p = SpawnSprite(e, e.m_duration);
  if (!p) return true;
  p->m_renderFlag |= kClipColours;
  p->m_flags |= kClipColours;
  p->m_anchorOffset.y = -4.5f;
  p->m_texFrameInterval = 2;
  p->m_scale = 2.5f;
  FinishSprite(*p, "이팩트\\썬더스톰.spr", "이팩트\\썬더스톰.act");
  return true;
}
