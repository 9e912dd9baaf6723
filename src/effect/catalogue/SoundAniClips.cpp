// Effects whose look is their ".str" animation over the owner with sounds on chosen frames and camera
// shakes, where a catalogue routine takes part (the explosion's lens burst) or the routine's result decides
// the effect's life. One routine runs them from the tables of sound cues and shakes below; the plain
// sound-and-animation ids are the effect step's own (InlineEffects).
#include "effect/catalogue/SoundAniClips.h"

#include "effect/Effect.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/catalogue/HitSparks.h"
#include "world/EffectHolder.h"

#include <iterator>

namespace {

constexpr float kAnchorRise = -80.0f;
constexpr int kLongShake = 0;
constexpr int kShortShake = 1;

struct SoundCue {
  int id;
  int frame;
  const char* name;  // UTF-8; Korean names go through EffectFileName
};

// Several cues of one frame play in the order listed. These effects stay where they were launched: their
// sounds play there, and only their animation follows the owner.
constexpr SoundCue kCues[] = {
    {67, 5, "effect\\annavonn_provoke.wav"},
    {67, 30, "effect\\annavonn_provoke.wav"},
    {87, 0, "effect\\zibozu_runekokil.wav"},
    {87, 20, "effect\\zibozu_runekokil.wav"},
    {87, 35, "effect\\zibozu_runekokil.wav"},
    {87, 60, "effect\\zibozu_runekokil.wav"},
    {87, 70, "effect\\zibozu_runekokil.wav"},
    {90, 0, "effect\\feleku_meteo.wav"},
    {90, 0, "effect\\erenka_tilizevol.wav"},
    {90, 10, "effect\\erenka_tilizevol.wav"},
    {90, 20, "effect\\feleku_meteo.wav"},
    {90, 50, "effect\\feleku_meteo.wav"},
    {90, 80, "effect\\feleku_meteo.wav"},
    {90, 100, "effect\\feleku_meteo.wav"},
    {90, 130, "effect\\feleku_meteo.wav"},
    {90, 140, "effect\\feleku_meteo.wav"},
    {90, 180, "effect\\feleku_meteo.wav"},
    {90, 200, "effect\\feleku_meteo.wav"},
    {101, 20, "effect\\black_weapon_repair_a.wav"},
    {101, 55, "effect\\black_weapon_repair_a.wav"},
    {104, 0, "effect\\black_ilavirda_bukur_circle.wav"},
    {104, 40, "effect\\black_ilavirda_bukur_sword.wav"},
    {104, 47, "effect\\black_ilavirda_bukur_sword.wav"},
    {104, 65, "effect\\black_ilavirda_bukur_sword_bic.wav"},
    {112, 0, "effect\\zibozu_uteki_morivan_b.wav"},
    {112, 15, "effect\\zibozu_uteki_morivan_a.wav"},
};

struct Shake {
  int id;
  int frame;
  int value;
};
constexpr Shake kShakes[] = {
    {90, 50, kLongShake},  {90, 100, kLongShake}, {90, 150, kLongShake}, {90, 200, kLongShake},
    {90, 250, kLongShake}, {183, 3, kShortShake}, {183, 7, kShortShake}, {183, 9, kShortShake},
};

void PlayCue(const CEffect& e, const SoundCue& cue) { PlaySoundAtEffect(e, EffectFileName(cue.name)); }

// The sounds and shakes of this frame.
void PlayFrame(CEffect& e) {
  for (const SoundCue& cue : kCues)
    if (cue.id == e.m_effectId && cue.frame == e.m_frame) PlayCue(e, cue);
  for (const Shake& shake : kShakes)
    if (shake.id == e.m_effectId && shake.frame == e.m_frame) ShakeCamera(shake.value);
}

bool StepAnimation(CEffect& e) { return e.UpdateAniClip(0, kAnchorRise, 0); }

// The explosion: the tinted lens burst on its first frame, short shakes.
bool SetupExplosionClip(CEffect& e) {
  if (e.m_frame == 0) SetupHitLensBurst(e, 1);
  PlayFrame(e);
  return StepAnimation(e);
}

constexpr EffectSetupRow kRows[] = {
    // The animation ends the effect.
    {67, {&SetupSoundAniClip, kEndsOnFalse}},   {87, {&SetupSoundAniClip, kEndsOnFalse}},
    {90, {&SetupSoundAniClip, kEndsOnFalse}},   {101, {&SetupSoundAniClip, kEndsOnFalse}},
    {104, {&SetupSoundAniClip, kEndsOnFalse}},  {112, {&SetupSoundAniClip, kEndsOnFalse}},
    {183, {&SetupExplosionClip, kEndsOnFalse}},
};

}  // namespace

bool SetupSoundAniClip(CEffect& e) {
  PlayFrame(e);
  return StepAnimation(e);
}

std::span<const EffectSetupRow> SoundAniClipSetupRows() { return kRows; }
