// Owner draw modes: each id switches one or two of its owner's draw modes on over a window of its frames
// and drives the mode's counter from its frame number; the owner's drawing step does the drawing.
#include "effect/catalogue/OwnerDrawModes.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/MsgIds.h"
#include "effect/Effect.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "world/EffectHolder.h"
#include "world/LocalPlayer.h"

#include <array>
#include <climits>
#include <iterator>
#include <utility>

namespace {

// Which of the owner's counters a mode reads.
enum class Counter : uint8_t { kNone, kShrink, kGrow, kCopyAlpha, kTime, kPhase, kFootprint };

// The value a counter takes on a frame; kKeep leaves the counter as it is.
constexpr int kKeep = INT_MIN;
using CounterValue = int (*)(int frame);

// No frame number exceeds it, so the window test never closes.
constexpr int kForever = INT_MAX;

// One draw mode of a row: which bit to set, on which frames, and how its counter follows the frame
// number.
struct ModeBit {
  // Zero marks an unused entry, which the step skips.
  uint32_t bit = 0;
  // Both ends are included: 17 to 50 is 34 frames.
  int first = 0, last = kForever;
  // Tested against the effect's frame number and not the distance from first; it must not be 0.
  int every = 1;        // only frames whose number this divides
  bool always = false;  // set the bit and counter even when another effect set the bit in this step
  Counter counter = Counter::kNone;
  // A plain function pointer, so the table's lambdas cannot capture anything. Null sets the bit
  // and leaves the counters alone.
  CounterValue value = nullptr;
};

// A sound for one exact frame; a null name marks an unused entry.
struct ModeSound {
  int frame = -1;
  const char* name = nullptr;  // UTF-8
  bool atListener = false;
};

// Entries a row leaves out take the defaults above, which the step reads as unused.
struct DrawModeRow {
  int effectId;
  ModeBit bits[2];
  ModeSound sounds[2];
};

// The lambdas shape each counter over time. Id 540 runs 45 - 3f, from 45 on frame 0 down to 0 on
// frame 15, its last. Id 420 climbs to 45 and then returns kKeep, so that level is no longer
// rewritten while the bit still is. Keep ids unique, since the lookup stops at the first match.
constexpr DrawModeRow kDrawModeRows[] = {
    {375, {{kEffGlow}}, {}},
    {382, {{0x4}}, {}},
    {413,
     {{kEffCrouch, 17, 50, 1, false, Counter::kTime, [](int f) { return f - 17; }}},
     {{5, "effect\\T_내려찍기.wav"}}},
    {414, {{kEffSpin, 0, 17, 1, false, Counter::kTime, [](int f) { return 2 * f; }}}, {}},
    {415,
     {{kEffHop, 30, kForever, 1, false, Counter::kTime, [](int f) { return f - 30; }}},
     {{17, "effect\\EF_hit2.wav"}, {25, "effect\\EF_hit4.wav"}}},
    {417,
     {{kEffWhiteFlash, 0, kForever, 1, false, Counter::kTime, [](int f) { return f < 15 ? f : kKeep; }}},
     {}},
    {419, {{kEffPulseRings}}, {}},
    {420,
     {{kEffShrink, 0, kForever, 1, false, Counter::kShrink, [](int f) { return f <= 45 ? f : kKeep; }}},
     {}},
    {421, {{kEffShrink, 0, kForever, 1, false, Counter::kShrink, [](int) { return 45; }}}, {}},
    {422, {{kEffGrow, 0, kForever, 1, false, Counter::kGrow, [](int f) { return f <= 45 ? f : kKeep; }}}, {}},
    {423, {{kEffGrow, 0, kForever, 1, false, Counter::kGrow, [](int) { return 45; }}}, {}},
    {424,
     {{kEffAura, 0, kForever, 1, false, Counter::kCopyAlpha, [](int f) { return f < 200 ? f : 200; }}},
     {}},
    {425, {{kEffShiftedCopies, 30, kForever, 1, true, Counter::kTime, [](int f) { return f - 30; }}}, {}},
    {426, {{kEffJitter, 0, kForever, 1, false, Counter::kTime, [](int f) { return f; }}}, {}},
    {427,
     {{kEffAura, 0, kForever, 1, false, Counter::kTime, [](int f) { return f < 150 ? f + 50 : kKeep; }}},
     {}},
    {442, {{kEffFootprints, 0, kForever, 1, false, Counter::kFootprint, [](int f) { return f; }}}, {}},
    {445,
     {{kEffRiseAway, 36, kForever, 1, false, Counter::kTime, [](int f) { return f - 35; }}},
     {{30, "effect\\T_회피2.wav"}}},
    {446,
     {{kEffDropIn, 0, kForever, 1, false, Counter::kPhase, [](int f) { return f; }},
      {kEffSpin, 0, 24, 1, false, Counter::kTime, [](int f) { return f + 11; }}},
     {}},
    {449,
     {{kEffBlueLayer, 0, kForever, 1, false, Counter::kPhase, [](int f) { return f <= 50 ? f : kKeep; }}},
     {}},
    {458, {{kEffJitter, 0, kForever, 1, false, Counter::kTime, [](int f) { return f; }}}, {}},
    {466,
     {{kEffSpin, 14, 49, 1, false, Counter::kTime, [](int f) { return f - 14; }}},
     {{5, "effect\\T_돌려차기.wav"}}},
    {474, {{kEffRedOutline}}, {}},
    {540, {{kEffShrink, 0, 15, 1, false, Counter::kShrink, [](int f) { return 45 - 3 * f; }}}, {}},
    {542, {{kEffBlueLayer, 0, 150, 1, false, Counter::kPhase, [](int f) { return f / 3; }}}, {}},
    {544,
     {{kEffRedLayer, 0, kForever, 1, false, Counter::kPhase,
       [](int f) { return f <= 200 ? static_cast<int>(static_cast<float>(f) * 0.125f) : 25; }}},
     {}},
    {548, {{kEffRedLayer, 0, 16, 1, true, Counter::kPhase, [](int f) { return 3 * f; }}}, {}},
    {549, {{kEffBlueLayer, 0, 16, 1, true, Counter::kPhase, [](int f) { return 3 * f; }}}, {}},
    {550, {{kEffJitter, 31, 50, 1, true, Counter::kTime, [](int f) { return f; }}}, {}},
    {625, {{kEffBlueLayer, 0, kForever, 4, false, Counter::kPhase, [](int) { return 20; }}}, {}},
    {626, {{kEffRedLayer, 0, kForever, 4, false, Counter::kPhase, [](int) { return 20; }}}, {}},
    {655,
     {{kEffGreenOutline, 0, kForever, 1, false, Counter::kCopyAlpha,
       [](int f) { return f < 200 ? f : 200; }}},
     {}},
    {656, {{kEffGreenOutline, 0, 39, 1, false, Counter::kCopyAlpha, [](int f) { return 200 - 5 * f; }}}, {}},
    {667,
     {{kEffRedOutline, 0, kForever, 1, false, Counter::kCopyAlpha,
       [](int f) { return f < 25 ? 8 * f : 200; }}},
     {}},
    {823, {{kEffTurn60}}, {{1, "effect\\manhole.wav", true}}},
};

// Byte-sized counters keep only the low 8 bits, so a footprint value of 300 is stored as 44. A
// mode whose value grows without limit wraps round.
void WriteCounter(CRenderObject& owner, Counter counter, int value) {
  const auto byte = static_cast<uint8_t>(value & 0xff);
  switch (counter) {
    case Counter::kNone:
      break;
    case Counter::kShrink:
      owner.m_shrinkLevel = byte;
      break;
    case Counter::kGrow:
      owner.m_growLevel = byte;
      break;
    case Counter::kCopyAlpha:
      owner.m_auraAlpha = byte;
      break;
    case Counter::kTime:
      // This counter is 16 bits wide and takes the full value, not the masked byte, so 300 stays
      // 300.
      owner.m_effectFrame = static_cast<uint16_t>(value);
      break;
    case Counter::kPhase:
      owner.m_colorLayerLevel = byte;
      break;
    case Counter::kFootprint:
      owner.m_footprintLevel = byte;
      break;
  }
}

const DrawModeRow* FindRow(int effectId) {
  for (const DrawModeRow& row : kDrawModeRows)
    if (row.effectId == effectId) return &row;
  return nullptr;
}

// The single step behind every id in the table. It looks up the row by effect id, plays the sounds
// due on this frame, then sets the bits whose window is open and writes their counters. It keeps
// nothing between calls: everything follows from m_frame and the owner's current bits.
bool StepDrawMode(CEffect& e) {
  const DrawModeRow* row = FindRow(e.m_effectId);
  // Without an owner nothing happens, not even the listener sounds.
  if (!row || !e.m_owner) return true;
  const int f = e.m_frame;
  for (const ModeSound& s : row->sounds) {
    if (!s.name || s.frame != f) continue;
    if (s.atListener)
      PlaySoundAtListener(e, EffectFileName(s.name));
    else
      PlaySoundAtOwner(e, EffectFileName(s.name));
  }
  CRenderObject& owner = *e.m_owner;
  for (const ModeBit& m : row->bits) {
    if (!m.bit) continue;
    // The first effect to set a bit also decides its counter: with ids 420 and 421 on one owner,
    // whichever steps first writes the shrink level. Nothing here clears a bit, so one left over
    // from the previous frame would stop the counter from advancing.
    if (!m.always && (owner.m_effectState & m.bit)) continue;
    // Id 625 has an interval of 4 and so acts on frames 0, 4, 8 and so on.
    if (f < m.first || f > m.last || f % m.every != 0) continue;
    // Set before the value is looked at, so the mode stays on when the counter is kept. Id 417 on
    // frame 20 still flashes, with the counter last written as 14.
    owner.m_effectState |= m.bit;
    if (!m.value) continue;
    const int value = m.value(f);
    if (value != kKeep) WriteCounter(owner, m.counter, value);
  }
  return true;
}

// Pairs a row's id with the shared step; being constexpr, it lets the setup table be built at
// compile time.
constexpr EffectSetupRow MakeRow(const DrawModeRow& row) {
  return {row.effectId, {&StepDrawMode, kLivesItsLife}};
}

// Expands the indices 0 to N-1 into one setup row per draw mode row, in the same order.
template <size_t... I>
constexpr std::array<EffectSetupRow, sizeof...(I)> MakeRows(std::index_sequence<I...>) {
  return {MakeRow(kDrawModeRows[I])...};
}

// Sized from kDrawModeRows, so a mode added there is registered without a second list to update.
constexpr auto kRows = MakeRows(std::make_index_sequence<std::size(kDrawModeRows)>{});

}  // namespace

std::span<const EffectSetupRow> OwnerDrawModeSetupRows() { return kRows; }

// The move is lasting: m_pos keeps the owner's place after the sound. The name is passed on as
// given, so a caller that needs EffectFileName applies it first, as StepDrawMode does.
void PlaySoundAtOwner(CEffect& effect, const char* name) {
  FollowOwner(effect);
  PlaySoundAtEffect(effect, name);
}
