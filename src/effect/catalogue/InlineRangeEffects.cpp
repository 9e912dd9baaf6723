// Effects coded in the effect's own step, ids 300 to 373 and 491 to 864: their life is always their
// duration; the cue tables give their sounds, shakes, tints and draw modes.
#include "effect/Effect.h"
#include "effect/catalogue/AniClipEffects.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/catalogue/InlineEffects.h"
#include "effect/catalogue/InlineSteps.h"
#include "world/ActorMsgIds.h"
#include "world/EffectHolder.h"
#include "world/GameActor.h"

#include <algorithm>

namespace {

// Turns of a casting spin that grow with the frame, while the owner stands
// (or, for 775, also while it is in state 2).
bool StepCastSpin(CEffect& e) {
  StepCues(e);
  if (!e.m_owner) return true;
  const int state = e.m_owner->m_stateId;
  const bool turning = state == CGameActor::kStand || (e.m_effectId == 775 && state == CGameActor::kAttack);
  if (!turning) return true;
  const int f = e.m_frame;
  TurnOwner(e, f < 16 ? 12.0f : f < 31 ? 18.0f : f < 41 ? 24.0f : 48.0f);
  return true;
}

// Frame 0 ends the owner's running effect 604.
bool StepStopSign(CEffect& e) {
  constexpr int kStopSignEffect = 604;
  if (e.m_frame == 0 && e.m_owner) e.m_owner->SendMsg(nullptr, AM_EFFECT_STOP_ID, kStopSignEffect, 0, 0);
  return true;
}

// Frame 0 shows the number 1 over the owner, red (652 with a hit sound, 653) or magenta (654).
bool StepShowOne(CEffect& e) {
  constexpr uint32_t kOpaqueRed = 0xffff0000u;
  constexpr uint32_t kOpaqueMagenta = 0xffff00ffu;
  constexpr int kNumberStyle = 114;
  StepCues(e);
  if (e.m_frame != 0 || !e.m_owner) return true;
  const uint32_t color = e.m_effectId == 654 ? kOpaqueMagenta : kOpaqueRed;
  e.m_owner->SendMsg(nullptr, AM_NUMBER, 1, static_cast<intptr_t>(color), kNumberStyle);
  return true;
}

// The effect stands where its owner is at the start of every step, so its sounds play there.
bool StepFollowingCuesAniClip(CEffect& e) {
  FollowOwner(e);
  return StepCuesAniClipEvery(e);
}

constexpr EffectSetup kNothing = InlineSetup(&CountFrameOnly, kLivesItsLife);
constexpr EffectSetup kFollowingCuesAniClip = InlineSetup(&StepFollowingCuesAniClip, kLivesItsLife);
constexpr EffectSetup kAniClip = InlineSetup(&StepAniClip, kLivesItsLife);

constexpr EffectSetupRow kRows[] = {
    {305, kCuesAniClip},
    {306, kCuesAniClip},
    {311, kCuesAniClip},
    {357, kNothing},
    {368, kCues},
    {369, kCuesAniClip},
    {371, kAniClip},
    {372, kAniClip},
    {491, kAniClip},
    {492, kAniClip},
    {500, kCues},
    {501, InlineSetup(&StepCastSpin, kLivesItsLife)},
    {502, kCues},
    {505, kCues},
    {507, kAniClip},
    {508, kAniClip},
    {511, kNothing},
    {521, kCues},
    {538, kCues},
    {540, kCues},
    {542, kCues},
    {544, kCues},
    {548, kCues},
    {549, kCues},
    {550, kCues},
    {563, kCues},
    {565, kCuesAniClip},
    {566, kCuesAniClip},
    {567, kCuesAniClip},
    {568, kCuesAniClip},
    {569, kAniClip},
    {591, kNothing},
    {593, kCuesAniClip},
    {594, kCuesAniClip},
    {595, kCuesAniClip},
    {596, kCuesAniClip},
    {597, kCuesAniClip},
    {598, kCuesAniClip},
    {599, kCues},
    {602, kCues},
    {603, kAniClip},
    {605, InlineSetup(&StepStopSign, kLivesItsLife)},
    {608, kCuesAniClip},
    {609, kCuesAniClip},
    {625, kCues},
    {626, kCues},
    {635, kCuesAniClip},
    {636, kCuesAniClip},
    {646, kAniClip},
    {649, kAniClip},
    {652, InlineSetup(&StepShowOne, kLivesItsLife)},
    {653, InlineSetup(&StepShowOne, kLivesItsLife)},
    {654, InlineSetup(&StepShowOne, kLivesItsLife)},
    {655, kCues},
    {656, kCues},
    {657, kNothing},
    {658, kNothing},
    {659, kNothing},
    {660, kNothing},
    {661, kNothing},
    {662, kNothing},
    {663, kNothing},
    {664, kNothing},
    {667, kCues},
    {668, kCuesAniClip},
    {670, kAniClip},
    {677, kCuesAniClip},
    {699, kAniClip},
    {704, kAniClip},
    {705, kAniClip},
    {706, kAniClip},
    {708, kCuesAniClip},
    {709, kAniClip},
    {717, kAniClip},
    {721, kAniClip},
    {727, kFollowingCuesAniClip},
    {728, kFollowingCuesAniClip},
    {731, kAniClip},
    {734, kFollowingCuesAniClip},
    {744, InlineSetup(&StepCloak, kLivesItsLife)},
    {745, kFollowingCuesAniClip},
    {746, kFollowingCuesAniClip},
    {747, kFollowingCuesAniClip},
    {748, kFollowingCuesAniClip},
    {749, kFollowingCuesAniClip},
    {750, kCuesAniClip},
    {768, kCues},
    {771, kCues},
    {775, InlineSetup(&StepCastSpin, kLivesItsLife)},
    {776, kCues},
    {795, kCuesAniClip},
    {823, kCues},
    {855, kNothing},
};

}  // namespace

std::span<const EffectSetupRow> InlineRangeEffectSetupRows() { return kRows; }
