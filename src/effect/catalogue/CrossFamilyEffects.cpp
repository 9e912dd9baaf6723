// Effects whose step joins routines of two families: storm beams with their wind clouds and turns, the storm
// beam over the blue helix, the crystal picture among ice motes, and the lens-burst sound repeated.
#include "effect/catalogue/CrossFamilyEffects.h"

#include "effect/Effect.h"
#include "effect/catalogue/BeamsBolts.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/catalogue/HitSparks.h"
#include "effect/catalogue/InlineSteps.h"
#include "effect/catalogue/LightPillars.h"
#include "effect/catalogue/PictureEffects.h"
#include "effect/catalogue/Portals.h"
#include "effect/catalogue/ScanAndWaterEffects.h"

#include <cstdint>

namespace {

constexpr const char* kStormTexture = "effect\\storm2.tga";

// How a storm effect differs from the others: the beam's kind, a sound at the owner on frame 5 (or none),
// and the owner's turn per frame up to a last frame (none when the turn is 0).
struct Storm {
  uint8_t beamKind;
  const char* sound;
  int lastTurnFrame;
  float turn;
};

// The beam, then the two wind clouds; the owner spins through the first frames.
bool StormCase(CEffect& e, const Storm& storm) {
  if (storm.sound && e.m_frame == 5) PlaySoundAtOwner(e, EffectFileName(storm.sound));
  SetupStormBeam(e, kStormTexture, storm.beamKind);
  SetupWindCloud(e, 2);
  SetupWindCloud(e, 3);
  if (storm.turn != 0 && e.m_frame <= storm.lastTurnFrame) TurnOwner(e, storm.turn);
  return true;
}

template <uint8_t kBeamKind, int kLastTurnFrame = -1, int kTurn = 0>
bool QuietStorm(CEffect& e) {
  return StormCase(e, {kBeamKind, nullptr, kLastTurnFrame, static_cast<float>(kTurn)});
}

// The lens burst's sound five times, ten frames apart. The burst itself spawns only on its effect's first
// frame, which these calls never meet: they only move the screen anchor, so nothing shows.
bool Case401(CEffect& e) {
  const int f = e.m_frame;
  if (f >= 20 && f <= 60 && f % 10 == 0) {
    PlaySoundAtOwner(e, "effect\\EF_DokiliFerf.wav");
    SetupHitLensBurst(e, 0);
  }
  return true;
}

bool Case435(CEffect& e) { return StormCase(e, {0, "effect\\T_회오리차기.wav", 47, 30.0f}); }

bool Case460(CEffect& e) { return StormCase(e, {6, "ofo_rirap_attack.wav", -1, 0.0f}); }

bool Case726(CEffect& e) {
  if (e.m_frame == 10) PlaySoundAtOwner(e, EffectFileName("effect\\t_에너지방출.wav"));
  SetupCrystalPicture(e, "effect\\freeze_a.bmp");
  SetupIceMotes(e, "effect\\white02.bmp", 1);
  return true;
}

bool Case796(CEffect& e) {
  SetupStormBeam(e, kStormTexture, 10);
  SetupBlueHelix(e, "effect\\white01.bmp", 0);
  return true;
}

constexpr EffectSetupRow kRows[] = {
    {401, {&Case401, kLivesItsLife}},
    {435, {&Case435, kLivesItsLife}},
    {459, {&QuietStorm<1, 50, 14>, kLivesItsLife}},
    {460, {&Case460, kLivesItsLife}},
    {461, {&QuietStorm<3>, kLivesItsLife}},
    {464, {&QuietStorm<11>, kLivesItsLife}},
    {465, {&QuietStorm<7>, kLivesItsLife}},
    {726, {&Case726, kLivesItsLife}},
    {796, {&Case796, kLivesItsLife}},
};

}  // namespace

std::span<const EffectSetupRow> CrossFamilySetupRows() { return kRows; }
