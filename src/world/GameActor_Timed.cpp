// Actors' timed visuals of option bits 0 and 13, and the companions' command records.
#include "effect/Effect.h"
#include "platform/Clock.h"
#include "world/ActorMsgIds.h"
#include "world/GameActor.h"

#include <cstring>

extern int g_frameTicks;

namespace {

// The sight effects of option bits 0 and 13 with their lifetimes in ticks:
// each is launched again when the previous one has run its course.
struct TimedEffect {
  int bit, effectId, lifetime;
};
constexpr TimedEffect kTimedEffects[] = {{0, 22, 270}, {13, 33, 200}};
constexpr int32_t kIdleCount = 36000;

}  // namespace

void CGameActor::UpdateTimedVisuals() {
  // Modifier bits set by effects last until they have been drawn once in a
  // frame that ran at least one tick; effects that go on set them again.
  if (g_frameTicks > 0 && m_effectState && m_isDrawn) {
    m_effectState = 0;
    m_isDrawn = 0;
  }
  bool any = false;
  for (const TimedEffect& t : kTimedEffects) any = any || ((m_option >> t.bit) & 1);
  if (!any) {
    m_timerCount = kIdleCount;
    return;
  }
  for (const TimedEffect& t : kTimedEffects) {
    if (!((m_option >> t.bit) & 1) || m_timerCount < t.lifetime) continue;
    m_timerCount = 0;
    const int preset = static_cast<int>((plat::TimeMs() / 16) % 10 + 1);
    if (CEffect* effect = LaunchEffect(t.effectId, 0, 0, 0, 0))
      effect->SendMsg(this, AM_EFFECT_PRESET, preset, 0, 0);
  }
  ++m_timerCount;
}

void CGameActor::SetAiCommand(const uint8_t* record, int kind) {
  if (uint8_t* slot = GetAiCommand(kind)) std::memcpy(slot, record, sizeof m_aiCommand[0]);
}

void CGameActor::SetAiReservedCommand(const uint8_t* record, int kind) {
  if (uint8_t* slot = GetAiReservedCommand(kind)) std::memcpy(slot, record, sizeof m_aiCommand[0]);
}
