// Skill and item sprite effects: one sprite particle per effect plays a ready-made ".spr"/".act" animation
// at the owner's feet (traps, fireworks, monster and item skills), the greeting sprites, and the rocket
// punch's four sprites flying to their target.
#include "effect/catalogue/SkillSprites.h"

#include "effect/Effect.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/catalogue/GroundAngles.h"
#include "effect/catalogue/InlineSteps.h"
#include "effect/catalogue/LayeredPieces.h"
#include "effect/primitives/EffectPrimitive.h"
#include "gfx/3dMatrix.h"
#include "world/EffectHolder.h"

#include <array>
#include <string>

namespace {

// Plays sprite animations for skills and items from two tables. kCases turns an effect id into a
// sprite number and a timed sound, and kSprites turns that number into files, timing, flags and an
// action. SkillSpriteCase runs on each frame, plays the timed sound and hands the number to
// SetupSkillSprite, which spawns on a single frame. The season sprites and the rocket punch have
// their own routines, and MakeRows joins all three groups into one table. SetAction follows the
// loading of the files in each routine.
constexpr int kSpriteKind = 5;
// Sprite flags: 0x100 ends the sprite at the target point, 0x200 draws it in its ".act" colours.
constexpr uint32_t kEndsAtTarget = 0x100;
// The same bit value serves m_flags here and m_renderFlag through kActColourRender; the two fields
// are set separately.
constexpr uint32_t kActColours = 0x200;
constexpr int32_t kPlainRender = 1;
constexpr int32_t kActColourRender = 0x200;
constexpr int kDefaultInterval = 2;
// SetAction's motion mode: play the action once from its first frame.
constexpr int kActionOnce = 1;

// How a sprite number picks its action.
enum class Pick : uint8_t {
  kNone,         // SetAction is not called
  kZero,         // action 0
  kHeadingFour,  // by the view-relative heading: 0, 3, 2, 1
  kHeadingEven,  // by the view-relative heading: 0, 6, 4, 2
  kRandom40,     // even: 4, odd: 0
  kRandom20,     // even: 2, odd: 0
  kRandom07,     // even: 0, odd: 7
};

// Bits that a row may combine. kPlainFlags and kNoFlags act on different fields: the first
// replaces m_renderFlag, the second clears m_flags.
enum Extra : uint8_t {
  kNoExtra = 0,
  kLoop = 0x1,        // the action repeats for the sprite's life
  kPlainFlags = 0x2,  // m_renderFlag exactly 1
  kNoFlags = 0x4,     // m_flags 0, alpha 220
  kRandomStep = 0x8,  // 3 to 7 logic frames per picture
  kTrap = kLoop | kPlainFlags,
};

// Before and after are relative to loading the sprite files and choosing the action in
// SetupSkillSprite. The sound column may be null just where this is kNone, since the other two
// values pass it straight on.
enum class SoundAt : uint8_t { kNone, kEffectBefore, kListenerAfter };

struct SpriteRow {
  int number;
  const char* stem;  // UTF-8, without ".spr"/".act"
  // Logic frames per picture; not read when the row has kRandomStep.
  int interval;
  float offsetY;
  uint8_t extra;
  Pick pick;
  SoundAt soundAt;
  const char* sound;
};

constexpr const char* kFirework = "effect\\itempokjuk.wav";

// Numbers have gaps (39 to 50, 54 to 60), so a row is found by its number and not by its position.
// Sounds here go with the spawn; a sound tied to another frame belongs in kCases. No number has a
// sound in both tables.
constexpr SpriteRow kSprites[] = {
    {0, "이팩트\\캐슬링", 2, 0, kNoExtra, Pick::kNone, SoundAt::kNone, nullptr},
    {1, "이팩트\\블러드러스트", 2, 0, kNoExtra, Pick::kNone, SoundAt::kEffectBefore,
     "effect\\h_blood_lust.wav"},
    {2, "이팩트\\item_thunder", 2, 0, kNoExtra, Pick::kNone, SoundAt::kNone, nullptr},
    {3, "이팩트\\item_cloud", 2, 0, kNoExtra, Pick::kNone, SoundAt::kNone, nullptr},
    {4, "이팩트\\item_curse", 2, 0, kNoExtra, Pick::kNone, SoundAt::kNone, nullptr},
    {5, "이팩트\\item_zzz", 2, 0, kNoExtra, Pick::kNone, SoundAt::kNone, nullptr},
    {6, "이팩트\\item_rain", 2, 0, kNoExtra, Pick::kNone, SoundAt::kNone, nullptr},
    {7, "이팩트\\m_ef01", 3, 0, kNoFlags, Pick::kNone, SoundAt::kEffectBefore, "effect\\ef_firehit.wav"},
    {8, "이팩트\\m_ef02", 4, 0, kNoExtra, Pick::kHeadingFour, SoundAt::kNone, nullptr},
    {9, "이팩트\\m_ef03", 4, 0, kNoExtra, Pick::kNone, SoundAt::kNone, nullptr},
    {10, "이팩트\\m_ef04", 4, 0, kLoop, Pick::kNone, SoundAt::kNone, nullptr},
    {11, "이팩트\\m_ef05", 4, 0, kNoExtra, Pick::kNone, SoundAt::kNone, nullptr},
    {12, "이팩트\\m_ef06", 4, 0, kNoExtra, Pick::kNone, SoundAt::kNone, nullptr},
    {13, "이팩트\\m_ef07", 4, 0, kNoExtra, Pick::kNone, SoundAt::kNone, nullptr},
    {14, "이팩트\\합격_", 2, 0, kNoExtra, Pick::kNone, SoundAt::kNone, nullptr},
    {15, "이팩트\\시행굴음챔", 4, 0, kNoExtra, Pick::kRandom40, SoundAt::kNone, nullptr},
    {16, "이팩트\\다다미", 6, -6.0f, kPlainFlags, Pick::kZero, SoundAt::kNone, nullptr},
    {17, "이팩트\\엠율범래", 4, 0, kNoExtra, Pick::kRandom20, SoundAt::kNone, nullptr},
    {18, "이팩트\\퓨균", 2, -6.0f, kNoExtra, Pick::kZero, SoundAt::kNone, nullptr},
    {19, "이팩트\\느츠텅", 0, -1.0f, kTrap | kRandomStep, Pick::kZero, SoundAt::kNone, nullptr},
    {20, "이팩트\\데스페라도", 4, 0, kNoExtra, Pick::kZero, SoundAt::kNone, nullptr},
    {21, "이팩트\\퀸카바브쥬미렌", 2, -1.0f, kTrap, Pick::kZero, SoundAt::kNone, nullptr},
    {22, "이팩트\\바움샤델실핀크", 2, -1.0f, kTrap, Pick::kZero, SoundAt::kNone, nullptr},
    {23, "이팩트\\핀쿤피무벤비", 2, -1.0f, kTrap, Pick::kZero, SoundAt::kNone, nullptr},
    {24, "이팩트\\파온젠오르토", 2, -1.0f, kTrap, Pick::kZero, SoundAt::kNone, nullptr},
    {25, "이팩트\\탈드무벨루로", 2, -1.0f, kTrap, Pick::kZero, SoundAt::kNone, nullptr},
    {26, "이팩트\\민탠차룜댕", 4, 0, kNoExtra, Pick::kZero, SoundAt::kNone, nullptr},
    {27, "이팩트\\린달움델토", 2, 0, kNoExtra, Pick::kZero, SoundAt::kNone, nullptr},
    {28, "이팩트\\스프레드", 4, 0, kNoExtra, Pick::kHeadingEven, SoundAt::kNone, nullptr},
    {29, "이팩트\\트래킹", 2, 0, kNoExtra, Pick::kZero, SoundAt::kNone, nullptr},
    {30, "이팩트\\준멈숑군베", 2, 0, kNoExtra, Pick::kZero, SoundAt::kNone, nullptr},
    {31, "이팩트\\어스퀘이크", 4, 0, kNoExtra, Pick::kZero, SoundAt::kNone, nullptr},
    {32, "이팩트\\폭죽_러브", 4, 0, kNoExtra, Pick::kZero, SoundAt::kListenerAfter, kFirework},
    {33, "이팩트\\폭죽_화이트데이", 4, 0, kNoExtra, Pick::kZero, SoundAt::kListenerAfter, kFirework},
    {34, "이팩트\\폭죽_발렌타인", 4, 0, kNoExtra, Pick::kZero, SoundAt::kListenerAfter, kFirework},
    {35, "이팩트\\폭죽_생일", 4, 0, kNoExtra, Pick::kZero, SoundAt::kListenerAfter, kFirework},
    {36, "이팩트\\폭죽_크리스마스", 4, 0, kNoExtra, Pick::kZero, SoundAt::kListenerAfter, kFirework},
    {37, "이팩트\\mobile_ef04", 4, 0, kNoExtra, Pick::kZero, SoundAt::kNone, nullptr},
    {38, "이팩트\\lurveki", 4, 0, kNoExtra, Pick::kZero, SoundAt::kListenerAfter, "effect\\t_에너지방출.wav"},
    {39, "이팩트\\brevo", 4, 0, kNoExtra, Pick::kZero, SoundAt::kListenerAfter, "effect\\루뱀 즌규넝.wav"},
    {50, "이팩트\\기본트랩", 2, -1.0f, kTrap, Pick::kZero, SoundAt::kNone, nullptr},
    {51, "이팩트\\담황색트랩", 2, -1.0f, kTrap, Pick::kZero, SoundAt::kNone, nullptr},
    {52, "이팩트\\암청색트랩", 2, -1.0f, kTrap, Pick::kZero, SoundAt::kNone, nullptr},
    {53, "이팩트\\자홍색트랩", 2, -1.0f, kTrap, Pick::kZero, SoundAt::kNone, nullptr},
    {54, "이팩트\\청록색트랩", 2, -1.0f, kTrap, Pick::kZero, SoundAt::kNone, nullptr},
    {60, "몬스터\\nurel", 4, -8.0f, kNoExtra, Pick::kRandom07, SoundAt::kNone, nullptr},
};

// The sprite number that waits for its frame; every other number spawns on frame 0.
constexpr int kLateNumber = 30;
// An effect with this number must last beyond frame 30, or its sprite is never spawned.
constexpr int kLateFrame = 30;

// Null for a number without a row, which SetupSkillSprite tests for.
const SpriteRow* FindSprite(int number) {
  for (const SpriteRow& row : kSprites)
    if (row.number == number) return &row;
  return nullptr;
}

// The action of a view-relative heading by quadrant.
int QuarterAction(int heading, const int (&actions)[4]) { return actions[(heading / 90) % 4]; }
// One action per quarter turn, indexed by heading / 90 modulo 4: 200 gives index 2 and action 2,
// and 360 wraps to index 0. The heading must not be negative, as -90 would give index -1.
constexpr int kFourWay[4] = {0, 3, 2, 1};
constexpr int kEvenWay[4] = {0, 6, 4, 2};

// The heading that turns the sprite away from the launch point.
int AwayHeading(const CEffect& e) {
  // The difference runs from the launch point to the effect's position, so swapping the operands
  // would turn the sprite round by half a turn.
  return ViewRelativeHeading(e.m_pos.x - e.m_launchOffset.x, e.m_pos.z - e.m_launchOffset.z);
}

// Returns -1 when no action is to be set, and the caller then skips SetAction. The random picks
// are evenly split, since 0 to 32767 holds as many even as odd numbers.
int PickAction(const CEffect& e, Pick pick) {
  switch (pick) {
    case Pick::kNone:
      return -1;
    case Pick::kZero:
      return 0;
    case Pick::kHeadingFour:
      return QuarterAction(AwayHeading(e), kFourWay);
    case Pick::kHeadingEven:
      return QuarterAction(AwayHeading(e), kEvenWay);
    case Pick::kRandom40:
      return RandomIn(0, 32767) % 2 == 0 ? 4 : 0;
    case Pick::kRandom20:
      return RandomIn(0, 32767) % 2 == 0 ? 2 : 0;
    case Pick::kRandom07:
      return RandomIn(0, 32767) % 2 == 0 ? 0 : 7;
  }
  return -1;
}

// A kind-5 sprite living the effect's life, drawn in its ".act" colours, two frames a picture, once.
CEffectPrimitive* SpawnSprite(CEffect& e) {
  CEffectPrimitive* p = e.SpawnPrimitive(kSpriteKind, 0, 0, 0);
  if (!p) return nullptr;
  // Copied once at the spawn, so a later change to the effect's duration does not reach the sprite
  // through this field.
  p->m_duration = e.m_duration;
  p->m_anchorOffset.y = 0;
  p->m_texFrameInterval = kDefaultInterval;
  p->m_isLoop = false;
  return p;
}

// Sound of the case, then the routine: the cases that play one first.
struct SpriteCase {
  int effectId;
  int number;
  // Set to -1 in the rows without a sound; the null sound pointer is what really keeps them
  // silent.
  int soundFrame;
  const char* sound;  // UTF-8
  bool atListener;
};

// Several ids run against the order of the sprite numbers (739 to 743 map to 53, 52, 51, 54 and
// 50), so a number cannot be worked out from its id. Each id appears once, and the search stops at
// the first match.
constexpr SpriteCase kCases[] = {
    {570, 0, -1, nullptr, false},
    {571, 1, -1, nullptr, false},
    {576, 2, -1, nullptr, false},
    {577, 3, -1, nullptr, false},
    {578, 4, -1, nullptr, false},
    {579, 5, -1, nullptr, false},
    {580, 6, -1, nullptr, false},
    {583, 7, -1, nullptr, false},
    {584, 8, 5, "effect\\맹귬세뵹.wav", false},
    {585, 9, -1, nullptr, false},
    {586, 10, -1, nullptr, false},
    {587, 11, -1, nullptr, false},
    {588, 12, -1, nullptr, false},
    {589, 13, -1, nullptr, false},
    {612, 14, -1, nullptr, false},
    {630, 15, 0, "effect\\시행굴음챔.wav", false},
    {631, 16, -1, nullptr, false},
    {632, 17, 0, "effect\\엠율범래.wav", false},
    {633, 18, 0, "effect\\퓨균.wav", false},
    {634, 19, -1, nullptr, false},
    {637, 20, 10, "effect\\데스페라도.wav", false},
    {638, 21, -1, nullptr, false},
    {639, 22, -1, nullptr, false},
    {640, 23, -1, nullptr, false},
    {641, 24, -1, nullptr, false},
    {642, 25, -1, nullptr, false},
    {643, 26, 20, "effect\\민탠차룜댕.wav", false},
    {644, 27, 0, "effect\\튜헬툐래을.wav", false},
    {645, 28, -1, nullptr, false},
    {647, 29, -1, nullptr, false},
    {648, 30, 25, "effect\\준멈숑군베.wav", true},
    {666, 31, 0, "effect\\earth_quake.wav", false},
    {682, 32, -1, nullptr, false},
    {683, 33, -1, nullptr, false},
    {684, 34, -1, nullptr, false},
    {685, 35, -1, nullptr, false},
    {686, 36, -1, nullptr, false},
    {707, 37, -1, nullptr, false},
    {729, 38, -1, nullptr, false},
    {730, 39, -1, nullptr, false},
    {739, 53, -1, nullptr, false},
    {740, 52, -1, nullptr, false},
    {741, 51, -1, nullptr, false},
    {742, 54, -1, nullptr, false},
    {743, 50, -1, nullptr, false},
    {797, 60, 0, "effect\\kz_ibamozulnedapu.wav", true},
};

// The earthquake shakes the camera on these frames, after its sprite.
constexpr int kQuakeId = 666;
constexpr int kQuakeShakes[] = {0, 35, 70};
// The pass sprite's id also plays its ".str" animation.
constexpr int kPassId = 612;

// Finds the row again on each call by the effect's id. It returns true even without a match, so it
// never ends the effect itself.
bool SkillSpriteCase(CEffect& e) {
  for (const SpriteCase& c : kCases) {
    if (c.effectId != e.m_effectId) continue;
    FollowOwner(e);
    // Compared before SetupSkillSprite runs, because that call may change m_frame.
    if (c.sound && e.m_frame == c.soundFrame) {
      if (c.atListener)
        PlaySoundAtListener(e, EffectFileName(c.sound));
      else
        PlaySoundAtEffect(e, EffectFileName(c.sound));
    }
    SetupSkillSprite(e, c.number);
    // Placed after SetupSkillSprite, so a restart that has just been turned into frame 0 shakes
    // the camera as well.
    if (c.effectId == kQuakeId)
      for (int f : kQuakeShakes)
        if (e.m_frame == f) ShakeCamera(0);
    // Called on every frame to move the animation on. Its result is dropped, so the end of the
    // clip does not end the effect.
    if (c.effectId == kPassId) e.UpdateAniClip(0, -80, 0);
    break;
  }
  return true;
}

// The position is the variant passed to SetupSeasonSprite: 363 is variant 0 and 545 is variant 4.
// Reordering the ids would swap their sprites.
constexpr int kSeasonIds[] = {363, 364, 509, 519, 545};

bool SeasonCase(CEffect& e) {
  for (int v = 0; v < 5; ++v)
    if (kSeasonIds[v] == e.m_effectId) SetupSeasonSprite(e, v);
  return true;
}

bool RocketPunchCase(CEffect& e) {
  SetupRocketPunch(e);
  return true;
}

// Lays out the N cases first, then the five season ids, then the rocket punch, hence N + 6. With
// the 46 cases above that makes 52 rows: seasons at 46 to 50, the punch at 51. Another season id
// needs a larger array and higher loop bounds here and in SeasonCase.
template <size_t N>
constexpr std::array<EffectSetupRow, N + 6> MakeRows(const SpriteCase (&cases)[N]) {
  std::array<EffectSetupRow, N + 6> rows{};
  for (size_t i = 0; i < N; ++i) rows[i] = {cases[i].effectId, {&SkillSpriteCase, kLivesItsLife}};
  for (size_t i = 0; i < 5; ++i) rows[N + i] = {kSeasonIds[i], {&SeasonCase, kLivesItsLife}};
  rows[N + 5] = {806, {&RocketPunchCase, kLivesItsLife}};
  return rows;
}

constexpr auto kRows = MakeRows(kCases);

}  // namespace

// The span points into a table that lives as long as the program, so callers may keep it.
std::span<const EffectSetupRow> SkillSpriteSetupRows() { return kRows; }

void SetupSkillSprite(CEffect& e, int number) {
  FollowOwner(e);
  const int spawnFrame = number == kLateNumber ? kLateFrame : 0;
  // Makes a restarted effect spawn again. Number 30 does not spawn at once on a restart, but
  // counts up to frame 30 once more.
  if (e.m_frame == CEffect::kRestartFrame) e.m_frame = 0;
  if (e.m_frame != spawnFrame) return;
  CEffectPrimitive* p = SpawnSprite(e);
  if (!p) return;
  // Adding works like setting the bit only while that bit is still clear, so these lines must run
  // once per sprite. Adding 0x200 twice would carry into 0x400.
  p->m_renderFlag += kActColourRender;
  p->m_flags += kActColours;
  // The row's values replace the defaults from SpawnSprite. Without a row the sprite keeps those
  // defaults and gets no files and no action.
  const SpriteRow* row = FindSprite(number);
  if (row) {
    // The remainder is 0 to 4, which gives 3 to 7.
    p->m_texFrameInterval = row->extra & kRandomStep ? 3 + RandomIn(0, 32767) % 5 : row->interval;
    p->m_anchorOffset.y = row->offsetY;
    // Drops the colour bit added to m_renderFlag above, while the one in m_flags stays. This must
    // therefore come after the addition.
    if (row->extra & kPlainFlags) p->m_renderFlag = kPlainRender;
    if (row->extra & kLoop) p->m_isLoop = true;
    // The reverse case: m_flags loses its colour bit and m_renderFlag keeps it.
    if (row->extra & kNoFlags) {
      p->m_flags = 0;
      p->m_alpha = 220;
    }
    if (row->soundAt == SoundAt::kEffectBefore) PlaySoundAtEffect(e, row->sound);
    SetSpriteFiles(*p, row->stem);
    const int action = PickAction(e, row->pick);
    if (action >= 0) p->SetAction(action, 16, kActionOnce);
    if (row->soundAt == SoundAt::kListenerAfter) PlaySoundAtListener(e, EffectFileName(row->sound));
  }
  p->ResetTrail();
}

void SetupSeasonSprite(CEffect& e, int variant) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  PlaySoundAtEffect(e, "effect\\vallentine.wav");
  CEffectPrimitive* p = SpawnSprite(e);
  if (!p) return;
  p->m_flags += kActColours;
  const char* stem = "이팩트\\vallentine";
  // Variants 0 and 1 share one file and differ in the action, which equals the variant. Variants 2
  // to 4 have files of their own and reset this to 0.
  int action = variant;
  switch (variant) {
    case 2:
      stem = "이팩트\\05vallentine";
      action = 0;
      break;
    case 3:
      stem = "이팩트\\fast";
      p->m_texFrameInterval = 4;
      action = 0;
      break;
    case 4:
      // Variant 4 alone gets the colour bit in m_renderFlag as well as in m_flags.
      p->m_renderFlag += kActColourRender;
      stem = "이팩트\\qm2effect";
      p->m_texFrameInterval = 4;
      action = 0;
      break;
    default:
      break;
  }
  SetSpriteFiles(*p, stem);
  p->SetAction(action, 16, kActionOnce);
  p->ResetTrail();
}

// Spawns one sprite on each of frames 0, 2, 4 and 6, so three fainter copies trail the first. Each
// copy takes its aim from the effect's launch point at the time of its own spawn, and here that
// point is the target.
void SetupRocketPunch(CEffect& e) {
  const int f = e.m_frame;
  if (f != 0 && f != 2 && f != 4 && f != 6) return;
  CEffectPrimitive* p = e.SpawnPrimitive(kSpriteKind, 0, 0, 0);
  if (!p) return;
  constexpr int32_t kFlight = 20;
  p->m_duration = kFlight;
  p->m_flags += kEndsAtTarget;
  p->m_anchorOffset = {0, -15.0f, 0};
  const float tx = e.m_launchOffset.x, tz = e.m_launchOffset.z;
  p->FaceTo(tx, tz);
  // Taken before the line below shifts m_roty into the positive range: a m_roty of -90 gives
  // heading 90 and then becomes 270.
  p->m_heading = -p->m_roty;
  if (p->m_roty < 0) p->m_roty += 360.0f;
  // Negative speed and negated angle together point the direction row at the target.
  p->m_speed = -(p->GetDistance(tx, tz) / static_cast<float>(kFlight));
  // The heading is cut to whole degrees for the matrix.
  p->m_matrix.MakeYRotation(GetRadian(static_cast<int>(p->m_heading)));
  p->m_scale = 1.0f;
  p->m_texFrameInterval = 1;
  // The leading sprite keeps its spawned alpha and takes the action file's colours. The copies on
  // frames 2, 4 and 6 get alpha 60, 40 and 20.
  if (f == 0)
    p->m_flags += kActColours;
  else
    p->m_alpha = static_cast<float>((8 - f) * 10);
  SetSpriteFiles(*p, "이팩트\\남_셀델쿠젤모");
  p->SetAction(QuarterAction(AwayHeading(e), kEvenWay), 16, kActionOnce);
  p->ResetTrail();
}
