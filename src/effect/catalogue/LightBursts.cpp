// Light bursts and heal rings: rings rise on the spawn frame and bursts of light follow on a schedule, or
// bursts alone are sprayed once, on every 4th frame of a window, or twenty a frame.
#include "effect/catalogue/LightBursts.h"

#include "effect/Effect.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/catalogue/InlineSteps.h"
#include "effect/catalogue/LayeredPieces.h"
#include "effect/primitives/EffectPrimitive.h"
#include "world/EffectHolder.h"

namespace {

// Emits ring and burst primitives for a table of effect numbers. A row's handler calls a setup
// routine, which compares m_frame with its own schedule, so on many calls it does little more than
// move the effect to its owner. Rings are spawned on a fixed frame and filled through RingLayer;
// bursts come up to four layers at a time from SprayBurst or from a routine's own loop. Layers get
// their settings at spawn, and no state is kept here between frames.
constexpr int kBurstKind = 59;
constexpr int kRingKind = 60;
constexpr const char* kPok1 = "effect\\pok1.tga";
constexpr const char* kPok3 = "effect\\pok3.tga";
constexpr const char* kHealSound = "_heal_effect.wav";

// A null second gives a one-texture primitive; otherwise first goes to slot 0 and second to slot
// 1. The callers here replace the size of 1.0 by writing m_scale afterwards.
CEffectPrimitive* Spawn(CEffect& e, int kind, const char* first, const char* second = nullptr) {
  return second ? SpawnLayered(e, kind, {first, second}, 1.0f) : SpawnLayered(e, kind, {first}, 1.0f);
}

struct Burst {
  float size;      // S: the smallest burst
  int spread;      // D: offsets in [-D, D]
  float rise;      // R: rising speed base
  float drop;      // V: under the centre
  uint8_t timing;  // T
  uint8_t style;   // M
  int riseSpread;  // the random part of the rise, in hundredths
};

// Four bursts of light around centre.
void SprayBurst(CEffect& e, const vector3d& centre, const Burst& b, const char* first, const char* second) {
  CEffectPrimitive* p = Spawn(e, kBurstKind, first, second);
  if (!p) return;
  p->m_scale = 0;
  p->m_pos = e.m_pos;
  for (PrimElement& el : p->m_element) {
    el.active = 1;
    el.frame = 0;
    // A size of 2.0 gives a radius between 2.0 and 2.9 in steps of 0.1.
    el.radius = b.size + 0.1f * static_cast<float>(RandomIn(0, 9));
    el.value[8] = 0;
    el.alpha = 0;
    const float dx = static_cast<float>(RandomIn(-b.spread, b.spread));
    const float dz = static_cast<float>(RandomIn(-b.spread, b.spread));
    // The centre is already added in, so layer positions are absolute and not offsets from m_pos.
    el.pos = {centre.x + dx, centre.y - b.drop, centre.z + dz};
    el.angle = 0;
    el.value[1] = 0;
    // A rise of 0.3 with a riseSpread of 39 gives 0.30 to 0.69.
    el.value[2] = b.rise + 0.01f * static_cast<float>(RandomIn(0, b.riseSpread));
    el.arc = 0;
    el.flag[0] = 0;
    el.flag[1] = b.timing;
    el.flag[2] = b.style;
    el.value[7] = 0;
  }
}

// The glow of the owner of the spark bursts: up over frames 0 to 25, down over 151 to 175.
bool GlowingSparks(CEffect& e) {
  const int f = e.m_frame;
  // The frame test comes first so that the bit is not set from frame 200 on. Success also means
  // that m_owner is set, which the writes below rely on; if the bit was already set, the level is
  // left to whoever set it.
  if (f < 200 && AddOwnerDrawBit(e, kEffBlueLayer)) {
    // The level equals the frame on the way up and reaches 25. Frames 26 to 150 write nothing
    // here, which leaves that level standing.
    if (f <= 25) e.m_owner->m_colorLayerLevel = static_cast<uint8_t>(f);
    // Frame 151 gives 24 and frame 175 gives 0, so the fall picks up one step below the held level
    // of 25.
    if (f >= 151 && f <= 175) e.m_owner->m_colorLayerLevel = static_cast<uint8_t>(175 - f);
  }
  SetupSparkBursts(e, "effect\\white02.bmp", 1);
  return true;
}

// Plays a sound of its own because SetupFireworkBurst is silent for variant 2, which also emits no
// sprays and shows just its four rings.
bool BlueFirework(CEffect& e) {
  if (e.m_frame == 0) {
    FollowOwner(e);
    PlaySoundAtEffect(e, EffectFileName("effect\\츈추.wav"), -80.0f);  // heard from above the owner
  }
  SetupFireworkBurst(e, "effect\\ring_blue.tga", 2);
  return true;
}

constexpr EffectSetupRow kRows[] = {
    {312,
     {[](CEffect& e) {
        SetupHealRings(e, "effect\\alpha_down.tga", 0);
        return true;
      },
      kLivesItsLife}},
    {320,
     {[](CEffect& e) {
        SetupHealRings(e, "effect\\alpha_down.tga", 1);
        return true;
      },
      kLivesItsLife}},
    {313,
     {[](CEffect& e) {
        SetupFireworkBurst(e, "effect\\ring_white.tga", 0);
        return true;
      },
      kLivesItsLife}},
    {325,
     {[](CEffect& e) {
        SetupFireworkBurst(e, "effect\\ring_white.tga", 1);
        return true;
      },
      kLivesItsLife}},
    {253, {&BlueFirework, kLivesItsLife}},
    {314,
     {[](CEffect& e) {
        SetupTeleportRings(e, "effect\\ring_purple.tga");
        return true;
      },
      kLivesItsLife}},
    {310,
     {[](CEffect& e) {
        // Each call spawns only on frame 0, so the loop yields up to 20 primitives of four layers,
        // 80 sparks in all. On later frames the calls just follow the owner.
        for (int i = 0; i < 20; ++i) SetupSparkShower(e);
        return true;
      },
      kLivesItsLife}},
    {543, {&GlowingSparks, kLivesItsLife}},
    {546,
     {[](CEffect& e) {
        SetupSparkBursts(e, "effect\\white02.bmp", 2);
        return true;
      },
      kLivesItsLife}},
    {572,
     {[](CEffect& e) {
        if (e.m_frame == 10) PlaySoundAtOwner(e, EffectFileName("effect\\T_따듯한마법.wav"));
        SetupSparkBursts(e, "effect\\white02.bmp", 3);
        return true;
      },
      kLivesItsLife}},
    {556,
     {[](CEffect& e) {
        SetupSparkBurstAtTarget(e, "effect\\thunder_ball_0001.bmp", 1);
        return true;
      },
      kLivesItsLife}},
};

}  // namespace

std::span<const EffectSetupRow> LightBurstSetupRows() { return kRows; }

// Works in two phases: two rings and the sound on frame 0, then sprays on multiples of 6. Variant
// 0 sprays eight times, on frames 6 to 48, and variant 1 four times, on frames 6 to 24.
void SetupHealRings(CEffect& e, const char* texture, int variant) {
  FollowOwner(e);
  const int f = e.m_frame;
  if (f == 0) {
    CEffectPrimitive* p = Spawn(e, kRingKind, texture);
    if (p) {
      p->m_scale = variant == 0 ? 9.0f : 5.0f;
      if (variant == 0) {
        RingLayer(p->m_element[0], 40.0f, kRandomStart, 4.6f, 90, 60);
        RingLayer(p->m_element[1], 40.0f, kRandomStart, 4.8f, 90, 60);
      } else {
        const float w = 40.0f + static_cast<float>(RandomIn(0, 19));
        // The radius is drawn once and shared, so the second ring keeps its distance of 0.2 from
        // the first whatever the draw, which runs from 4.5 to 4.995.
        const float r = 4.5f + 0.005f * static_cast<float>(RandomIn(0, 99));
        RingLayer(p->m_element[0], w, kRandomStart, r, 90, 30);
        RingLayer(p->m_element[1], w, kRandomStart, r + 0.2f, 90, 30);
      }
    }
    PlaySoundAtEffect(e, kHealSound);
  }
  const int last = variant == 0 ? 50 : 25;
  if (f > 0 && f <= last && f % 6 == 0) {
    if (variant == 0)
      SprayBurst(e, e.m_pos, {2.0f, 6, 0.3f, 0, 0, 11, 39}, kPok1, nullptr);
    else
      SprayBurst(e, e.m_pos, {2.0f, 6, 0.4f, 0, 1, 11, 39}, kPok1, kPok3);
  }
}

// Each variant gets four rings on frame 0. Variants 0 and 1 add sprays on the eight multiples of 6
// from 6 to 48, and variant 1 goes on to a second set of rings and a second spray schedule.
void SetupFireworkBurst(CEffect& e, const char* texture, int variant) {
  FollowOwner(e);
  const int f = e.m_frame;
  if (f == 0) {
    CEffectPrimitive* p = Spawn(e, kRingKind, texture);
    if (p) {
      p->m_scale = variant == 2 ? 4.0f : 9.0f;
      const int16_t n = variant == 0 ? 60 : 40;
      const float w = variant == 0 ? 12.0f : 18.0f;
      RingLayer(p->m_element[0], 60.0f, 0, 4.6f, 90, n);
      RingLayer(p->m_element[1], 60.0f, 180, 5.0f, 90, n);
      RingLayer(p->m_element[2], w, kRandomStart, 5.0f, 50, n);
      RingLayer(p->m_element[3], w, kRandomStart, 5.2f, 48, n);
    }
    if (variant < 2) PlaySoundAtEffect(e, kHealSound);
  }
  if (variant < 2 && f > 0 && f <= 48 && f % 6 == 0)
    SprayBurst(e, e.m_pos, {2.0f, 6, variant == 0 ? 0.4f : 0.6f, 0, 1, 11, 39}, kPok1, kPok3);
  if (variant != 1) return;
  if (f == 1) {
    CEffectPrimitive* p = Spawn(e, kRingKind, "effect\\alpha_down.tga");
    if (p) {
      p->m_scale = 9.0f;
      RingLayer(p->m_element[0], 90.0f, 0, 4.2f, 90, 40);
      RingLayer(p->m_element[1], 90.0f, 90, 4.3f, 90, 40);
      RingLayer(p->m_element[2], 10.0f, kRandomStart, 5.3f, 46, 30);
      RingLayer(p->m_element[3], 10.0f, kRandomStart, 5.4f, 44, 30);
    }
  }
  // The remainder of 2 selects frames 2, 11, 20, 29, 38 and 47. None is a multiple of 6, so this
  // schedule never shares a frame with the one above.
  if (f < 51 && f % 9 == 2) SprayBurst(e, e.m_pos, {2.4f, 6, 0.4f, 0, 1, 11, 39}, kPok1, kPok3);
}

void SetupTeleportRings(CEffect& e, const char* texture) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  PlaySoundAtEffect(e, "effect\\EF_Teleportation.wav");
  CEffectPrimitive* p = Spawn(e, kRingKind, texture);
  if (!p) return;
  p->m_scale = 4.0f;
  // From layer 3 to layer 0 the start angle steps by a quarter turn, the radius shrinks from 2.4
  // to 1.8 and the width grows from 20 to 180.
  RingLayer(p->m_element[3], 20.0f, 0, 2.4f, 84, 60);
  RingLayer(p->m_element[2], 45.0f, 90, 2.2f, 86, 60);
  RingLayer(p->m_element[1], 70.0f, 180, 2.0f, 88, 60);
  RingLayer(p->m_element[0], 180.0f, 270, 1.8f, 90, 58);
}

void SetupSparkShower(CEffect& e) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  CEffectPrimitive* p = Spawn(e, kBurstKind, "effect\\thunder_center.bmp");
  if (!p) return;
  p->m_scale = 0;
  p->m_pos = e.m_pos;
  for (PrimElement& el : p->m_element) {
    el.active = 1;
    // Counters start anywhere from -10 to -1, which staggers layers spawned on the same frame.
    el.frame = -10 + RandomIn(0, 9);
    el.radius = 0.1f + 0.03f * static_cast<float>(RandomIn(0, 15));
    el.value[8] = 0;
    el.alpha = 0;
    const float dx = static_cast<float>(RandomIn(-4, 4));
    const float dz = static_cast<float>(RandomIn(-4, 4));
    el.pos = {e.m_pos.x + dx, e.m_pos.y, e.m_pos.z + dz};
    el.angle = 0;
    el.value[1] = 0.01f * static_cast<float>(RandomIn(0, 9));
    el.value[2] = 0.2f + 0.01f * static_cast<float>(RandomIn(0, 39));
    el.arc = 0;
    el.flag[0] = 0;
    el.flag[1] = 0;
    el.flag[2] = 10;
    el.value[7] = 0;
  }
}

void SetupSparkBursts(CEffect& e, const char*, int style) {
  FollowOwner(e);
  const int f = e.m_frame;
  // Style 2 starts 40 frames later but lasts as long: either window holds 21 multiples of 4, which
  // makes 21 sprays or 84 bursts.
  const int first = style == 2 ? 40 : 0;
  const int last = style == 2 ? 120 : 80;
  if (f < first || f > last || f % 4 != 0) return;
  const uint8_t m = style == 0 ? 11 : style == 3 ? 13 : 1;
  SprayBurst(e, e.m_pos, {2.0f, 5, 0.1f, 6, 1, m, 19}, kPok1, kPok3);
}

void SetupSparkBurstAtTarget(CEffect& e, const char*, int style) {
  // There is no FollowOwner here, because the bursts sit around m_launchOffset; m_pos is only
  // copied to the primitive.
  if (e.m_frame != 0) return;
  const char* first = kPok1;
  const char* second = kPok3;
  uint8_t m = 11;
  if (style == 1) {
    first = "effect\\thunder_ball_0002.bmp";
    second = "effect\\thunder_ball_0003.bmp";
    m = 1;
  } else if (style == 2) {
    first = "effect\\meteo_comet_b.bmp";
    second = "effect\\meteo_comet_c.bmp";
    m = 7;
  }
  CEffectPrimitive* p = Spawn(e, kBurstKind, first, second);
  if (!p) return;
  p->m_scale = 0;
  p->m_pos = e.m_pos;
  const vector3d& at = e.m_launchOffset;
  for (PrimElement& el : p->m_element) {
    el.active = 1;
    el.frame = 0;
    el.radius = 1.2f + 0.08f * static_cast<float>(RandomIn(0, 9));
    el.value[8] = 0;
    el.alpha = 0;
    const float dx = static_cast<float>(RandomIn(-4, 4));
    const float dz = static_cast<float>(RandomIn(-4, 4));
    el.pos = {at.x + dx, at.y - 6.0f, at.z + dz};
    el.angle = 0;
    el.value[1] = 0;
    el.value[2] = 0.1f + 0.01f * static_cast<float>(RandomIn(0, 19));
    el.arc = 0;
    el.flag[0] = 0;
    el.flag[1] = 1;
    el.flag[2] = m;
    el.value[7] = 0;
  }
}

void SetupSparkBurstLoop(CEffect& e, const char*, int style) {
  FollowOwner(e);
  // No last frame is tested, so the sprays go on for as long as the routine is called.
  if (e.m_frame % 4 != 0) return;
  CEffectPrimitive* p = Spawn(e, kBurstKind, kPok1, kPok3);
  if (!p) return;
  p->m_scale = 0;
  p->m_pos = e.m_pos;
  const bool pair = style == 2;
  const int spread = pair ? 9 : 3;
  const uint8_t m = style == 0 || style == 2 ? 11 : style == 3 ? 18 : 1;
  for (int i = 0; i < 4; ++i) {
    PrimElement& el = p->m_element[i];
    // Style 2 fills two layers; the other two stay off from the reset in SpawnLayered. That reset
    // also covers the fields which SprayBurst sets to zero by hand and this loop leaves out.
    if (pair && i >= 2) continue;
    el.active = 1;
    el.frame = 0;
    el.radius = pair ? 2.0f + 0.1f * static_cast<float>(RandomIn(0, 10))
                     : 1.5f + 0.1f * static_cast<float>(RandomIn(0, 9));
    el.alpha = 0;
    const float dx = static_cast<float>(RandomIn(-spread, spread));
    const float dz = static_cast<float>(RandomIn(-spread, spread));
    el.pos = {e.m_pos.x + dx, e.m_pos.y - 6.0f, e.m_pos.z + dz};
    el.value[2] = 0.2f + 0.01f * static_cast<float>(RandomIn(0, 19));
    el.flag[1] = 1;
    el.flag[2] = m;
  }
}
