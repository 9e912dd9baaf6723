// Flip-book pictures on the ground (dust, torch flames, water), bursts of small pictures rising around the
// owner, and ring pulses that rise again every 100 frames.
#include "effect/catalogue/GroundFlipbooks.h"

#include "effect/Effect.h"
#include "effect/catalogue/BeamsBolts.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/catalogue/LayeredPieces.h"
#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"

#include <bit>
#include <cstdio>
#include <initializer_list>

namespace {

// Answers effect ids with cases that look at the effect's frame counter and call setup functions,
// each of which acts on its own frames and returns early on the rest. A setup spawns a primitive,
// fills its start values and layer elements, and does not touch it again. The effect's frame is
// what keeps a picture from being spawned twice, so the counter must advance between calls. A
// failed spawn drops that piece alone, and the case still returns true.
constexpr int kBurstKind = 59;
constexpr int kRingPulseKind = 63;
constexpr int kFlipbookKind = 143;
constexpr int32_t kBlended = 5;
// Both ends count: the test lets frames 0, 4, 8, 12, 16 and 20 through, six bursts in all.
constexpr int kLastBurstFrame = 20, kBurstEvery = 4;
constexpr int kPulseEvery = 100;

// A numbered picture series: the pattern takes one integer, which runs from first to first + count
// - 1, so style 2 names W_c_00 to W_c_50.
struct Flipbook {
  const char* pattern;
  int first, count;
};

Flipbook FlipbookOf(int style) {
  switch (style) {
    case 1:
      return {"effect\\torch_red%02d.bmp", 1, 13};
    case 2:
      return {"effect\\W_c_%02d.tga", 0, 51};
    default:
      return {"effect\\dust%02d.bmp", 1, 9};
  }
}

// The extra values are kept as raw 32-bit words, and the cast reads the same bits as a float
// without converting the number.
float ExtParam(const CEffect& e, int i) { return std::bit_cast<float>(e.m_extParam[i]); }

// Ids 331 and 332 heal and refresh; 793 marks a hit in red.
bool BurstCase(CEffect& e, const char* picture, int variant) {
  SetupBurstPicture(e, picture, variant);
  return true;
}

bool StormBurstCase(CEffect& e) {
  if (e.m_frame == 1) {
    FollowOwner(e);
    PlaySoundAtEffect(e, EffectFileName("effect\\쳥툐마쵼.wav"));
  }
  SetupBurstPicture(e, "effect\\white02.bmp", 1);
  SetupStormBeam(e, "effect\\storm2.tga", 8);
  return true;
}

// Both calls are made on every frame: the flip-books answer frame 0 alone, while the rings answer
// every hundredth frame and so go on after the pictures are set.
bool FlipbookPulseCase(CEffect& e, int style, std::initializer_list<int> turns, int pulses) {
  for (int turn : turns) SetupGroundFlipbook(e, style, turn);
  SetupRingPulses(e, pulses);
  return true;
}

constexpr EffectSetupRow kRows[] = {
    {331, {[](CEffect& e) { return BurstCase(e, "effect\\white02.bmp", 0); }, kLivesItsLife}},
    {332, {[](CEffect& e) { return BurstCase(e, "effect\\white02.bmp", 1); }, kLivesItsLife}},
    {753, {&StormBurstCase, kLivesItsLife}},
    {785,
     {[](CEffect& e) { return BurstCase(e, EffectFileName("유저인터페이스\\item\\스패너.bmp"), 2); },
      kLivesItsLife}},
    {793, {[](CEffect& e) { return BurstCase(e, "effect\\white02.bmp", 3); }, kLivesItsLife}},
    {827, {[](CEffect& e) { return FlipbookPulseCase(e, 0, {0}, 1); }, kLivesItsLife}},
    {829,
     {[](CEffect& e) {
        return FlipbookPulseCase(e, 1, {0, 120, 240}, 2);
      },
      kLivesItsLife}},
    {838, {[](CEffect& e) { return SetupGroundFlipbook(e, 2, 0), true; }, kLivesItsLife}},
};

}  // namespace

std::span<const EffectSetupRow> GroundFlipbookSetupRows() { return kRows; }

void SetupGroundFlipbook(CEffect& e, int style, int turn) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  CEffectPrimitive* p = e.SpawnPrimitive(kFlipbookKind, 0, 0, 0);
  if (!p) return;
  p->m_renderFlag = kBlended;
  p->m_duration = e.m_duration;
  const Flipbook book = FlipbookOf(style);
  // The slots must exist before the loop loads pictures into them by index.
  p->SetTextureSlots(book.count);
  p->m_numTexture = book.count;
  char name[64];
  for (int i = 0; i < book.count; ++i) {
    std::snprintf(name, sizeof name, book.pattern, book.first + i);
    p->LoadTexture(i, name);
  }
  for (PrimElement& el : p->m_element) el = PrimElement{};
  PrimElement& el = p->m_element[0];
  el.active = 1;
  el.frame = 0;
  if (style == 2) {
    // The water's size and turn come with the effect; a missing or odd value gives the usual look.
    const float size = ExtParam(e, 0);
    const float given = ExtParam(e, 1);
    // Both tests are written so that NaN fails them as well. A size of 4.9 falls back to 20, and a
    // turn of 360 to 45, but a turn of 0 is valid and stays 0.
    el.radius = size >= 5.0f ? size : 20.0f;
    el.angle = given >= 0.0f && given < 360.0f ? static_cast<int16_t>(TruncToInt(given)) : int16_t{45};
    el.value[2] = 1.0f;
  } else {
    el.radius = 18.0f;
    el.angle = static_cast<int16_t>(turn);
    el.value[2] = 0.0f;
  }
  el.alpha = 200;
  el.tilt = static_cast<int16_t>(RandomIn(0, 359));
  el.value[0] = -2.0f;
  el.value[1] = 0.0f;
}

void SetupBurstPicture(CEffect& e, const char* picture, int variant) {
  FollowOwner(e);
  const int f = e.m_frame;
  if (f == 0 && variant == 0) PlaySoundAtEffect(e, "_heal_effect.wav", -40);
  if (f == 0 && variant == 1) PlaySoundAtEffect(e, EffectFileName("effect\\츈추.wav"), -80);
  // A negative frame is turned away first, since -4 % 4 is also 0 and would pass the last test.
  if (f < 0 || f > kLastBurstFrame || f % kBurstEvery != 0) return;
  const bool single = variant == 2;
  CEffectPrimitive* p =
      single ? SpawnLayered(e, kBurstKind, {picture, picture}, 0, kBlended)
             : SpawnLayered(e, kBurstKind, {"effect\\pok1.tga", "effect\\pok3.tga"}, 0, kBlended);
  if (!p) return;
  // Both branches supply two pictures; for variant 2 the same one fills both slots, so this count
  // holds either way.
  p->m_numTexture = 2;
  p->m_pos = e.m_pos;
  const uint8_t colour = variant == 0 || variant == 2 ? 11 : variant == 3 ? 18 : 1;
  for (int i = 0; i < (single ? 2 : 4); ++i) {
    PrimElement& el = p->m_element[i];
    el.active = 1;
    el.frame = 0;
    el.alpha = 0;
    float dx, dz;
    if (single) {
      el.radius = 2.0f + 0.1f * static_cast<float>(RandomIn(0, 10));
      dx = static_cast<float>(RandomIn(-9, 9));
      dz = static_cast<float>(RandomIn(-9, 9));
    } else {
      el.radius = 1.5f + 0.1f * static_cast<float>(RandomIn(0, 9));
      dx = static_cast<float>(RandomIn(-3, 3));
      dz = static_cast<float>(RandomIn(-3, 3));
    }
    el.pos = {e.m_pos.x + dx, e.m_pos.y - 6.0f, e.m_pos.z + dz};
    el.value[8] = 0;
    el.angle = 0;
    el.value[1] = 0;
    el.value[2] = 0.2f + 0.01f * static_cast<float>(RandomIn(0, 19));
    el.arc = 0;
    el.flag[0] = 0;
    el.flag[1] = 1;
    el.flag[2] = colour;
  }
}

void SetupRingPulses(CEffect& e, int variant) {
  if (e.m_frame % kPulseEvery != 0) return;
  CEffectPrimitive* p = SpawnLayered(e, kRingPulseKind, {"effect\\ring_white.tga"}, 0, kBlended);
  if (!p) return;
  // The field carries the variant's choice to the primitive: 1 gives 8, 2 gives 6, and the rest 4.
  p->m_scale = variant == 1 ? 8.0f : variant == 2 ? 6.0f : 4.0f;
  for (int i = 0; i < 3; ++i) {
    PrimElement& el = p->m_element[i];
    el.active = 1;
    el.arc = 360;
    el.width = 6.001f;
    el.alpha = 0;
    el.mode = 100;
    el.radius = 0;
    el.pos.y = 0;
    for (float& w : el.value) w = 0;
    for (uint8_t& d : el.flag) d = 1;
    // The three rings start at frames 0, -10 and -20, so each comes ten frames after the one
    // before, turned 25 degrees further and tilted one degree more.
    el.frame = -10 * i;
    el.angle = static_cast<int16_t>(25 * i);
    el.tilt = static_cast<int16_t>(2 + i);
  }
  PrimElement& off = p->m_element[3];
  off.active = 0;
  off.frame = 0;
  off.mode = 4;
}
