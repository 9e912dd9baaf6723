// Owner spins and forced poses: the owner's facing turns a little more every frame (its sprite then turns
// through its directions), or the owner is held in a flying-kick pose for a while.
#include "effect/catalogue/OwnerSpins.h"

#include "effect/Effect.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/catalogue/OwnerDrawModes.h"
#include "world/EffectHolder.h"

namespace {

// The owner's states these effects read and write (the actor's state machine knows them).
constexpr int kStandState = 0;
constexpr int kAttackState = 2;
constexpr int kKickState = 27;

// The facing turns by degrees; above 360 it comes back once, so it stays in 0 to 360.
void TurnOwner(CEffect& e, float degrees) {
  float& facing = e.m_owner->m_roty;
  facing += degrees;
  if (facing > 360.0f) facing -= 360.0f;
}

bool WhirlWithShake(CEffect& e) {
  const int f = e.m_frame;
  if (!e.m_owner) return true;
  if (f == 30) ShakeCamera(0);
  if (f >= 30 && f <= 54) TurnOwner(e, 30);
  if (f >= 30 && f <= 50 && f % 10 < 5) AddOwnerDrawBit(e, kEffAdditive);
  return true;
}

// Faster and faster while the owner stands (or, with alsoAttacking, also while it attacks).
bool SpeedingSpin(CEffect& e, bool alsoAttacking) {
  const int f = e.m_frame;
  if (!e.m_owner) return true;
  if (f == 0) PlaySoundAtOwner(e, "effect\\EF_BeginSpell.wav");
  const int state = e.m_owner->m_stateId;
  if (state != kStandState && !(alsoAttacking && state == kAttackState)) return true;
  const float step = f <= 15 ? 12.0f : f <= 30 ? 18.0f : f <= 40 ? 24.0f : 48.0f;
  TurnOwner(e, step);
  return true;
}

bool FlyingKick(CEffect& e) {
  const int f = e.m_frame;
  if (!e.m_owner) return true;
  if (f == 5) {
    PlaySoundAtOwner(e, EffectFileName("effect\\T_날라차기.wav"));
    e.m_owner->m_stateId = kKickState;
    e.m_owner->SetForceAnimation(96, 5, 5, 96, 5, 1, 25, 0);
  }
  // Only a kick still held ends here; a state something else set in between stays.
  if (f == 35 && e.m_owner->m_stateId == kKickState) e.m_owner->m_stateId = kAttackState;
  return true;
}

constexpr EffectSetupRow kRows[] = {
    {387, {&WhirlWithShake, kLivesItsLife}},
    {457, {&FlyingKick, kLivesItsLife}},
    {501, {[](CEffect& e) { return SpeedingSpin(e, false); }, kLivesItsLife}},
    {775, {[](CEffect& e) { return SpeedingSpin(e, true); }, kLivesItsLife}},
};

}  // namespace

std::span<const EffectSetupRow> OwnerSpinSetupRows() { return kRows; }
