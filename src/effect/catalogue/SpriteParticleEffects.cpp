// Sprite particles: falling petals and leaves, a burst of rising petals, circling ghosts and bats,
// particle fans and the angel with its wings and feathers, and the steps of the sprite kinds they spawn.
#include "effect/catalogue/SpriteParticleEffects.h"

#include "effect/Effect.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/catalogue/RingPulses.h"
#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "world/EffectHolder.h"
#include "world/GameObject.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Setups spawn sprite primitives on chosen frames, and the Process functions move them one step at
// a time. A setup leaves the particle's state in element 0: its place in aux[1] or pos, swing
// angles or an alpha limit in value, and speed and variant in width and flag. The step function
// reads the same slots, whose meaning changes from kind to kind, so a setup and its step have to
// change together. Falling petals are put back at the top when they pass the effect's height,
// while the other setups spawn a limited number of sprites that are not renewed.
constexpr int kFallingPetalKind = 40;
constexpr int kRisingPetalKind = 124;
constexpr int kCirclingKind = 84;
constexpr int kAngelKind = 85;
constexpr int kSwingKind = 8;
constexpr int kBladeRingKind = 75;
constexpr uint32_t kFacesCamera = 0x20;
constexpr int32_t kClipColoursRender = 0x200;
constexpr int32_t kBlended = 5;

// Where the sprite kinds keep their particle's own point.
vector3d& Point(PrimElement& e) { return e.aux[1]; }

// The sprite, its action and the trail: the last steps of every spawn here.
void StartSprite(CEffectPrimitive& p, const char* stem, int action, int motionType) {
  SetEffectSprite(p, stem);
  p.SetAction(action, 0, motionType);
  p.ResetTrail();
}

// Fills two pairs for Swing, each a current and a target angle: value[0] and value[1] sway x,
// value[2] and value[3] sway z.
void RandomSwings(PrimElement& e) {
  for (int k = 0; k < 4; ++k) e.value[k] = static_cast<float>(RandomIn(0, 359));
}

// A point of the 300 x 300 square 200 units above the effect.
vector3d WeatherTop(const CEffect& e) {
  // Offsets run from -150 to 149. y grows downward, so subtracting 200 raises the point.
  const auto x = static_cast<float>(RandomIn(0, 299) - 150);
  const auto z = static_cast<float>(RandomIn(0, 299) - 150);
  return {e.m_pos.x + x, e.m_pos.y - 200, e.m_pos.z + z};
}

// Turns the marker frame into a fresh start, so it must run before SetupWeather tests m_frame.
// Petals spawned from then on copy the new duration.
void RestartIfMarked(CEffect& e) {
  if (e.m_frame != CEffect::kRestartFrame) return;
  e.m_frame = 0;
  e.m_duration = CEffect::kUntilStopped;
}

struct Weather {
  // Spawning stops at this frame. As only even frames spawn, 300 gives 150 petals and 200 gives
  // 100.
  int32_t lastFrame;
  // Together with fallStep these set the fall per step: sakura gets (2 or 3) * 0.1, so 0.2 or 0.3,
  // and maple (2 to 5) * 0.03, so 0.06 to 0.15.
  int fallBase, fallSpread;
  float fallStep;
  // In hundredths of scale, plus a draw of 0 to 5: 22 gives 0.22 to 0.27.
  int sizeBase;
  // Kept in flag[0], where 1 makes ProcessFallingPetalSprite sway half as far.
  uint8_t weakSwing;
  const char* sprite;
  bool randomAction;
};
constexpr Weather kSakura{300, 2, 2, 0.1f, 22, 0, "이팩트\\sakura01", true};
constexpr Weather kMaple{200, 2, 4, 0.03f, 35, 1, "이팩트\\단풍", false};

bool SetupWeather(CEffect& e, const Weather& w) {
  RestartIfMarked(e);
  FollowOwner(e);
  if (e.m_frame % 2 != 0 || e.m_frame >= w.lastFrame) return true;
  CEffectPrimitive* p = e.SpawnPrimitive(kFallingPetalKind, 0, 0, 0);
  if (!p) return true;
  p->m_duration = e.m_duration;
  PrimElement& el = p->m_element[0];
  el.active = 1;
  el.width = static_cast<float>(RandomIn(0, w.fallSpread - 1) + w.fallBase) * w.fallStep;
  p->m_scale = static_cast<float>(RandomIn(0, 5) + w.sizeBase) * 0.01f;
  RandomSwings(el);
  Point(el) = WeatherTop(e);
  el.flag[0] = w.weakSwing;
  p->m_alpha = 200;
  StartSprite(*p, w.sprite, w.randomAction ? RandomIn(0, 2) : 0, CRenderObject::kMotionLoop);
  return true;
}

// One swing pair (current angle, target angle) of a petal.
void Swing(float& current, float& target) {
  // Climbs by 3 until the target is passed, then draws a lower one: 100 with target 101 becomes
  // 103, and the new target is 0 to 102. Both angles stay within 0 to 359.
  const int a = TruncToInt(current);
  if (target > current) {
    current = static_cast<float>(std::min(a + 3, 359));
    if (current > target) target = current > 0 ? static_cast<float>(RandomIn(0, TruncToInt(current) - 1)) : 0;
  } else {
    // Falls by 2: 10 with target 9 becomes 8, and the new target is 352 to 359. At 0 there is no
    // draw, as its upper bound would be -1, and the target becomes 359.
    current = static_cast<float>(std::max(a - 2, 0));
    if (current <= target)
      target = static_cast<float>(359 - (current > 0 ? RandomIn(0, TruncToInt(current) - 1) : 0));
  }
}

void FaceCameraIfAsked(CEffectPrimitive& p) {
  if (p.m_flags & kFacesCamera) p.m_rotation = p.m_roty - GetCameraAngle();
}

bool FinishSprite(CEffectPrimitive& p) {
  // Runs after the step has set the position, so the trail takes in the new place. What
  // AdvanceSpriteFrame returns becomes the step's result.
  p.UpdateAlpha();
  p.PushTrail();
  return p.AdvanceSpriteFrame();
}

// The three particles of a fan: swinging sprites that slow and turn back.
void SpawnFanParticle(CEffect& e, float roll, const vector3d& offset, const vector3d& rangeFrom,
                      const vector3d& faceFrom, bool atOwner) {
  CEffectPrimitive* p = e.SpawnPrimitive(kSwingKind, 0, 0, 0);
  if (!p) return;
  // The accelerations are derived from this life: a speed s changes by -2s / 60 per step, so it
  // reaches zero after 30 steps and -s after 60. For a fall speed of 2 that is about -0.067 a
  // step.
  constexpr int32_t kLife = 60;
  p->m_duration = kLife;
  p->m_anchorOffset = offset;
  p->m_radius = p->GetDistance(rangeFrom.x, rangeFrom.z);
  p->FaceTo(faceFrom.x, faceFrom.z);
  // Reads m_roty, so it must come after FaceTo; the matrix below is built from this heading.
  p->m_heading = -p->m_roty;
  // A radius of 30 gives 30 / 60 * 2, a speed of 1.
  p->m_speed = p->m_radius / static_cast<float>(kLife) * 2;
  p->m_fallSpeed = 2;
  p->m_fallAccel = p->m_fallSpeed / static_cast<float>(kLife) * -2;
  p->m_pitchSpeed = -2;
  p->m_pitchAccel = p->m_pitchSpeed / static_cast<float>(kLife) * -2;
  p->m_rotation = roll;
  p->m_matrix.MakeYRotation(RadDeg(p->m_heading));
  const C3dMatrix& m = p->m_matrix;
  p->m_rotAxis = {m.m41 + m.m31, m.m42 + m.m32, m.m43 + m.m33};
  if (atOwner) {
    p->m_red = RandomIn(0, 80) + 160;
    p->m_green = 255;
    p->m_blue = RandomIn(0, 80) + 160;
    p->m_scale = static_cast<float>(RandomIn(0, 5)) * 0.1f + 1.0f;
  } else {
    p->m_red = RandomIn(0, 80) + 160;
    p->m_green = RandomIn(0, 80) + 160;
    p->m_blue = 255;
    p->m_scale = static_cast<float>(RandomIn(0, 5)) * 0.1f + 1.5f;
  }
  p->SetSpr(EffectFileName("이팩트\\particle1.spr"));
  p->SetAct(EffectFileName("이팩트\\particle1.act"));
  p->m_numTrail = 7;
  p->ResetTrail();
}

constexpr float kFanRolls[3] = {-90, 0, 90};

// Sets an owner draw bit (when clear) and tints the owner.
void MarkOwner(CEffect& e, uint32_t bit, int red, int green, int blue) {
  if (!e.m_owner) return;
  if (!(e.m_owner->m_effectState & bit)) e.m_owner->m_effectState |= bit;
  e.m_owner->SetArgb(-1, red, green, blue);
}

bool Case378(CEffect& e) {
  SetupParticleFan(e);
  // The particles of frame 0 have a duration of 60, so the tint lies around their end.
  if (e.m_frame >= 55 && e.m_frame <= 65) MarkOwner(e, kEffAdditive, 100, 100, 255);
  return true;
}

bool Case383(CEffect& e) {
  SetupParticleFanAtOwner(e);
  if (e.m_frame >= 50 && e.m_frame <= 80) {
    // Falls from 150 on frame 50 to 90 on frame 80, while blue stays at 250.
    const int c = 2 * (125 - e.m_frame);
    MarkOwner(e, kEffGlow, c, c, 250);
  }
  return true;
}

bool Case618(CEffect& e) {
  SetupPetalBurst(e);
  SetupRadialFlash(e, "effect\\alpha_center.tga", 0, 2);
  SetupRadialFlash(e, "effect\\alpha_center.tga", 1, 2);
  return true;
}

bool Case338(CEffect& e) {
  // The calls must go on after frame 0, because the wings' extra copies and the body's rings are
  // spawned on later frames.
  for (uint8_t part = 0; part < 4; ++part) SetupAngel(e, part);
  return true;
}

bool Case582(CEffect& e) {
  SetupAngel(e, 11);
  SetupAngel(e, 10);
  return true;
}

// Each handler returns true, even when a spawn fails, so a missing particle does not end the
// effect.
constexpr EffectSetupRow kRows[] = {
    {163, {&SetupSakuraPetals, kLivesItsLife}},
    {333, {&SetupMapleLeaves, kLivesItsLife}},
    {338, {&Case338, kLivesItsLife}},
    {358, {[](CEffect& e) { return SetupGhostsAndBats(e, 0); }, kLivesItsLife}},
    {359, {[](CEffect& e) { return SetupGhostsAndBats(e, 1); }, kLivesItsLife}},
    {360, {[](CEffect& e) { return SetupGhostsAndBats(e, 2); }, kLivesItsLife}},
    {378, {&Case378, kLivesItsLife}},
    {383, {&Case383, kLivesItsLife}},
    {582, {&Case582, kLivesItsLife}},
    {618, {&Case618, kLivesItsLife}},
};

}  // namespace

std::span<const EffectSetupRow> SpriteParticleSetupRows() { return kRows; }

bool SetupSakuraPetals(CEffect& e) { return SetupWeather(e, kSakura); }

bool SetupMapleLeaves(CEffect& e) { return SetupWeather(e, kMaple); }

bool SetupPetalBurst(CEffect& e) {
  FollowOwner(e);
  // Four frames in a row, each playing one of three sounds at random.
  if (e.m_frame >= 12 && e.m_frame <= 15) {
    char name[40];
    std::snprintf(name, sizeof name, "effect\\EF_FireArrow%d.wav", RandomIn(1, 3));
    PlaySoundAtEffect(e, name);
  }
  // One petal on each of frames 0 to 19, twenty in all, on a circle of radius 8.
  if (e.m_frame > 19) return true;
  CEffectPrimitive* p = e.SpawnPrimitive(kRisingPetalKind, 0, 0, 0);
  if (!p) return true;
  p->m_duration = e.m_duration;
  PrimElement& el = p->m_element[0];
  el.active = 1;
  el.width = static_cast<float>(RandomIn(0, 2) + 2) * 0.15f;
  p->m_scale = static_cast<float>(RandomIn(0, 5) + 22) * 0.0142857f;
  const int a = RandomIn(0, 359);
  Point(el) = {e.m_pos.x + 8 * GetCos(a), e.m_pos.y, e.m_pos.z + 8 * GetSin(a)};
  RandomSwings(el);
  // ProcessRisingPetalSprite takes off 3 per step, so 250 is used up after 84 steps.
  p->m_alpha = 250;
  StartSprite(*p, "이팩트\\sakura01", RandomIn(0, 2), CRenderObject::kMotionLoop);
  return true;
}

bool SetupGhostsAndBats(CEffect& e, uint8_t variant) {
  FollowOwner(e);
  // Ten sprites, one per frame, each starting at angle 0. Starting a frame apart strings them out
  // along the same path.
  if (e.m_frame > 9) return true;
  CEffectPrimitive* p = e.SpawnPrimitive(kCirclingKind, 0, 0, 0);
  if (!p) return true;
  p->m_duration = e.m_duration;
  PrimElement& el = p->m_element[0];
  el.frame = 0;
  el.active = 1;
  p->m_scale = 1.5f;
  // The centre of the path is copied at spawn, so later movement of the effect does not carry the
  // sprite along.
  el.pos = e.m_pos;
  el.angle = 0;
  el.tilt = 0;
  // Degrees travelled per step; ProcessCirclingSprite raises it late in the flight for variants 0
  // and 1.
  el.flag[0] = variant == 2 ? 2 : 1;
  // The alpha the sprite may rise to: 30 for the first, 27 for the next, down to 3 for the tenth,
  // so the line thins toward its tail. In variant 2 the first gets 250 and the rest trail it
  // faintly.
  el.value[1] = variant == 2 && e.m_frame == 0 ? 250.0f : static_cast<float>(30 - 3 * e.m_frame);
  el.flag[2] = variant;
  el.radius = 16;
  el.width = 4;
  p->m_alpha = 0;
  p->m_texFrameInterval = 2;
  p->m_renderFlag |= kClipColoursRender;
  StartSprite(*p, variant == 0 ? "이팩트\\유령" : "이팩트\\박쥐", 0, CRenderObject::kMotionOnce);
  return true;
}

bool SetupParticleFan(CEffect& e) {
  if (e.m_frame != 0) return true;
  const vector3d& target = e.m_launchOffset;
  // With the effect at x 10 and the target at x 30, middle is 20, away is -10 and offset is 20.
  const vector3d middle{(e.m_pos.x + target.x) / 2, e.m_pos.y, (e.m_pos.z + target.z) / 2};
  const vector3d away{2 * e.m_pos.x - target.x, e.m_pos.y, 2 * e.m_pos.z - target.z};
  const vector3d offset{target.x - e.m_pos.x, -10, target.z - e.m_pos.z};
  for (float roll : kFanRolls) SpawnFanParticle(e, roll, offset, middle, away, false);
  return true;
}

bool SetupParticleFanAtOwner(CEffect& e) {
  // Three particles on each of frames 0 to 4, fifteen in all; the random face point varies their
  // directions.
  if (e.m_frame > 4) return true;
  for (float roll : kFanRolls) {
    const vector3d face{e.m_pos.x + static_cast<float>(RandomIn(0, 6) - 3), e.m_pos.y,
                        e.m_pos.z + static_cast<float>(RandomIn(0, 6) - 3)};
    SpawnFanParticle(e, roll, {0, -10, 0}, e.m_pos, face, true);
  }
  return true;
}

bool SetupAngel(CEffect& e, uint8_t part) {
  FollowOwner(e);
  const bool wings = part == 1 || part == 11;
  // Wings spawn seven times, on frames 0, 3, 6 and so on to 18, the other parts once. The spawn
  // frame kept in flag[1] tells the later copies from the first pair.
  const bool beat = e.m_frame == 0 || (wings && e.m_frame <= 18 && e.m_frame % 3 == 0);
  if (beat) {
    static constexpr const char* kSprites[12] = {"이팩트\\천사",
                                                 "이팩트\\천사날개",
                                                 "이팩트\\깃털1",
                                                 "이팩트\\깃털2",
                                                 "이팩트\\깃털3",
                                                 nullptr,
                                                 nullptr,
                                                 nullptr,
                                                 nullptr,
                                                 nullptr,
                                                 "이팩트\\한복천사",
                                                 "이팩트\\한복천사(날개)"};
    const char* sprite = part < 12 ? kSprites[part] : nullptr;
    // Parts 5 to 9 and those from 12 up have no sprite, so nothing is spawned for them.
    if (!sprite) return true;
    CEffectPrimitive* p = e.SpawnPrimitive(kAngelKind, 0, 0, 0);
    if (!p) return true;
    p->m_duration = e.m_duration;
    PrimElement& el = p->m_element[0];
    el.frame = 0;
    el.active = 1;
    p->m_scale = 1;
    el.pos = {e.m_pos.x, e.m_pos.y - (part >= 10 ? 30.0f : 40.0f), e.m_pos.z};
    el.flag[0] = part;
    el.flag[1] = static_cast<uint8_t>(e.m_frame & 0xff);
    p->m_alpha = 0;
    p->m_renderFlag = part == 10 ? 1 | kClipColoursRender : kBlended;
    SetEffectSprite(*p, sprite);
    p->SetAction(0, 0, CRenderObject::kMotionOnce);
    p->m_isLoop = true;
    p->m_curAction = 0;
    p->ResetTrail();
  }
  // Only the body adds rings: elements at 0, 90, 180 and 270 on frame 65, then at 45, 135, 225 and
  // 315 on frame 66.
  if ((part == 0 || part == 10) && (e.m_frame == 65 || e.m_frame == 66)) {
    CEffectPrimitive* p = e.SpawnPrimitive(kBladeRingKind, 0, 0, 0);
    if (!p) return true;
    p->SetTextureSlots(1);
    p->LoadTexture(0, "effect\\ring_blue.tga");
    p->m_scale = 4;
    p->m_renderFlag = kBlended;
    p->m_duration = e.m_duration;
    const int16_t first = e.m_frame == 65 ? 0 : 45;
    for (int i = 0; i < 4; ++i) {
      PrimElement& el = p->m_element[i];
      el.active = 1;
      el.frame = 0;
      el.width = 2;
      el.angle = static_cast<int16_t>(first + 90 * i);
      el.alpha = 0;
      el.radius = 2;
      el.value[0] = 1;
      el.flag[0] = 0;
    }
  }
  return true;
}

// The element's point is the lasting position; m_offset and m_pos are copies renewed on each step.
bool ProcessFallingPetalSprite(CEffectPrimitive& p) {
  const CEffect& e = *p.m_ownerEffect;
  p.m_origin = e.m_pos;
  PrimElement& el = p.m_element[0];
  if (el.active) {
    Swing(el.value[0], el.value[1]);
    Swing(el.value[2], el.value[3]);
    vector3d& pt = Point(el);
    const bool weak = el.flag[0] == 1;
    pt.y += el.width;
    pt.x += SinDeg(el.value[0]) * (weak ? 0.12f : 0.24f);
    pt.z += SinDeg(el.value[2]) * (weak ? 0.15f : 0.3f);
    // The new top point is taken from where the effect is now, so the petals move along with it
    // without new spawns. At 0.2 a step the 200 units take about 1000 steps.
    if (pt.y > e.m_pos.y) pt = WeatherTop(e);
    p.m_offset = pt;
    p.m_pos = pt;
  }
  FaceCameraIfAsked(p);
  return FinishSprite(p);
}

bool ProcessRisingPetalSprite(CEffectPrimitive& p) {
  p.m_origin = p.m_ownerEffect->m_pos;
  PrimElement& el = p.m_element[0];
  if (el.active) {
    Swing(el.value[0], el.value[1]);
    Swing(el.value[2], el.value[3]);
    vector3d& pt = Point(el);
    pt.y -= el.width;
    p.m_alpha = p.m_alpha < 3 ? 0 : p.m_alpha - 3;
    pt.x += SinDeg(el.value[0]) * 0.15f;
    pt.z += SinDeg(el.value[2]) * 0.15f;
    p.m_offset = pt;
    p.m_pos = pt;
  }
  FaceCameraIfAsked(p);
  return FinishSprite(p);
}

// Moves nothing: the sprite stands at its stored point while its frames advance.
bool ProcessSpriteAtPoint(CEffectPrimitive& p) {
  p.m_origin = p.m_ownerEffect->m_pos;
  PrimElement& el = p.m_element[0];
  if (el.active) p.m_pos = Point(el);
  FaceCameraIfAsked(p);
  return FinishSprite(p);
}

bool ProcessSpriteFollow(CEffectPrimitive& p) {
  p.m_origin = p.m_ownerEffect->m_pos;
  PrimElement& el = p.m_element[0];
  if (el.active) {
    ++el.frame;
    // With flag[4] at 1 the sprite moves with the effect; otherwise it stays at its stored point.
    p.m_pos = el.flag[4] == 1 ? p.m_ownerEffect->m_pos : Point(el);
  }
  FaceCameraIfAsked(p);
  return FinishSprite(p);
}

bool ProcessCirclingSprite(CEffectPrimitive& p) {
  p.m_origin = p.m_ownerEffect->m_pos;
  PrimElement& el = p.m_element[0];
  if (!el.active) return FinishSprite(p);
  const uint8_t variant = el.flag[2];
  ++el.frame;
  // Adds 1 per step, so the limit of 250 is reached just at frame 250.
  if (el.frame <= 250 && p.m_alpha < el.value[1]) p.m_alpha += 1;
  if (el.frame >= 2600) {
    if (variant != 2 && el.flag[0] > 0) {
      // Speeds up about once per turn: at 1 degree a step the first rise is on frame 2880, which
      // is 8 * 360, and at 2 degrees they come every 180 frames. Stopping at 255 keeps the uint8_t
      // from wrapping to 0, which would halt the sprite.
      if (el.frame % std::max(360 / el.flag[0], 1) == 0 && el.flag[0] < 255) ++el.flag[0];
      el.radius *= 1.002f;
    }
    // An alpha of 250 in variant 2 needs 50 cuts of 5, about 750 frames; 30 in the others needs 30
    // cuts of 1.
    if (el.frame % 15 == 0) p.m_alpha = std::max(p.m_alpha - (variant == 2 ? 5.0f : 1.0f), 0.0f);
  }
  el.tilt = static_cast<int16_t>((el.tilt + 3) % 360);
  el.angle = static_cast<int16_t>((el.angle + el.flag[0]) % 360);
  const float r = el.radius;
  // Doubling the angle for z turns variant 2's path into a figure of eight; the others fly a
  // circle.
  const float side = variant == 2 ? GetSin(2 * el.angle % 360) : GetSin(el.angle);
  const vector3d pt{el.pos.x + r * GetCos(el.angle), el.pos.y + el.width * GetSin(el.tilt),
                    el.pos.z + r * side};
  Point(el) = pt;
  p.m_offset = pt;
  p.m_pos = pt;
  if (variant != 0) {
    // Bats change between actions 0 and 1 at random, about once in a thousand steps.
    if (p.m_curAction == 0 && RandomIn(0, 998) == 1)
      p.m_curAction = 1;
    else if (p.m_curAction == 1 && RandomIn(0, 1000) == 0)
      p.m_curAction = 0;
  } else {
    const int view = (TruncToInt(GetCameraAngle()) + el.angle) % 360;
    // Picks the action by the half of the circle the ghost is in as the camera sees it. Adding 360
    // handles negative angles: camera -90 and orbit angle 30 give -60, then 300, so action 6.
    p.m_curAction = (view + 360) % 360 >= 180 ? 6 : 0;
  }
  return FinishSprite(p);
}

bool ProcessAngelSprite(CEffectPrimitive& p) {
  p.m_origin = p.m_ownerEffect->m_pos;
  PrimElement& el = p.m_element[0];
  const uint8_t part = el.flag[0], spawnedOn = el.flag[1];
  // Counts steps since this primitive was spawned, so a wing copy made on frame 18 goes through
  // the phases below 18 frames behind the first.
  const int32_t f = ++el.frame;
  el.pos.y -= 0.1f;
  p.m_pos = el.pos;
  float& alpha = p.m_alpha;
  auto riseTo = [&alpha](float step, float top) {
    if (alpha < top) alpha = std::min(alpha + step, top);
  };
  if (f <= 50) {
    // Later wing copies stay faint: the one of frame 3 rises to 37, the one of frame 18 to 22.
    if (spawnedOn != 0)
      riseTo(1, static_cast<float>(40 - spawnedOn));
    else if (part == 1)
      riseTo(5, 200);
    else if (part == 10)
      riseTo(10, 255);
    else if (part == 0)
      riseTo(5, 245);
    else if (part >= 2 && part <= 4 && f <= 30)
      riseTo(5, 150);
  }
  // The opening motion is held for 30 steps. Then it advances every third step up to 29, or every
  // fourth up to 15 for parts 10 and 11, and the last motion is held.
  if (f > 30) {
    const bool dressed = part == 10 || part == 11;
    if (f % (dressed ? 4 : 3) == 0 && p.m_curMotion < (dressed ? 15 : 29)) ++p.m_curMotion;
  }
  float fade = 0;
  switch (part) {
    case 0:
      // At 4 a step, an alpha of 245 is gone after 62 steps.
      fade = f >= 101 ? 4 : 0;
      break;
    case 10:
      fade = f >= 101 ? 6 : 0;
      break;
    case 2:
      fade = f > 30 ? 3 : 0;
      break;
    case 3:
      fade = f > 60 ? 3 : 0;
      break;
    case 4:
      fade = f > 70 ? 3 : 0;
      break;
    case 1:
    case 11:
      fade = f > 75 ? (spawnedOn == 0 ? 6 : 3) : 0;
      break;
    default:
      break;
  }
  alpha = std::max(alpha - fade, 0.0f);
  // Packed after both the rise and the fade, so the colour carries this step's final alpha.
  p.m_argb = p.PackColor(alpha);
  p.PushTrail();
  return true;
}
