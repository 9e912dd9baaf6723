// Effects that draw nothing: sounds on chosen frames, a camera kept shaking, an end to another effect on
// the owner or a number over it, and ids that only live out their life (so that stopping them by id finds
// them on their owner).
#include "effect/catalogue/SoundOnlyEffects.h"

#include "effect/Effect.h"
#include "effect/catalogue/AniClipEffects.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/catalogue/OwnerDrawModes.h"
#include "world/ActorMsgIds.h"
#include "world/EffectHolder.h"

#include <cstdint>

namespace {

// The stop sign that id 605 takes down.
constexpr int kStopSignEffect = 604;
// The number these ids show, its colours (ARGB) and the digits' style.
constexpr int kShownNumber = 1;
constexpr uint32_t kOpaqueRed = 0xffff0000u;
constexpr uint32_t kOpaqueMagenta = 0xffff00ffu;
constexpr int kNumberStyle = 114;
// A shake every 5 frames below frame 100: each lasts longer than the gap, so the camera never rests.
constexpr int kShakeEvery = 5;
constexpr int kShakeFrames = 100;

bool SteadyShake(CEffect& e) {
  if (e.m_frame < kShakeFrames && e.m_frame % kShakeEvery == 0) ShakeCamera(0);
  return true;
}

bool TakeDownStopSign(CEffect& e) {
  if (e.m_frame == 0 && e.m_owner) e.m_owner->SendMsg(nullptr, AM_EFFECT_STOP_ID, kStopSignEffect, 0, 0);
  return true;
}

bool ShowOne(CEffect& e, uint32_t color, const char* sound) {
  if (e.m_frame != 0 || !e.m_owner) return true;
  if (sound) PlaySoundAtOwner(e, sound);
  e.m_owner->SendMsg(nullptr, AM_NUMBER, kShownNumber, static_cast<intptr_t>(color), kNumberStyle);
  return true;
}

bool PoisonCloudSounds(CEffect& e) {
  if (e.m_frame == 1) {
    PlaySoundAtListener(e, "effect\\ezarzob_selasepovorir.wav");
    PlaySoundAtListener(e, "effect\\EF_PoisonAttack.wav");
  }
  return true;
}

bool DesperadoSound(CEffect& e) {
  if (e.m_frame == 45) PlaySoundAtListener(e, EffectFileName("effect\\데스페라도.wav"));
  return true;
}

constexpr EffectSetupRow kRows[] = {
    {511, {&CountFrameOnly, kLivesItsLife}},
    {563, {&SteadyShake, kLivesItsLife}},
    {591, {&CountFrameOnly, kLivesItsLife}},
    {605, {&TakeDownStopSign, kLivesItsLife}},
    {652, {[](CEffect& e) { return ShowOne(e, kOpaqueRed, "effect\\EF_hit2.wav"); }, kLivesItsLife}},
    {653, {[](CEffect& e) { return ShowOne(e, kOpaqueRed, nullptr); }, kLivesItsLife}},
    {654, {[](CEffect& e) { return ShowOne(e, kOpaqueMagenta, nullptr); }, kLivesItsLife}},
    {657, {&CountFrameOnly, kLivesItsLife}},
    {658, {&CountFrameOnly, kLivesItsLife}},
    {659, {&CountFrameOnly, kLivesItsLife}},
    {660, {&CountFrameOnly, kLivesItsLife}},
    {661, {&CountFrameOnly, kLivesItsLife}},
    {662, {&CountFrameOnly, kLivesItsLife}},
    {663, {&CountFrameOnly, kLivesItsLife}},
    {664, {&CountFrameOnly, kLivesItsLife}},
    {771, {&PoisonCloudSounds, kLivesItsLife}},
    {776, {&DesperadoSound, kLivesItsLife}},
    {855, {&CountFrameOnly, kLivesItsLife}},
};

}  // namespace

std::span<const EffectSetupRow> SoundOnlySetupRows() { return kRows; }
