// Cast circles: the spinning petals and the column of light under a caster, from a ring texture.
#include "effect/catalogue/CastCircles.h"

#include "effect/Effect.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/primitives/EffectPrimitive.h"
#include "platform/Rand.h"
#include "world/EffectHolder.h"

#include <algorithm>
#include <iterator>

namespace {

// Builds circles of light round a caster by spawning one effect primitive per circle and filling
// its element slots with tilted, partly open bands that share one texture. The setup routines are
// written to be called again on later frames: tests on the effect's frame count let them spawn
// once, while those that follow the owner before that test keep the effect on a moving caster. A
// primitive takes its life from the effect when it is spawned, so a minimum life has to be applied
// to the effect first. The table at the end ties effect numbers to these routines, with their
// textures and presets fixed in small lambdas.
constexpr int kPulseKind = 23;
constexpr int kCastRingsKind = 25;
// The character '!' has the value 33, so a numeric preset of 33 would be taken for this mark.
constexpr int8_t kWideMark = '!';
constexpr int8_t kColumnPreset = 3;
constexpr int32_t kMinLife = 70;
constexpr int32_t kBlendedWithOwnPair = 5;

struct Band {
  int16_t alpha, arc;
  float width;
  int16_t angle, tilt;
  float radius;
};
// Three petals, each open by 45 degrees, and a thin closed column.
constexpr Band kBands[4] = {{180, 315, 25, 0, 70, 4.5f},
                            {180, 315, 22, 90, 57, 5.0f},
                            {180, 315, 19, 180, 45, 5.5f},
                            {70, 360, 250, 0, 89, 4.0f}};

}  // namespace

// Has no frame test of its own: each call spawns another primitive, so callers must limit it to
// one frame.
void SetupCastCircle(CEffect& e, const char* texture, int8_t kind) {
  // Must come before the spawn, because the primitive copies this value below. An effect set to 40
  // frames becomes 70, and so does its circle.
  e.m_duration = std::max(e.m_duration, kMinLife);
  FollowOwner(e);
  const bool wide = kind == kWideMark;
  CEffectPrimitive* p = e.SpawnPrimitive(wide ? kCastRingsKind : kPulseKind, 0, 0, 0);
  if (!p) return;
  // The mark only selects the primitive kind. It is cleared here so that 33 does not reach
  // m_scale, which carries the preset number rather than a size.
  if (wide) kind = 0;
  p->m_renderFlag = kBlendedWithOwnPair;
  p->m_duration = e.m_duration;
  p->SetTextureSlots(1);
  p->LoadTexture(0, texture);
  p->m_scale = kind;
  for (int i = 0; i < 4; ++i) {
    PrimElement& el = p->m_element[i];
    el = PrimElement{};
    el.active = 1;
    el.alpha = kBands[i].alpha;
    el.arc = kBands[i].arc;
    el.width = kBands[i].width;
    el.angle = kBands[i].angle;
    el.tilt = kBands[i].tilt;
    el.radius = kBands[i].radius;
  }
}

// The position is refreshed on every call, and before the sound, so the spell is heard from where
// the owner stands now.
bool CastCircleCase(CEffect& e, const char* texture, int8_t kind) {
  FollowOwner(e);
  if (e.m_frame == 0) {
    PlaySoundAtEffect(e, "effect\\EF_BeginSpell.wav");
    SetupCastCircle(e, texture, kind);
  }
  return true;
}

// Fills the same four bands as the casting circle; only the preset differs. The owner's position
// is taken once, inside the setup on frame 0, so the circle does not follow later movement.
bool ColumnCircleCase(CEffect& e, const char* texture) {
  if (e.m_frame == 0) SetupCastCircle(e, texture, kColumnPreset);
  return true;
}

namespace {

constexpr int kCastRingKind = 30;
constexpr int kWaveRingsKind = 24;
constexpr int kFireRingKind = 118;
constexpr int kPortalRingsKind = 110;
constexpr int kCloudWallKind = 62;
constexpr int32_t kCastRingMinLife = 56;
// Rings of effects this short start faded out, one after another.
constexpr int32_t kStaggeredLife = 60;
// A ring kind, not a count. It has no case in CastRingPreset and so gets the default preset 5;
// what it changes is the widths in SetupCastRing.
constexpr uint8_t kThinRings = 22;
// A layer centre whose middle value is this moves the layer in the ground plane.
constexpr float kMovedLayer = 1234.5f;

// Leaves the elements untouched, so the caller has to fill or switch off each slot. Any change to
// the effect's duration must be made before the call. Returns null when no primitive could be
// spawned.
CEffectPrimitive* SpawnBand(CEffect& e, int kind, const char* texture, float preset) {
  CEffectPrimitive* p = e.SpawnPrimitive(kind, 0, 0, 0);
  if (!p) return nullptr;
  p->m_renderFlag = kBlendedWithOwnPair;
  p->m_duration = e.m_duration;
  p->SetTextureSlots(1);
  p->LoadTexture(0, texture);
  p->m_scale = preset;
  return p;
}

// Assigning the result replaces the whole slot, so callers set extra fields such as mode, pos,
// flag or value after it, not before.
PrimElement Layer(int16_t alpha, int16_t arc, float width, int16_t angle, int16_t tilt, float radius) {
  PrimElement el{};
  el.active = 1;
  el.alpha = alpha;
  el.arc = arc;
  el.width = width;
  el.angle = angle;
  el.tilt = tilt;
  el.radius = radius;
  return el;
}

float CastRingPreset(uint8_t kind) {
  switch (kind) {
    case 1:
      return 8;
    case 2:
      return 5;
    case 3:
      return 10;
    case 4:
      return 11;
    case 5:
      return 4;
    case 6:
      return 12;
    default:
      return 5;
  }
}

// One subtraction is enough while the heading starts below 360 and the step is positive and under
// a full turn: 355 + 12 = 367 becomes 7.
void TurnOwner(CEffect& e, float degrees) {
  if (!e.m_owner) return;
  e.m_owner->m_roty += degrees;
  if (e.m_owner->m_roty >= 360) e.m_owner->m_roty -= 360;
}

// The heart outline of small red rings.
constexpr float kHeart[20][2] = {{0, 9.99f},        {-3.51f, 11.88f}, {-7.83f, 12.96f},  {-12.42f, 11.34f},
                                 {-15.12f, 7.02f},  {-15.39f, 1.62f}, {-13.77f, -3.24f}, {-10.8f, -7.02f},
                                 {-6.75f, -10.26f}, {-2.7f, -12.69f}, {0, -16.2f},       {2.97f, -12.69f},
                                 {7.02f, -10.26f},  {11.07f, -7.02f}, {14.04f, -3.24f},  {15.66f, 1.62f},
                                 {15.39f, 7.02f},   {12.69f, 11.34f}, {8.1f, 12.96f},    {3.78f, 11.88f}};

// Each of the twenty points becomes its own primitive with two rings. Nothing runs after frame 0,
// so the heart stays where it was cast even if the owner walks away.
bool HeartOfRings(CEffect& e) {
  if (e.m_frame != 0) return true;
  FollowOwner(e);
  PlaySoundAtEffect(e, "effect\\EF_BeginSpell.wav");
  for (const auto& at : kHeart) SetupSmallRing(e, "effect\\ring_red.tga", at[0], at[1]);
  return true;
}

bool CastRingCase(CEffect& e, const char* texture, uint8_t kind) {
  FollowOwner(e);
  if (e.m_frame == 0) PlaySoundAtEffect(e, "effect\\EF_BeginSpell.wav");
  SetupCastRingPair(e, texture, kind);
  return true;
}

constexpr int kBobbingRingKind = 108;
constexpr int kGlowStackKind = 68;
constexpr int32_t kAsuraMinLife = 350;

// The four bands of the twin circles by variant: width, start angle, tilt and inner radius.
struct TwinBand {
  float width;
  int16_t angle, tilt;
  float radius;
};
constexpr TwinBand kTwinBands[2][4] = {
    {{27, 0, 85, 4.5f}, {28, 90, 80, 5.0f}, {29, 180, 70, 5.5f}, {30, 270, 75, 5.0f}},
    {{30, 90, 50, 5.5f}, {29, 180, 55, 6.0f}, {28, 270, 65, 6.5f}, {27, 0, 60, 6.0f}}};

// The pictures of the asura circle: the first and second set, by variant.
constexpr const char* kAsuraPictures[2][2][3] = {
    {{"effect\\asura3.tga", "effect\\asura2.tga", "effect\\asura1.tga"},
     {"effect\\asura4.tga", "effect\\asura5.tga", "effect\\asura6.tga"}},
    {{"effect\\asura13.tga", "effect\\asura12.tga", "effect\\asura11.tga"},
     {"effect\\asura14.tga", "effect\\asura15.tga", "effect\\asura16.tga"}}};

// One stack of three asura pictures rising in turn; second: the set of frame 21.
void SpawnAsuraStack(CEffect& e, uint8_t variant, bool second) {
  CEffectPrimitive* p = e.SpawnPrimitive(kGlowStackKind, 0, 0, 0);
  if (!p) return;
  p->m_renderFlag = kBlendedWithOwnPair;
  p->m_duration = e.m_duration;
  p->m_numTexture = 3;
  p->SetTextureSlots(3);
  const int v = variant == 1 ? 1 : 0;
  for (int i = 0; i < 3; ++i) p->LoadTexture(i, kAsuraPictures[v][second ? 1 : 0][i]);
  p->m_scale = 0;
  // Only three slots are used below, so all are switched off first and no leftover slot is drawn.
  for (PrimElement& el : p->m_element) el.active = 0;
  // Start frames that stagger the pictures in opposite orders: in the first set the third picture
  // is ahead at 0, in the second set the first picture is ahead at -40.
  constexpr int32_t kDelays[2][3] = {{-40, -20, 0}, {-40, -60, -80}};
  const float step = v == 1 ? 8.0f : 6.0f;
  constexpr float kRises[3] = {1, 3, 5};
  for (int i = 0; i < 3; ++i) {
    PrimElement& el = p->m_element[i];
    el.active = 1;
    el.alpha = 0;
    el.frame = kDelays[second ? 1 : 0][i];
    el.flag[0] = static_cast<uint8_t>(i);
    el.radius = v == 1 ? 24.0f : 18.0f;
    // The two sets mirror each other about zero. With a step of 6 the first gives -6, -18, -30 and
    // the second 6, 18, 30, so the six values lie 12 apart; with a step of 8 they lie 16 apart.
    el.value[0] = (second ? 1.0f : -1.0f) * step * kRises[i];
    el.flag[4] = v == 1 ? 3 : 0;
    for (int k = 1; k <= 10; ++k) el.value[k] = 0;
  }
}

// Both sets are asked for on every launch (frames 1 and 21 of a life of at least kAsuraMinLife).
void WarmAsuraCircle(uint8_t variant) {
  // The variant is reduced to 0 or 1 exactly as in SpawnAsuraStack; the two must agree, or the
  // warmed pictures would not be the ones the stacks load.
  for (const auto& set : kAsuraPictures[variant == 1 ? 1 : 0])
    for (const char* picture : set) WarmTexture(picture);
}

}  // namespace

// Takes the effect's position as it finds it; following the owner is left to the caller. All bands
// start at alpha 0, and any variant other than 1 uses the first set.
bool SetupTwinCircle(CEffect& e, const char* texture, uint8_t preset, uint8_t variant) {
  if (e.m_frame != 0) return true;
  CEffectPrimitive* p = SpawnBand(e, kBobbingRingKind, texture, preset);
  if (!p) return true;
  for (int i = 0; i < 4; ++i) {
    const TwinBand& b = kTwinBands[variant == 1 ? 1 : 0][i];
    PrimElement& el = p->m_element[i];
    el = Layer(0, 315, b.width, b.angle, b.tilt, b.radius);
    el.pos.y = 0;
    // The starting tilt and width are stored a second time beside the band's own fields, both from
    // the same table row, so the pairs begin equal.
    el.aux[0].x = b.tilt;
    el.aux[0].y = b.width;
  }
  return true;
}

// The life is raised on frame 0, before anything is spawned, so the rings and both stacks each get
// at least 350 frames. At that length the rings are not staggered. The stacks depend on exact
// frame numbers: a call that misses frame 1 or 21 leaves that stack out.
bool SetupAsuraCircle(CEffect& e, uint8_t variant) {
  FollowOwner(e);
  if (e.m_frame == 0) {
    e.m_duration = std::max(e.m_duration, kAsuraMinLife);
    PlaySoundAtEffect(e, "effect\\EF_BeginSpell.wav");
    SetupCastRingPair(e, "effect\\ring_white.tga", 2);
  }
  if (e.m_frame == 1) SpawnAsuraStack(e, variant, false);
  if (e.m_frame == 21) SpawnAsuraStack(e, variant, true);
  return true;
}

// Spawns four closed rings, each one unit narrower than the last. Base 45 gives alphas 180, 135,
// 90, 45 and base 25 gives 160, 115, 70, 25; a general kind has widths 20, 19, 18, 17.
void SetupCastRing(CEffect& e, int alphaBase, const char* texture, uint8_t kind) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  e.m_duration = std::max(e.m_duration, kCastRingMinLife);
  CEffectPrimitive* p = SpawnBand(e, kCastRingKind, texture, CastRingPreset(kind));
  if (!p) return;
  const float widest = kind == 2 ? 25.0f : kind == kThinRings ? 15.0f : 20.0f;
  // Tested after the minimum is applied, so an effect set to 40 frames counts as 56 and is
  // staggered.
  const bool staggered = e.m_duration <= kStaggeredLife;
  constexpr int16_t kStarts[4] = {180, 270, 0, 90};
  for (int i = 0; i < 4; ++i) {
    PrimElement& el = p->m_element[i];
    el = Layer(static_cast<int16_t>(alphaBase + 45 * (3 - i)), 360, widest - static_cast<float>(i),
               kStarts[i], 80, 4.1f);
    // The kind travels twice: translated to a preset in m_scale, and unchanged here.
    el.mode = kind;
    if (staggered) {
      // Replaces the alpha computed above, so alphaBase has no effect on a short-lived ring. The
      // start frames become 0, -5, -10 and -15.
      el.alpha = 0;
      el.frame = -5 * i;
    }
  }
}

// The two primitives share widths, angles and radius and differ only in starting alpha. In the
// staggered case even that is zero for both.
void SetupCastRingPair(CEffect& e, const char* texture, uint8_t kind) {
  SetupCastRing(e, 45, texture, kind);
  SetupCastRing(e, 25, texture, kind);
}

bool SetupBeginSpellBlue(CEffect& e) {
  FollowOwner(e);
  if (e.m_frame == 0) PlaySoundAtEffect(e, "effect\\EF_BeginSpell.wav", -100);
  SetupCastRingPair(e, "effect\\ring_blue.tga", 5);
  return true;
}

// Any non-zero value silences the sound; the rings are the same either way.
bool SetupBeginSpellBlack(CEffect& e, uint8_t quiet) {
  FollowOwner(e);
  if (e.m_frame == 0 && quiet == 0) PlaySoundAtEffect(e, "effect\\EF_BeginSpell.wav");
  SetupCastRingPair(e, "effect\\ring_black.tga", 6);
  return true;
}

bool SetupWhiteYellowRings(CEffect& e) {
  SetupCastRing(e, 45, "effect\\ring_white.tga", kThinRings);
  SetupCastRing(e, 25, "effect\\ring_yellow.tga", kThinRings);
  return true;
}

bool SetupBeginSpellRings(CEffect& e, const char* texture) {
  FollowOwner(e);
  if (e.m_frame == 0) PlaySoundAtEffect(e, "effect\\EF_BeginSpell.wav");
  SetupCastRingPair(e, texture, 3);
  return true;
}

// Returns before following once frame 0 has passed, so the circle stays where the owner stood when
// it was lit.
bool SetupFireWallCircle(CEffect& e, const char* texture) {
  if (e.m_frame != 0) return true;
  PlaySoundAtEffect(e, "effect\\EF_FireWall.wav");
  FollowOwner(e);
  CEffectPrimitive* p = SpawnBand(e, kFireRingKind, texture, 13);
  if (!p) return true;
  p->m_element[0] = Layer(0, 315, 25, 0, 70, 2.4f);
  p->m_element[1] = Layer(0, 315, 22, 90, 57, 2.7f);
  p->m_element[2] = Layer(0, 315, 19, 180, 45, 3.0f);
  p->m_element[3] = Layer(0, 360, 30, 0, 90, 2.2f);
  return true;
}

bool SetupWideRings(CEffect& e, const char* texture) {
  FollowOwner(e);
  if (e.m_frame != 0) return true;
  CEffectPrimitive* p = SpawnBand(e, kWaveRingsKind, texture, 0);
  if (!p) return true;
  constexpr int16_t kStarts[4] = {180, 270, 0, 90};
  // Widths run 40, 39, 38, 37 and radii 8.0, 7.9, 7.8, 7.7, so the four upright-tilted bands never
  // coincide.
  for (int i = 0; i < 4; ++i)
    p->m_element[i] =
        Layer(0, 360, 40.0f - static_cast<float>(i), kStarts[i], 90, 8.0f - 0.1f * static_cast<float>(i));
  return true;
}

bool SetupSmallRing(CEffect& e, const char* texture, float x, float z) {
  FollowOwner(e);
  if (e.m_frame != 0) return true;
  CEffectPrimitive* p = SpawnBand(e, kPortalRingsKind, texture, 10);
  if (!p) return true;
  for (int i = 0; i < 2; ++i) {
    PrimElement& el = p->m_element[i];
    // A random start angle from 0 to 359 keeps neighbouring rings, such as those of the heart,
    // from all showing the texture at the same turn.
    el = Layer(0, 360, i == 0 ? 12.0f : 25.0f, static_cast<int16_t>(plat::Rand() % 360), i == 0 ? 86 : 90,
               i == 0 ? 2.3f : 2.0f);
    // Depends on the effect's life at the time of the call: 100 frames give 75.
    el.mode = static_cast<int16_t>(e.m_duration - 25);
    // The offset lies in x and z; the middle value is a marker, not a height, and must stay
    // exactly this constant.
    el.pos = {x, kMovedLayer, z};
    std::fill(std::begin(el.flag), std::end(el.flag), static_cast<uint8_t>('!'));
  }
  // SpawnBand does not clear the slots, and only the first two are filled here.
  p->m_element[2].active = p->m_element[3].active = 0;
  return true;
}

bool SetupHealCloudRing(CEffect& e) {
  FollowOwner(e);
  if (e.m_frame != 0) return true;
  if (CEffectPrimitive* p = SpawnBand(e, kCloudWallKind, "effect\\cloud11.tga", 4)) {
    struct Band {
      int16_t arc, start;
      float radius, point;
    };
    constexpr Band kBands[4] = {
        {90, 0, 3.0f, 3.0f}, {70, 10, 3.2f, 2.5f}, {50, 20, 3.4f, 2.0f}, {30, 30, 3.6f, 1.5f}};
    for (int i = 0; i < 4; ++i) {
      PrimElement& el = p->m_element[i];
      el = Layer(0, kBands[i].arc, 8, kBands[i].start, 90, kBands[i].radius);
      // Every point along a band begins at the same value, which falls from 3.0 to 1.5 as the arcs
      // shrink from 90 to 30 degrees and the radii grow.
      std::fill(std::begin(el.value), std::end(el.value), kBands[i].point);
    }
  }
  // Outside the spawn test, so the heal is heard even when no primitive could be made.
  PlaySoundAtEffect(e, "_heal_effect.wav");
  return true;
}

namespace {
// The twin circles under the owner, who glows with an aura that swells and dies down over 400 frames.
bool TwinCirclesCase(CEffect& e) {
  if (e.m_frame == 5) {
    FollowOwner(e);
    PlaySoundAtEffect(e, EffectFileName("effect\\T_안락한마법.wav"));
  }
  // The alpha is written only if the aura bit was clear, so an aura already marked on the owner is
  // left alone. It climbs to 200 and falls back: frames 150 and 250 both give 150. The peak of 200
  // fits the byte, and from frame 400 the value is no longer touched.
  if (e.m_owner && !(e.m_owner->m_effectState & kEffAura)) {
    e.m_owner->m_effectState |= kEffAura;
    if (e.m_frame < 200)
      e.m_owner->m_auraAlpha = static_cast<uint8_t>(e.m_frame);
    else if (e.m_frame < 400)
      e.m_owner->m_auraAlpha = static_cast<uint8_t>(400 - e.m_frame);
  }
  // Called on every frame, but each call spawns only on frame 0. The two variants together make
  // eight bands.
  SetupTwinCircle(e, "effect\\ring_blue.tga", 4, 0);
  SetupTwinCircle(e, "effect\\ring_blue.tga", 4, 1);
  return true;
}

// Each row pairs an effect number with its setup routine and life rule. The asura rows add a third
// entry that loads their pictures ahead, since the stacks first appear after the effect has begun.
constexpr EffectSetupRow kCastRingRows[] = {
    {12, {[](CEffect& e) { return CastRingCase(e, "effect\\ring_yellow.tga", 1); }, kLivesItsLife}},
    {58, {[](CEffect& e) { return CastRingCase(e, "effect\\ring_white.tga", 0); }, kLivesItsLife}},
    {222, {[](CEffect& e) { return SetupWideRings(e, "effect\\ring_black.tga"); }, kLivesItsLife}},
    {252, {[](CEffect& e) { return SetupWideRings(e, "effect\\ring_yellow.tga"); }, kLivesItsLife}},
    {224, {&SetupHealCloudRing, kLivesItsLife}},
    {342, {[](CEffect& e) { return SetupBeginSpellRings(e, "effect\\ring_red.tga"); }, kLivesItsLife}},
    {564, {[](CEffect& e) { return SetupBeginSpellRings(e, "effect\\ring_red.tga"); }, kLivesItsLife}},
    {343, {&HeartOfRings, kLivesItsLife}},
    {367, {&SetupWhiteYellowRings, kLivesItsLife}},
    {441, {&SetupBeginSpellBlue, kLivesItsLife}},
    {454, {[](CEffect& e) { return SetupBeginSpellBlack(e, 0); }, kLivesItsLife}},
    {826, {[](CEffect& e) { return SetupBeginSpellBlack(e, 2); }, kLivesItsLife}},
    {537,
     {[](CEffect& e) {
        if (e.m_frame == 5) ShakeCamera(0);
        return SetupFireWallCircle(e, "effect\\ring_black.tga");
      },
      kLivesItsLife}},
    {328,
     {[](CEffect& e) { return SetupAsuraCircle(e, 0); }, kLivesItsLife,
      [](const CEffect&) { WarmAsuraCircle(0); }}},
    {510,
     {[](CEffect& e) { return SetupAsuraCircle(e, 1); }, kLivesItsLife,
      [](const CEffect&) { WarmAsuraCircle(1); }}},
    {488, {&TwinCirclesCase, kLivesItsLife}},
    {837,
     {[](CEffect& e) {
        // The rings and sound start once, while the turn is applied on every call: at 12 degrees,
        // thirty calls bring the owner full circle.
        SetupBeginSpellBlue(e);
        TurnOwner(e, 12);
        return true;
      },
      kLivesItsLife}},
};
}  // namespace

// The span refers to a constant table with static lifetime, so callers may keep it.
std::span<const EffectSetupRow> CastRingSetupRows() { return kCastRingRows; }
