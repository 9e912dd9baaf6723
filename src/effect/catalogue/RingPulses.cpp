// Long-lived auras and flashes: ring pulses, glow circles, sparkle and ghost rings, light columns and the
// radial flash that many hits fire several times at once.
#include "effect/catalogue/RingPulses.h"

#include "effect/Effect.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/primitives/EffectPrimitive.h"

namespace {

constexpr int kFlashRayKind = 89;
constexpr int32_t kBlended = 5;
// Frames a radial flash of the late kinds waits before it shows.
constexpr int32_t kFlashDelay = 24;

// The common start of this family's primitives: at the effect, blended, as
// long-lived as the effect, with one texture.
CEffectPrimitive* SpawnAura(CEffect& e, int kind, const char* texture) {
  CEffectPrimitive* p = e.SpawnPrimitive(kind, 0, 0, 0);
  if (!p) return nullptr;
  p->m_renderFlag = kBlended;
  p->m_duration = e.m_duration;
  p->SetTextureSlots(1);
  p->LoadTexture(0, texture);
  return p;
}

}  // namespace

void SetupRadialFlash(CEffect& e, const char* texture, uint8_t index, uint8_t kind) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  CEffectPrimitive* p = SpawnAura(e, kFlashRayKind, texture);
  if (!p) return;
  const bool early = kind == 2 || kind == 3;
  for (int i = 0; i < 4; ++i) {
    PrimElement& el = p->m_element[i];
    el.active = 1;
    el.value[4] = kind;
    el.frame = early ? 0 : -kFlashDelay;
    el.radius = 2;
    el.tilt = static_cast<int16_t>(90 * i + (kind == 3 ? 7 : 22) * index);
    el.angle = static_cast<int16_t>(RandomIn(0, 359));
    el.alpha = 0;
    el.value[0] = -12;
  }
}
