// Sound and animation effects: every id's sound on its frame while its animation runs, whether a missing or
// finished animation ends it, the looping shock wave, the explosion's tinted burst, the animation held at
// the launch point and the long life of the two ids that set it.
#include "CatalogueFixture.h"
#include "effect/catalogue/SoundAniClips.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace mw = mapwriter;

namespace {

// Two tests share these rows: one writes a clip and checks `name` and `frame`, the other writes
// none and checks `ends`.
struct ClipCue {
  int id;
  int frame;
  const char* name;  // UTF-8
  bool ends;         // a missing or finished animation ends the effect
};

// The first sound of every id with sounds (the ids of several sounds are checked apart).
const ClipCue kClipCues[] = {
    {30, 0, "effect\\unupagev_thunderstorm.wav", true},
    {41, 0, "effect\\EF_Omervin.wav", true},
    {65, 0, "effect\\alull_tozelmi.wav", true},
    {66, 0, "effect\\Upaketu_cure.wav", true},
    {67, 5, "effect\\annavonn_provoke.wav", true},
    {68, 0, "effect\\st_mvp.wav", true},
    {69, 0, "effect\\erenka_zubuzafo.wav", true},
    {75, 0, "effect\\zibozu_gosifa.wav", true},
    {76, 0, "effect\\zibozu_zinukonnus.wav", true},
    {77, 0, "effect\\zibozu_resurrection.wav", true},
    {78, 0, "effect\\zibozu_recovery.wav", true},
    {83, 0, "effect\\zibozu_sanctuary.wav", true},
    {84, 60, "effect\\zibozu_dufarvunr.wav", true},
    {85, 15, "effect\\zibozu_odarbuzuzi.wav", true},
    {87, 0, "effect\\zibozu_runekokil.wav", true},
    {88, 0, "effect\\zibozu_pokigililu.wav", true},
    {90, 0, "effect\\feleku_meteo.wav", true},
    {91, 0, "effect\\zibozu_nurememeso.wav", true},
    {92, 0, "effect\\feleku_meteor.wav", true},
    {96, 75, "effect\\feleku_asiv_amuzek_a.wav", true},
    {97, 0, "effect\\feleku_asiv_amuzek_b.wav", true},
    {101, 20, "effect\\black_weapon_repair_a.wav", true},
    {102, 30, "effect\\feleku_asiv_amuzek_b.wav", true},
    {103, 0, "effect\\black_weapon_efulemveli.wav", true},
    {104, 0, "effect\\black_ilavirda_bukur_circle.wav", true},
    {106, 20, "effect\\erenka_tilizevol.wav", true},
    {107, 0, "effect\\erenka_uzozonotomik.wav", true},
    {108, 0, "effect\\erenka_gopitirpupot.wav", true},
    {111, 0, "effect\\erenka_bunikapugu.wav", true},
    {112, 0, "effect\\zibozu_uteki_morivan_b.wav", true},
    {113, 0, "effect\\zibozu_topoze.wav", true},
    {124, 0, "effect\\ezarzob_sabevasolaf.wav", true},
    {127, 0, "effect\\ezarzob_sabevasolaf.wav", true},
    {129, 10, "effect\\ezarzob_namzudenzolfe.wav", true},
    {130, 0, "effect\\todepa_oromomoltopopu.wav", false},
    {131, 0, "effect\\todepa_disabirofov.wav", true},
    {153, 0, "effect\\jm_kerabotinmutu.wav", true},
    {154, 15, "effect\\bs_refinesuccess.wav", true},
    {155, 5, "effect\\bs_refinefailed.wav", true},
    {204, 0, "_heal_effect.wav", true},
    {205, 0, "_heal_effect.wav", true},
    {206, 0, "_heal_effect.wav", true},
    {207, 0, "_heal_effect.wav", true},
    {208, 0, "effect\\츈추.wav", true},
    {209, 0, "effect\\츈추.wav", true},
    {210, 0, "_heal_effect.wav", true},
    {211, 0, "effect\\츈추.wav", true},
    {234, 0, "effect\\furb_spell breake.wav", true},
    {245, 0, "effect\\cru_holy cross.wav", true},
    {250, 0, "effect\\todepa_oromomoltopopu.wav", false},
    {255, 10, "_enemy_hit_wind1.wav", true},
    {256, 10, "_enemy_hit_wind1.wav", true},
    {257, 10, "_enemy_hit_wind1.wav", true},
    {258, 10, "_enemy_hit_wind1.wav", true},
    {269, 6, "effect\\제네텨.wav", true},
    {270, 6, "effect\\제네텨.wav", true},
    {271, 6, "effect\\제네텨.wav", true},
    {272, 6, "effect\\제네텨.wav", true},
    {273, 0, "effect\\mon_첨소.wav", true},
    {305, 0, "effect\\p_success.wav", false},
    {306, 0, "effect\\p_failed.wav", false},
    {311, 0, "effect\\고성방가.wav", false},
    {390, 0, "effect\\black_sitivirvum.wav", false},
    {391, 0, "effect\\EF_NemOmerete.wav", false},
    {440, 0, "effect\\버횰파르몬.wav", false},
    {565, 0, "effect\\h_moonlight_1.wav", false},
    {566, 0, "effect\\h_moonlight_2.wav", false},
    {567, 0, "effect\\h_moonlight_3.wav", false},
    {568, 0, "levelup.wav", false},
    {593, 0, "_heal_effect.wav", false},
    {594, 0, "_heal_effect.wav", false},
    {595, 0, "_heal_effect.wav", false},
    {596, 0, "_heal_effect.wav", false},
    {597, 0, "_heal_effect.wav", false},
    {598, 0, "_heal_effect.wav", false},
    {608, 45, "_heal_effect.wav", false},
    {609, 50, "caramel_die.wav", false},
    {635, 0, "effect\\셩애퓨.wav", false},
    {636, 0, "effect\\촘텰창.wav", false},
    {668, 1, "effect\\dragonfear.wav", false},
    {677, 1, "effect\\wideb.wav", false},
    {708, 0, "effect\\feleku_kililbono.wav", false},
    {727, 1, "crimson_r.wav", false},
    {728, 1, "hell_in.wav", false},
    {734, 1, "chainlight.wav", false},
    {745, 1, "aimed.wav", false},
    {746, 1, "arrowstorm.wav", false},
    {747, 1, "torrodok.wav", false},
    {748, 1, "torrodok.wav", false},
    {795, 30, "effect\\feleku_asiv_amuzek_b.wav", false},
};

// The ids of this family that only show their animation.
const int kSilentEnding[] = {183, 185};
// Unlike the ids above, these must stay alive without their animation, and they must make no sound
// in the first three steps.
const int kSilentLiving[] = {145, 371, 372, 491, 492, 507, 508, 569, 603, 646, 649,
                             670, 699, 704, 705, 706, 709, 717, 721, 731, 749};

// The clips are written under the names that GetEffectStrName gives, so the tests hold no second
// list of animation files that could drift from the effects.
class SoundAniClipTest : public CatalogueTest {
 protected:
  // Whether the id plays a ".str" animation.
  static bool HasClip(int id) {
    // The call needs somewhere to put the number of variants, but only the name matters here. An
    // empty name means that the id has no animation.
    int variants = 0;
    return GetEffectStrName(id, false, &variants)[0] != '\0';
  }
  // A clip of the id (every variant of its name) whose one drawn layer runs `frames` frames.
  void WriteClip(int id, int frames) {
    // The clip is as small as it can be: an empty first layer, then a layer whose two keys span
    // the wanted length.
    mw::Str clip;
    mw::StrLayer layer;
    mw::StrKey first, last;
    last.frame = frames;
    layer.keys = {first, last};
    clip.layers = {mw::StrLayer{}, layer};
    int variants = 0;
    // The names are code-page bytes; the data folder holds them in UTF-8.
    const std::string name = plat::ToUtf8(GetEffectStrName(id, false, &variants), 949);
    // A fatal assertion leaves only this helper, not the test that called it, so the caller goes
    // on without a clip.
    ASSERT_FALSE(name.empty()) << id;
    // With at most one variant the name is a finished file name. With more it is a format string
    // that takes the variant's number, counted from 1.
    if (variants <= 1) {
      WriteStr(name, clip);
      return;
    }
    for (int v = 1; v <= variants; ++v) {
      char spelled[128];
      // The size limit makes a name that is too long come out cut short instead of running past
      // the buffer.
      std::snprintf(spelled, sizeof spelled, name.c_str(), v);
      WriteStr(spelled, clip);
    }
  }
};

TEST_F(SoundAniClipTest, EachIdSoundsOnItsFrameWhileItsAnimationRuns) {
  for (const ClipCue& c : kClipCues) {
    // The second byte of the first letter of this id's file name is an ASCII letter, which the
    // resource keys lower-case: its animation cannot be found.
    if (c.id == 208) continue;
    // 200 frames outlast every cue in the table. The latest is frame 75 of id 96, which takes 76
    // steps, so no animation can finish before its sound.
    WriteClip(c.id, 200);
    const EffectRun run = Run(c.id, c.frame + 1);
    EXPECT_TRUE(run.Sounded(EffectFileName(c.name), c.frame)) << c.id;
    EXPECT_EQ(run.endedAfterStep, -1) << c.id;
    // These ids show nothing but their animation, so no primitive may appear beside it.
    EXPECT_EQ(run.SpawnedTotal(), 0) << c.id;
  }
}

// Whether an effect takes its owner's position: never (it stays where it was launched), only in the call of
// its sound's frame, or at the start of every call.
enum class Follows { kNever, kOnItsFrame, kEveryCall };

// `follows` decides where the effect must stand when it sounds and again one step later, after its
// owner has moved a second time.
struct PlaceCase {
  int id;
  int frame;  // of its (first) sound; -1: none
  Follows follows;
};

// The sounds the effect under test asks for, with their frames and places.
struct HeardSound {
  int frame;
  EffectSoundPlace place;
};
// The listener is a plain function without captured state, so what it hears and the effect it
// listens to have to live outside the test.
std::vector<HeardSound> g_heard;
const CEffect* g_listenedTo = nullptr;
void ListenToOne(const CEffect& effect, const char*, const EffectSoundPlace& place) {
  // Sounds of other effects are dropped. The frame is read during the call, so it is the one on
  // which the effect asks for the sound.
  if (&effect == g_listenedTo) g_heard.push_back({effect.m_frame, place});
}

TEST_F(SoundAniClipTest, EachIdTakesItsOwnersPositionOnlyWhenItsRowSaysSo) {
  constexpr Follows kNever = Follows::kNever, kOnItsFrame = Follows::kOnItsFrame,
                    kEveryCall = Follows::kEveryCall;
  // The table also has ids that are not among the clip cues, such as 120 and 380, and one without
  // a sound, 749, which is checked by position only.
  const PlaceCase cases[] = {
      {30, 0, kNever},        {49, 0, kNever},        {67, 5, kNever},        {84, 60, kNever},
      {85, 15, kNever},       {87, 0, kNever},        {90, 0, kNever},        {96, 75, kNever},
      {101, 20, kNever},      {102, 30, kNever},      {104, 0, kNever},       {106, 20, kNever},
      {112, 0, kNever},       {129, 10, kNever},      {154, 15, kNever},      {155, 5, kNever},
      {255, 10, kNever},      {256, 10, kNever},      {257, 10, kNever},      {258, 10, kNever},
      {269, 6, kNever},       {270, 6, kNever},       {271, 6, kNever},       {272, 6, kNever},
      {708, 0, kNever},       {795, 30, kNever},      {305, 0, kOnItsFrame},  {593, 0, kOnItsFrame},
      {594, 0, kOnItsFrame},  {595, 0, kOnItsFrame},  {596, 0, kOnItsFrame},  {597, 0, kOnItsFrame},
      {598, 0, kOnItsFrame},  {608, 45, kOnItsFrame}, {609, 50, kOnItsFrame}, {668, 1, kOnItsFrame},
      {727, 1, kEveryCall},   {728, 1, kEveryCall},   {734, 1, kEveryCall},   {745, 1, kEveryCall},
      {746, 1, kEveryCall},   {747, 1, kEveryCall},   {748, 1, kEveryCall},   {749, -1, kEveryCall},
      {120, 0, kNever},       {744, 0, kNever},       {369, 0, kNever},       {505, 0, kNever},
      {599, 5, kNever},       {750, 0, kNever},       {380, 25, kOnItsFrame}, {392, 0, kOnItsFrame},
      {403, 25, kOnItsFrame}, {502, 0, kOnItsFrame},  {602, 20, kOnItsFrame},
  };
  SetEffectSoundProbe(&ListenToOne);
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE("effect " + std::to_string(c.id));
    // Ids without an animation name are skipped, because WriteClip fails on an empty name.
    if (HasClip(c.id)) WriteClip(c.id, 200);
    CGameActor* owner = AddOwner({0, 0, 300});
    CEffect* effect = owner->LaunchEffect(c.id, 0, 0, 0, 0);
    ASSERT_NE(effect, nullptr);
    // Emptying the list for each case makes g_heard[0] the first sound of this effect and not one
    // left from the case before.
    g_heard.clear();
    g_listenedTo = effect;
    // The owner steps aside before the effect's first call, and again after its sound.
    owner->m_pos.x = 40;
    // This runs up to and including the frame of the sound: 76 steps for frame 75. The -1 of a
    // silent id counts as frame 0 and gives one step.
    Step(std::max(c.frame, 0) + 1);
    // The launch was at x = 0 and the owner now stands at 40. An effect that never follows still
    // has 0, while both following kinds must have reached 40 by the call that sounds.
    const float atSound = c.follows == kNever ? 0.0f : 40.0f;
    if (c.frame >= 0) {
      ASSERT_FALSE(g_heard.empty());
      EXPECT_EQ(g_heard[0].frame, c.frame);
      EXPECT_FALSE(g_heard[0].place.atListener);
      // For the following kinds this also fixes an order: the position has to be taken before the
      // sound is asked for, or the sound would still come from x = 0.
      EXPECT_FLOAT_EQ(g_heard[0].place.x, atSound);
    }
    owner->m_pos.x = 80;
    Step();
    // The second move tells the two following kinds apart. Both stood at 40 before it, but only an
    // effect that follows on every call goes on to 80.
    EXPECT_FLOAT_EQ(effect->m_pos.x, c.follows == kEveryCall ? 80.0f : atSound);
    // A life of 0 lets the next step end this effect, so that it does not run on into the
    // following cases.
    effect->m_duration = 0;
    Step();
  }
  // No effect has a null address, so from here on the listener records nothing, and no pointer to
  // an effect of this test is kept.
  g_listenedTo = nullptr;
}

TEST_F(SoundAniClipTest, SeveralSoundsOfOneIdPlayOnTheirFramesInOrder) {
  // The clip has to be longer than the 201 steps of the run, or the effect would end with it and
  // the later sounds would be lost.
  WriteClip(90, 300);
  const EffectRun lord = Run(90, 201);
  ASSERT_GE(lord.sounds.size(), 2u);
  // Both sounds fall on frame 0, so the list must keep the order in which they were asked for,
  // which a search by frame alone would not show.
  EXPECT_EQ(lord.sounds[0], (std::pair<int, std::string>{0, "effect\\feleku_meteo.wav"}));
  EXPECT_EQ(lord.sounds[1], (std::pair<int, std::string>{0, "effect\\erenka_tilizevol.wav"}));
  EXPECT_EQ(lord.sounds.size(), 11u);
  WriteClip(104, 100);
  // 66 steps are the fewest that reach the last sound, on frame 65.
  const EffectRun sword = Run(104, 66);
  EXPECT_TRUE(sword.Sounded("effect\\black_ilavirda_bukur_sword.wav", 40));
  EXPECT_TRUE(sword.Sounded("effect\\black_ilavirda_bukur_sword.wav", 47));
  EXPECT_TRUE(sword.Sounded("effect\\black_ilavirda_bukur_sword_bic.wav", 65));
  WriteClip(87, 100);
  EXPECT_EQ(Run(87, 71).sounds.size(), 5u);
}

// No clip is written here, so each id runs without its animation.
TEST_F(SoundAniClipTest, AMissingAnimationEndsOnlyTheIdsWhoseLifeItIs) {
  for (const ClipCue& c : kClipCues) {
    const EffectRun run = Run(c.id, 3);
    // An id that lives by its animation ends in its very first step. The others must still be
    // alive after all three.
    EXPECT_EQ(run.endedAfterStep, c.ends ? 1 : -1) << c.id;
  }
  // Only the end is checked for these two. With its clip present, 183 does make a sound, which the
  // explosion test covers.
  for (int id : kSilentEnding) EXPECT_EQ(Run(id, 3).endedAfterStep, 1) << id;
  for (int id : kSilentLiving) {
    const EffectRun run = Run(id, 3);
    EXPECT_EQ(run.endedAfterStep, -1) << id;
    EXPECT_TRUE(run.sounds.empty()) << id;
  }
}

TEST_F(SoundAniClipTest, ASoundAfterTheAnimationsEndIsNeverPlayed) {
  // The sound of id 84 is due on frame 60, long after this clip of 20 frames. The 70 steps go past
  // that frame, so silence cannot come from stopping too early.
  WriteClip(84, 20);
  const EffectRun run = Run(84, 70);
  EXPECT_TRUE(run.sounds.empty());
  // An end after step 1 would mean that the clip was not found. An end before step 60 shows that
  // the effect was gone when its sound was due.
  EXPECT_GT(run.endedAfterStep, 1);
  EXPECT_LT(run.endedAfterStep, 60);
}

TEST_F(SoundAniClipTest, TheShockWaveRepeatsItsAnimationUntilStopped) {
  WriteClip(145, 10);
  const EffectRun run = Run(145, 40);
  EXPECT_EQ(run.endedAfterStep, -1);
  ASSERT_NE(m_effect, nullptr);
  // After 40 steps a counter that ran straight on would stand near 40. A value below 12 is
  // possible only if it went back to the start with the clip of 10 frames.
  EXPECT_LT(m_effect->m_frame, 12);
}

TEST_F(SoundAniClipTest, TheExplosionBurstsTintedLensFlaresOnItsFirstFrame) {
  // The clip is needed although the burst is what is tested, because without it the effect would
  // end in its first step.
  WriteClip(183, 30);
  const EffectRun run = Run(183, 2);
  ASSERT_EQ(run.Spawned(0), 8);
  EXPECT_TRUE(run.Sounded("effect\\EF_hit2.wav", 0));
  // The tint is checked on every primitive of the burst, not just on the first.
  for (const CEffectPrimitive* p : run.primitives) {
    EXPECT_EQ(p->m_red, 120);
    EXPECT_EQ(p->m_green, 120);
    EXPECT_EQ(p->m_blue, 255);
  }
}

TEST_F(SoundAniClipTest, TheTwoLongLivedIdsSetTheirLife) {
  for (int id : {130, 250}) {
    // One step without a clip is enough: these ids outlive a missing animation, and their life is
    // already set by the first call.
    Run(id, 1);
    ASSERT_NE(m_effect, nullptr);
    EXPECT_EQ(m_effect->m_duration, 9999) << id;
  }
}

TEST_F(SoundAniClipTest, TheHeldAnimationLeavesItsOwnerWhereItStood) {
  WriteClip(185, 5);
  // The owner stands apart from the launch point in both x and z, so an effect that moved its
  // owner there would show in either value.
  CGameActor* owner = AddOwner({10, 0, 300});
  const EffectRun run = Run(185, 10, owner, {50, 0, 250});
  // Ending later than step 1 proves that the clip was found and played, so the owner's position
  // was at risk while it ran.
  EXPECT_GT(run.endedAfterStep, 1);
  EXPECT_FLOAT_EQ(owner->m_pos.x, 10);
  EXPECT_FLOAT_EQ(owner->m_pos.z, 300);
}

// The choice is random, so each id is run 48 times and the result is judged by range and not by an
// exact number.
TEST_F(SoundAniClipTest, TheRandomSoundsPickOneOfTheirFilesOrStaySilent) {
  int quagmire = 0;
  for (int i = 0; i < 48; ++i) {
    const EffectRun hit = Run(49, 1);
    // Id 49 is never silent: each run must give exactly one sound, and it has to be one of the two
    // files.
    ASSERT_EQ(hit.sounds.size(), 1u);
    EXPECT_TRUE(hit.sounds[0].second == "_enemy_hit_fire1.wav" ||
                hit.sounds[0].second == "_enemy_hit_fire2.wav");
    // Id 95 may stay silent, so its sounds are added up over all the runs.
    quagmire += static_cast<int>(Run(95, 1).sounds.size());
  }
  // The total must lie between 1 and 19. Permanent silence would give 0 and a sound on every run
  // at least 48, so both would fail.
  EXPECT_GT(quagmire, 0);
  EXPECT_LT(quagmire, 20);
}

}  // namespace
