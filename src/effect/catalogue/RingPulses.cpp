// Long-lived auras and flashes: ring pulses, glow circles, sparkle and ghost rings, light columns and the
// radial flash that many hits fire several times at once.
#include "effect/catalogue/RingPulses.h"

#include "effect/Effect.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/catalogue/CloudPuffs.h"
#include "effect/catalogue/Waterfalls.h"
#include "effect/primitives/EffectPrimitive.h"
#include "world/EffectHolder.h"

#include <algorithm>
#include <bit>

namespace {

// Maps effect numbers to setup functions that give auras and flashes their starting state. A
// typical setup follows the owner on each call but spawns on frame 0, then fills the primitive's
// layers with radii, angles, alphas and mode flags for its kind. Several rows combine setups, and
// the flash rows share one routine driven by a small record. The endless auras turn a restart
// marker back into frame 0 before that frame check, which makes them spawn again.
constexpr int kRingPulseKind = 23;
constexpr int kGlowCircleKind = 26;
constexpr int kMagicSparkKind = 27;
constexpr int kSparkleKind = 28;
constexpr int kGhostPuffKind = 29;
constexpr int kStarKind = 35;
constexpr int kFlashRayKind = 89;
constexpr int kSmallStarKind = 99;
constexpr int kGlowPillarKind = 109;
constexpr int kLightColumnKind = 111;
constexpr int kGhostMoteKind = 130;
constexpr int32_t kBlended = 5;
// Frames a radial flash of the late kinds waits before it shows.
constexpr int32_t kFlashDelay = 24;

// The restart marker of the endless auras: frame 0 again, endless.
void RestartIfMarked(CEffect& e) {
  if (e.m_frame != CEffect::kRestartFrame) return;
  e.m_frame = 0;
  e.m_duration = CEffect::kUntilStopped;
}

float RandomAngle() { return static_cast<float>(RandomIn(0, 359)); }

// The four point triples of a layer, in the order the spark and mote kinds read them.
void PointsOf(PrimElement& el, vector3d* (&out)[4]) {
  // The star and ghost setups pair point k with value[4k] to value[4k + 3], so this order ties
  // positions to their numbers: pos is point 1 and goes with value[4] to value[7]. The pointers
  // lead into the layer itself, so writing through them changes it.
  out[0] = &el.aux[1];
  out[1] = &el.pos;
  out[2] = &el.aux[2];
  out[3] = &el.aux[0];
}

struct Petal {
  float width;
  int16_t angle;
  float radius;
  int16_t tilt;
};
// From the first petal to the third the width and tilt shrink while the radius grows, and the
// start angles lie 90 degrees apart. SpawnPetals adds its radius shift to each, so a shift of 9
// gives 12.9, 13.1 and 13.3.
constexpr Petal kPetals[3] = {{15, 0, 3.9f, 55}, {13, 90, 4.1f, 50}, {11, 180, 4.3f, 45}};

void SpawnPetals(CEffect& e, const char* texture, float preset, int16_t alpha, float radiusShift,
                 bool noFadeIn) {
  CEffectPrimitive* p = SpawnBlendedForLife(e, kRingPulseKind, texture);
  if (!p) return;
  p->m_scale = preset;
  for (int i = 0; i < 3; ++i) {
    PrimElement& el = p->m_element[i];
    el = PrimElement{};
    el.active = 1;
    el.frame = 0;
    el.arc = 315;
    el.alpha = alpha;
    el.width = kPetals[i].width;
    el.angle = kPetals[i].angle;
    el.radius = kPetals[i].radius + radiusShift;
    el.tilt = kPetals[i].tilt;
    // The layer was reset above, so without this flag mode keeps its default.
    if (noFadeIn) el.mode = 1;
  }
}

void SpawnStars(CEffect& e, int kind, uint8_t count, uint8_t mode, float radius, const int (&delays)[4]) {
  // Spawned by hand, unlike the single-texture effects here, because the stars need five texture
  // slots. The slots are made before the pictures are loaded into them.
  CEffectPrimitive* p = e.SpawnPrimitive(kind, 0, 0, 0);
  if (!p) return;
  p->m_renderFlag = kBlended;
  p->m_duration = e.m_duration;
  static constexpr const char* kPictures[5] = {"effect\\super1.bmp", "effect\\super2.bmp",
                                               "effect\\super3.bmp", "effect\\super4.bmp",
                                               "effect\\super5.bmp"};
  p->SetTextureSlots(5);
  p->m_numTexture = 5;
  for (int k = 0; k < 5; ++k) p->LoadTexture(k, kPictures[k]);
  if (kind == kSmallStarKind) p->m_scale = 0;
  // One star a layer: there are four layers.
  const int stars = std::min<int>(count, 4);
  // Layers from the star count upwards are not touched and stay as the spawn left them.
  for (int i = 0; i < stars; ++i) {
    PrimElement& el = p->m_element[i];
    el.active = 1;
    if (kind == kSmallStarKind) el.frame = 0;
    el.radius = radius;
    vector3d* points[4];
    PointsOf(el, points);
    for (int k = 0; k < 4; ++k) {
      // Each point takes four numbers: a fixed 10, its own delay, a draw from 0 to 4 and a random
      // angle. For point 2 they sit in value[8] to value[11], and the delay is delays[2].
      el.value[4 * k] = 10;
      el.value[4 * k + 1] = static_cast<float>(delays[k]);
      el.value[4 * k + 2] = static_cast<float>(RandomIn(0, 4));
      el.value[4 * k + 3] = RandomAngle();
      points[k]->y = -static_cast<float>(RandomIn(0, 9));
    }
    el.flag[4] = mode;
  }
}

// Owner draw bits (when clear) and a tint on the frames of a window.
void GlowOwner(CEffect& e, uint32_t bits, int red, int green, int blue) {
  if (!e.m_owner) return;
  e.m_owner->m_effectState |= bits;
  // A negative red means no tint, and the owner's colour is then left alone.
  if (red >= 0) e.m_owner->SetArgb(-1, red, green, blue);
}

struct FlashCase {
  int32_t soundFrame;
  const char* sound;  // utf-8
  int flashes;
  uint8_t kind;
  // Both ends count as inside the window. A window from 1 to 0 can never match, which is how a
  // case asks for no glow.
  int32_t from, to;  // the owner's glow window
  uint32_t bits;
  int red, green, blue;  // -1: no tint
};

bool RunFlashCase(CEffect& e, const FlashCase& c) {
  // The effect is moved to its owner first, so the sound is placed where the owner is now. The
  // flash setups below follow the owner too, but they run after the sound.
  if (e.m_frame == c.soundFrame) {
    FollowOwner(e);
    PlaySoundAtEffect(e, EffectFileName(c.sound));
  }
  // This loop runs on each call, yet SetupRadialFlash spawns on frame 0 alone, so a case with 5
  // flashes makes 5 primitives and not 5 a frame. The index a turns each flash a little further
  // than the one before.
  for (int a = 0; a < c.flashes; ++a)
    SetupRadialFlash(e, "effect\\alpha_center.tga", static_cast<uint8_t>(a), c.kind);
  if (e.m_frame >= c.from && e.m_frame <= c.to) GlowOwner(e, c.bits, c.red, c.green, c.blue);
  return true;
}

// Kind 0 holds its rays back for 24 frames, so the sound at 22 and the glow from 20 lead into the
// flash. Changing the delay means moving these frames with it.
constexpr FlashCase kFlash366{22, "effect\\세크리파이스.wav", 5, 0, 20, 40, kEffGlow, 255, 200, 200};
// Kind 2 rays start without the delay, which fits the early sound and glow at frame 5. The owner
// gets the draw bit but no tint.
constexpr FlashCase kFlash377{5, "effect\\mon_룡초한그.wav", 8, 2, 5, 35, kEffAdditive, -1, -1, -1};
constexpr FlashCase kFlash386{0, "effect\\erenka_detecting.wav", 12, 3, 1, 0, 0, -1, -1, -1};
constexpr FlashCase kFlash399{0, "effect\\툐해 해휴포.wav", 6, 4, 20, 50, kEffGlow, 255, 255, 200};
constexpr FlashCase kFlash400{22, "effect\\븅졈 방캐더.wav", 6, 5, 20, 50, kEffGlow, 255, 255, 255};
constexpr FlashCase kFlash628{0, "effect\\피롬쳘뎌.wav", 6, 5, 1, 0, 0, -1, -1, -1};

// Each case becomes a function of its own that takes just the effect, so its address fits a table
// row. The record is a template argument and must therefore be a constant with static storage.
template <const FlashCase& C>
bool Flashes(CEffect& e) {
  return RunFlashCase(e, C);
}

bool GlowCircles(CEffect& e, const char* const (&textures)[3], const uint8_t (&kinds)[3]) {
  for (int i = 0; i < 3; ++i) SetupGlowCircle(e, EffectFileName(textures[i]), kinds[i]);
  return true;
}

bool Case650(CEffect& e) {
  SetupGlowCircle(e, "effect\\mjin2.tga", 0);
  SetupGlowCircle(e, "effect\\mjin.tga", 1);
  SetupSparkleCircle(e, "effect\\pikapika2.bmp");
  SetupWideRingPulse(e, "effect\\ring_blue.tga");
  return true;
}

bool SparkColumn(CEffect& e, uint8_t mode) {
  // Makes ten spark primitives with steps 2, 4 and so on up to 20. SetupMagicSparks turns a step
  // into a height of -2 times its value, so the column runs from -4 to -40.
  for (uint8_t s = 2; s <= 20; s = static_cast<uint8_t>(s + 2))
    SetupMagicSparks(e, "effect\\mpa3.tga", s, mode);
  return true;
}

bool Case651(CEffect& e) {
  SetupGlowCircle(e, "effect\\mjin2.tga", 2);
  SetupGlowCircle(e, "effect\\mjin.tga", 3);
  return SparkColumn(e, 0);
}

bool Case695(CEffect& e) {
  SetupGlowCircle(e, "effect\\glow04.bmp", 5);
  return SparkColumn(e, 2);
}

bool Case254(CEffect& e) {
  if (e.m_frame == 0) {
    FollowOwner(e);
    PlaySoundAtEffect(e, EffectFileName("effect\\mon_얍밍굥죱.wav"));
  }
  SetupStarSparks(e, 4, 0);
  return true;
}

bool Case485(CEffect& e, uint8_t mode) {
  SetupSmallStarSparks(e, 2, mode);
  return true;
}

bool Case703(CEffect& e) {
  SetupUpperPuff(e, "effect\\alpha_upper.tga", 0);
  SetupGhostRing(e, 4);
  return true;
}

bool Case711(CEffect& e) {
  SetupWaterfallSheet(e, 0, 10, 10);
  SetupGhostRing(e, 6);
  return true;
}

constexpr const char* kCircles687[3] = {"effect\\마법진1-1.bmp", "effect\\마법진1-2.bmp",
                                        "effect\\마법진1-3.bmp"};
constexpr const char* kCircles688[3] = {"effect\\마법진2-1.bmp", "effect\\마법진2-2.bmp",
                                        "effect\\마법진2-3.bmp"};
// Kinds 4 and 14 get the same start values in SetupGlowCircle. They differ in the kind number
// stored in value[4].
constexpr uint8_t kCircleKinds[3] = {4, 14, 4};

// The setups return nothing while a row needs a bool, so the small lambdas use the comma operator
// to call the setup and then yield true. They capture nothing; what varies between rows is written
// into the call.
constexpr EffectSetupRow kRows[] = {
    {200, {[](CEffect& e) { return SetupRingPulse(e, "effect\\ring_blue.tga", 0), true; }, kLivesItsLife}},
    {201, {[](CEffect& e) { return SetupSparkleRing(e, "effect\\pikapika2.bmp", 0), true; }, kLivesItsLife}},
    {202, {[](CEffect& e) { return SetupGhostRing(e, 0), true; }, kLivesItsLife}},
    {203, {[](CEffect& e) { return SetupStarSparks(e, 1, 0), true; }, kLivesItsLife}},
    {254, {&Case254, kLivesItsLife}},
    {362, {[](CEffect& e) { return SetupGhostRing(e, 1), true; }, kLivesItsLife}},
    {366, {&Flashes<kFlash366>, kLivesItsLife}},
    {377, {&Flashes<kFlash377>, kLivesItsLife}},
    {386, {&Flashes<kFlash386>, kLivesItsLife}},
    {397, {[](CEffect& e) { return SetupRingPulse(e, "effect\\ring_blue.tga", 0), true; }, kLivesItsLife}},
    {398, {[](CEffect& e) { return SetupSparkleRing(e, "effect\\pikapika2.bmp", 0), true; }, kLivesItsLife}},
    {399, {&Flashes<kFlash399>, kLivesItsLife}},
    {400, {&Flashes<kFlash400>, kLivesItsLife}},
    {418, {[](CEffect& e) { return SetupSmallStarSparks(e, 2, 2), true; }, kLivesItsLife}},
    {455, {[](CEffect& e) { return SetupStarSparks(e, 2, 1), true; }, kLivesItsLife}},
    {485, {[](CEffect& e) { return Case485(e, 1); }, kLivesItsLife}},
    {486, {[](CEffect& e) { return Case485(e, 0); }, kLivesItsLife}},
    {506,
     {[](CEffect& e) { return SetupLightColumnAtTarget(e, "effect\\whitelight.tga", 0), true; },
      kLivesItsLife}},
    {628, {&Flashes<kFlash628>, kLivesItsLife}},
    {650, {&Case650, kLivesItsLife}},
    {651, {&Case651, kLivesItsLife}},
    {678, {[](CEffect& e) { return SetupGhostRing(e, 2), true; }, kLivesItsLife}},
    {679, {[](CEffect& e) { return SetupRingPulse(e, "effect\\ring_white.tga", 1), true; }, kLivesItsLife}},
    {680, {[](CEffect& e) { return SetupSparkleRing(e, "effect\\pikapika2.bmp", 1), true; }, kLivesItsLife}},
    {687, {[](CEffect& e) { return GlowCircles(e, kCircles687, kCircleKinds); }, kLivesItsLife}},
    {688, {[](CEffect& e) { return GlowCircles(e, kCircles688, kCircleKinds); }, kLivesItsLife}},
    {692, {[](CEffect& e) { return SetupGhostRing(e, 3), true; }, kLivesItsLife}},
    {695, {&Case695, kLivesItsLife}},
    {703, {&Case703, kLivesItsLife}},
    {711, {&Case711, kLivesItsLife}},
    {713, {[](CEffect& e) { return SetupGhostMotes(e, 0), true; }, kLivesItsLife}},
    {714, {[](CEffect& e) { return SetupGhostMotes(e, 1), true; }, kLivesItsLife}},
    {850,
     {[](CEffect& e) { return SetupLightColumnAtTarget(e, "effect\\whitelight.tga", 2), true; },
      kLivesItsLife}},
};

}  // namespace

// The table has static storage, so the span stays valid after the return.
std::span<const EffectSetupRow> RingPulseSetupRows() { return kRows; }

void SetupRingPulse(CEffect& e, const char* texture, uint8_t flag) {
  // Must come before the frame check: the marker becomes frame 0 here, and without that the aura
  // would return below and not be spawned again.
  RestartIfMarked(e);
  FollowOwner(e);
  if (e.m_frame != 0) return;
  SpawnPetals(e, texture, flag == 1 ? 7.0f : 4.0f, 120, 0, false);
}

void SetupWideRingPulse(CEffect& e, const char* texture) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  // Same three petals as the plain ring pulse, but 9 further out, fainter at 50 against 120, and
  // with mode set to 1.
  SpawnPetals(e, texture, 0, 50, 9, true);
}

void SetupStarSparks(CEffect& e, uint8_t count, uint8_t mode) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  // Point k of a star waits for entry k, so the points follow each other 60 apart; the small stars
  // use steps of 40.
  static constexpr int kDelays[4] = {70, 130, 190, 250};
  SpawnStars(e, kStarKind, count, mode, 3.5f, kDelays);
}

void SetupSmallStarSparks(CEffect& e, uint8_t count, uint8_t mode) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  static constexpr int kDelays[4] = {40, 80, 120, 160};
  SpawnStars(e, kSmallStarKind, count, mode, 2, kDelays);
}

void SetupGlowCircle(CEffect& e, const char* texture, uint8_t kind) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  CEffectPrimitive* p = SpawnBlendedForLife(e, kGlowCircleKind, texture);
  if (!p) return;
  // m_scale takes a number chosen by kind here, not a size; the size goes into the radius below.
  p->m_scale = kind == 4 || kind == 14 ? 111.0f : kind == 5 ? 112.0f : 110.0f;
  PrimElement& el = p->m_element[0];
  el.active = 1;
  p->m_element[1].active = 0;
  const float size = std::bit_cast<float>(e.m_extParam[0]);
  if (kind == 2 || kind == 3)
    el.radius = 40;
  else if (kind == 4 || kind == 14)
    el.radius = size > 0 ? size : 40.0f;
  else
    el.radius = 30;
  if (kind == 0 || kind == 2) {
    el.angle = 0, el.alpha = 200, el.value[0] = -0.5f;
  } else if (kind == 4 || kind == 5 || kind == 14) {
    el.angle = 0, el.alpha = 250, el.value[0] = -0.5f;
  } else {
    // Kinds 1 and 3 end up here: faint, starting at 358 degrees and with a smaller value[0]. They
    // are used as partners of the brighter kinds 0 and 2, which start at 0 degrees.
    el.angle = 358, el.alpha = 50, el.value[0] = -0.4f;
  }
  el.value[4] = kind;
}

namespace {

void SpawnSparkles(CEffect& e, const char* texture, float preset, float radius, int16_t alpha) {
  CEffectPrimitive* p = SpawnBlendedForLife(e, kSparkleKind, texture);
  if (!p) return;
  p->m_scale = preset;
  for (int i = 0; i < 2; ++i) {
    PrimElement& el = p->m_element[i];
    el.active = 1;
    el.radius = radius;
    // The two layers lie half a turn apart, at 0 and 180.
    el.tilt = static_cast<int16_t>(180 * i);
    el.alpha = alpha;
    el.value[0] = -1;
  }
}

}  // namespace

void SetupSparkleCircle(CEffect& e, const char* texture) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  SpawnSparkles(e, texture, 4, 46, 25);
}

void SetupSparkleRing(CEffect& e, const char* texture, uint8_t flag) {
  RestartIfMarked(e);
  FollowOwner(e);
  if (e.m_frame != 0) return;
  SpawnSparkles(e, texture, flag == 1 ? 15.0f : 4.0f, 15, 200);
}

void SetupMagicSparks(CEffect& e, const char* texture, uint8_t heightStep, uint8_t mode) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  CEffectPrimitive* p = SpawnBlendedForLife(e, kMagicSparkKind, texture);
  if (!p) return;
  p->m_scale = 0;
  for (PrimElement& el : p->m_element) {
    el.active = 1;
    el.width = 0.15f;
    el.radius = 1;
    for (int k = 0; k < 8; ++k) el.value[k] = RandomAngle();
    vector3d* points[4];
    PointsOf(el, points);
    // The points share one place, so the eight random angles drawn above are what sets the layers
    // apart at the start.
    for (vector3d* v : points) *v = {0, -2.0f * heightStep, 0};
    el.flag[0] = 1;
    el.flag[1] = mode == 2 ? 2 : 0;
  }
}

void SetupGhostRing(CEffect& e, uint8_t kind) {
  RestartIfMarked(e);
  FollowOwner(e);
  if (e.m_frame != 0) return;
  const char* texture = kind == 3   ? "effect\\ghost.bmp"
                        : kind == 0 ? "effect\\freezing_circle.bmp"
                                    : "effect\\whitelight.tga";
  CEffectPrimitive* p = SpawnBlendedForLife(e, kGhostPuffKind, texture);
  if (!p) return;
  p->m_scale = kind == 2 ? 7.0f : 0.0f;
  // Layers beyond this count are still filled in below but marked inactive. Kind 3 shows one,
  // kinds 7 and 8 two, the others four.
  const int layers = kind == 3 ? 1 : (kind == 7 || kind == 8) ? 2 : 4;
  const float radius = kind == 3 ? 3.2f : (kind == 0 || kind == 2 || kind == 7) ? 0.8f : 2.4f;
  for (int i = 0; i < 4; ++i) {
    PrimElement& el = p->m_element[i];
    el.active = i < layers ? 1 : 0;
    el.width = kind == 3 ? 0.6f : 0.15f;
    el.radius = radius;
    vector3d* points[4];
    PointsOf(el, points);
    for (int d = 0; d < 4; ++d) {
      vector3d v{0, 0, 0};
      if (kind == 3) v.x = static_cast<float>(RandomIn(0, 14) - 8);
      if (kind == 6) v.x = static_cast<float>(RandomIn(0, 34) - 17);
      // This height lasts for kinds 0 to 3 and 8. Kinds 4 to 7 replace it below, though the draw
      // is made for them as well: kind 4 stacks its points at -40, -50, -60 and -70, kinds 5 and 7
      // use 0, and kind 6 draws again below -40.
      v.y = static_cast<float>(RandomIn(0, 99));
      if (kind == 3) v.z = static_cast<float>(RandomIn(0, 14) - 8);
      for (int k = 0; k < 4; ++k) el.value[4 * d + k] = RandomAngle();
      // Heights and mode by kind.
      if (kind == 4) v.y = -40.0f - 10.0f * static_cast<float>(d);
      if (kind == 5 || kind == 7) v.y = 0;
      if (kind == 6) v.y = -40.0f - static_cast<float>(RandomIn(0, 39));
      *points[d] = v;
    }
    // flag[0] carries the mode, which is not the kind number. Kinds 0 and 2 share mode 0 through
    // the default and differ in texture and m_scale.
    switch (kind) {
      case 1:
        el.flag[0] = 1;
        break;
      case 3:
        el.flag[0] = 11;
        break;
      case 4:
        el.flag[0] = 14;
        break;
      case 5:
      case 7:
      case 8:
        el.flag[0] = 15;
        el.flag[1] = el.flag[2] = el.flag[3] = el.flag[4] = 0;
        // Kinds 5, 7 and 8 share mode 15, so the kind is kept here to tell them apart.
        el.flag[5] = kind;
        break;
      case 6:
        el.flag[0] = 16;
        break;
      default:
        el.flag[0] = 0;
        break;
    }
  }
}

void SetupGhostMotes(CEffect& e, uint8_t kind) {
  RestartIfMarked(e);
  FollowOwner(e);
  if (e.m_frame != 0) return;
  CEffectPrimitive* p = SpawnBlendedForLife(e, kGhostMoteKind, "effect\\whitelight.tga");
  if (!p) return;
  p->m_scale = 0;
  // Kind 1 fills a single layer; the other layers are left as the spawn made them.
  const int layers = kind == 1 ? 1 : 4;
  for (int i = 0; i < layers; ++i) {
    PrimElement& el = p->m_element[i];
    el.active = 1;
    el.width = 0.15f;
    el.radius = 2.4f;
    vector3d* points[4];
    PointsOf(el, points);
    for (int d = 0; d < 4; ++d) {
      vector3d v;
      v.x = static_cast<float>(RandomIn(0, 40) - 20);
      v.z = static_cast<float>(RandomIn(0, 40) - 20);
      RandomIn(0, 99);  // a height drawn and then laid on the ground
      v.y = 0;
      // Kind 1 puts its first point in the exact centre and leaves the other three scattered up to
      // 20 away on each axis.
      if (kind == 1 && d == 0) v.x = v.z = 0;
      for (int k = 0; k < 4; ++k) el.value[4 * d + k] = RandomAngle();
      *points[d] = v;
    }
    el.flag[0] = kind;
    for (int k = 1; k <= 4; ++k) el.flag[k] = 0;
    el.flag[5] = 8;
    for (int k = 7; k <= 14; ++k) el.flag[k] = 0;
  }
}

void SetupLightColumnAtTarget(CEffect& e, const char* texture, uint8_t kind) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  CEffectPrimitive* p = SpawnBlendedForLife(e, kLightColumnKind, texture);
  if (!p) return;
  for (int i = 0; i < 2; ++i) {
    PrimElement& el = p->m_element[i];
    el.active = 1;
    el.frame = 0;
    el.width = 0.07f;
    // Gives a radius between 1 and 2 in steps of a tenth: a draw of 7 makes 1.7. Each layer draws
    // its own, so the two columns can differ in size.
    el.radius = 1 + static_cast<float>(RandomIn(0, 10)) * 0.1f;
    el.aux[1] = el.pos = el.aux[2] = e.m_launchOffset;
    // The first twelve values are random angles. The last four are set apart from them: three
    // start at zero and value[15] is 4 for kind 2 and 0 otherwise.
    for (int k = 0; k < 12; ++k) el.value[k] = RandomAngle();
    el.value[12] = el.value[13] = el.value[14] = 0;
    el.value[15] = kind == 2 ? 4.0f : 0.0f;
  }
}

void SetupGlowPillar(CEffect& e, const char* texture) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  CEffectPrimitive* p = SpawnBlendedForLife(e, kGlowPillarKind, texture);
  if (!p) return;
  p->m_scale = 0;
  PrimElement& el = p->m_element[0];
  el.active = 1;
  el.frame = 0;
  el.radius = 2.5f;
  // The launch height is copied once on frame 0, so a later change of the offset does not reach
  // this value.
  el.value[10] = e.m_launchOffset.y;
  el.value[13] = el.value[14] = el.value[15] = 0;
  for (int k = 0; k < 4; ++k) el.value[k] = RandomAngle();
  el.aux[0].x = 0;
  el.aux[1] = {-30, -40, 0};
}

void SetupRadialFlash(CEffect& e, const char* texture, uint8_t index, uint8_t kind) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  CEffectPrimitive* p = SpawnBlendedForLife(e, kFlashRayKind, texture);
  if (!p) return;
  const bool early = kind == 2 || kind == 3;
  for (int i = 0; i < 4; ++i) {
    PrimElement& el = p->m_element[i];
    el.active = 1;
    el.value[4] = kind;
    // A negative counter makes the late kinds wait; kinds 2 and 3 begin at 0.
    el.frame = early ? 0 : -kFlashDelay;
    el.radius = 2;
    // The four rays stand 90 degrees apart and the index shifts the whole cross. With a step of
    // 22, flashes 0 to 4 add 0, 22, 44, 66 and 88, which fills the quarter between two rays. Kind
    // 3 uses 7, so its twelve flashes add up to 77. The sum is not wrapped at 360 here.
    el.tilt = static_cast<int16_t>(90 * i + (kind == 3 ? 7 : 22) * index);
    el.angle = static_cast<int16_t>(RandomIn(0, 359));
    el.alpha = 0;
    el.value[0] = -12;
  }
}
