// What the catalogue's layered primitives share: spawning one with its textures, lowering the effect under
// its owner, a sprite's file pair and a ring band in a layer.
#include "effect/catalogue/LayeredPieces.h"

#include "effect/Effect.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/primitives/EffectPrimitive.h"
#include "world/EffectHolder.h"

#include <string>

// Prepares effect primitives and their layers for the catalogue's setup routines. SpawnLayered
// hands over the effect's duration, the textures and blank layers, and the caller then switches on
// the layers it needs, for rings through RingLayer. A null result must be checked before a layer
// is touched.
CEffectPrimitive* SpawnLayered(CEffect& e, int kind, std::initializer_list<const char*> textures, float size,
                               int32_t renderFlag) {
  CEffectPrimitive* p = e.SpawnPrimitive(kind, 0, 0, 0);
  if (!p) return nullptr;
  p->m_renderFlag = renderFlag;
  p->m_duration = e.m_duration;
  if (textures.size() > 0) {
    p->SetTextureSlots(static_cast<int>(textures.size()));
    int slot = 0;
    for (const char* name : textures) p->LoadTexture(slot++, name);
  }
  p->m_scale = size;
  for (PrimElement& el : p->m_element) el = PrimElement{};
  return p;
}

void LowerUnderOwner(CEffect& e, float drop) {
  // Only y changes, so this belongs after FollowOwner, which sets the position anew.
  if (e.m_owner) e.m_pos.y = e.m_owner->m_pos.y - drop;
}

void SetSpriteFiles(CEffectPrimitive& p, const char* stem) { SetEffectSprite(p, stem); }

void RingLayer(PrimElement& el, float width, int startAngle, float radius, int16_t tilt, uint16_t noFadeIn,
               uint8_t done) {
  // The reset comes first so that fields not named below hold their defaults even when a layer is
  // reused.
  el = PrimElement{};
  el.active = 1;
  el.frame = 0;
  el.arc = 360;
  el.width = width;
  el.angle = static_cast<int16_t>(startAngle == kRandomStart ? RandomIn(0, 359) : startAngle);
  el.alpha = 0;
  el.radius = radius;
  el.tilt = tilt;
  el.mode = static_cast<int16_t>(noFadeIn);
  el.pos.y = 0;
  for (uint8_t& d : el.flag) d = done;
}
