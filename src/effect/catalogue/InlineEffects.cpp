// Effects coded in the effect's own step, ids below 491: the cue tables that every such id reads (sounds,
// view effects, draw modes, tints) and the cases of the main dispatch.
#include "effect/catalogue/InlineEffects.h"

#include "effect/Effect.h"
#include "effect/catalogue/AniClipEffects.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/catalogue/InlineSteps.h"
#include "effect/primitives/EffectPrimitive.h"
#include "platform/Rand.h"
#include "session/Session.h"
#include "world/EffectHolder.h"
#include "world/GameActor.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// InWindow tests frame <= last, so with this value a window never closes. As a row's counterLast
// it means the formula is used on every frame and the held value is never reached.
constexpr int kOpen = INT_MAX;  // a window without an end

// ---- Sounds ----
struct SoundCue {
  // One sound on one frame. An id with several sounds has several neighbouring rows: 415 plays one
  // on frame 17 and another on frame 25, and 771 plays two on frame 1.
  int id;
  // Compared for equality with the effect's frame, so the cue is due on this frame alone.
  int frame;
  const char* name;  // UTF-8
  float y;
  SoundPlace place;
};
constexpr SoundPlace kOwner = SoundPlace::kOwner;
constexpr SoundPlace kAtEffect = SoundPlace::kEffect;
constexpr SoundPlace kListener = SoundPlace::kListener;

// Holds the sounds of the ids of both setup tables, the one below and the one in
// InlineRangeEffects.cpp. Rows must stay in ascending id order, equal ids side by side.
// CueSoundFile finds a row's converted name by its position here, so a row may be added anywhere
// the order allows.
constexpr SoundCue kSounds[] = {
    {30, 0, "effect\\unupagev_thunderstorm.wav", 0, kAtEffect},
    {41, 0, "effect\\EF_Omervin.wav", 0, kAtEffect},
    {65, 0, "effect\\alull_tozelmi.wav", 0, kAtEffect},
    {66, 0, "effect\\Upaketu_cure.wav", 0, kAtEffect},
    {68, 0, "effect\\st_mvp.wav", 0, kAtEffect},
    {69, 0, "effect\\erenka_zubuzafo.wav", 0, kAtEffect},
    {75, 0, "effect\\zibozu_gosifa.wav", 1, kAtEffect},
    {76, 0, "effect\\zibozu_zinukonnus.wav", 0, kAtEffect},
    {77, 0, "effect\\zibozu_resurrection.wav", 0, kAtEffect},
    {78, 0, "effect\\zibozu_recovery.wav", 0, kAtEffect},
    {83, 0, "effect\\zibozu_sanctuary.wav", 0, kAtEffect},
    {84, 60, "effect\\zibozu_dufarvunr.wav", 0, kAtEffect},
    {85, 15, "effect\\zibozu_odarbuzuzi.wav", 0, kAtEffect},
    {88, 0, "effect\\zibozu_pokigililu.wav", 0, kAtEffect},
    {91, 0, "effect\\zibozu_nurememeso.wav", 0, kAtEffect},
    {92, 0, "effect\\feleku_meteor.wav", 0, kAtEffect},
    {96, 75, "effect\\feleku_asiv_amuzek_a.wav", 0, kAtEffect},
    {97, 0, "effect\\feleku_asiv_amuzek_b.wav", 0, kAtEffect},
    {102, 30, "effect\\feleku_asiv_amuzek_b.wav", 0, kAtEffect},
    {103, 0, "effect\\black_weapon_efulemveli.wav", 0, kAtEffect},
    {106, 20, "effect\\erenka_tilizevol.wav", 0, kAtEffect},
    {107, 0, "effect\\erenka_uzozonotomik.wav", 0, kAtEffect},
    {108, 0, "effect\\erenka_gopitirpupot.wav", 0, kAtEffect},
    {111, 0, "effect\\erenka_bunikapugu.wav", 0, kAtEffect},
    {113, 0, "effect\\zibozu_topoze.wav", 1, kAtEffect},
    {120, 0, "effect\\ezarzob_cloaking.wav", 0, kAtEffect},
    {124, 0, "effect\\ezarzob_sabevasolaf.wav", 0, kAtEffect},
    {127, 0, "effect\\ezarzob_sabevasolaf.wav", 0, kAtEffect},
    {129, 10, "effect\\ezarzob_namzudenzolfe.wav", 0, kAtEffect},
    {130, 0, "effect\\todepa_oromomoltopopu.wav", 0, kAtEffect},
    {131, 0, "effect\\todepa_disabirofov.wav", 0, kAtEffect},
    {153, 0, "effect\\jm_kerabotinmutu.wav", 0, kAtEffect},
    {154, 15, "effect\\bs_refinesuccess.wav", 0, kAtEffect},
    {155, 5, "effect\\bs_refinefailed.wav", 0, kAtEffect},
    {204, 0, "_heal_effect.wav", -80, kAtEffect},
    {205, 0, "_heal_effect.wav", -80, kAtEffect},
    {206, 0, "_heal_effect.wav", -80, kAtEffect},
    {207, 0, "_heal_effect.wav", -80, kAtEffect},
    {208, 0, "effect\\츈추.wav", -80, kAtEffect},
    {209, 0, "effect\\츈추.wav", -80, kAtEffect},
    {210, 0, "_heal_effect.wav", -80, kAtEffect},
    {211, 0, "effect\\츈추.wav", -80, kAtEffect},
    {234, 0, "effect\\furb_spell breake.wav", 0, kAtEffect},
    // Heard as loud wherever the cross stands.
    {245, 0, "effect\\cru_holy cross.wav", 0, kListener},
    {250, 0, "effect\\todepa_oromomoltopopu.wav", 0, kAtEffect},
    {255, 10, "_enemy_hit_wind1.wav", -150, kAtEffect},
    {256, 10, "_enemy_hit_wind1.wav", -150, kAtEffect},
    {257, 10, "_enemy_hit_wind1.wav", -150, kAtEffect},
    {258, 10, "_enemy_hit_wind1.wav", -150, kAtEffect},
    {269, 6, "effect\\제네텨.wav", 0, kAtEffect},
    {270, 6, "effect\\제네텨.wav", 0, kAtEffect},
    {271, 6, "effect\\제네텨.wav", 0, kAtEffect},
    {272, 6, "effect\\제네텨.wav", 0, kAtEffect},
    {273, 0, "effect\\mon_첨소.wav", 0, kAtEffect},
    {305, 0, "effect\\p_success.wav", 0, kOwner},
    {306, 0, "effect\\p_failed.wav", 0, kOwner},
    {311, 0, "effect\\고성방가.wav", 0, kOwner},
    {369, 0, "effect\\todepa_oromomoltopopu.wav", 0, kAtEffect},
    {380, 25, "effect\\루뱀 즌규넝.wav", 0, kOwner},
    {390, 0, "effect\\black_sitivirvum.wav", 0, kAtEffect},
    {391, 0, "effect\\EF_NemOmerete.wav", 0, kAtEffect},
    {392, 0, "effect\\uteki_guard.wav", 0, kOwner},
    {403, 25, "effect\\annavonn_provoke.wav", 0, kOwner},
    {413, 5, "effect\\T_내려찍기.wav", 0, kOwner},
    {415, 17, "effect\\EF_hit2.wav", 0, kOwner},
    {415, 25, "effect\\EF_hit4.wav", 0, kOwner},
    {440, 0, "effect\\버횰파르몬.wav", 0, kAtEffect},
    {445, 30, "effect\\T_회피2.wav", 0, kOwner},
    {457, 5, "effect\\T_날라차기.wav", 0, kOwner},
    {466, 5, "effect\\T_돌려차기.wav", 0, kOwner},
    {501, 0, "effect\\EF_BeginSpell.wav", 0, kOwner},
    {502, 0, "effect\\EF_BeginSpell.wav", 0, kOwner},
    {505, 0, "effect\\zibozu_pokigililu.wav", 0, kAtEffect},
    {565, 0, "effect\\h_moonlight_1.wav", 0, kOwner},
    {566, 0, "effect\\h_moonlight_2.wav", 0, kOwner},
    {567, 0, "effect\\h_moonlight_3.wav", 0, kOwner},
    {568, 0, "levelup.wav", 0, kOwner},
    {593, 0, "_heal_effect.wav", 0, kOwner},
    {594, 0, "_heal_effect.wav", 0, kOwner},
    {595, 0, "_heal_effect.wav", 0, kOwner},
    {596, 0, "_heal_effect.wav", 0, kOwner},
    {597, 0, "_heal_effect.wav", 0, kOwner},
    {598, 0, "_heal_effect.wav", 0, kOwner},
    {599, 5, "effect\\EF_BeginSpell.wav", 0, kAtEffect},
    {602, 20, "effect\\ef_hit6.wav", 0, kOwner},
    {608, 45, "_heal_effect.wav", 0, kOwner},
    {609, 50, "caramel_die.wav", 0, kOwner},
    {635, 0, "effect\\셩애퓨.wav", 0, kOwner},
    {636, 0, "effect\\촘텰창.wav", 0, kOwner},
    {652, 0, "effect\\EF_hit2.wav", 0, kOwner},
    {668, 1, "effect\\dragonfear.wav", 0, kOwner},
    {677, 1, "effect\\wideb.wav", 0, kOwner},
    {708, 0, "effect\\feleku_kililbono.wav", 0, kAtEffect},
    {727, 1, "crimson_r.wav", 0, kAtEffect},
    {728, 1, "hell_in.wav", 0, kAtEffect},
    {734, 1, "chainlight.wav", 0, kAtEffect},
    {744, 0, "effect\\ezarzob_cloaking.wav", 0, kAtEffect},
    {745, 1, "aimed.wav", 0, kAtEffect},
    {746, 1, "arrowstorm.wav", 0, kAtEffect},
    {747, 1, "torrodok.wav", 0, kAtEffect},
    {748, 1, "torrodok.wav", 0, kAtEffect},
    {750, 0, "effect\\jm_kerabotinmutu.wav", 0, kAtEffect},
    {771, 1, "effect\\ezarzob_selasepovorir.wav", 0, kListener},
    {771, 1, "effect\\EF_PoisonAttack.wav", 0, kListener},
    {775, 0, "effect\\EF_BeginSpell.wav", 0, kOwner},
    {776, 45, "effect\\데스페라도.wav", 0, kListener},
    {795, 30, "effect\\feleku_asiv_amuzek_b.wav", 0, kAtEffect},
    {823, 1, "effect\\manhole.wav", 0, kListener},
};

// ---- View effects (each a long camera shake) ----
struct ViewCue {
  int id;
  // Both ends are included, and every is the stride in frames. The row of 563 (0, 99, 5) shakes on
  // frames 0, 5, 10 and so on to 95, twenty times in all; a row with first equal to last shakes
  // once.
  int first, last, every;
};
constexpr int kLongShake = 0;
constexpr ViewCue kViews[] = {
    {92, 40, 40, 1}, {102, 35, 35, 1}, {380, 30, 30, 1}, {387, 30, 30, 1},
    {563, 0, 99, 5}, {668, 1, 1, 1},   {795, 35, 35, 1},
};

// ---- Draw modes of the owner ----
// On the frames of the window (and of the stride), the bit is added when
// clear (or always); the counter is written with it: mul x frame / div + add
// up to frame counterLast, then held (or left alone when held is -1).
struct DrawModeCue {
  // One row drives one bit and at most one counter. An id that needs two modes at once has two
  // rows, as 446 does: 0x20000 for as long as it runs and 0x40 on frames 0 to 24, each with its
  // own counter.
  int id;
  uint32_t bit;
  int first, last, every;
  // Decides what happens when the owner already has the bit: true sets it regardless and still
  // writes the counter, false leaves both alone when AddOwnerDrawBit reports that nothing was
  // added.
  bool always;
  DrawCounter counter;
  // Whole-number arithmetic, multiplied before it is divided, so fractions are dropped: 544 (1, 8,
  // 0) gives 0 on frames 0 to 7, 1 on frame 8 and 25 on frame 200. The divisor must not be 0, so
  // rows without a counter carry 1.
  int mul, div, add;
  // 424 counts 0 to 199 with the frame and then stays at 200. 420 counts to 45 and, with -1, is
  // not written after that, though its bit is still added.
  int counterLast, held;
};
constexpr bool kAlways = true;
constexpr bool kWhenClear = false;
using DC = DrawCounter;
// The add column mostly shifts the count to the start of the window: 413 opens on frame 17 with 17
// - 17 = 0 and ends on frame 50 with 33. A negative factor counts down: 540 goes from 45 on frame
// 0 to 45 - 3 x 15 = 0 on frame 15. A factor of 0 gives a fixed value, as in 421, which starts
// where 420 finishes.
constexpr DrawModeCue kDrawModes[] = {
    {375, 0x8, 0, kOpen, 1, kWhenClear, DC::kNone, 0, 1, 0, kOpen, -1},
    {382, 0x4, 0, kOpen, 1, kWhenClear, DC::kNone, 0, 1, 0, kOpen, -1},
    {413, 0x20, 17, 50, 1, kWhenClear, DC::kTime, 1, 1, -17, kOpen, -1},
    {414, 0x40, 0, 17, 1, kWhenClear, DC::kTime, 2, 1, 0, kOpen, -1},
    {415, 0x80, 30, kOpen, 1, kWhenClear, DC::kTime, 1, 1, -30, kOpen, -1},
    {417, 0x100, 0, kOpen, 1, kWhenClear, DC::kTime, 1, 1, 0, 14, -1},
    {419, 0x200, 0, kOpen, 1, kWhenClear, DC::kNone, 0, 1, 0, kOpen, -1},
    {420, 0x10, 0, kOpen, 1, kWhenClear, DC::kShrink, 1, 1, 0, 45, -1},
    {421, 0x10, 0, kOpen, 1, kWhenClear, DC::kShrink, 0, 1, 45, kOpen, -1},
    {422, 0x400, 0, kOpen, 1, kWhenClear, DC::kGrow, 1, 1, 0, 45, -1},
    {423, 0x400, 0, kOpen, 1, kWhenClear, DC::kGrow, 0, 1, 45, kOpen, -1},
    {424, 0x800, 0, kOpen, 1, kWhenClear, DC::kCopyAlpha, 1, 1, 0, 199, 200},
    {425, 0x1000, 30, kOpen, 1, kAlways, DC::kTime, 1, 1, -30, kOpen, -1},
    {426, 0x2000, 0, kOpen, 1, kWhenClear, DC::kTime, 1, 1, 0, kOpen, -1},
    {427, 0x800, 0, kOpen, 1, kWhenClear, DC::kTime, 1, 1, 50, 149, -1},
    {442, 0x8000, 0, kOpen, 1, kWhenClear, DC::kFootprint, 1, 1, 0, kOpen, -1},
    {445, 0x10000, 36, kOpen, 1, kWhenClear, DC::kTime, 1, 1, -35, kOpen, -1},
    {446, 0x20000, 0, kOpen, 1, kWhenClear, DC::kGlowPhase, 1, 1, 0, kOpen, -1},
    {446, 0x40, 0, 24, 1, kWhenClear, DC::kTime, 1, 1, 11, kOpen, -1},
    {449, 0x4000, 0, kOpen, 1, kWhenClear, DC::kGlowPhase, 1, 1, 0, 50, -1},
    {458, 0x2000, 0, kOpen, 1, kWhenClear, DC::kTime, 1, 1, 0, kOpen, -1},
    {466, 0x40, 14, 49, 1, kWhenClear, DC::kTime, 1, 1, -14, kOpen, -1},
    {474, 0x2, 0, kOpen, 1, kWhenClear, DC::kNone, 0, 1, 0, kOpen, -1},
    {540, 0x10, 0, 15, 1, kWhenClear, DC::kShrink, -3, 1, 45, kOpen, -1},
    {542, 0x4000, 0, 150, 1, kWhenClear, DC::kGlowPhase, 1, 3, 0, kOpen, -1},
    {544, 0x40000, 0, kOpen, 1, kWhenClear, DC::kGlowPhase, 1, 8, 0, 200, 25},
    {548, 0x40000, 0, 16, 1, kAlways, DC::kGlowPhase, 3, 1, 0, kOpen, -1},
    {549, 0x4000, 0, 16, 1, kAlways, DC::kGlowPhase, 3, 1, 0, kOpen, -1},
    {550, 0x2000, 31, 50, 1, kAlways, DC::kTime, 1, 1, 0, kOpen, -1},
    {602, 0x2000, 21, kOpen, 1, kAlways, DC::kTime, 1, 1, 0, kOpen, -1},
    {625, 0x4000, 0, kOpen, 4, kWhenClear, DC::kGlowPhase, 0, 1, 20, kOpen, -1},
    {626, 0x40000, 0, kOpen, 4, kWhenClear, DC::kGlowPhase, 0, 1, 20, kOpen, -1},
    {655, 0x80000, 0, kOpen, 1, kWhenClear, DC::kCopyAlpha, 1, 1, 0, 199, 200},
    {656, 0x80000, 0, 39, 1, kWhenClear, DC::kCopyAlpha, -5, 1, 200, kOpen, -1},
    {667, 0x2, 0, kOpen, 1, kWhenClear, DC::kCopyAlpha, 8, 1, 0, 24, 200},
    {823, 0x100000, 0, kOpen, 1, kWhenClear, DC::kNone, 0, 1, 0, kOpen, -1},
};

// ---- Owner tints ----
enum class TintKind : uint8_t {
  kSteady,        // the row's bits (each when clear), then the colour
  kFlicker,       // even frames bit 0x1 and the colour, odd frames white
  kFlickerPulse,  // the same with bit 0x8 on every frame of the window
  kAlternate,     // the colour on even frames, white on odd ones, no bit
  kRandom,        // the row's bits, then a random colour
  kEvenBits,      // the row's bits on even frames, the colour on every frame
  kSixFrames,     // the row's bits; three frames dark grey, three the colour
  kFading,        // (205 - frame, 205 - frame, 255)
};
// Which fields count depends on the kind: kRandom ignores the colour, kFading reads only blue, and
// only kSteady, kRandom, kEvenBits and kSixFrames read the bits.
struct TintCue {
  int id;
  int first, last;
  uint32_t bits;
  int red, green, blue;
  TintKind kind;
};
// The window of a kFading row must end by frame 205, as red and green are 205 - frame: the row of
// 379 runs from 205 down to 5 on frame 200.
constexpr TintCue kTints[] = {
    {368, 0, kOpen, 0x1, 255, 100, 100, TintKind::kSteady},
    {369, 0, kOpen, 0, 255, 255, 160, TintKind::kSteady},
    {379, 0, 200, 0, 0, 0, 255, TintKind::kFading},
    {380, 30, 60, 0x1, 0, 0, 0, TintKind::kRandom},
    {385, 40, 70, 0x1, 200, 150, 50, TintKind::kSteady},
    {392, 0, 29, 0x8, 250, 250, 250, TintKind::kSixFrames},
    {396, 0, kOpen, 0x1 | 0x8, 255, 89, 182, TintKind::kSteady},
    {403, 0, 60, 0, 0, 0, 0, TintKind::kRandom},
    {500, 0, 30, 0, 0, 0, 255, TintKind::kFlickerPulse},
    {502, 0, 140, 0, 250, 250, 100, TintKind::kFlickerPulse},
    {505, 10, 35, 0, 250, 250, 100, TintKind::kFlicker},
    {521, 10, 50, 0, 255, 0, 0, TintKind::kFlickerPulse},
    {538, 0, 30, 0, 0, 255, 0, TintKind::kFlickerPulse},
    {599, 5, 25, 0, 250, 250, 100, TintKind::kFlicker},
    {602, 21, kOpen, 0, 250, 50, 50, TintKind::kAlternate},
    {750, 10, 40, 0x1, 155, 155, 255, TintKind::kEvenBits},
    {768, 0, 30, 0, 255, 0, 255, TintKind::kFlickerPulse},
};

// The cue tables are looked up by binary search: each is sorted by id.
template <typename Cue, size_t N>
constexpr bool SortedById(const Cue (&table)[N]) {
  // Equal ids pass, since an id may have several rows; only a step down in id fails.
  for (size_t i = 1; i < N; ++i)
    if (table[i].id < table[i - 1].id) return false;
  return true;
}
// A row put in the wrong place stops the build here. Without this check the binary search could
// miss rows silently, and an effect would lose its sound or tint.
static_assert(SortedById(kSounds) && SortedById(kViews) && SortedById(kDrawModes) && SortedById(kTints));

// Gives the rows of one id as a view into the table itself, in table order, and an empty view for
// an id without rows, so callers loop without a test. The rows are not copied, which CueSoundFile
// depends on.
template <typename Cue, size_t N>
std::span<const Cue> CuesOf(const Cue (&table)[N], int id) {
  const auto [first, last] =
      std::equal_range(std::begin(table), std::end(table), id, [](const auto& a, const auto& b) {
        // equal_range compares in both directions, row with id and id with row. The one generic
        // lambda serves both by checking whether its first argument is the plain int.
        if constexpr (std::is_same_v<std::decay_t<decltype(a)>, int>)
          return a < b.id;
        else
          return a.id < b;
      });
  return {first, last};
}

// The stride is counted from frame 0, not from the start of the window: a window starting on frame
// 3 with a stride of 5 would first be hit on frame 5. The stride must not be 0.
bool InWindow(int frame, int first, int last, int every = 1) {
  return frame >= first && frame <= last && frame % every == 0;
}

void AddBits(CEffect& e, uint32_t bits) {
  // Each bit goes in by itself, so one that the owner already has does not keep the others out:
  // for 0x1 | 0x8 the calls are made with 0x1 and then 0x8. The test of bit for zero ends the loop
  // once the shift has pushed it out of the top, which matters if the highest bit is in use. With
  // no bits the loop does not run.
  for (uint32_t bit = 1; bit && bit <= bits; bit <<= 1)
    if (bits & bit) AddOwnerDrawBit(e, bit);
}

// Applies one row to the owner for the current frame. The bit comes first and decides about the
// counter: a row that only adds when clear and finds the bit taken leaves the counter untouched as
// well, so it does not disturb a mode that is already running.
void RunDrawMode(CEffect& e, const DrawModeCue& c) {
  const int f = e.m_frame;
  // The owner is tested here because the branch for rows that always add writes to it directly.
  if (!InWindow(f, c.first, c.last, c.every) || !e.m_owner) return;
  if (c.always)
    e.m_owner->m_effectState |= c.bit;
  else if (!AddOwnerDrawBit(e, c.bit))
    return;
  // Past counterLast the counter takes the held value, or keeps what it has when held is -1. For
  // 667 that is 8 x 24 = 192 on frame 24 and 200 from frame 25 on.
  if (f <= c.counterLast)
    SetOwnerDrawCounter(e, c.counter, c.mul * f / c.div + c.add);
  else if (c.held >= 0)
    SetOwnerDrawCounter(e, c.counter, c.held);
}

// Applies one tint row for the current frame. Outside the window nothing is done, and no colour is
// put back here.
void RunTint(CEffect& e, const TintCue& c) {
  const int f = e.m_frame;
  if (!InWindow(f, c.first, c.last)) return;
  switch (c.kind) {
    case TintKind::kSteady:
      AddBits(e, c.bits);
      TintOwner(e, c.red, c.green, c.blue);
      break;
    case TintKind::kFlicker:
    case TintKind::kFlickerPulse:
      // Both flicker kinds share this call; the last argument is what adds the pulse bit.
      FlickerOwner(e, c.first, c.last, c.red, c.green, c.blue, c.kind == TintKind::kFlickerPulse);
      break;
    case TintKind::kAlternate:
      AlternateOwnerTint(e, c.first, c.last, c.red, c.green, c.blue);
      break;
    case TintKind::kRandom:
      AddBits(e, c.bits);
      TintOwnerRandomly(e);
      break;
    case TintKind::kEvenBits:
      // Only the bits wait for even frames; the colour is given on every frame of the window.
      if (f % 2 == 0) AddBits(e, c.bits);
      TintOwner(e, c.red, c.green, c.blue);
      break;
    case TintKind::kSixFrames: {
      AddBits(e, c.bits);
      // Frames 0 to 2 of each six are grey and 3 to 5 have the row's colour, so the window 0 to 29
      // of id 392 holds five full rounds.
      const bool light = f % 6 > 2;
      const int grey = 100;
      TintOwner(e, light ? c.red : grey, light ? c.green : grey, light ? c.blue : grey);
      break;
    }
    case TintKind::kFading:
      TintOwner(e, 205 - f, 205 - f, c.blue);
      break;
  }
}

// ---- Cases of single ids ----

// The enemy-hit sound of fire, one of two at random, then the animation.
bool StepFireHit(CEffect& e) {
  constexpr int kFireHitKind = 3;
  if (e.m_frame == 0) PlaySoundAtEffect(e, CSession::GetEnemyHitSound(kFireHitKind));
  return StepAniClip(e);
}

// The quagmire's sound is heard on about one launch in twelve.
bool StepQuagmire(CEffect& e) {
  // The frame is tested first, so a random number is drawn only on frame 0 and not in every step.
  if (e.m_frame == 0 && plat::Rand() % 12 == 0) PlaySoundAtEffect(e, "effect\\feleku_quagmire.wav", -100);
  return StepAniClip(e);
}

// Lives 9999 frames whatever its table life says.
bool StepLongAniClip(CEffect& e) {
  constexpr int32_t kLife = 9999;
  // Done on frame 0, before the rest of the step, so the longer life replaces the table's from the
  // start. The end of the animation is ignored below, which leaves this duration to decide when
  // the effect is over.
  if (e.m_frame == 0) e.m_duration = kLife;
  StepCues(e);
  StepAniClip(e);
  return true;
}

// The shock wave repeats its animation until it is stopped.
bool StepLoopingAniClip(CEffect& e) {
  // A false result means that the animation has ended; it is rewound in the same step, so the next
  // one plays from the beginning.
  if (!StepAniClip(e)) e.RewindAniClip();
  return true;
}

// The animation stands at the launch point (a world position), not over the owner.
bool StepAniClipAtLaunchPoint(CEffect& e) {
  // Without an owner there is no position to lend to the animation, and the false result ends the
  // effect.
  if (!e.m_owner) return false;
  // The owner's position is parked in m_vec2 and replaced by the launch point just for the call of
  // StepAniClip, then put back. Nothing may return between the two, or the owner would be left
  // standing at the launch point. m_vec2 is overwritten in every step, so it cannot hold anything
  // else for this effect.
  e.m_vec2 = e.m_owner->m_pos;
  e.m_owner->m_pos = e.m_launchOffset;
  const bool alive = StepAniClip(e);
  e.m_owner->m_pos = e.m_vec2;
  return alive;
}

// A poison cloud sprite, and the dark breath sprite, spawned on frame 0.
struct SpriteSpawn {
  // The settings that differ between the ids served by StepSpriteSpawn, which finds its row by
  // this id.
  int id;
  int32_t life;  // 0: the effect's own
  float rise;
  float scale;
  int32_t texFrameInterval;
  bool ownFlag;  // bit 0x200 in m_flags (else in m_renderFlag)
  bool loops;    // the sprite's motions start over (else it ends with them)
  bool darken;   // green and blue 0
  // A negative value leaves the primitive's own fade-out frame as it is.
  int32_t fadeOutFrame;
  const char* sprite;  // UTF-8, without extension
};
constexpr SpriteSpawn kSpriteSpawns[] = {
    {53, 0, 0, 1.5f, 2, true, false, false, -1, "이팩트\\PoisonHit"},
    {212, 65, 20, 0.8f, 1, false, true, true, 60, "이팩트\\DarkBreath"},
};
constexpr uint32_t kSpriteSpawnBit = 0x200;
constexpr int kSpriteKind = 5;

// All the work is done on frame 0; later steps only keep the effect going while the spawned sprite
// runs. An id without a row, or a spawn that gives no primitive, also returns true, so the effect
// lives on with nothing added.
bool StepSpriteSpawn(CEffect& e) {
  if (e.m_frame != 0) return true;
  const auto found = std::find_if(std::begin(kSpriteSpawns), std::end(kSpriteSpawns),
                                  [&](const SpriteSpawn& s) { return s.id == e.m_effectId; });
  if (found == std::end(kSpriteSpawns)) return true;
  const SpriteSpawn& s = *found;
  CEffectPrimitive* p = e.SpawnPrimitive(kSpriteKind, 0, 0, 0);
  if (!p) return true;
  // 53 has life 0 and takes the effect's duration; 212 gives its sprite 65 frames, with the
  // fade-out set to frame 60.
  p->m_duration = s.life ? s.life : e.m_duration;
  if (s.ownFlag)
    p->m_flags |= kSpriteSpawnBit;
  else
    p->m_renderFlag |= static_cast<int32_t>(kSpriteSpawnBit);
  // Subtracted from the offset the primitive already has, not set in its place: a rise of 20 makes
  // y smaller by 20.
  p->m_anchorOffset.y -= s.rise;
  p->m_scale = s.scale;
  p->m_texFrameInterval = s.texFrameInterval;
  if (s.darken) p->m_green = p->m_blue = 0;
  if (s.fadeOutFrame >= 0) p->m_fadeOutFrame = s.fadeOutFrame;
  p->m_isLoop = s.loops;
  SetEffectSprite(*p, s.sprite);
  p->ResetTrail();
  return true;
}

void LoadFirstTexture(CEffectPrimitive& p, const char* name) {
  // Asks for at least one slot, so that slot 0 exists for the load below, and keeps a larger count
  // if the primitive has one.
  p.SetTextureSlots(std::max<int32_t>(1, p.m_numTexture));
  p.LoadTexture(0, EffectFileName(name));
}

// A great blast sphere on frame 0.
bool StepBlastSphere(CEffect& e) {
  constexpr int kSphereKind = 14;
  if (e.m_frame != 0) return true;
  CEffectPrimitive* p = e.SpawnPrimitive(kSphereKind, 0, 0, 0);
  if (!p) return true;
  p->m_duration = 250;
  p->m_radius = 13.5f;
  p->m_anchorOffset.y = -10.0f;
  p->m_heading = 2.0f;
  p->m_alpha = 100.0f;
  LoadFirstTexture(*p, "effect\\대폭발.tga");
  return true;
}

// A turning curse picture over the owner on frame 0.
bool StepCursePicture(CEffect& e) {
  constexpr int kFlyingQuadKind = 15;
  if (e.m_frame != 0) return true;
  CEffectPrimitive* p = e.SpawnPrimitive(kFlyingQuadKind, 0, 0, 0);
  if (!p) return true;
  p->m_duration = 9999;
  p->m_heading = 0;
  p->m_headingSpeed = 4.5f;
  p->m_anchorOffset.y -= 30;
  p->m_widthSize = 4;
  p->m_heightSize = 4;
  LoadFirstTexture(*p, "effect\\curse.bmp");
  return true;
}

// A camera shake on frame 30, then 25 turns of 30 degrees and a blinking additive owner.
bool StepWhirl(CEffect& e) {
  // The camera shake comes from the row of 387 in kViews, on the same frame 30 on which the turns
  // begin.
  StepCues(e);
  const int f = e.m_frame;
  // Frames 30 to 54, both included, make 25 turns of 30 degrees, 750 in all.
  if (InWindow(f, 30, 54)) TurnOwner(e, 30);
  // Within frames 30 to 50 the bit is asked for on 30 to 34, 40 to 44 and 50, which gives the
  // blinking.
  if (InWindow(f, 30, 50) && f % 10 < 5) AddOwnerDrawBit(e, 0x1);
  return true;
}

// A flying kick: a forced pose from frame 5, the standing state back on frame 35.
bool StepFlyingKick(CEffect& e) {
  constexpr int kKickState = 27;
  StepCues(e);
  CEffectHolder* owner = e.m_owner;
  if (!owner) return true;
  // The cue sound of 457 is due on this same frame, so sound and pose start together.
  if (e.m_frame == 5) {
    owner->m_stateId = kKickState;
    owner->SetForceAnimation(96, 5, 5, 96, 5, 1, 25, 0);
  }
  // The state is changed back only if it is still the one set on frame 5; an owner that has gone
  // into another state in the meantime keeps it.
  if (e.m_frame == 35 && owner->m_stateId == kKickState) owner->m_stateId = CGameActor::kAttack;
  return true;
}

// Cue rows play only for ids whose step calls StepCues. The steps of 49, 53, 63, 95, 145, 185, 196
// and 212 do not, so a row added to the cue tables for one of them would have no effect until its
// step is changed too.
constexpr EffectSetupRow kRows[] = {
    {30, kCuesThenAniClip},
    {41, kCuesThenAniClip},
    {49, InlineSetup(&StepFireHit, kEndsOnFalse)},
    {53, InlineSetup(&StepSpriteSpawn, kLivesItsLife)},
    {63, InlineSetup(&StepBlastSphere, kLivesItsLife)},
    {65, kCuesThenAniClip},
    {66, kCuesThenAniClip},
    {68, kCuesThenAniClip},
    {69, kCuesThenAniClip},
    {75, kCuesThenAniClip},
    {76, kCuesThenAniClip},
    {77, kCuesThenAniClip},
    {78, kCuesThenAniClip},
    {83, kCuesThenAniClip},
    {84, kCuesThenAniClip},
    {85, kCuesThenAniClip},
    {88, kCuesThenAniClip},
    {91, kCuesThenAniClip},
    {92, kCuesThenAniClip},
    {95, InlineSetup(&StepQuagmire, kEndsOnFalse)},
    {96, kCuesThenAniClip},
    {97, kCuesThenAniClip},
    {102, kCuesThenAniClip},
    {103, kCuesThenAniClip},
    {106, kCuesThenAniClip},
    {107, kCuesThenAniClip},
    {108, kCuesThenAniClip},
    {111, kCuesThenAniClip},
    {113, kCuesThenAniClip},
    {120, InlineSetup(&StepCloak, kLivesItsLife)},
    {124, kCuesThenAniClip},
    {127, kCuesThenAniClip},
    {129, kCuesThenAniClip},
    {130, InlineSetup(&StepLongAniClip, kLivesItsLife)},
    {131, kCuesThenAniClip},
    {145, InlineSetup(&StepLoopingAniClip, kLivesItsLife)},
    {153, kCuesThenAniClip},
    {154, kCuesThenAniClip},
    {155, kCuesThenAniClip},
    {185, InlineSetup(&StepAniClipAtLaunchPoint, kEndsOnFalse)},
    {196, InlineSetup(&StepCursePicture, kLivesItsLife)},
    {204, kCuesThenAniClip},
    {205, kCuesThenAniClip},
    {206, kCuesThenAniClip},
    {207, kCuesThenAniClip},
    {208, kCuesThenAniClip},
    {209, kCuesThenAniClip},
    {210, kCuesThenAniClip},
    {211, kCuesThenAniClip},
    {212, InlineSetup(&StepSpriteSpawn, kLivesItsLife)},
    {234, kCuesThenAniClip},
    {245, kCuesThenAniClip},
    {250, InlineSetup(&StepLongAniClip, kLivesItsLife)},
    {255, kCuesThenAniClip},
    {256, kCuesThenAniClip},
    {257, kCuesThenAniClip},
    {258, kCuesThenAniClip},
    {269, kCuesThenAniClip},
    {270, kCuesThenAniClip},
    {271, kCuesThenAniClip},
    {272, kCuesThenAniClip},
    {273, kCuesThenAniClip},
    {375, kCues},
    {379, kCues},
    {380, kCues},
    {382, kCues},
    {385, kCues},
    {387, InlineSetup(&StepWhirl, kLivesItsLife)},
    {390, kCuesAniClip},
    {391, kCuesAniClip},
    {392, kCuesAniClip},
    {396, kCues},
    {403, kCues},
    {413, kCues},
    {414, kCues},
    {415, kCues},
    {417, kCues},
    {419, kCues},
    {420, kCues},
    {421, kCues},
    {422, kCues},
    {423, kCues},
    {424, kCues},
    {425, kCues},
    {426, kCues},
    {427, kCues},
    {440, kCuesAniClip},
    {442, kCues},
    {445, kCues},
    {446, kCues},
    {449, kCues},
    {457, InlineSetup(&StepFlyingKick, kLivesItsLife)},
    {458, kCues},
    {466, kCues},
    {474, kCues},
};

// The cue sounds' file names in the code page, converted once for all cues: a conversion looks the name
// up under a lock, and a launch of many effects plays their cues in the same frame.
const char* CueSoundFile(const SoundCue& c) {
  // A local static is filled on the first call, under the language's own guard, and one call
  // converts the whole table, whichever cue asked. Only the pointers are kept, so the text that
  // EffectFileName returns must stay valid for as long as cues are played.
  static const std::vector<const char*> files = [] {
    std::vector<const char*> names;
    names.reserve(std::size(kSounds));
    for (const SoundCue& sound : kSounds) names.push_back(EffectFileName(sound.name));
    return names;
  }();
  // The index is the row's distance from the start of kSounds: the row of 41 is the second, so
  // index 1. The argument must therefore be a reference to a row in the table; a copy would give a
  // meaningless index.
  return files[static_cast<size_t>(&c - std::begin(kSounds))];
}

}  // namespace

void WarmCues(const CEffect& e) {
  // Called for its side effect alone, the result is dropped. The first id with a sound converts
  // every name; an id without sounds converts nothing.
  for (const SoundCue& c : CuesOf(kSounds, e.m_effectId)) CueSoundFile(c);
}

// The shared step behind all cue-driven ids. For 602 the sound comes on frame 20, and from frame
// 21 on both the draw mode and the tint act on the owner, the mode first. It always returns true,
// so the cues never end an effect.
bool StepCues(CEffect& e) {
  const int id = e.m_effectId;
  // The frame is compared before the name is looked up, so steps without a due sound do not touch
  // the converted names.
  for (const SoundCue& c : CuesOf(kSounds, id))
    if (c.frame == e.m_frame) SoundOnFrame(e, c.frame, CueSoundFile(c), c.y, c.place);
  for (const ViewCue& c : CuesOf(kViews, id))
    if (InWindow(e.m_frame, c.first, c.last, c.every)) ShakeCamera(kLongShake);
  for (const DrawModeCue& c : CuesOf(kDrawModes, id)) RunDrawMode(e, c);
  for (const TintCue& c : CuesOf(kTints, id)) RunTint(e, c);
  return true;
}

bool StepCuesThenAniClip(CEffect& e) {
  // The cues run before the animation, so those due on its last step still play. Where the false
  // result ends the effect, a cue set later than the animation's end is never reached: the sound
  // of 96 needs an animation that is still running on frame 75.
  StepCues(e);
  return StepAniClip(e);
}

bool StepCuesAniClipEvery(CEffect& e) {
  StepCues(e);
  StepAniClip(e);
  return true;
}

// The cloak: the owner is faint for the effect's life, and the effect shows nothing of its own.
bool StepCloak(CEffect& e) {
  constexpr int kCloakAlpha = 50;
  StepCues(e);
  SetOwnerAlpha(e, kCloakAlpha);
  e.m_isVisible = 0;
  return true;
}

// The view is over a constant table that lives as long as the program, so callers may keep it.
std::span<const EffectSetupRow> InlineEffectSetupRows() { return kRows; }

void ForEachInlineEffectFile(void (*callback)(const char* utf8Name, void* context), void* context) {
  // Goes through the table row by row, so a sound shared by several ids, such as the heal sound,
  // is reported several times and the callback must cope with repeats. The sounds of the ids in
  // InlineRangeEffects.cpp are covered too, as they stand in the same table.
  for (const SoundCue& c : kSounds) callback(c.name, context);
  // Names that do not come from a cue or sprite row: the two fire-hit sounds and the files written
  // directly into the steps above. This list is kept by hand, so a file name added to a step has
  // to be added here as well.
  for (const char* name : {"_enemy_hit_fire1.wav", "_enemy_hit_fire2.wav", "effect\\feleku_quagmire.wav",
                           "effect\\대폭발.tga", "effect\\curse.bmp"})
    callback(name, context);
  for (const SpriteSpawn& s : kSpriteSpawns) callback(s.sprite, context);
}
