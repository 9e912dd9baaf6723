// The counter-picture, ground-picture, bubble-band, rising-bubble, partner-link, monster-glow, light-wedge,
// note, falling-bolt, throw-line and frost-ring effects of the newer kinds.
#include "effect/catalogue/PictureAndNoteEffects.h"

#include "effect/Effect.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "effect/primitives/ElementSteps.h"
#include "effect/primitives/RisingBubbles.h"
#include "platform/Rand.h"
#include "world/EffectHolder.h"

#include <algorithm>
#include <bit>
#include <cstdio>

namespace {

// Turns an effect's current frame into primitives. Each setup function follows the owner, tests
// m_frame, spawns a primitive when the frame fits and fills its elements with start values. The
// table at the end binds effect ids to these functions with their textures and modes. The frame
// test alone limits spawning, so two calls on one frame spawn twice, and the rows that loop or
// combine setups build on that. A spawn that yields no primitive is passed over quietly, and the
// setup still returns true.
constexpr int kCounterKind = 147, kCrossFadeKind = 148, kBandKind = 149, kBubbleKind = 150;
constexpr int kLinkKind = 151, kWanderKind = 152, kScatterKind = 153, kWedgeKind = 154;
constexpr int kFlyingNoteKind = 155, kHoverNoteKind = 156, kBoltKind = 157;
constexpr int kLineKind = 56, kShockRingKind = 132;
constexpr int32_t kOwnBlend = 5;
constexpr int32_t kBlendedLines = 0x201;

// The ext slots hold the raw bits of a float in an integer, so they are read with a bit cast and
// not converted. Anything written back must go in the same way, as SetupRisingBubbles does with
// its raised size.
float ExtParam(const CEffect& e, int i) { return std::bit_cast<float>(e.m_extParam[i]); }

// A primitive of the effect's life with one texture and every element off.
CEffectPrimitive* Spawn(CEffect& e, int kind, const char* texture, int32_t flags = kOwnBlend) {
  CEffectPrimitive* p = e.SpawnPrimitive(kind, 0, 0, 0);
  if (!p) return nullptr;
  p->m_renderFlag = flags;
  // Copied once, at the spawn. A setup that lengthens the effect must do so before it calls Spawn,
  // and a primitive spawned on frame 20 still gets the whole duration, not what is left of it.
  p->m_duration = e.m_duration;
  // One slot suits most callers. Those with several textures set the slots again afterwards and
  // then load slot 0 anew together with the rest.
  p->SetTextureSlots(1);
  p->m_numTexture = 1;
  p->LoadTexture(0, texture);
  // Starting with all elements off lets a caller switch on just the ones it fills: element 0
  // through FirstOn, the first four, or the whole set.
  for (PrimElement& el : p->m_element) el.active = 0;
  return p;
}

// Switches element 0 on at frame 0 and hands back a reference to fill. It leaves the other
// elements as they are, so it belongs after they have been switched off.
PrimElement& FirstOn(CEffectPrimitive& p) {
  PrimElement& el = p.m_element[0];
  el.active = 1;
  el.frame = 0;
  return el;
}

// The launch offset is used as a point in the world, not as a distance, which is why the effect's
// position is subtracted from it. Only x and z count, so a height difference does not change the
// aim. Callers run FollowOwner first and read the aim afterwards.
int AimOf(const CEffect& e) {
  return HeadingOf(e.m_launchOffset.x - e.m_pos.x, e.m_launchOffset.z - e.m_pos.z);
}

// --- Counter pictures.
constexpr float kCounterRadius = 13, kSpellRadius = 21;
// The first of three consecutive styles; the mode is added to it, giving 5, 6 or 7.
constexpr uint8_t kCounterStyle = 5;

// --- Cross-fading picture.
constexpr float kMinPictureRadius = 5, kDefaultPictureRadius = 20;
// Stands in when the second ext value is not a turn from 0 up to, but not including, 360.
constexpr int16_t kDefaultTurn = 45;
constexpr float kPictureHeight = -2;

// --- Bubble bands.
constexpr int kMinBandLife = 120;
constexpr int kBubblePictures = 27;
// Read by the same index as kBandTilt, one entry for each band, so the two tables must keep the
// same length and order.
constexpr int16_t kBandTurn[4] = {180, 270, 0, 90};
constexpr int16_t kBandTilt[4] = {75, 63, 52, 40};
constexpr float kBandSoundHeight = -100;

// --- Rising bubbles.
constexpr float kMinBubbleSize = 10;
// Keeps the last six decimal digits of the colour number, which are then split into three pairs.
constexpr uint32_t kColourRange = 1000000;

// --- Monster copies.
constexpr int kWanderSpawns = 10, kScatterSpawns = 50;
constexpr int kSpriteAction = 16;
constexpr int kScatterReach = 50;

// --- Notes.
constexpr int kNoteFrames = 30, kNoteEvery = 10;
constexpr float kNoteLift = -5;

// --- Falling bolts.
constexpr int kBoltFrames = 1000, kBoltEvery = 10;

// Rand() % 91 gives 0 to 90, so the pick lies within 45 degrees either side of the aim. With an
// aim of 10 it runs from -35 to 55, so the result can leave the circle and the caller has to wrap
// it.
float NotePick(int aim) { return static_cast<float>(aim - 45 + plat::Rand() % 91); }

}  // namespace

bool SetupCounterPicture(CEffect& e, const char* texture, int mode) {
  RestartIfEndless(e);
  FollowOwner(e);
  // The mode doubles as the spawn frame: mode 0 spawns on frame 0 with radius 13, mode 1 on frame
  // 1 and mode 2 on frame 2, both with radius 21.
  if (e.m_frame != mode) return true;
  CEffectPrimitive* p = Spawn(e, kCounterKind, texture);
  if (!p) return true;
  PrimElement& el = FirstOn(*p);
  el.radius = mode == 0 ? kCounterRadius : kSpellRadius;
  // The clamp keeps the style within 5 to 7 whatever mode is passed.
  el.flag[4] = static_cast<uint8_t>(kCounterStyle + std::clamp(mode, 0, 2));
  el.flag[0] = 0;
  std::fill(std::begin(el.value), std::end(el.value), 0.0f);
  return true;
}

bool SetupCrossFadePicture(CEffect& e, const char* first, const char* second) {
  RestartIfEndless(e);
  FollowOwner(e);
  if (e.m_frame != 0) return true;
  CEffectPrimitive* p = Spawn(e, kCrossFadeKind, first);
  if (!p) return true;
  // Spawn made room for one texture only, so the slots are set to two and both pictures are loaded
  // here.
  p->SetTextureSlots(2);
  p->m_numTexture = 2;
  p->LoadTexture(0, first);
  p->LoadTexture(1, second);
  PrimElement& el = FirstOn(*p);
  const float radius = ExtParam(e, 0), turn = ExtParam(e, 1);
  // A radius below 5 gets the default of 20, not the minimum: 4 becomes 20, while 5 stays 5. NaN
  // fails the comparison and also ends up as 20.
  el.radius = radius >= kMinPictureRadius ? radius : kDefaultPictureRadius;
  // The range is tested before the conversion, so the value fits a short. A turn of 0 is valid and
  // kept; -1, 360 and NaN become 45.
  el.angle = turn >= 0.0f && turn < 360.0f ? static_cast<int16_t>(TruncToInt(turn)) : kDefaultTurn;
  el.tilt = static_cast<int16_t>(plat::Rand() % 360);
  el.value[0] = kPictureHeight;
  return true;
}

bool SetupBubbleBands(CEffect& e, int mode) {
  FollowOwner(e);
  if (e.m_frame != 0) return true;
  PlaySoundAtEffect(e, "effect\\EF_BeginSpell.wav", kBandSoundHeight);
  // Has to come before Spawn, which copies the duration into the primitive; otherwise the bands
  // would keep the shorter life.
  e.m_duration = std::max(e.m_duration, kMinBandLife);
  CEffectPrimitive* p = Spawn(e, kBandKind, "effect\\W_bubble01.tga");
  if (!p) return true;
  p->SetTextureSlots(kBubblePictures);
  p->m_numTexture = kBubblePictures;
  char name[64];
  for (int i = 0; i < kBubblePictures; ++i) {
    // Slots count from 0 and file names from 1, so slot 0 holds W_bubble01 and slot 26 holds
    // W_bubble27.
    std::snprintf(name, sizeof name, "effect\\W_bubble%02d.tga", i + 1);
    p->LoadTexture(i, name);
  }
  p->m_scale = 0;
  // Only the first four elements become bands; any further ones stay off, as Spawn left them.
  for (int k = 0; k < 4; ++k) {
    PrimElement& el = p->m_element[k];
    el.active = 1;
    el.frame = 0;
    el.arc = 360;
    el.width = 23.0f;
    el.angle = kBandTurn[k];
    el.alpha = 0;
    el.radius = 4.3f;
    el.tilt = kBandTilt[k];
    el.mode = static_cast<int16_t>(mode);
    std::fill(std::begin(el.value), std::end(el.value), 0.0f);
  }
  return true;
}

bool SetupRisingBubbles(CEffect& e) {
  RestartIfEndless(e);
  if (e.m_frame != 0) return true;
  FollowOwner(e);
  // Drawn once per call, so all elements of one primitive share the texture and the matching
  // radius. About one call in ten takes the water picture.
  const bool water = plat::Rand() % 10 == 0;
  CEffectPrimitive* p = Spawn(e, kBubbleKind, water ? "effect\\waterp1.tga" : "effect\\freeze_a_small.bmp");
  if (!p) return true;
  for (PrimElement& el : p->m_element) {
    const int angle = TruncToInt(ExtParam(e, 1)) % 360;
    // A size below the least (or NaN) is raised to it; the layers keep the size in a short, and the bubbles
    // are placed by that same size.
    if (!(ExtParam(e, 0) >= kMinBubbleSize)) e.m_extParam[0] = std::bit_cast<int32_t>(kMinBubbleSize);
    const int size = std::min(TruncToInt(ExtParam(e, 0)), 32767);
    // The common scale of radius and positions: size 10 gives 1 and size 20 gives 2, which doubles
    // the spread and makes the radius 14 for water or 9 otherwise.
    const float g = static_cast<float>(size) * 0.1f;
    el.arc = static_cast<int16_t>(angle);
    el.tilt = static_cast<int16_t>(size);
    // The colour's whole number, NaN as 0 and held within the range a conversion can take.
    const float colourValue = ExtParam(e, 2);
    const float colourHeld = colourValue == colourValue ? std::clamp(colourValue, -2.0e9f, 4.0e9f) : 0.0f;
    const auto n = static_cast<uint32_t>(static_cast<int64_t>(colourHeld)) % kColourRange;
    // Reads the number as decimal pairs: 123456 gives 12, 34 and 56. Each part is at most 99, so
    // it always fits the byte it is stored in.
    const uint32_t rr = n / 10000, gg = (n - rr * 10000) / 100, bb = n % 100;
    el.flag[10] = static_cast<uint8_t>(rr);
    el.flag[11] = static_cast<uint8_t>(gg);
    el.flag[12] = static_cast<uint8_t>(bb);
    el.active = 1;
    el.width = 0.05f;
    el.radius = (water ? 7.0f : 4.5f) * g;
    // Bubble 1 draws its height and its drift before its place across; the others x, y, z, then drift.
    for (int b = 0; b < 4; ++b) {
      vector3d& at = RisingBubble(el, b);
      // Each bubble owns four consecutive entries, so bubble 2 uses value[8] to value[11], and the
      // four bubbles together fill value[0] to value[15].
      float* drift = el.value + 4 * b;
      float x = 0, y = 0, z = 0;
      if (b == 0) {
        y = static_cast<float>(plat::Rand() % 30) * g;
        for (int i = 0; i < 4; ++i) drift[i] = static_cast<float>(plat::Rand() % 360);
        x = static_cast<float>(plat::Rand() % 45 - 22) * g;
        z = static_cast<float>(plat::Rand() % 11 - 5) * g;
      } else {
        x = static_cast<float>(plat::Rand() % 45 - 22) * g;
        y = static_cast<float>(plat::Rand() % 30) * g;
        z = static_cast<float>(plat::Rand() % 11 - 5) * g;
        for (int i = 0; i < 4; ++i) drift[i] = static_cast<float>(plat::Rand() % 360);
      }
      // Turns the place about the vertical axis by the effect's angle and leaves the height alone.
      // Before the turn the field is a strip, up to 22 units either way in x but only 5 in z,
      // times g; at 90 degrees a point (x, z) lands at (-z, x).
      at = {x * GetCos(angle) - z * GetSin(angle), y, x * GetSin(angle) + z * GetCos(angle)};
    }
  }
  return true;
}

bool SetupPartnerLink(CEffect& e, const char* texture) {
  FollowOwner(e);
  if (e.m_frame != 0) return true;
  CEffectPrimitive* p = Spawn(e, kLinkKind, texture);
  if (!p) return true;
  PrimElement& el = FirstOn(*p);
  el.radius = 2.5f;
  // Copied at the spawn, so a later change to the launch vector does not reach this entry.
  el.value[10] = e.m_launchOffset.y;
  el.aux[0].x = 5.0f;
  el.aux[1] = {-30, -40, 0};
  return true;
}

bool SetupWanderingSprites(CEffect& e, int mode) {
  FollowOwner(e);
  // One primitive is spawned on each of the ten frames, so the group builds up gradually. The test
  // for negative frames is needed because the upper limit alone would let them through.
  if (e.m_frame >= kWanderSpawns || e.m_frame < 0) return true;
  // Spawned directly and not through Spawn, because this primitive shows a sprite with its action
  // file and needs no texture slot.
  CEffectPrimitive* p = e.SpawnPrimitive(kWanderKind, 0, 0, 0);
  if (!p) return true;
  p->m_duration = e.m_duration;
  p->m_scale = 0.3f;
  for (PrimElement& el : p->m_element) {
    el.frame = 0;
    el.active = 1;
    el.aux[1] = el.pos = el.aux[2] = {0, 0, 0};
    el.radius = 2.0f;
    // Twelve separate random angles for each element, so that copies spawned together do not start
    // alike.
    for (int d = 0; d < 12; ++d) el.value[d] = static_cast<float>(plat::Rand() % 360);
    el.flag[0] = static_cast<uint8_t>(mode);
  }
  p->m_alpha = 0;
  p->SetSpr(EffectFileName("몬스터\\tokog.spr"));
  p->SetAct(EffectFileName("몬스터\\tokog.act"));
  p->m_texFrameInterval = 8;
  p->SetAction(kSpriteAction, 0, CRenderObject::kMotionLoop);
  p->ResetTrail();
  return true;
}

bool SetupScatteredSprites(CEffect& e, int mode) {
  FollowOwner(e);
  if (e.m_frame >= kScatterSpawns || e.m_frame < 0) return true;
  CEffectPrimitive* p = e.SpawnPrimitive(kScatterKind, 0, 0, 0);
  if (!p) return true;
  // Takes the time that is left, so copies spawned on different frames end with the effect: with a
  // duration of 100, one spawned on frame 30 gets 70.
  p->m_duration = e.m_duration - e.m_frame;
  for (PrimElement& el : p->m_element) el.active = 0;
  PrimElement& el = FirstOn(*p);
  p->m_scale = 0.7f;
  // Distance (0 to 49) and direction are drawn evenly and separately, so the copies stand denser
  // near the effect than at the rim.
  const int d = plat::Rand() % kScatterReach;
  const int a = plat::Rand() % 360;
  p->m_pos = e.m_pos;
  p->m_pos.x += static_cast<float>(d) * GetSin(a);
  p->m_pos.z += static_cast<float>(d) * GetCos(a);
  // The ground is looked up only after x and z have been moved, so that the copy stands at the
  // height of its own spot and not at the effect's.
  p->m_pos.y = GroundHeightAt(p->m_pos.x, p->m_pos.z);
  el.flag[0] = static_cast<uint8_t>(mode);
  p->m_alpha = 0;
  el.flag[1] = static_cast<uint8_t>(plat::Rand() % 3);
  p->SetSpr(EffectFileName("몬스터\\geographer.spr"));
  p->SetAct(EffectFileName("몬스터\\geographer.act"));
  p->m_texFrameInterval = 4;
  p->SetAction(kSpriteAction, 0, CRenderObject::kMotionLoop);
  p->ResetTrail();
  return true;
}

bool SetupAimedWedges(CEffect& e, int mode, const char* texture) {
  FollowOwner(e);
  if (e.m_frame != 0) return true;
  CEffectPrimitive* p = Spawn(e, kWedgeKind, texture);
  if (!p) return true;
  PrimElement& el = FirstOn(*p);
  el.value[0] = 50.0f;
  el.width = 5.0f;
  // The aim is taken once, on frame 0; the stored tilt does not follow a later move of the effect
  // or its launch point.
  el.tilt = static_cast<int16_t>(AimOf(e));
  el.alpha = 0;
  el.flag[0] = static_cast<uint8_t>(mode);
  return true;
}

bool SetupFlyingNotes(CEffect& e, const char* texture, int mode) {
  FollowOwner(e);
  // The check for negative frames matters here because -10 % 10 is also 0 and would pass the last
  // test.
  if (e.m_frame < 0 || e.m_frame >= kNoteFrames || e.m_frame % kNoteEvery != 0) return true;
  CEffectPrimitive* p = Spawn(e, kFlyingNoteKind, texture);
  if (!p) return true;
  PrimElement& el = FirstOn(*p);
  el.width = 0.80f + 0.01f * static_cast<float>(plat::Rand() % 21);
  el.radius = 3.0f + 0.1f * static_cast<float>(plat::Rand() % 21);
  const int aim = AimOf(e);
  el.aux[1] = el.pos = {0, kNoteLift, 0};
  // Each note takes five entries: the aim, two random headings near it, and two angles of 180.
  // Note 0 uses value[0] to value[4], note 1 value[5] to value[9].
  for (int n = 0; n < 2; ++n) {
    float* v = el.value + 5 * n;
    v[0] = static_cast<float>(aim);
    v[1] = NotePick(aim);
    v[2] = NotePick(aim);
    v[3] = 180;
    v[4] = 180;
  }
  el.value[12] = el.value[13] = 0;
  // The random picks may lie outside the circle, for example 395 from an aim of 350, so all ten
  // angles are wrapped once both notes are filled.
  for (int i = 0; i < 10; ++i) el.value[i] = WrapDegrees(el.value[i]);
  el.flag[0] = static_cast<uint8_t>(mode);
  return true;
}

bool SetupHoveringNote(CEffect& e, const char* texture, int mode) {
  FollowOwner(e);
  if (e.m_frame != 0) return true;
  CEffectPrimitive* p = Spawn(e, kHoverNoteKind, texture);
  if (!p) return true;
  PrimElement& el = FirstOn(*p);
  el.radius = 6.0f;
  el.value[8] = 0;
  el.alpha = 120;
  el.aux[1].y = e.m_pos.y - 6.0f;
  // Shares the height set in aux[1] just above, so that line has to stay first. Smaller y is
  // higher here, and the note starts 6 units over the effect.
  el.pos = {e.m_pos.x, el.aux[1].y, e.m_pos.z};
  el.angle = static_cast<int16_t>(plat::Rand() % 360);
  el.arc = 45;
  el.flag[0] = 0;
  el.flag[1] = mode == 1 ? 1 : 0;
  return true;
}

bool SetupFallingBolts(CEffect& e, const char* texture) {
  FollowOwner(e);
  // Spawns on frames 0, 10, 20 and so on up to 990, as far as the effect lives that long.
  if (e.m_frame < 0 || e.m_frame >= kBoltFrames || e.m_frame % kBoltEvery != 0) return true;
  CEffectPrimitive* p = Spawn(e, kBoltKind, texture);
  if (!p) return true;
  for (PrimElement& el : p->m_element) {
    el.active = 1;
    el.width = 2.5f + 0.01f * static_cast<float>(plat::Rand() % 51);
    el.radius = 7.0f + 0.1f * static_cast<float>(plat::Rand() % 31);
    el.frame = 0;
    el.arc = static_cast<int16_t>(plat::Rand() % 360);
    el.value[0] = static_cast<float>(plat::Rand() % 33);
    // Starts between 80 and 60 units above, since negative y points upward.
    el.pos = {0, static_cast<float>(plat::Rand() % 21 - 80), 0};
    el.alpha = 0;
    el.flag[0] = static_cast<uint8_t>(plat::Rand() % 3);
  }
  return true;
}

bool SetupThrowLines(CEffect& e, int16_t lineKind, const char* texture) {
  FollowOwner(e);
  if (e.m_frame != 0) return true;
  CEffectPrimitive* p = Spawn(e, kLineKind, texture, kBlendedLines);
  if (!p) return true;
  // The last digit of the line kind picks the side: 11 leans by 15 to 25 degrees, 10 by -15 to
  // -25.
  const bool otherSide = lineKind % 10 == 1;
  const int aim = AimOf(e);
  for (PrimElement& el : p->m_element) {
    el.active = 1;
    el.frame = 0;
    el.radius = 100.0f;
    const int lean = 15 + plat::Rand() % 11;
    el.value[0] = static_cast<float>(otherSide ? lean : -lean);
    el.value[1] = static_cast<float>(plat::Rand() % 200);
    el.width = 0.5f + 0.1f * static_cast<float>(plat::Rand() % 6);
    el.value[2] = static_cast<float>(40 + plat::Rand() % 31);
    el.flag[0] = static_cast<uint8_t>(10 + plat::Rand() % 3);
    el.value[3] = 1.0f + 0.1f * static_cast<float>(plat::Rand() % 11);
    el.tilt = static_cast<int16_t>(aim);
    el.alpha = 0;
  }
  return true;
}

bool SetupFrostShockRings(CEffect& e, const char* texture, int8_t preset) {
  FollowOwner(e);
  if (e.m_frame != 0 && e.m_frame != 10) return true;
  CEffectPrimitive* p = Spawn(e, kShockRingKind, texture);
  if (!p) return true;
  p->m_scale = 1.0f;
  for (int i = 0; i < 4; ++i) {
    PrimElement& el = p->m_element[i];
    el.active = 1;
    // Starts the rings at frames 0, -20, -40 and -60, so each one runs 20 frames behind the one
    // before it.
    el.frame = -20 * i;
    el.arc = static_cast<int16_t>(plat::Rand() % 360);
    el.width = 10.0f;
    el.angle = static_cast<int16_t>(plat::Rand() % 360);
    el.alpha = 100;
    el.value[3] = static_cast<float>(i);
    el.value[4] = 10.0f;
    el.value[5] = static_cast<float>(preset);
  }
  return true;
}

namespace {

// The lambdas capture nothing, so each fixes its textures and mode and still fits a row that
// passes only the effect. The rows are not in id order (862 is followed by 839), so a lookup
// cannot rely on sorting.
constexpr EffectSetupRow kRows[] = {
    {758,
     {[](CEffect& e) { return SetupCounterPicture(e, EffectFileName("effect\\회전카운터1.tga"), 0); },
      kLivesItsLife}},
    {759,
     {[](CEffect& e) { return SetupCounterPicture(e, EffectFileName("effect\\회전카운터2.tga"), 0); },
      kLivesItsLife}},
    {760,
     {[](CEffect& e) { return SetupCounterPicture(e, EffectFileName("effect\\회전카운터3.tga"), 0); },
      kLivesItsLife}},
    {761,
     {[](CEffect& e) { return SetupCounterPicture(e, EffectFileName("effect\\회전카운터4.tga"), 0); },
      kLivesItsLife}},
    {762,
     {[](CEffect& e) { return SetupCounterPicture(e, EffectFileName("effect\\회전카운터5.tga"), 0); },
      kLivesItsLife}},
    {763,
     {[](CEffect& e) { return SetupCounterPicture(e, EffectFileName("effect\\회전카운터6.tga"), 0); },
      kLivesItsLife}},
    {764,
     {[](CEffect& e) { return SetupCounterPicture(e, EffectFileName("effect\\회전카운터7.tga"), 0); },
      kLivesItsLife}},
    {765,
     {[](CEffect& e) { return SetupCounterPicture(e, EffectFileName("effect\\회전카운터8.tga"), 0); },
      kLivesItsLife}},
    {766,
     {[](CEffect& e) { return SetupCounterPicture(e, EffectFileName("effect\\회전카운터9.tga"), 0); },
      kLivesItsLife}},
    {767,
     {[](CEffect& e) { return SetupCounterPicture(e, EffectFileName("effect\\회전카운터10.tga"), 0); },
      kLivesItsLife}},
    {859, {[](CEffect& e) { return SetupCounterPicture(e, "effect\\zibozu_spell.bmp", 1); }, kLivesItsLife}},
    {862, {[](CEffect& e) { return SetupCounterPicture(e, "effect\\zibozu_spell.bmp", 2); }, kLivesItsLife}},
    {839,
     {[](CEffect& e) { return SetupCrossFadePicture(e, "effect\\W_Comp_00.tga", "effect\\W_Comp_24.tga"); },
      kLivesItsLife}},
    {831, {[](CEffect& e) { return SetupBubbleBands(e, 0); }, kLivesItsLife}},
    {840, {[](CEffect& e) { return SetupBubbleBands(e, 3); }, kLivesItsLife}},
    {841, {[](CEffect& e) { return SetupBubbleBands(e, 4); }, kLivesItsLife}},
    {842, {[](CEffect& e) { return SetupBubbleBands(e, 5); }, kLivesItsLife}},
    {843, {[](CEffect& e) { return SetupBubbleBands(e, 6); }, kLivesItsLife}},
    {844, {[](CEffect& e) { return SetupBubbleBands(e, 7); }, kLivesItsLife}},
    {845, {[](CEffect& e) { return SetupBubbleBands(e, 8); }, kLivesItsLife}},
    {846,
     {[](CEffect& e) {
        // All forty calls spawn on frame 0, each drawing its own texture and places. On later
        // frames they add no bubbles.
        for (int i = 0; i < 40; ++i) SetupRisingBubbles(e);
        return true;
      },
      kLivesItsLife}},
    {849, {[](CEffect& e) { return SetupPartnerLink(e, "effect\\whitelight.tga"); }, kLivesItsLife}},
    {851, {[](CEffect& e) { return SetupWanderingSprites(e, 0); }, kLivesItsLife}},
    {852, {[](CEffect& e) { return SetupWanderingSprites(e, 2); }, kLivesItsLife}},
    {853, {[](CEffect& e) { return SetupScatteredSprites(e, 0); }, kLivesItsLife}},
    {854,
     {[](CEffect& e) {
        SetupAimedWedges(e, 0, "effect\\line3.tga");
        // Both textures are spawned on the same frames, so each of the three note frames yields
        // two primitives.
        SetupFlyingNotes(e, "effect\\melody_a.bmp", 0);
        return SetupFlyingNotes(e, "effect\\melody_b.bmp", 0);
      },
      kLivesItsLife}},
    {858,
     {[](CEffect& e) {
        SetupAimedWedges(e, 1, "effect\\line3.tga");
        SetupFlyingNotes(e, "effect\\melody_a.bmp", 1);
        return SetupFlyingNotes(e, "effect\\melody_b.bmp", 1);
      },
      kLivesItsLife}},
    {863, {[](CEffect& e) { return SetupAimedWedges(e, 2, "effect\\line3.tga"); }, kLivesItsLife}},
    {856, {[](CEffect& e) { return SetupHoveringNote(e, "effect\\melody_a.bmp", 0); }, kLivesItsLife}},
    {860, {[](CEffect& e) { return SetupHoveringNote(e, "effect\\melody_a.bmp", 1); }, kLivesItsLife}},
    {857,
     {[](CEffect& e) { return SetupFallingBolts(e, EffectFileName("effect\\번개1.bmp")); }, kLivesItsLife}},
    {836,
     {[](CEffect& e) {
        // Four primitives for each side, eight in all on frame 0, each with its own random leans.
        for (int i = 0; i < 4; ++i) {
          SetupThrowLines(e, 10, "effect\\throw.bmp");
          SetupThrowLines(e, 11, "effect\\throw.bmp");
        }
        return true;
      },
      kLivesItsLife}},
    {861, {[](CEffect& e) { return SetupFrostShockRings(e, "effect\\freeze_a.bmp", 2); }, kLivesItsLife}},
};

}  // namespace

// The view covers a constant table with static storage, so it stays valid for the whole run.
std::span<const EffectSetupRow> PictureAndNoteSetupRows() { return kRows; }
