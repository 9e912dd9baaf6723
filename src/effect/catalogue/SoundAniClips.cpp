// Effects whose look is their ".str" animation over the owner, with sounds on chosen frames, camera shakes,
// a looping animation and an animation held at the launch place. One routine runs every id of the family
// from the tables of sound cues, shakes and positions below.
#include "effect/catalogue/SoundAniClips.h"

#include "effect/Effect.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/catalogue/HitSparks.h"
#include "platform/Rand.h"
#include "world/EffectHolder.h"

#include <iterator>

namespace {

constexpr float kAnchorRise = -80.0f;
constexpr int32_t kLongLife = 9999;
constexpr int kLongShake = 0;
constexpr int kShortShake = 1;

// Where a sound plays: the effect takes the owner's place first, stays
// where it was launched, or the sound plays at the listener.
enum class At : uint8_t { kOwner, kEffect, kListener };

struct SoundCue {
  int id;
  int frame;
  const char* name;  // UTF-8; Korean names go through EffectFileName
  float y;
  At at;
};

// Several cues of one frame play in the order listed.
constexpr SoundCue kCues[] = {
    {30, 0, "effect\\unupagev_thunderstorm.wav", 0, At::kOwner},
    {41, 0, "effect\\EF_Omervin.wav", 0, At::kOwner},
    {65, 0, "effect\\alull_tozelmi.wav", 0, At::kOwner},
    {66, 0, "effect\\Upaketu_cure.wav", 0, At::kOwner},
    {67, 5, "effect\\annavonn_provoke.wav", 0, At::kOwner},
    {67, 30, "effect\\annavonn_provoke.wav", 0, At::kOwner},
    {68, 0, "effect\\st_mvp.wav", 0, At::kOwner},
    {69, 0, "effect\\erenka_zubuzafo.wav", 0, At::kOwner},
    {75, 0, "effect\\zibozu_gosifa.wav", 1, At::kOwner},
    {76, 0, "effect\\zibozu_zinukonnus.wav", 0, At::kOwner},
    {77, 0, "effect\\zibozu_resurrection.wav", 0, At::kOwner},
    {78, 0, "effect\\zibozu_recovery.wav", 0, At::kOwner},
    {83, 0, "effect\\zibozu_sanctuary.wav", 0, At::kOwner},
    {84, 60, "effect\\zibozu_dufarvunr.wav", 0, At::kOwner},
    {85, 15, "effect\\zibozu_odarbuzuzi.wav", 0, At::kOwner},
    {87, 0, "effect\\zibozu_runekokil.wav", 0, At::kOwner},
    {87, 20, "effect\\zibozu_runekokil.wav", 0, At::kOwner},
    {87, 35, "effect\\zibozu_runekokil.wav", 0, At::kOwner},
    {87, 60, "effect\\zibozu_runekokil.wav", 0, At::kOwner},
    {87, 70, "effect\\zibozu_runekokil.wav", 0, At::kOwner},
    {88, 0, "effect\\zibozu_pokigililu.wav", 0, At::kOwner},
    {90, 0, "effect\\feleku_meteo.wav", 0, At::kOwner},
    {90, 0, "effect\\erenka_tilizevol.wav", 0, At::kOwner},
    {90, 10, "effect\\erenka_tilizevol.wav", 0, At::kOwner},
    {90, 20, "effect\\feleku_meteo.wav", 0, At::kOwner},
    {90, 50, "effect\\feleku_meteo.wav", 0, At::kOwner},
    {90, 80, "effect\\feleku_meteo.wav", 0, At::kOwner},
    {90, 100, "effect\\feleku_meteo.wav", 0, At::kOwner},
    {90, 130, "effect\\feleku_meteo.wav", 0, At::kOwner},
    {90, 140, "effect\\feleku_meteo.wav", 0, At::kOwner},
    {90, 180, "effect\\feleku_meteo.wav", 0, At::kOwner},
    {90, 200, "effect\\feleku_meteo.wav", 0, At::kOwner},
    {91, 0, "effect\\zibozu_nurememeso.wav", 0, At::kOwner},
    {92, 0, "effect\\feleku_meteor.wav", 0, At::kOwner},
    {96, 75, "effect\\feleku_asiv_amuzek_a.wav", 0, At::kOwner},
    {97, 0, "effect\\feleku_asiv_amuzek_b.wav", 0, At::kOwner},
    {101, 20, "effect\\black_weapon_repair_a.wav", 0, At::kOwner},
    {101, 55, "effect\\black_weapon_repair_a.wav", 0, At::kOwner},
    {102, 30, "effect\\feleku_asiv_amuzek_b.wav", 0, At::kOwner},
    {103, 0, "effect\\black_weapon_efulemveli.wav", 0, At::kOwner},
    {104, 0, "effect\\black_ilavirda_bukur_circle.wav", 0, At::kOwner},
    {104, 40, "effect\\black_ilavirda_bukur_sword.wav", 0, At::kOwner},
    {104, 47, "effect\\black_ilavirda_bukur_sword.wav", 0, At::kOwner},
    {104, 65, "effect\\black_ilavirda_bukur_sword_bic.wav", 0, At::kOwner},
    {106, 20, "effect\\erenka_tilizevol.wav", 0, At::kOwner},
    {107, 0, "effect\\erenka_uzozonotomik.wav", 0, At::kOwner},
    {108, 0, "effect\\erenka_gopitirpupot.wav", 0, At::kOwner},
    {111, 0, "effect\\erenka_bunikapugu.wav", 0, At::kOwner},
    {112, 0, "effect\\zibozu_uteki_morivan_b.wav", 0, At::kOwner},
    {112, 15, "effect\\zibozu_uteki_morivan_a.wav", 0, At::kOwner},
    {113, 0, "effect\\zibozu_topoze.wav", 1, At::kOwner},
    {124, 0, "effect\\ezarzob_sabevasolaf.wav", 0, At::kOwner},
    {127, 0, "effect\\ezarzob_sabevasolaf.wav", 0, At::kOwner},
    {129, 10, "effect\\ezarzob_namzudenzolfe.wav", 0, At::kOwner},
    {130, 0, "effect\\todepa_oromomoltopopu.wav", 0, At::kOwner},
    {131, 0, "effect\\todepa_disabirofov.wav", 0, At::kOwner},
    {153, 0, "effect\\jm_kerabotinmutu.wav", 0, At::kOwner},
    {154, 15, "effect\\bs_refinesuccess.wav", 0, At::kOwner},
    {155, 5, "effect\\bs_refinefailed.wav", 0, At::kOwner},
    {204, 0, "_heal_effect.wav", -80, At::kOwner},
    {205, 0, "_heal_effect.wav", -80, At::kOwner},
    {206, 0, "_heal_effect.wav", -80, At::kOwner},
    {207, 0, "_heal_effect.wav", -80, At::kOwner},
    {208, 0, "effect\\츈추.wav", -80, At::kOwner},
    {209, 0, "effect\\츈추.wav", -80, At::kOwner},
    {210, 0, "_heal_effect.wav", -80, At::kOwner},
    {211, 0, "effect\\츈추.wav", -80, At::kOwner},
    {234, 0, "effect\\furb_spell breake.wav", 0, At::kOwner},
    {245, 0, "effect\\cru_holy cross.wav", 0, At::kListener},
    {250, 0, "effect\\todepa_oromomoltopopu.wav", 0, At::kOwner},
    {255, 10, "_enemy_hit_wind1.wav", -150, At::kOwner},
    {256, 10, "_enemy_hit_wind1.wav", -150, At::kOwner},
    {257, 10, "_enemy_hit_wind1.wav", -150, At::kOwner},
    {258, 10, "_enemy_hit_wind1.wav", -150, At::kOwner},
    {269, 6, "effect\\제네텨.wav", 0, At::kOwner},
    {270, 6, "effect\\제네텨.wav", 0, At::kOwner},
    {271, 6, "effect\\제네텨.wav", 0, At::kOwner},
    {272, 6, "effect\\제네텨.wav", 0, At::kOwner},
    {273, 0, "effect\\mon_첨소.wav", 0, At::kOwner},
    {305, 0, "effect\\p_success.wav", 0, At::kOwner},
    {306, 0, "effect\\p_failed.wav", 0, At::kOwner},
    {311, 0, "effect\\고성방가.wav", 0, At::kOwner},
    {390, 0, "effect\\black_sitivirvum.wav", 0, At::kOwner},
    {391, 0, "effect\\EF_NemOmerete.wav", 0, At::kOwner},
    {440, 0, "effect\\버횰파르몬.wav", 0, At::kOwner},
    {565, 0, "effect\\h_moonlight_1.wav", 0, At::kOwner},
    {566, 0, "effect\\h_moonlight_2.wav", 0, At::kOwner},
    {567, 0, "effect\\h_moonlight_3.wav", 0, At::kOwner},
    {568, 0, "levelup.wav", 0, At::kOwner},
    {593, 0, "_heal_effect.wav", 0, At::kEffect},
    {594, 0, "_heal_effect.wav", 0, At::kEffect},
    {595, 0, "_heal_effect.wav", 0, At::kEffect},
    {596, 0, "_heal_effect.wav", 0, At::kEffect},
    {597, 0, "_heal_effect.wav", 0, At::kEffect},
    {598, 0, "_heal_effect.wav", 0, At::kEffect},
    {608, 45, "_heal_effect.wav", 0, At::kOwner},
    {609, 50, "caramel_die.wav", 0, At::kEffect},
    {635, 0, "effect\\셩애퓨.wav", 0, At::kOwner},
    {636, 0, "effect\\촘텰창.wav", 0, At::kOwner},
    {668, 1, "effect\\dragonfear.wav", 0, At::kOwner},
    {677, 1, "effect\\wideb.wav", 0, At::kOwner},
    {708, 0, "effect\\feleku_kililbono.wav", 0, At::kOwner},
    {727, 1, "crimson_r.wav", 0, At::kOwner},
    {728, 1, "hell_in.wav", 0, At::kOwner},
    {734, 1, "chainlight.wav", 0, At::kOwner},
    {745, 1, "aimed.wav", 0, At::kOwner},
    {746, 1, "arrowstorm.wav", 0, At::kOwner},
    {747, 1, "torrodok.wav", 0, At::kOwner},
    {748, 1, "torrodok.wav", 0, At::kOwner},
    {795, 30, "effect\\feleku_asiv_amuzek_b.wav", 0, At::kOwner},
};

struct Shake {
  int id;
  int frame;
  int value;
};
constexpr Shake kShakes[] = {
    {90, 50, kLongShake},  {90, 100, kLongShake}, {90, 150, kLongShake}, {90, 200, kLongShake},
    {90, 250, kLongShake}, {92, 40, kLongShake},  {102, 35, kLongShake}, {183, 3, kShortShake},
    {183, 7, kShortShake}, {183, 9, kShortShake}, {668, 1, kLongShake},  {795, 35, kLongShake},
};

// Ids that take the owner's place on every call, before anything else.
constexpr int kFollowEveryCall[] = {727, 728, 734, 745, 746, 747, 748, 749};

template <typename Row, size_t N>
bool Listed(const Row (&rows)[N], int id) {
  for (const Row& row : rows)
    if (row == id) return true;
  return false;
}

void PlayCue(CEffect& e, const SoundCue& cue) {
  const char* name = EffectFileName(cue.name);
  switch (cue.at) {
    case At::kOwner:
      FollowOwner(e);
      PlaySoundAtEffect(e, name, cue.y);
      break;
    case At::kEffect:
      PlaySoundAtEffect(e, name, cue.y);
      break;
    case At::kListener:
      PlaySoundAtListener(e, name, cue.y);
      break;
  }
}

// The sounds and shakes of this frame.
void PlayFrame(CEffect& e) {
  for (const SoundCue& cue : kCues)
    if (cue.id == e.m_effectId && cue.frame == e.m_frame) PlayCue(e, cue);
  for (const Shake& shake : kShakes)
    if (shake.id == e.m_effectId && shake.frame == e.m_frame) ShakeCamera(shake.value);
}

bool StepAnimation(CEffect& e) { return e.UpdateAniClip(0, kAnchorRise, 0); }

// The fire hit: one of two sounds, by the parity of a random number.
bool SetupFireHitClip(CEffect& e) {
  if (e.m_frame == 0) {
    FollowOwner(e);
    PlaySoundAtEffect(e, plat::Rand() % 2 == 0 ? "_enemy_hit_fire1.wav" : "_enemy_hit_fire2.wav");
  }
  return StepAnimation(e);
}

// The quagmire sounds on about one launch in twelve, low under the effect.
bool SetupQuagmireClip(CEffect& e) {
  if (e.m_frame == 0 && plat::Rand() % 12 == 0) {
    FollowOwner(e);
    PlaySoundAtEffect(e, "effect\\feleku_quagmire.wav", -100);
  }
  return StepAnimation(e);
}

// Lives its long life whatever the table said.
bool SetupLongLifeClip(CEffect& e) {
  if (e.m_frame == 0) e.m_duration = kLongLife;
  return SetupSoundAniClip(e);
}

// The shock wave repeats its animation until it is stopped.
bool SetupLoopingClip(CEffect& e) {
  if (!StepAnimation(e)) e.RewindAniClip();
  return true;
}

// The explosion: the tinted lens burst on its first frame, short shakes.
bool SetupExplosionClip(CEffect& e) {
  if (e.m_frame == 0) SetupHitLensBurst(e, 1);
  PlayFrame(e);
  return StepAnimation(e);
}

// Drawn at the launch point: the owner stands there for the animation step
// and gets its own place back whatever the step says.
bool SetupAnchoredClip(CEffect& e) {
  if (!e.m_owner) return StepAnimation(e);
  e.m_vec2 = e.m_owner->m_pos;
  e.m_owner->m_pos = e.m_launchOffset;
  const bool running = StepAnimation(e);
  e.m_owner->m_pos = e.m_vec2;
  return running;
}

constexpr EffectSetupRow kRows[] = {
    // The animation ends the effect.
    {30, {&SetupSoundAniClip, kEndsOnFalse}},
    {41, {&SetupSoundAniClip, kEndsOnFalse}},
    {49, {&SetupFireHitClip, kEndsOnFalse}},
    {65, {&SetupSoundAniClip, kEndsOnFalse}},
    {66, {&SetupSoundAniClip, kEndsOnFalse}},
    {67, {&SetupSoundAniClip, kEndsOnFalse}},
    {68, {&SetupSoundAniClip, kEndsOnFalse}},
    {69, {&SetupSoundAniClip, kEndsOnFalse}},
    {75, {&SetupSoundAniClip, kEndsOnFalse}},
    {76, {&SetupSoundAniClip, kEndsOnFalse}},
    {77, {&SetupSoundAniClip, kEndsOnFalse}},
    {78, {&SetupSoundAniClip, kEndsOnFalse}},
    {83, {&SetupSoundAniClip, kEndsOnFalse}},
    {84, {&SetupSoundAniClip, kEndsOnFalse}},
    {85, {&SetupSoundAniClip, kEndsOnFalse}},
    {87, {&SetupSoundAniClip, kEndsOnFalse}},
    {88, {&SetupSoundAniClip, kEndsOnFalse}},
    {90, {&SetupSoundAniClip, kEndsOnFalse}},
    {91, {&SetupSoundAniClip, kEndsOnFalse}},
    {92, {&SetupSoundAniClip, kEndsOnFalse}},
    {95, {&SetupQuagmireClip, kEndsOnFalse}},
    {96, {&SetupSoundAniClip, kEndsOnFalse}},
    {97, {&SetupSoundAniClip, kEndsOnFalse}},
    {101, {&SetupSoundAniClip, kEndsOnFalse}},
    {102, {&SetupSoundAniClip, kEndsOnFalse}},
    {103, {&SetupSoundAniClip, kEndsOnFalse}},
    {104, {&SetupSoundAniClip, kEndsOnFalse}},
    {106, {&SetupSoundAniClip, kEndsOnFalse}},
    {107, {&SetupSoundAniClip, kEndsOnFalse}},
    {108, {&SetupSoundAniClip, kEndsOnFalse}},
    {111, {&SetupSoundAniClip, kEndsOnFalse}},
    {112, {&SetupSoundAniClip, kEndsOnFalse}},
    {113, {&SetupSoundAniClip, kEndsOnFalse}},
    {124, {&SetupSoundAniClip, kEndsOnFalse}},
    {127, {&SetupSoundAniClip, kEndsOnFalse}},
    {129, {&SetupSoundAniClip, kEndsOnFalse}},
    {131, {&SetupSoundAniClip, kEndsOnFalse}},
    {153, {&SetupSoundAniClip, kEndsOnFalse}},
    {154, {&SetupSoundAniClip, kEndsOnFalse}},
    {155, {&SetupSoundAniClip, kEndsOnFalse}},
    {183, {&SetupExplosionClip, kEndsOnFalse}},
    {185, {&SetupAnchoredClip, kEndsOnFalse}},
    {204, {&SetupSoundAniClip, kEndsOnFalse}},
    {205, {&SetupSoundAniClip, kEndsOnFalse}},
    {206, {&SetupSoundAniClip, kEndsOnFalse}},
    {207, {&SetupSoundAniClip, kEndsOnFalse}},
    {208, {&SetupSoundAniClip, kEndsOnFalse}},
    {209, {&SetupSoundAniClip, kEndsOnFalse}},
    {210, {&SetupSoundAniClip, kEndsOnFalse}},
    {211, {&SetupSoundAniClip, kEndsOnFalse}},
    {234, {&SetupSoundAniClip, kEndsOnFalse}},
    {245, {&SetupSoundAniClip, kEndsOnFalse}},
    {255, {&SetupSoundAniClip, kEndsOnFalse}},
    {256, {&SetupSoundAniClip, kEndsOnFalse}},
    {257, {&SetupSoundAniClip, kEndsOnFalse}},
    {258, {&SetupSoundAniClip, kEndsOnFalse}},
    {269, {&SetupSoundAniClip, kEndsOnFalse}},
    {270, {&SetupSoundAniClip, kEndsOnFalse}},
    {271, {&SetupSoundAniClip, kEndsOnFalse}},
    {272, {&SetupSoundAniClip, kEndsOnFalse}},
    {273, {&SetupSoundAniClip, kEndsOnFalse}},
    // The effect lives its life; the animation only stops being drawn.
    {130, {&SetupLongLifeClip, kLivesItsLife}},
    {250, {&SetupLongLifeClip, kLivesItsLife}},
    {145, {&SetupLoopingClip, kLivesItsLife}},
    {390, {&SetupSoundAniClip, kLivesItsLife}},
    {391, {&SetupSoundAniClip, kLivesItsLife}},
    {440, {&SetupSoundAniClip, kLivesItsLife}},
    {305, {&SetupSoundAniClip, kLivesItsLife}},
    {306, {&SetupSoundAniClip, kLivesItsLife}},
    {311, {&SetupSoundAniClip, kLivesItsLife}},
    {371, {&SetupSoundAniClip, kLivesItsLife}},
    {372, {&SetupSoundAniClip, kLivesItsLife}},
    {491, {&SetupSoundAniClip, kLivesItsLife}},
    {492, {&SetupSoundAniClip, kLivesItsLife}},
    {507, {&SetupSoundAniClip, kLivesItsLife}},
    {508, {&SetupSoundAniClip, kLivesItsLife}},
    {565, {&SetupSoundAniClip, kLivesItsLife}},
    {566, {&SetupSoundAniClip, kLivesItsLife}},
    {567, {&SetupSoundAniClip, kLivesItsLife}},
    {568, {&SetupSoundAniClip, kLivesItsLife}},
    {569, {&SetupSoundAniClip, kLivesItsLife}},
    {593, {&SetupSoundAniClip, kLivesItsLife}},
    {594, {&SetupSoundAniClip, kLivesItsLife}},
    {595, {&SetupSoundAniClip, kLivesItsLife}},
    {596, {&SetupSoundAniClip, kLivesItsLife}},
    {597, {&SetupSoundAniClip, kLivesItsLife}},
    {598, {&SetupSoundAniClip, kLivesItsLife}},
    {603, {&SetupSoundAniClip, kLivesItsLife}},
    {608, {&SetupSoundAniClip, kLivesItsLife}},
    {609, {&SetupSoundAniClip, kLivesItsLife}},
    {635, {&SetupSoundAniClip, kLivesItsLife}},
    {636, {&SetupSoundAniClip, kLivesItsLife}},
    {646, {&SetupSoundAniClip, kLivesItsLife}},
    {649, {&SetupSoundAniClip, kLivesItsLife}},
    {668, {&SetupSoundAniClip, kLivesItsLife}},
    {670, {&SetupSoundAniClip, kLivesItsLife}},
    {677, {&SetupSoundAniClip, kLivesItsLife}},
    {699, {&SetupSoundAniClip, kLivesItsLife}},
    {704, {&SetupSoundAniClip, kLivesItsLife}},
    {705, {&SetupSoundAniClip, kLivesItsLife}},
    {706, {&SetupSoundAniClip, kLivesItsLife}},
    {708, {&SetupSoundAniClip, kLivesItsLife}},
    {709, {&SetupSoundAniClip, kLivesItsLife}},
    {717, {&SetupSoundAniClip, kLivesItsLife}},
    {721, {&SetupSoundAniClip, kLivesItsLife}},
    {727, {&SetupSoundAniClip, kLivesItsLife}},
    {728, {&SetupSoundAniClip, kLivesItsLife}},
    {731, {&SetupSoundAniClip, kLivesItsLife}},
    {734, {&SetupSoundAniClip, kLivesItsLife}},
    {745, {&SetupSoundAniClip, kLivesItsLife}},
    {746, {&SetupSoundAniClip, kLivesItsLife}},
    {747, {&SetupSoundAniClip, kLivesItsLife}},
    {748, {&SetupSoundAniClip, kLivesItsLife}},
    {749, {&SetupSoundAniClip, kLivesItsLife}},
    {795, {&SetupSoundAniClip, kLivesItsLife}},
};

}  // namespace

bool SetupSoundAniClip(CEffect& e) {
  if (Listed(kFollowEveryCall, e.m_effectId)) FollowOwner(e);
  PlayFrame(e);
  return StepAnimation(e);
}

std::span<const EffectSetupRow> SoundAniClipSetupRows() { return kRows; }
