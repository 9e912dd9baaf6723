// Cast circles: the spinning petals and the column of light under a caster, from a ring texture.
#include "effect/catalogue/CastCircles.h"

#include "effect/Effect.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/primitives/EffectPrimitive.h"

#include <algorithm>

namespace {

constexpr int kPulseKind = 23;
constexpr int kCastRingsKind = 25;
constexpr int8_t kWideMark = '!';
constexpr int8_t kColumnPreset = 3;
constexpr int32_t kMinLife = 70;
constexpr int32_t kBlendedWithOwnPair = 5;

struct Band {
  int16_t alpha, arc;
  float width;
  int16_t angle, tilt;
  float radius;
};
// Three petals, each open by 45 degrees, and a thin closed column.
constexpr Band kBands[4] = {{180, 315, 25, 0, 70, 4.5f},
                            {180, 315, 22, 90, 57, 5.0f},
                            {180, 315, 19, 180, 45, 5.5f},
                            {70, 360, 250, 0, 89, 4.0f}};

}  // namespace

void SetupCastCircle(CEffect& e, const char* texture, int8_t kind) {
  e.m_duration = std::max(e.m_duration, kMinLife);
  FollowOwner(e);
  const bool wide = kind == kWideMark;
  CEffectPrimitive* p = e.SpawnPrimitive(wide ? kCastRingsKind : kPulseKind, 0, 0, 0);
  if (!p) return;
  if (wide) kind = 0;
  p->m_renderFlag = kBlendedWithOwnPair;
  p->m_duration = e.m_duration;
  p->SetTextureSlots(1);
  p->LoadTexture(0, texture);
  p->m_scale = kind;
  for (int i = 0; i < 4; ++i) {
    PrimElement& el = p->m_element[i];
    el = PrimElement{};
    el.active = 1;
    el.alpha = kBands[i].alpha;
    el.arc = kBands[i].arc;
    el.width = kBands[i].width;
    el.angle = kBands[i].angle;
    el.tilt = kBands[i].tilt;
    el.radius = kBands[i].radius;
  }
}

bool CastCircleCase(CEffect& e, const char* texture, int8_t kind) {
  FollowOwner(e);
  if (e.m_frame == 0) {
    PlaySoundAtEffect(e, "effect\\EF_BeginSpell.wav");
    SetupCastCircle(e, texture, kind);
  }
  return true;
}

bool ColumnCircleCase(CEffect& e, const char* texture) {
  if (e.m_frame == 0) SetupCastCircle(e, texture, kColumnPreset);
  return true;
}
