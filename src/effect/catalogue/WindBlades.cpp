// Sonic waves and wind blades: one primitive of four delayed blades on the spawn frame (the wind cross one
// on each of frames 0 to 4); the cases add sounds and a short tint of the owner.
#include "effect/catalogue/WindBlades.h"

#include "effect/Effect.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/catalogue/InlineSteps.h"
#include "effect/catalogue/LayeredPieces.h"
#include "effect/primitives/EffectPrimitive.h"
#include "world/EffectHolder.h"

#include <initializer_list>

namespace {

// Spawns the primitives for sonic waves, wind blades, kicks, swarms, energy releases and wind
// rings. A step from kRows plays its sound on set frames, tints the owner for the waves and slash
// rings, and calls a setup with the current m_frame. The setups spawn on frame 0, the wind cross
// on frames 0 to 4, and go through SpawnBlades, which switches on the elements and, if asked, sets
// the aim; each setup then writes its own start values. Apart from the wind rings, they also call
// FollowOwner on every call, whether or not they spawn.
constexpr int kSonicKind = 86;
constexpr int kSlashRingKind = 92;
constexpr int kBladesKind = 119;
constexpr int kEnergyKind = 120;
constexpr int kWindRingsKind = 121;
constexpr int kKickKind = 122;
constexpr int kSwarmKind = 125;
constexpr int kCrossKind = 126;
constexpr int kCrossFrames = 5;

// The height of a blade: ten under the effect, a little random.
float BladeHeight(const CEffect& e) { return e.m_pos.y - 10.0f + static_cast<float>(RandomIn(0, 4)); }

// A primitive of four blades: additive unless told, aimed at m_launchOffset, all layers on and clear.
CEffectPrimitive* SpawnBlades(CEffect& e, int kind, std::initializer_list<const char*> textures,
                              bool aimed = true, bool additive = true) {
  CEffectPrimitive* p = SpawnLayered(e, kind, textures, 0, additive ? kLayeredAdditive : 1);
  if (!p) return nullptr;
  // Without aim both fields are left alone: the slash ring gives its direction through the element
  // angle, and the wind rings set m_offset themselves.
  if (aimed) {
    p->m_offset = e.m_launchOffset;  // the point the blades head for
    p->m_pos = e.m_pos;
  }
  // Every element is switched on, so a setup that fills fewer than four must switch the rest off
  // again, as SetupWindRings does.
  for (PrimElement& el : p->m_element) el.active = 1;
  return p;
}

// The wind blades, also the wind cross's pieces moved by (dx, dz).
CEffectPrimitive* Blades(CEffect& e, int kind, const char* texture, float dx, float dz) {
  CEffectPrimitive* p = SpawnBlades(e, kind, {texture});
  if (!p) return nullptr;
  for (int i = 0; i < 4; ++i) {
    PrimElement& el = p->m_element[i];
    // Start counts -3, -2, -1 and 0, so the last element is the first to reach a given frame.
    el.frame = i - 3;
    el.radius = 20.0f;
    el.pos = {e.m_pos.x + dx, BladeHeight(e), e.m_pos.z + dz};
    el.angle = 0;
    el.tilt = static_cast<int16_t>(i);
    el.value[1] = 0.8f;
    el.flag[0] = 0;
    el.flag[3] = 0;
  }
  return p;
}

// The magenta, yellow or blue flash of the wave's owner over its first frames.
void WaveTint(CEffect& e, int red, int green, int blue) {
  // Frame 10 is still tinted, and the tint is applied anew on each call up to then.
  if (e.m_frame > 10) return;
  AddOwnerDrawBit(e, kEffAdditive);
  TintOwner(e, red, green, blue);
}

bool SonicCase(CEffect& e, int variant, int red, int green, int blue) {
  // The sound falls on frame 20, well after the tint has stopped at 10.
  if (e.m_frame == 20) PlaySoundAtOwner(e, EffectFileName("effect\\로쿡험.wav"));
  WaveTint(e, red, green, blue);
  SetupSonicWave(e, variant);
  return true;
}

bool SlashRingCase(CEffect& e) {
  if (e.m_frame == 0) PlaySoundAtEffect(e, EffectFileName("effect\\둔줄강 됸문캐.wav"));
  WaveTint(e, 255, 0, 255);
  // Eight calls, from 0 to 315 degrees, each with its own primitive on frame 0: 8 x 4 = 32 blades
  // around the owner.
  for (int angle = 0; angle < 360; angle += 45) SetupSlashRing(e, angle);
  return true;
}

// The kick's sound, heard from below the player on five frames.
bool KickCase(CEffect& e, const char* texture, int first) {
  const int f = e.m_frame;
  // The offset grows with the frame: 0, -15, -30 and -45 on frames 5, 20, 35 and 50. Frame 65
  // would give -60 and is held at -50.
  if (f == 5 || f == 20 || f == 35 || f == 50 || f == 65)
    PlaySoundAtListener(e, EffectFileName("effect\\T_날라차기.wav"),
                        f <= 50 ? static_cast<float>(5 - f) : -50.0f);
  // Two primitives per kick: variants 0 and 1 when first is 0, or the low pair 2 and 3 when first
  // is 2.
  SetupWindKick(e, texture, first);
  SetupWindKick(e, texture, first + 1);
  return true;
}

bool SwarmCase(CEffect& e) {
  if (e.m_frame == 0) PlaySoundAtEffect(e, EffectFileName("effect\\벙혈.wav"));
  // One primitive per effect level with alternating parity: level 3 gives 0, 1, 0, and level 0
  // spawns none.
  for (int i = 0; i < e.m_level; ++i) SetupWindSwarm(e, EffectFileName("effect\\270바람.tga"), i % 2);
  return true;
}

// Rows 720 and 733 share sonic variant 1 and differ only in tint. Rows 551 and 555 differ in the
// energy style, and only 555 has a sound.
constexpr EffectSetupRow kRows[] = {
    {361, {[](CEffect& e) { return SonicCase(e, 0, 255, 0, 255); }, kLivesItsLife}},
    {720, {[](CEffect& e) { return SonicCase(e, 1, 205, 205, 0); }, kLivesItsLife}},
    {733, {[](CEffect& e) { return SonicCase(e, 1, 155, 155, 255); }, kLivesItsLife}},
    {409, {&SlashRingCase, kLivesItsLife}},
    {547,
     {[](CEffect& e) {
        if (e.m_frame == 10) PlaySoundAtEffect(e, EffectFileName("effect\\T_바람마법.wav"));
        SetupWindBlades(e, EffectFileName("effect\\270바람.tga"));
        return true;
      },
      kLivesItsLife}},
    {624,
     {[](CEffect& e) {
        if (e.m_frame == 1) PlaySoundAtOwner(e, EffectFileName("effect\\t_바람방출.wav"));
        SetupWindCross(e, EffectFileName("effect\\270바람.tga"));
        return true;
      },
      kLivesItsLife}},
    {553, {[](CEffect& e) { return KickCase(e, EffectFileName("effect\\270바람.tga"), 0); }, kLivesItsLife}},
    {769,
     {[](CEffect& e) { return KickCase(e, EffectFileName("유저인터페이스\\item\\굼쳠채마.bmp"), 2); },
      kLivesItsLife}},
    {621, {&SwarmCase, kLivesItsLife}},
    {551,
     {[](CEffect& e) {
        SetupEnergyRelease(e, 0);
        return true;
      },
      kLivesItsLife}},
    {555,
     {[](CEffect& e) {
        if (e.m_frame == 0) PlaySoundAtEffect(e, EffectFileName("effect\\T_에너지방출.wav"));
        SetupEnergyRelease(e, 1);
        return true;
      },
      kLivesItsLife}},
    {552,
     {[](CEffect& e) {
        SetupWindRings(e, "effect\\ring_blue.tga");
        return true;
      },
      kLivesItsLife}},
};

}  // namespace

std::span<const EffectSetupRow> WindBladeSetupRows() { return kRows; }

void SetupSonicWave(CEffect& e, int variant) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  // Variant 1 loads four pictures; any other value falls to the single slash picture.
  CEffectPrimitive* p = variant == 1 ? SpawnBlades(e, kSonicKind,
                                                   {"effect\\sonic_wave1.tga", "effect\\sonic_wave2.tga",
                                                    "effect\\sonic_wave3.tga", "effect\\sonic_wave4.tga"})
                                     : SpawnBlades(e, kSonicKind, {"effect\\purpleslash.tga"});
  if (!p) return;
  for (int i = 0; i < 4; ++i) {
    PrimElement& el = p->m_element[i];
    el.frame = i - 28;  // the waves leave one frame apart
    el.radius = 20.0f;
    el.pos = {e.m_pos.x, BladeHeight(e), e.m_pos.z};
    el.angle = 0;
    el.value[1] = 0.8f;
    el.flag[0] = 0;
    el.flag[1] = static_cast<uint8_t>(variant);
  }
}

void SetupSlashRing(CEffect& e, int angle) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  CEffectPrimitive* p = SpawnBlades(e, kSlashRingKind, {"effect\\purpleslash.tga"}, false);
  if (!p) return;
  // Drawn once per call, not per blade: the four blades stay one frame apart while the eight rings
  // start up to five frames apart. With r = 0 the counts are -28 to -25, with r = 5 they are -33
  // to -30.
  const int r = RandomIn(0, 5);
  for (int i = 0; i < 4; ++i) {
    PrimElement& el = p->m_element[i];
    el.frame = i - r - 28;
    el.radius = 20.0f;
    el.pos = {e.m_pos.x, BladeHeight(e), e.m_pos.z};
    el.angle = static_cast<int16_t>(angle);
    el.value[1] = 0.8f;
    el.flag[0] = 0;
    el.flag[1] = 0;
  }
}

void SetupWindBlades(CEffect& e, const char* texture) {
  FollowOwner(e);
  if (e.m_frame == 0) Blades(e, kBladesKind, texture, 0, 0);
}

void SetupWindCross(CEffect& e, const char* texture) {
  FollowOwner(e);
  const int f = e.m_frame;
  // Also guards the index into kMoves, so kCrossFrames and the table must keep the same length.
  if (f < 0 || f >= kCrossFrames) return;
  // Centre, right, left, far, near.
  constexpr float kMoves[kCrossFrames][2] = {{0, 0}, {5, 0}, {-5, 0}, {0, 5}, {0, -5}};
  CEffectPrimitive* p = Blades(e, kCrossKind, texture, kMoves[f][0], kMoves[f][1]);
  if (!p) return;
  // Runs after Blades because it overrides what that wrote: angle 0 becomes random, value[1] goes
  // from 0.8 to 1.5 and flag[3] from 0 to 1.
  for (PrimElement& el : p->m_element) {
    el.angle = static_cast<int16_t>(RandomIn(0, 359));
    el.value[1] = 1.5f;
    el.flag[3] = 1;
  }
}

void SetupWindKick(CEffect& e, const char* texture, int variant) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  CEffectPrimitive* p = SpawnBlades(e, kKickKind, {texture});
  if (!p) return;
  // The variant packs two choices: 2 and up selects the low form, and the remainder by 2 goes to
  // flag[2]. Variant 3 thus gives radius 6, flag[3] = 2, flag[4] = 1 and flag[2] = 1.
  const bool low = variant >= 2;
  for (int i = 0; i < 4; ++i) {
    PrimElement& el = p->m_element[i];
    el.frame = 0;
    el.radius = low ? 6.0f : 25.0f;
    el.flag[3] = low ? 2 : 0;
    el.pos = {e.m_pos.x, e.m_pos.y - 10.0f, e.m_pos.z};
    el.angle = 0;
    el.tilt = static_cast<int16_t>(i);
    el.value[1] = 2.0f;
    el.flag[0] = 0;
    el.flag[1] = 0;
    el.flag[2] = static_cast<uint8_t>(variant % 2);
    el.flag[4] = low ? 1 : 0;
  }
}

void SetupWindSwarm(CEffect& e, const char* texture, int parity) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  CEffectPrimitive* p = SpawnBlades(e, kSwarmKind, {texture});
  if (!p) return;
  for (int i = 0; i < 4; ++i) {
    PrimElement& el = p->m_element[i];
    el.frame = 0;
    // Each blade draws its own radius, 10 to 15 in steps of a half, so blades of one primitive
    // differ.
    el.radius = 10.0f + 0.5f * static_cast<float>(RandomIn(0, 10));
    el.pos = {e.m_pos.x, e.m_pos.y - 10.0f, e.m_pos.z};
    el.angle = 0;
    el.tilt = static_cast<int16_t>(i);
    // From 1.0 to 3.0 in steps of 0.1, again per blade.
    el.value[1] = 1.0f + 0.1f * static_cast<float>(RandomIn(0, 20));
    el.flag[0] = 0;
    el.flag[1] = 0;
    el.flag[2] = static_cast<uint8_t>(parity);
    el.flag[3] = 1;
  }
}

void SetupEnergyRelease(CEffect& e, int style) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  // No texture; the primitive keeps its own render flags.
  CEffectPrimitive* p = SpawnBlades(e, kEnergyKind, {}, true, false);
  if (!p) return;
  for (int i = 0; i < 4; ++i) {
    PrimElement& el = p->m_element[i];
    el.frame = i - 3;
    el.pos = {e.m_pos.x, BladeHeight(e), e.m_pos.z};
    el.angle = 0;
    el.value[1] = 0.8f;
    // The style changes nothing else in this setup; both styles share the start counts, heights
    // and value[1].
    el.flag[0] = static_cast<uint8_t>(style);
  }
}

void SetupWindRings(CEffect& e, const char* texture) {
  if (e.m_frame != 0) return;
  // Spawned without aim because m_offset is set by hand below; m_pos is not assigned here, unlike
  // for the aimed blades.
  CEffectPrimitive* p = SpawnBlades(e, kWindRingsKind, {texture}, false);
  if (!p) return;
  p->m_scale = 4.0f;
  p->m_offset = e.m_launchOffset;
  p->m_anchorOffset = e.m_vec2;
  // A y of exactly 0 in m_vec2 widens all three rings by one: 3.4, 3.6 and 3.8 instead of 2.4, 2.6
  // and 2.8.
  const float h = e.m_vec2.y == 0 ? 1.0f : 0.0f;
  struct Ring {
    float width;
    int16_t startAngle;
    float radius;
    int16_t tilt;
  };
  // From ring to ring the band gets narrower, the radius larger and the tilt smaller, with starts
  // 90 degrees apart.
  constexpr Ring kRings[3] = {{13.0f, 0, 2.4f, 55}, {11.0f, 90, 2.6f, 50}, {9.0f, 180, 2.8f, 45}};
  for (int i = 0; i < 3; ++i) {
    PrimElement& el = p->m_element[i];
    el.frame = 0;
    el.arc = 315;
    el.pos.y = 0;
    el.width = kRings[i].width;
    el.angle = kRings[i].startAngle;
    el.radius = kRings[i].radius + h;
    el.tilt = kRings[i].tilt;
  }
  // Only three rings are filled in, and SpawnBlades has switched the fourth element on, so it is
  // turned off here.
  p->m_element[3].active = 0;
}
