// The effects coded in the effect's own step: sounds on their frames, lifetimes by animation or duration,
// owner tints and draw modes frame by frame, turns, owner messages, camera shakes and direct spawns.
#include "CatalogueFixture.h"
#include "SpriteWriter.h"
#include "effect/EffectDuration.h"
#include "effect/catalogue/EffectSetups.h"
#include "effect/catalogue/InlineSteps.h"
#include "world/ActorMsgIds.h"

#include <cstdio>
#include <cstring>

namespace mw = mapwriter;
namespace sw = spritewriter;

namespace {

// The owner as one step left it.
struct OwnerState {
  // Trace fills this struct by position from a braced list, so the fields here must keep the same
  // order as the values pushed there.
  uint32_t bits = 0;
  uint32_t color = 0;
  float facing = 0;
  uint16_t time = 0;
  // These counters hold one byte, so a long effect wraps: frame 300 of effect 442 is expected as
  // 300 & 0xff = 44.
  uint8_t shrink = 0, grow = 0, copyAlpha = 0, glowPhase = 0, footprint = 0;
  int state = 0;
};

// A white 16 x 16 square sprite of one motion of eight frames, named as the effects ask for it.
void WriteBlobSprite(TempDir& dir, const std::string& stem) {
  sw::Sprite spr;
  spr.palette = sw::SamplePalette();
  // Palette slot 1 becomes white, and the image below is 16 x 16 = 256 bytes of index 1, so each
  // pixel of the square is that white.
  spr.palette[1] = 0xFFFFFF;
  spr.palImages = {{16, 16, std::vector<uint8_t>(256, 1)}};
  sw::Act act;
  sw::Motion motion;
  sw::Clip clip;
  clip.width = clip.height = 16;
  motion.clips = {clip};
  // All eight motions are copies of one picture, so the square looks the same whichever motion is
  // on show when a test reads the screen.
  act.actions.push_back({std::vector<sw::Motion>(8, motion), 4.0f});
  dir.Write("data/sprite/이팩트/" + stem + ".spr", sw::WriteSpr(spr));
  dir.Write("data/sprite/이팩트/" + stem + ".act", sw::WriteAct(act));
}

// The probe is handed a free function, which cannot reach the fixture, so the values it receives
// are gathered in a global.
std::vector<int> g_views;
void RecordView(int value) { g_views.push_back(value); }

class InlineEffectsTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    // The global outlives each test, so values left by an earlier one have to go before the probe
    // is attached.
    g_views.clear();
    SetViewEffectProbe(&RecordView);
  }
  void TearDown() override {
    // The probe comes off before the base class tears down, so nothing after this test is recorded
    // in g_views.
    SetViewEffectProbe(nullptr);
    CatalogueTest::TearDown();
  }

  // The id's ".str" animation: one layer that runs until frame `last`.
  void WriteClip(int id, int last = 90) {
    mw::Str clip;
    mw::StrLayer layer;
    mw::StrKey first;
    mw::StrKey end;
    end.frame = last;
    layer.keys = {first, end};
    // The clip gets an empty layer first and the keyed layer second; only the second has keys, and
    // its end key sets the length.
    clip.layers = {mw::StrLayer{}, layer};
    int variants = 0;
    const char* name = GetEffectStrName(id, false, &variants);
    // A failed ASSERT returns from this helper only; the calling test goes on, with the failure
    // recorded.
    ASSERT_NE(*name, '\0') << id;
    // With no variants the name is used as it stands. Otherwise it is a printf pattern, and a file
    // is written for each number from 1 up to the count, so that whichever variant is asked for
    // exists.
    if (variants == 0) {
      WriteStr(name, clip);
      return;
    }
    for (int v = 1; v <= variants; ++v) {
      char numbered[96];
      std::snprintf(numbered, sizeof numbered, name, v);
      WriteStr(numbered, clip);
    }
  }

  // Launches id and runs `steps` steps, the owner drawn between steps (so the
  // engine clears its draw modes as it would on screen); the owner after each.
  std::vector<OwnerState> Trace(int id, int steps, CGameActor* owner = nullptr) {
    if (!owner) owner = AddOwner();
    m_owner = owner;
    std::vector<OwnerState> trace;
    // A launch that gives no effect returns an empty trace. Callers that assert the trace's size
    // stop there instead of calling back() on an empty vector.
    if (!owner->LaunchEffect(id, 0, 0, 0, 0)) return trace;
    for (int i = 0; i < steps; ++i) {
      owner->m_isDrawn = 1;
      Step();
      // Entry i holds the owner after the step of frame i, so looking at frame f takes f + 1
      // steps. The order of the values is that of OwnerState's fields.
      trace.push_back({owner->m_effectState, owner->m_color, owner->m_roty, owner->m_effectFrame,
                       owner->m_shrinkLevel, owner->m_growLevel, owner->m_auraAlpha, owner->m_colorLayerLevel,
                       owner->m_footprintLevel, owner->m_stateId});
    }
    return trace;
  }

  CGameActor* m_owner = nullptr;
};

// Drops the alpha byte, so a tint can be compared whatever the owner's transparency is.
uint32_t Rgb(uint32_t color) { return color & 0xffffffu; }
constexpr uint32_t kWhite = 0xffffff;

// ---- Sounds ----

struct SoundCase {
  int id;
  int frame;
  const char* name;  // UTF-8
};
// An id may have more than one row, as 415 does with sounds on frames 17 and 25. Each row gets a
// launch of its own and looks only for its own sound.
const SoundCase kSoundCases[] = {
    {30, 0, "effect\\unupagev_thunderstorm.wav"},
    {41, 0, "effect\\EF_Omervin.wav"},
    {65, 0, "effect\\alull_tozelmi.wav"},
    {66, 0, "effect\\Upaketu_cure.wav"},
    {68, 0, "effect\\st_mvp.wav"},
    {69, 0, "effect\\erenka_zubuzafo.wav"},
    {75, 0, "effect\\zibozu_gosifa.wav"},
    {76, 0, "effect\\zibozu_zinukonnus.wav"},
    {77, 0, "effect\\zibozu_resurrection.wav"},
    {78, 0, "effect\\zibozu_recovery.wav"},
    {83, 0, "effect\\zibozu_sanctuary.wav"},
    {84, 60, "effect\\zibozu_dufarvunr.wav"},
    {85, 15, "effect\\zibozu_odarbuzuzi.wav"},
    {88, 0, "effect\\zibozu_pokigililu.wav"},
    {91, 0, "effect\\zibozu_nurememeso.wav"},
    {92, 0, "effect\\feleku_meteor.wav"},
    {96, 75, "effect\\feleku_asiv_amuzek_a.wav"},
    {97, 0, "effect\\feleku_asiv_amuzek_b.wav"},
    {102, 30, "effect\\feleku_asiv_amuzek_b.wav"},
    {103, 0, "effect\\black_weapon_efulemveli.wav"},
    {106, 20, "effect\\erenka_tilizevol.wav"},
    {107, 0, "effect\\erenka_uzozonotomik.wav"},
    {108, 0, "effect\\erenka_gopitirpupot.wav"},
    {111, 0, "effect\\erenka_bunikapugu.wav"},
    {113, 0, "effect\\zibozu_topoze.wav"},
    {124, 0, "effect\\ezarzob_sabevasolaf.wav"},
    {127, 0, "effect\\ezarzob_sabevasolaf.wav"},
    {129, 10, "effect\\ezarzob_namzudenzolfe.wav"},
    {130, 0, "effect\\todepa_oromomoltopopu.wav"},
    {131, 0, "effect\\todepa_disabirofov.wav"},
    {153, 0, "effect\\jm_kerabotinmutu.wav"},
    {154, 15, "effect\\bs_refinesuccess.wav"},
    {155, 5, "effect\\bs_refinefailed.wav"},
    {204, 0, "_heal_effect.wav"},
    {207, 0, "_heal_effect.wav"},
    {208, 0, "effect\\츈추.wav"},
    {211, 0, "effect\\츈추.wav"},
    {234, 0, "effect\\furb_spell breake.wav"},
    {245, 0, "effect\\cru_holy cross.wav"},
    {250, 0, "effect\\todepa_oromomoltopopu.wav"},
    {255, 10, "_enemy_hit_wind1.wav"},
    {258, 10, "_enemy_hit_wind1.wav"},
    {269, 6, "effect\\제네텨.wav"},
    {272, 6, "effect\\제네텨.wav"},
    {273, 0, "effect\\mon_첨소.wav"},
    {305, 0, "effect\\p_success.wav"},
    {306, 0, "effect\\p_failed.wav"},
    {311, 0, "effect\\고성방가.wav"},
    {369, 0, "effect\\todepa_oromomoltopopu.wav"},
    {380, 25, "effect\\루뱀 즌규넝.wav"},
    {390, 0, "effect\\black_sitivirvum.wav"},
    {391, 0, "effect\\EF_NemOmerete.wav"},
    {392, 0, "effect\\uteki_guard.wav"},
    {403, 25, "effect\\annavonn_provoke.wav"},
    {413, 5, "effect\\T_내려찍기.wav"},
    {415, 17, "effect\\EF_hit2.wav"},
    {415, 25, "effect\\EF_hit4.wav"},
    {440, 0, "effect\\버횰파르몬.wav"},
    {445, 30, "effect\\T_회피2.wav"},
    {457, 5, "effect\\T_날라차기.wav"},
    {466, 5, "effect\\T_돌려차기.wav"},
    {501, 0, "effect\\EF_BeginSpell.wav"},
    {502, 0, "effect\\EF_BeginSpell.wav"},
    {505, 0, "effect\\zibozu_pokigililu.wav"},
    {565, 0, "effect\\h_moonlight_1.wav"},
    {566, 0, "effect\\h_moonlight_2.wav"},
    {567, 0, "effect\\h_moonlight_3.wav"},
    {568, 0, "levelup.wav"},
    {593, 0, "_heal_effect.wav"},
    {598, 0, "_heal_effect.wav"},
    {599, 5, "effect\\EF_BeginSpell.wav"},
    {602, 20, "effect\\ef_hit6.wav"},
    {608, 45, "_heal_effect.wav"},
    {609, 50, "caramel_die.wav"},
    {635, 0, "effect\\셩애퓨.wav"},
    {636, 0, "effect\\촘텰창.wav"},
    {652, 0, "effect\\EF_hit2.wav"},
    {668, 1, "effect\\dragonfear.wav"},
    {677, 1, "effect\\wideb.wav"},
    {708, 0, "effect\\feleku_kililbono.wav"},
    {727, 1, "crimson_r.wav"},
    {728, 1, "hell_in.wav"},
    {734, 1, "chainlight.wav"},
    {744, 0, "effect\\ezarzob_cloaking.wav"},
    {745, 1, "aimed.wav"},
    {746, 1, "arrowstorm.wav"},
    {747, 1, "torrodok.wav"},
    {748, 1, "torrodok.wav"},
    {750, 0, "effect\\jm_kerabotinmutu.wav"},
    {771, 1, "effect\\ezarzob_selasepovorir.wav"},
    {771, 1, "effect\\EF_PoisonAttack.wav"},
    {775, 0, "effect\\EF_BeginSpell.wav"},
    {776, 45, "effect\\데스페라도.wav"},
    {795, 30, "effect\\feleku_asiv_amuzek_b.wav"},
    {823, 1, "effect\\manhole.wav"},
    {120, 0, "effect\\ezarzob_cloaking.wav"},
};

// The sprite files of a stem are made once and kept: every later spawn gets the same files as the first,
// and the same as naming them in full.
TEST_F(InlineEffectsTest, ASpriteStemGivesItsFilesToEverySpawn) {
  WriteBlobSprite(m_dir, "square");
  CEffect* effect = AddOwner()->LaunchEffect(kPlainEffect, 0, 0, 0, 0);
  ASSERT_NE(effect, nullptr);
  // The reference primitive: its two files are named in full, and the names set from a stem below
  // are compared with these.
  CEffectPrimitive* named = effect->SpawnPrimitive(5, 0, 0, 0);
  named->SetSpr(EffectFileName("이팩트\\square.spr"));
  named->SetAct(EffectFileName("이팩트\\square.act"));
  ASSERT_NE(named->GetSprName(), nullptr);
  ASSERT_NE(named->GetActName(), nullptr);
  for (int spawn = 0; spawn < 3; ++spawn) {
    CEffectPrimitive* p = effect->SpawnPrimitive(5, 0, 0, 0);
    // The temporary string is gone once this statement ends, so the names read below must not
    // point into it.
    SetEffectSprite(*p, std::string("이팩트\\square").c_str());  // a stem in a passing buffer
    ASSERT_NE(p->GetSprName(), nullptr) << spawn;
    ASSERT_NE(p->GetActName(), nullptr) << spawn;
    EXPECT_STREQ(p->GetSprName(), named->GetSprName());
    EXPECT_STREQ(p->GetActName(), named->GetActName());
  }
}

TEST_F(InlineEffectsTest, EverySoundPlaysOnItsFrameAndNoOther) {
  for (const SoundCase& c : kSoundCases) {
    int variants = 0;
    // Effects that live by their animation would end in the first step without a file. The default
    // clip runs to frame 90, past the latest sound in the table, which is due on frame 75.
    if (*GetEffectStrName(c.id, false, &variants)) WriteClip(c.id);
  }
  for (const SoundCase& c : kSoundCases) {
    // Running to two frames past the due one also shows a sound that wrongly repeats right after
    // it.
    const EffectRun run = Run(c.id, c.frame + 3);
    // The table holds UTF-8, so a name goes through EffectFileName before it is compared with what
    // the run recorded.
    const std::string name = EffectFileName(c.name);
    EXPECT_TRUE(run.Sounded(name, c.frame)) << c.id << " " << c.name;
    // Only sounds of the same name are held to the row's frame, because an id with two rows also
    // plays the other row's sound.
    for (const auto& [frame, sound] : run.sounds)
      if (sound == name) {
        EXPECT_EQ(frame, c.frame) << c.id;
      }
    EXPECT_EQ(run.SpawnedTotal(), 0) << c.id;
    // Clearing the world removes the owner together with its effect, so the next row starts with
    // nobody else making a sound.
    m_world.ClearAll();
  }
}

TEST_F(InlineEffectsTest, AnEffectThatEndsWithItsAnimationNeverReachesALaterSound) {
  WriteClip(84, 30);  // its sound is due on frame 60
  // Eighty steps go well past frame 60, so the sound would be recorded if the effect were still
  // alive by then.
  const EffectRun run = Run(84, 80);
  EXPECT_TRUE(run.sounds.empty());
  // The bounds lie loosely around the clip's last frame, 30, and do not fix the exact step on
  // which the animation counts as finished.
  EXPECT_GT(run.endedAfterStep, 25);
  EXPECT_LT(run.endedAfterStep, 40);
}

TEST_F(InlineEffectsTest, TheFireHitAndQuagmireSoundsAreDrawnAtRandom) {
  std::set<std::string> fire;
  int quagmire = 0;
  // Sixty launches give both fire sounds ample chance to turn up. At one in twelve the quagmire
  // sounds about 5 times, so the bounds of 1 to 19 below leave room for luck.
  for (int i = 0; i < 60; ++i) {
    for (const auto& [frame, name] : Run(49, 1).sounds) fire.insert(name);
    quagmire += static_cast<int>(Run(95, 1).sounds.size());
  }
  EXPECT_EQ(fire, (std::set<std::string>{"_enemy_hit_fire1.wav", "_enemy_hit_fire2.wav"}));
  EXPECT_GT(quagmire, 0);
  EXPECT_LT(quagmire, 20);  // about one launch in twelve
}

// ---- Lifetimes ----

TEST_F(InlineEffectsTest, WithoutItsAnimationALifeByAnimationEndsInItsFirstStep) {
  // No clip is written in this test, so these ids find no animation and have nothing to wait for.
  for (int id : {30, 41, 49, 84, 92, 102, 153, 185, 204, 245, 273}) {
    const EffectRun run = Run(id, 5);
    EXPECT_EQ(run.endedAfterStep, 1) << id;
  }
}

TEST_F(InlineEffectsTest, TheOthersLiveTheirDuration) {
  // Animation or not, these live exactly their table life.
  for (int id : {305, 371, 379, 390, 413, 426, 446, 457, 491, 511, 548,
                 563, 599, 602, 605, 652, 657, 670, 731, 771, 855}) {
    // The life is read from the table rather than written here, so a changed duration needs no
    // change in this test.
    const int life = g_effectDuration[id];
    // The range check guards the run below: a life of 0 would give nothing to compare, and a very
    // long one would make the test slow.
    ASSERT_GT(life, 0) << id;
    ASSERT_LE(life, 400) << id;
    // Two steps beyond the life let an effect that ends too late show up as a wrong step number.
    const EffectRun run = Run(id, life + 2);
    EXPECT_EQ(run.endedAfterStep, life) << id;
    EXPECT_EQ(run.SpawnedTotal(), 0) << id;
  }
  for (int id : {130, 250}) {  // 9999 frames whatever the table says
    Run(id, 2);
    ASSERT_NE(m_effect, nullptr);
    EXPECT_EQ(m_effect->m_duration, 9999) << id;
  }
}

TEST_F(InlineEffectsTest, TheShockWaveRepeatsItsAnimation) {
  WriteClip(145, 10);
  // The clip ends at frame 10, yet after 100 steps the effect must still be alive (-1) with its
  // frame below 12. That is only possible if the frame was set back on the way.
  const EffectRun run = Run(145, 100);
  EXPECT_EQ(run.endedAfterStep, -1);
  ASSERT_NE(m_effect, nullptr);
  EXPECT_LT(m_effect->m_frame, 12);
}

TEST_F(InlineEffectsTest, EveryServedIdHasARowAndIdsWithoutCodeDoNothing) {
  for (int id : {30,  53,  63,  120, 145, 185, 196, 212, 375, 387, 457, 474,
                 305, 357, 368, 501, 605, 652, 655, 744, 749, 771, 823, 855})
    EXPECT_NE(FindEffectSetup(id), nullptr) << id;
  // An id without code stays alive through all 50 steps but neither sounds nor spawns.
  const EffectRun run = Run(591, 50);
  EXPECT_TRUE(run.sounds.empty());
  EXPECT_EQ(run.SpawnedTotal(), 0);
  EXPECT_EQ(run.endedAfterStep, -1);
}

// ---- Draw modes ----

struct DrawCase {
  int id;
  int frame;     // the frame whose step is looked at
  uint32_t bit;  // the bit expected set (0: none of `absent`)
  uint32_t absent;
  DrawCounter counter;
  // Compared only when `counter` names one; rows with kNone leave it at 0.
  int value;
};
using DC = DrawCounter;
// Rows often come in pairs around a change. Effect 414 has bit 0x40 on frame 17 and no longer on
// 18. Others show a counter's rate or limit: 420 counts 30 on frame 30 but stops at 45 by frame
// 60, and 542 counts a third of its frame, 100 / 3 = 33.
const DrawCase kDrawCases[] = {
    {375, 3, 0x8, 0, DC::kNone, 0},
    {382, 3, 0x4, 0, DC::kNone, 0},
    {413, 16, 0, 0x20, DC::kNone, 0},
    {413, 20, 0x20, 0, DC::kTime, 3},
    {414, 17, 0x40, 0, DC::kTime, 34},
    {414, 18, 0, 0x40, DC::kNone, 0},
    {415, 29, 0, 0x80, DC::kNone, 0},
    {415, 33, 0x80, 0, DC::kTime, 3},
    {417, 10, 0x100, 0, DC::kTime, 10},
    {417, 40, 0x100, 0, DC::kTime, 14},  // held from frame 14 on
    {419, 3, 0x200, 0, DC::kNone, 0},
    {420, 30, 0x10, 0, DC::kShrink, 30},
    {420, 60, 0x10, 0, DC::kShrink, 45},
    {421, 1, 0x10, 0, DC::kShrink, 45},
    {422, 45, 0x400, 0, DC::kGrow, 45},
    {423, 2, 0x400, 0, DC::kGrow, 45},
    {424, 150, 0x800, 0, DC::kCopyAlpha, 150},
    {424, 250, 0x800, 0, DC::kCopyAlpha, 200},
    {425, 40, 0x1000, 0, DC::kTime, 10},
    {426, 7, 0x2000, 0, DC::kTime, 7},
    {427, 100, 0x800, 0, DC::kTime, 150},
    {427, 180, 0x800, 0, DC::kTime, 199},
    {442, 300, 0x8000, 0, DC::kFootprint, 300 & 0xff},
    {445, 35, 0, 0x10000, DC::kNone, 0},
    {445, 40, 0x10000, 0, DC::kTime, 5},
    {446, 10, 0x20000 | 0x40, 0, DC::kTime, 21},
    {446, 30, 0x20000, 0x40, DC::kGlowPhase, 30},
    {449, 59, 0x4000, 0, DC::kGlowPhase, 50},
    {458, 12, 0x2000, 0, DC::kTime, 12},
    {466, 20, 0x40, 0, DC::kTime, 6},
    {474, 3, 0x2, 0, DC::kNone, 0},
    {540, 5, 0x10, 0, DC::kShrink, 30},
    {540, 16, 0, 0x10, DC::kNone, 0},
    {542, 100, 0x4000, 0, DC::kGlowPhase, 33},
    {544, 100, 0x40000, 0, DC::kGlowPhase, 12},
    {544, 250, 0x40000, 0, DC::kGlowPhase, 25},
    {548, 16, 0x40000, 0, DC::kGlowPhase, 48},
    {549, 10, 0x4000, 0, DC::kGlowPhase, 30},
    {550, 40, 0x2000, 0, DC::kTime, 40},
    {550, 51, 0, 0x2000, DC::kNone, 0},
    {602, 30, 0x2000, 0x1, DC::kTime, 30},
    {625, 8, 0x4000, 0, DC::kGlowPhase, 20},
    {625, 9, 0, 0x4000, DC::kNone, 0},
    {626, 12, 0x40000, 0, DC::kGlowPhase, 20},
    {655, 100, 0x80000, 0, DC::kCopyAlpha, 100},
    {656, 10, 0x80000, 0, DC::kCopyAlpha, 150},
    {667, 10, 0x2, 0, DC::kCopyAlpha, 80},
    {667, 40, 0x2, 0, DC::kCopyAlpha, 200},
    {823, 5, 0x100000, 0, DC::kNone, 0},
    {368, 5, 0x1, 0, DC::kNone, 0},
    {385, 40, 0x1, 0, DC::kNone, 0},
    {385, 71, 0, 0x1, DC::kNone, 0},
    {387, 41, 0x1, 0, DC::kNone, 0},
    {387, 46, 0, 0x1, DC::kNone, 0},
    {392, 10, 0x8, 0, DC::kNone, 0},
    {396, 7, 0x1 | 0x8, 0, DC::kNone, 0},
    {500, 4, 0x1 | 0x8, 0, DC::kNone, 0},
    {500, 5, 0x8, 0x1, DC::kNone, 0},
    {750, 12, 0x1, 0, DC::kNone, 0},
    {750, 13, 0, 0x1, DC::kNone, 0},
    {403, 30, 0, 0xffffffff, DC::kNone, 0},
};

// Picks the owner's field that a table row speaks of. There is no default label, so a compiler can
// warn when a new counter is not handled here.
int CounterOf(const OwnerState& s, DrawCounter counter) {
  switch (counter) {
    case DC::kTime:
      return s.time;
    case DC::kShrink:
      return s.shrink;
    case DC::kGrow:
      return s.grow;
    case DC::kCopyAlpha:
      return s.copyAlpha;
    case DC::kGlowPhase:
      return s.glowPhase;
    case DC::kFootprint:
      return s.footprint;
    case DC::kNone:
      break;
  }
  return 0;
}

TEST_F(InlineEffectsTest, DrawModesAndTheirCountersFollowTheFrame) {
  for (const DrawCase& c : kDrawCases) {
    const std::vector<OwnerState> trace = Trace(c.id, c.frame + 1);
    ASSERT_EQ(trace.size(), static_cast<size_t>(c.frame + 1)) << c.id;
    const OwnerState& s = trace.back();
    // The comparison is masked, so other bits may be set too, while a row with two bits needs
    // both. A row with bit 0 passes here, and its real check is the next line; 403, with all bits
    // in `absent`, demands that none is set.
    EXPECT_EQ(s.bits & c.bit, c.bit) << c.id << " frame " << c.frame;
    EXPECT_EQ(s.bits & c.absent, 0u) << c.id << " frame " << c.frame;
    if (c.counter != DC::kNone) {
      EXPECT_EQ(CounterOf(s, c.counter), c.value) << c.id << " frame " << c.frame;
    }
    m_world.ClearAll();
  }
}

TEST_F(InlineEffectsTest, AModeAlreadySetInTheStepKeepsTheFirstEffectsCounter) {
  CGameActor* owner = AddOwner();
  // Both effects use bit 0x4000 and the same counter, so they compete for it in each step; 449 is
  // launched first and should win.
  owner->LaunchEffect(449, 0, 0, 0, 0);
  owner->LaunchEffect(542, 0, 0, 0, 0);
  // Thirty-one steps make frame 30 the last one run. There the two effects would write different
  // values, 30 and 30 / 3 = 10, so the result tells which one counted.
  for (int i = 0; i < 31; ++i) {
    owner->m_isDrawn = 1;
    Step();
  }
  EXPECT_EQ(owner->m_colorLayerLevel, 30);  // 449's frame, not 542's 10
}

// ---- Tints ----

struct TintCase {
  int id;
  int frame;
  uint32_t rgb;  // 0xRRGGBB after that frame's step
};
// Many rows mark the edges of a window: 500 is white on frame 29 and blue on 30, and 505 is tinted
// on 34 and white on 35. Others follow a fade: in 379 red and green go from 0xcd = 205 on frame 0
// to 205 - 199 = 6 on frame 199.
const TintCase kTintCases[] = {
    {368, 0, 0xff6464},  {369, 3, 0xffffa0},   {379, 0, 0xcdcdff},  {379, 199, 0x0606ff}, {385, 39, kWhite},
    {385, 40, 0xc89632}, {392, 1, 0x646464},   {392, 4, 0xfafafa},  {396, 0, 0xff59b6},   {500, 30, 0x0000ff},
    {500, 29, kWhite},   {502, 140, 0xfafa64}, {505, 35, kWhite},   {505, 34, 0xfafa64},  {521, 10, 0xff0000},
    {538, 2, 0x00ff00},  {599, 4, kWhite},     {599, 25, kWhite},   {599, 24, 0xfafa64},  {602, 22, 0xfa3232},
    {602, 23, kWhite},   {750, 11, 0x9b9bff},  {768, 30, 0xff00ff},
};

TEST_F(InlineEffectsTest, OwnerTintsFollowTheirWindowsAndLeaveTheLastColour) {
  for (const TintCase& c : kTintCases) {
    const std::vector<OwnerState> trace = Trace(c.id, c.frame + 1);
    ASSERT_EQ(trace.size(), static_cast<size_t>(c.frame + 1)) << c.id;
    EXPECT_EQ(Rgb(trace.back().color), c.rgb) << c.id << " frame " << c.frame;
    m_world.ClearAll();
  }
  // The window's last colour stays after it.
  EXPECT_EQ(Rgb(Trace(500, 60).back().color), 0x0000ffu);
  m_world.ClearAll();
  // A random colour on each frame of the window, its alpha kept.
  const std::vector<OwnerState> random = Trace(380, 62);
  std::set<uint32_t> colors;
  // The window covers 31 frames, 30 to 60. More than 20 different colours proves a fresh draw on
  // nearly every frame while allowing some repeats.
  for (int f = 30; f <= 60; ++f) colors.insert(Rgb(random[f].color));
  EXPECT_GT(colors.size(), 20u);
  // Frame 61 is the first after the window and must still carry the colour of frame 60.
  EXPECT_EQ(random[61].color, random[60].color);
  EXPECT_EQ(random[40].color >> 24, 0xffu);
  EXPECT_TRUE(random[40].bits & 0x1);
}

TEST_F(InlineEffectsTest, TheCloakMakesTheOwnerFaint) {
  for (int id : {120, 744}) {
    const std::vector<OwnerState> trace = Trace(id, 3);
    // The top byte is the alpha: the cloak sets it to 50 and leaves the colour itself white.
    EXPECT_EQ(trace.back().color >> 24, 50u) << id;
    EXPECT_EQ(Rgb(trace.back().color), kWhite) << id;
    m_world.ClearAll();
  }
}

// ---- Turns, poses, messages, shakes ----

TEST_F(InlineEffectsTest, TheCastingSpinTurnsOnlyInItsStates) {
  const std::vector<OwnerState> spin = Trace(501, 100);
  // 16 x 12 + 15 x 18 + 10 x 24 + 59 x 48 degrees, 360 taken off whenever it passes 360.
  float expected = 0;
  // Mirrors the effect's turn frame by frame. The total is 192 + 270 + 240 + 2832 = 3534 degrees,
  // and taking off nine full turns leaves 294.
  for (int f = 0; f < 100; ++f) {
    expected += f < 16 ? 12 : f < 31 ? 18 : f < 41 ? 24 : 48;
    // One subtraction is enough, because the largest turn in a step is 48 degrees.
    if (expected > 360) expected -= 360;
    ASSERT_LE(spin[f].facing, 360.0f);
  }
  EXPECT_FLOAT_EQ(spin.back().facing, expected);
  m_world.ClearAll();
  // Neither turns while the owner sits.
  struct Held {
    int id, state;
    bool turns;
  };
  for (const Held& h : {Held{501, CGameActor::kSit, false}, Held{775, CGameActor::kSit, false},
                        Held{775, CGameActor::kStand, true}}) {
    CGameActor* owner = AddOwner();
    owner->LaunchEffect(h.id, 0, 0, 0, 0);
    for (int i = 0; i < 10; ++i) {
      // The state is written again before each step, so every step starts in the wanted state even
      // if the one before changed it.
      owner->m_stateId = h.state;
      Step();
    }
    // The owner starts facing 0, so a facing other than 0 means that it was turned.
    EXPECT_EQ(owner->m_roty != 0, h.turns) << h.id << " " << h.state;
    m_world.ClearAll();
  }
}

TEST_F(InlineEffectsTest, TheWhirlShakesOnceAndTurnsTwentyFiveTimes) {
  const std::vector<OwnerState> trace = Trace(387, 60);
  // Expects a single call with the value 0, not an empty list.
  EXPECT_EQ(g_views, std::vector<int>{0});
  EXPECT_FLOAT_EQ(trace[29].facing, 0);
  // The turning starts after frame 29. Frames 30 to 54 are 25 turns of 30 degrees, 750 in all, and
  // less two full turns that leaves 30.
  EXPECT_FLOAT_EQ(trace[54].facing, 750 - 2 * 360);
  m_world.ClearAll();
  // The call recorded for 387 has to go, or it would be counted with those of 563.
  g_views.clear();
  // The shakes should stop after frame 95; running to frame 119 would show any that came later.
  Trace(563, 120);
  EXPECT_EQ(g_views.size(), 20u);  // frames 0, 5, ... 95
}

TEST_F(InlineEffectsTest, TheFlyingKickPosesTheOwnerAndLetsItStandAgain) {
  const std::vector<OwnerState> kick = Trace(457, 40);
  // Frame 4 is the last before the kick and frame 5 the first in pose 27; by frame 35 the owner is
  // in kAttack.
  EXPECT_EQ(kick[4].state, CGameActor::kStand);
  EXPECT_EQ(kick[5].state, 27);
  EXPECT_EQ(kick[35].state, CGameActor::kAttack);
  m_world.ClearAll();
  // A state changed meanwhile stays.
  CGameActor* owner = AddOwner();
  owner->LaunchEffect(457, 0, 0, 0, 0);
  // Ten steps reach frame 9, while the owner is in the kick's pose. The 30 steps after the change
  // run past frame 35, where an undisturbed kick would already have put it in kAttack.
  Step(10);
  owner->m_stateId = CGameActor::kSit;
  Step(30);
  EXPECT_EQ(owner->m_stateId, CGameActor::kSit);
}

TEST_F(InlineEffectsTest, TheStopSignEffectIsEndedByItsRemover) {
  CGameActor* owner = AddOwner();
  CEffect* sign = owner->LaunchEffect(604, 0, 0, 0, 0);
  ASSERT_NE(sign, nullptr);
  // With this duration the sign does not run out by itself, so its disappearance below can be put
  // down to effect 605.
  sign->m_duration = CEffect::kUntilStopped;
  Step();
  EXPECT_TRUE(owner->HasEffect(604));
  owner->LaunchEffect(605, 0, 0, 0, 0);
  // Three steps outlast the remover's two frames, so both effects can be checked as gone at once.
  Step(3);
  EXPECT_FALSE(owner->HasEffect(604));
  EXPECT_FALSE(owner->HasEffect(605));  // two frames of life
  // On an owner without the sign it changes nothing.
  const EffectRun run = Run(605, 5);
  EXPECT_EQ(run.endedAfterStep, 2);
}

// ---- Spawns ----

TEST_F(InlineEffectsTest, DirectSpawnsMakeOnePrimitiveOnFrameZero) {
  // The sprite files are written before the runs, so the primitives that show them have something
  // to load.
  WriteBlobSprite(m_dir, "PoisonHit");
  WriteBlobSprite(m_dir, "DarkBreath");
  struct Spawn {
    int id, kind;
  };
  for (const Spawn& s : {Spawn{53, 5}, Spawn{63, 14}, Spawn{196, 15}, Spawn{212, 5}}) {
    const EffectRun run = Run(s.id, 5);
    // This line and the next work together: one primitive of the expected kind, and none of any
    // other over five steps.
    EXPECT_EQ(run.Spawned(s.kind), 1) << s.id;
    EXPECT_EQ(run.SpawnedTotal(), 1) << s.id;
  }
  const EffectRun breath = Run(212, 2);
  ASSERT_EQ(breath.primitives.size(), 1u);
  const CEffectPrimitive* p = breath.primitives.front();
  EXPECT_EQ(p->m_duration, 65);
  EXPECT_FLOAT_EQ(p->m_scale, 0.8f);
  // With green and blue at 0 the white test sprite comes out red, which the pixel test further
  // down relies on.
  EXPECT_EQ(p->m_green, 0);
  EXPECT_EQ(p->m_blue, 0);
  EXPECT_EQ(p->m_fadeOutFrame, 60);
  EXPECT_TRUE(p->m_renderFlag & 0x200);
  const EffectRun sphere = Run(63, 2);
  ASSERT_EQ(sphere.primitives.size(), 1u);
  EXPECT_EQ(sphere.primitives.front()->m_duration, 250);
  EXPECT_FLOAT_EQ(sphere.primitives.front()->m_radius, 13.5f);
}

TEST_F(InlineEffectsTest, TheLaunchPointAnimationLeavesTheOwnerWhereItStands) {
  WriteClip(185, 20);
  // The owner and the launch point differ in both x and z, so an owner left at the launch point
  // would fail both checks at the end.
  CGameActor* owner = AddOwner({5, 0, 300});
  const EffectRun run = Run(185, 30, owner, {100, 0, 200});
  // Shows that the animation really played, so the owner's place is checked after a full run and
  // not after an effect that ended at once.
  EXPECT_GT(run.endedAfterStep, 15);
  EXPECT_FLOAT_EQ(owner->m_pos.x, 5);
  EXPECT_FLOAT_EQ(owner->m_pos.z, 300);
}

// ---- Owners that go ----

TEST_F(InlineEffectsTest, AnOwnerThatGoesMidEffectEndsItQuietly) {
  for (int id : {120, 145, 185, 368, 387, 413, 457, 501, 602, 605, 652, 750, 823}) {
    CGameActor* owner = AddOwner();
    // Each owner gets its own id, 7120 for effect 120 for example, so RemoveActor below takes away
    // exactly this one.
    owner->SetAid(7000 + static_cast<uint32_t>(id));
    // The effect may be destroyed with its owner, so it is followed through Watch and Alive; a raw
    // pointer could not be asked whether its object still exists.
    const auto effect = Watch(owner->LaunchEffect(id, 0, 0, 0, 0));
    ASSERT_NE(effect, nullptr) << id;
    Step(3);
    ASSERT_TRUE(m_world.RemoveActor(owner->m_aid)) << id;
    // These steps run after the owner has gone: the effect must get through them without using it,
    // and end.
    Step(3);
    EXPECT_FALSE(Alive(effect)) << id;
  }
}

}  // namespace

namespace {

// ---- Pixels ----

class InlineEffectsDrawTest : public EffectDrawTest {
 protected:
  static constexpr float kNear = 60.0f;
  // The brightest pixel (by its sum) of the frame: the effect is all there is.
  uint32_t Brightest() {
    uint32_t best = 0;
    // Starting below any possible sum means the first pixel is taken even if it is black.
    int bestSum = -1;
    // Looks at every second pixel both ways, a quarter of the screen, which is enough for a sprite
    // many pixels wide.
    for (int y = 0; y < kScreenH; y += 2)
      for (int x = 0; x < kScreenW; x += 2) {
        const uint32_t p = Pixel(x, y);
        // The shift binds tighter than the mask, so p >> 16 & 0xff is the red byte.
        const int sum = static_cast<int>((p >> 16 & 0xff) + (p >> 8 & 0xff) + (p & 0xff));
        if (sum > bestSum) bestSum = sum, best = p;
      }
    return best & 0xffffff;
  }
};

TEST_F(InlineEffectsDrawTest, ThePoisonCloudIsDrawnAsItIsAndTheDarkBreathInRed) {
  WriteBlobSprite(m_dir, "PoisonHit");
  WriteBlobSprite(m_dir, "DarkBreath");
  struct Look {
    int id;
    bool red;
    float ownerY;  // the breath rises 20 units over its owner: stand it lower to keep it in sight
  };
  for (const Look& look : {Look{53, false, 0}, Look{212, true, 20}}) {
    CGameActor* owner = AddOwner({0, look.ownerY, kNear});
    ASSERT_NE(owner->LaunchEffect(look.id, 0, 0, 0, 0), nullptr);
    Step(2);
    Draw();
    const uint32_t p = Brightest();
    // Both pictures must be strong in red. Green tells them apart: high in the untinted white
    // cloud, nearly gone in the breath.
    EXPECT_GT(p >> 16 & 0xff, 150u) << look.id;
    if (look.red)
      EXPECT_LT(p >> 8 & 0xff, 40u) << look.id;
    else
      EXPECT_GT(p >> 8 & 0xff, 150u) << look.id;
    // Without this the first picture would still be on the screen and could supply the brightest
    // pixel for the second.
    m_world.ClearAll();
  }
}

}  // namespace

namespace {

// The owner itself drawn as a white 16 x 16 square sprite, one screen pixel per sprite pixel.
class InlineOwnerDrawTest : public EffectDrawTest {
 protected:
  CGameActor* SquareOwner() {
    WriteBlobSprite(m_dir, "square");
    CGameActor* owner = AddOwner({0, 0, kDepth});
    // Size on screen falls with depth and rises with the focal length; this zoom cancels both, so
    // the square keeps its size if kDepth or the view changes.
    owner->m_zoom = 7.0f * kDepth / g_renderer->m_focalX;
    owner->SetSpr(EffectFileName("이팩트\\square.spr"));
    owner->SetAct(EffectFileName("이팩트\\square.act"));
    return owner;
  }
  // The pixels of the frame that are not black, and the colour of the last one.
  int Lit(uint32_t* color = nullptr) {
    int lit = 0;
    for (int y = 0; y < kScreenH; ++y)
      for (int x = 0; x < kScreenW; ++x) {
        const uint32_t p = Pixel(x, y) & 0xffffff;
        if (p == 0) continue;
        ++lit;
        // The last lit pixel can stand for the whole picture because the square is one flat
        // colour. With nothing lit, the caller's value stays as it was.
        if (color) *color = p;
      }
    return lit;
  }
};

TEST_F(InlineOwnerDrawTest, TheOwnerShowsItsTintAndItsShrink) {
  CGameActor* owner = SquareOwner();
  Step();
  Draw();
  uint32_t color = 0;
  const int full = Lit(&color);
  ASSERT_GT(full, 100);
  // White under the ground light; tinted pale yellow, blue keeps 160 / 255 of it.
  const uint32_t white = color;
  // Red and blue must be equal before the tint; otherwise the loss of blue measured below could
  // come from the light.
  EXPECT_EQ(white >> 16, white & 0xff);
  owner->LaunchEffect(369, 0, 0, 0, 0);
  Step();
  Draw();
  Lit(&color);
  // Red and green are kept and blue is scaled, a full 255 becoming 160. The tolerance of 4 allows
  // for rounding in the drawing.
  EXPECT_TRUE(ColorNear(color, (white & 0xffff00) | ((white & 0xff) * 160 / 255), 4));
  // The yellow tint is still in place, but it blacks out no channel, so it does not change the
  // number of lit pixels.
  owner->LaunchEffect(421, 0, 0, 0, 0);  // half size at once
  Step();
  Draw();
  const int half = Lit();
  // Half the size both ways is a quarter of the area: 256 pixels would become 64, and the
  // tolerance of an eighth accepts 32 to 96.
  EXPECT_NEAR(half, full / 4, full / 8);
}

}  // namespace
