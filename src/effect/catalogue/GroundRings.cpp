// Ground rings, ring waves and quad rays: ring bands laid flat around the owner, staggered shock rings, the
// four-layer quad rays and the stone and ice shards.
#include "effect/catalogue/GroundRings.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/MsgIds.h"
#include "effect/Effect.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/primitives/EffectPrimitive.h"
#include "world/LocalPlayer.h"

#include <cstdint>

namespace {

// Spawns ring, wave, ray and shard primitives for the ids in the table below. The small wrappers
// there call a setup and return true; the ring and ray setups follow the owner on every call and
// then spawn on frame 0, the shock rings on frame 10 as well. They pass their kind or preset on
// inside numeric fields of the primitive or its elements, so those numbers are selectors and not
// measures. Id 802 also moves the effect for a moment to place a sound.
constexpr int kGroundRingKind = 31;
constexpr int kGroundRing2Kind = 36;
constexpr int kRingWaveKind = 64;
constexpr int kQuadRayKind = 90;
constexpr int kShardKind = 117;
constexpr int kShockRingKind = 132;
// Rays of an endless effect never fade: their fade starts after this frame.
constexpr int32_t kNeverFades = 30000;

// Blanks the value and flag arrays alone; the named fields of the element keep what the caller
// wrote, so it can be called last.
void ClearSegments(PrimElement& el) {
  for (float& v : el.value) v = 0;
  for (uint8_t& f : el.flag) f = 0;
}

// Fills four concentric layers with radii 1 to 4, each turned a further 90 degrees. asKindZero
// keeps the wide shape even for ring kind 2, while the kind itself is still stored in mode.
void GroundRingLayers(CEffectPrimitive& p, int8_t ringKind, bool asKindZero) {
  p.m_scale = 0;
  for (int i = 0; i < 4; ++i) {
    PrimElement& el = p.m_element[i];
    el.active = 1;
    el.frame = 0;
    el.arc = 360;
    const bool narrow = ringKind == 2 && !asKindZero;
    el.width = narrow ? 15.0f : 25.0f;
    el.tilt = narrow ? 70 : 80;
    el.angle = static_cast<int16_t>(90 * i);
    el.alpha = 0;
    el.radius = static_cast<float>(i) + 1.0f;
    el.mode = ringKind;
    el.pos.y = 0;
    ClearSegments(el);
  }
}

// Layers of the quad rays by ray kind: alpha, fade frame and segment base of the inner pair; the radius
// step, segment value and fade frame of the outer pair (-1: the effect's own).
struct RayRow {
  uint8_t kind;
  int16_t alpha;
  int32_t innerFade;
  float innerBase;
  float radiusStep, radiusShift;
  float outerValue;
  int32_t outerFade;
};
// The rows with -1 are kinds 10 and 11, for which SetupQuadRays works out the fade from the
// effect's duration and leaves the -1 unread.
constexpr RayRow kRayRows[] = {
    {0, 65, 2415, 12.5f, 53.2f, 0, 13.3f, 2415}, {1, 32, 2385, 14.0f, 53.2f, 26.6f, 14.8f, 2415},
    {10, 65, -1, 7.0f, 30.2f, 0, 7.8f, -1},      {11, 32, -1, 8.5f, 30.2f, 15.1f, 9.3f, -1},
    {20, 65, 2170, 7.0f, 30.2f, 0, 7.8f, 2170},  {21, 32, 2140, 8.5f, 30.2f, 15.1f, 9.3f, 2170},
};

bool Ring(CEffect& e, const char* texture, int8_t kind) {
  SetupGroundRing(e, texture, kind);
  return true;
}

bool Ring2(CEffect& e, const char* texture, int8_t preset) {
  SetupGroundRing2(e, texture, preset);
  return true;
}

bool Wave(CEffect& e, const char* texture, uint8_t kind) {
  SetupRingWave(e, texture, kind);
  return true;
}

// Takes the even kind and adds its odd partner, so 20 spawns kinds 20 and 21. Both kinds need a
// row in the ray table, or the missing half is left out.
bool RayPair(CEffect& e, const char* texture, uint8_t even) {
  SetupQuadRays(e, texture, even);
  SetupQuadRays(e, texture, static_cast<uint8_t>(even + 1));
  return true;
}

bool Case802(CEffect& e) {
  if (e.m_frame == 6) {
    // At the listener itself.
    const vector3d at = e.m_pos;
    // The sound is placed by the effect's position, so the player's is borrowed and the old one
    // put back before the rays are set up; without a player the sound stays at the effect.
    if (const CLocalPlayer* player = GetEffectPlayer()) e.m_pos = player->m_pos;
    PlaySoundAtEffect(e, "effect\\kz_ekazidipeziko.wav");
    e.m_pos = at;
  }
  return RayPair(e, "effect\\alpha_down.tga", 20);
}

constexpr EffectSetupRow kRows[] = {
    {223, {[](CEffect& e) { return Ring(e, "effect\\ring_white.tga", 2); }, kLivesItsLife}},
    {225, {[](CEffect& e) { return Ring(e, "effect\\ring_red.tga", 0); }, kLivesItsLife}},
    {236, {[](CEffect& e) { return Ring(e, "effect\\ring_blue.tga", 0); }, kLivesItsLife}},
    {237, {[](CEffect& e) { return Ring(e, "effect\\magic_green.tga", 0); }, kLivesItsLife}},
    {238, {[](CEffect& e) { return Ring(e, "effect\\ring_white.tga", 0); }, kLivesItsLife}},
    {239, {[](CEffect& e) { return Ring2(e, "effect\\ring_red.tga", 0); }, kLivesItsLife}},
    {240, {[](CEffect& e) { return Ring2(e, "effect\\ring_blue.tga", 0); }, kLivesItsLife}},
    {241, {[](CEffect& e) { return Ring2(e, "effect\\magic_green.tga", 0); }, kLivesItsLife}},
    {261,
     {[](CEffect& e) { return SetupSlowGroundRing(e, "effect\\ring_yellow.tga", 0), true; }, kLivesItsLife}},
    {263, {[](CEffect& e) { return Ring(e, "effect\\ring_yellow.tga", 1); }, kLivesItsLife}},
    {318, {[](CEffect& e) { return Wave(e, "effect\\ring_red.tga", 0); }, kLivesItsLife}},
    {319, {[](CEffect& e) { return Wave(e, "effect\\alpha_down.tga", 1); }, kLivesItsLife}},
    {374, {[](CEffect& e) { return RayPair(e, "effect\\alpha_down.tga", 0); }, kLivesItsLife}},
    {405, {[](CEffect& e) { return Wave(e, "effect\\ring_white.tga", 2); }, kLivesItsLife}},
    {522, {[](CEffect& e) { return SetupStoneIceShards(e), true; }, kLivesItsLife}},
    {620, {[](CEffect& e) { return Ring2(e, "effect\\ring_blue.tga", 14); }, kLivesItsLife}},
    {715, {[](CEffect& e) { return RayPair(e, "effect\\ring_blue.tga", 10); }, kLivesItsLife}},
    {716, {[](CEffect& e) { return RayPair(e, "effect\\ring_blue.tga", 10); }, kLivesItsLife}},
    {757,
     {[](CEffect& e) { return SetupShockWaveRings(e, "effect\\emp shock.tga", 0), true; }, kLivesItsLife}},
    {773, {[](CEffect& e) { return Ring(e, "effect\\ring_purple.tga", 1); }, kLivesItsLife}},
    {802, {&Case802, kLivesItsLife}},
};

}  // namespace

std::span<const EffectSetupRow> GroundRingSetupRows() { return kRows; }

void SetupGroundRing(CEffect& e, const char* texture, int8_t ringKind) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  if (CEffectPrimitive* p = SpawnBlendedForLife(e, kGroundRingKind, texture))
    GroundRingLayers(*p, ringKind, false);
}

void SetupSlowGroundRing(CEffect& e, const char* texture, int8_t ringKind) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  CEffectPrimitive* p = SpawnBlendedForLife(e, kGroundRingKind, texture);
  if (!p) return;
  GroundRingLayers(*p, ringKind, true);
  // The ring kind's slow variant.
  p->m_accel = 99.0f;
}

void SetupGroundRing2(CEffect& e, const char* texture, int8_t preset) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  CEffectPrimitive* p = SpawnBlendedForLife(e, kGroundRing2Kind, texture);
  if (!p) return;
  p->m_scale = preset;
  for (PrimElement& el : p->m_element) el.active = 0;
  PrimElement& el = p->m_element[0];
  el.active = 1;
  el.frame = 0;
  el.arc = 360;
  el.width = 15;
  el.angle = static_cast<int16_t>(RandomIn(0, 359));
  el.alpha = static_cast<int16_t>(RandomIn(0, 99));
  el.radius = 2.6f;
  el.tilt = 80;
  ClearSegments(el);
}

void SetupRingWave(CEffect& e, const char* texture, uint8_t waveKind) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  CEffectPrimitive* p = SpawnBlendedForLife(e, kRingWaveKind, texture);
  if (!p) return;
  p->m_scale = 1;
  PrimElement& el = p->m_element[0];
  el.active = 1;
  el.frame = 0;
  el.arc = static_cast<int16_t>(RandomIn(0, 359));
  el.angle = 0;
  for (int i = 1; i < 4; ++i) p->m_element[i].active = 0;
  static constexpr struct {
    float width;
    int16_t alpha, fadeAfter;
    float step;
  } kWaves[3] = {{50, 30, 864, 5}, {16, 120, 1880, 2.5f}, {32, 30, 29999, 2.5f}};
  // A kind past the table takes the numbers of kind 0, yet value[3] below still hands the kind on
  // as it was given.
  const auto& w = kWaves[waveKind < 3 ? waveKind : 0];
  el.width = w.width;
  el.alpha = w.alpha;
  el.mode = w.fadeAfter;
  el.value[0] = el.value[1] = w.step;
  el.value[2] = 0;
  el.value[3] = waveKind;
}

void SetupShockWaveRings(CEffect& e, const char* texture, int8_t preset) {
  // Must come before the frame test: with the counter set back to 0 here, the same call goes on to
  // spawn a fresh set, and ten frames later the second one follows.
  if (e.m_frame > CEffect::kRestartFrame - 1) {
    e.m_duration = CEffect::kUntilStopped;
    e.m_frame = 0;
  }
  FollowOwner(e);
  if (e.m_frame != 0 && e.m_frame != 10) return;
  CEffectPrimitive* p = SpawnBlendedForLife(e, kShockRingKind, texture);
  if (!p) return;
  p->m_scale = 1;
  for (int i = 0; i < 4; ++i) {
    PrimElement& el = p->m_element[i];
    el.active = 1;
    // Starts at 0, -20, -40 and -60 send the rings out twenty frames apart; the set from frame 10
    // falls between them.
    el.frame = -20 * i;
    el.arc = static_cast<int16_t>(RandomIn(0, 359));
    el.width = 10;
    el.angle = static_cast<int16_t>(RandomIn(0, 359));
    el.alpha = 200;
    el.value[3] = static_cast<float>(i);
    el.value[4] = 10;
    el.value[5] = preset;
  }
}

void SetupQuadRays(CEffect& e, const char* texture, uint8_t rayKind) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  const RayRow* row = nullptr;
  for (const RayRow& r : kRayRows)
    if (r.kind == rayKind) row = &r;
  if (!row) return;
  CEffectPrimitive* p = SpawnBlendedForLife(e, kQuadRayKind, texture);
  if (!p) return;
  p->m_scale = 0;
  const bool wide = rayKind % 10 == 0;
  // For kinds 10 to 19 the fade begins 90 frames before the end: a duration of 600 gives 510. The
  // cap at 30000 also keeps long durations within int16_t, to which mode is cast.
  const int32_t ownFade = e.m_duration <= kNeverFades ? e.m_duration - 90 : kNeverFades;
  const bool timed = rayKind >= 10 && rayKind <= 19;
  for (int i = 0; i < 4; ++i) {
    PrimElement& el = p->m_element[i];
    const auto fi = static_cast<float>(i);
    el.active = 1;
    el.frame = 0;
    el.width = fi + (wide ? 30.0f : 20.0f);
    el.value[4] = rayKind;
    if (i < 2) {
      el.alpha = row->alpha;
      el.mode = static_cast<int16_t>(timed ? ownFade : row->innerFade);
      el.value[0] = el.value[1] = 0.4f * fi + row->innerBase;
    } else {
      const auto j = static_cast<float>(i - 2);
      // The odd kinds shift by half a step, so their layers fall between those of the even
      // partner: kind 0 gives 0 and 53.2, kind 1 gives 26.6 and 79.8.
      el.radius = row->radiusStep * j + row->radiusShift;
      el.value[0] = el.value[1] = row->outerValue;
      el.value[3] = rayKind < 10 ? 26.6f : 18.6f;
      el.alpha = 15;
      el.mode = static_cast<int16_t>(timed ? ownFade : row->outerFade);
    }
  }
}

void SetupStoneIceShards(CEffect& e) {
  if (e.m_frame != 0) return;
  // Without a game mode the view is left as it is and the shards are still spawned.
  if (CMode* mode = g_modeMgr.GetGameMode()) {
    mode->SendMsg(MM_VIEW_EFFECT_ENABLE, 1, 0, 0);
    float params[3] = {1.0f, 0.24f, 0.2f};
    // The address goes through an integer message argument and points at a local array, so it is
    // good only until this block ends.
    mode->SendMsg(MM_VIEW_EFFECT_PARAMS, reinterpret_cast<intptr_t>(params), 0, 0);
  }
  for (int n = 0; n < 4; ++n) {
    CEffectPrimitive* p = e.SpawnPrimitive(kShardKind, 0, 0, 0);
    if (!p) break;
    p->m_duration = e.m_duration;
    p->m_flags = 0x1;
    p->m_anchorOffset = {0, 10, 0};
    p->m_scale = static_cast<float>(RandomIn(300, 349)) * 0.01f;
    p->m_heightSize = 18;
    const int angle = RandomIn(0, 359);
    const int pitch = RandomIn(60, 99);
    p->m_heading = static_cast<float>(angle);
    p->m_pitch = static_cast<float>(pitch);
    // Pitch about X is applied first and the heading about Y after it; the other order would lean
    // every shard in the same direction.
    p->m_matrix.MakeXRotation(GetRadian(pitch));
    p->m_matrix.AppendYRotation(GetRadian(angle));
    p->m_matrix2 = p->m_matrix;
    p->m_speed = 1.0f;
    p->m_accel = 0.01f;
    p->m_alpha = 20;
    p->m_changeInterval = 15;
    p->m_changeFrame = 12;
    // The speed that follows has the opposite sign, so the shard turns back after its first push.
    p->m_nextSpeed = -1.2f;
    p->m_nextAccel = 0;
    p->m_fadeOutFrame = p->m_duration - 10;
    p->SetTextureSlots(1);
    p->LoadTexture(0, n < 2 ? "effect\\stone.bmp" : "effect\\ice.tga");
  }
}
