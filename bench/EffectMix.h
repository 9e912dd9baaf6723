// The effect benchmarks' primitive mix: 5,000 live primitives (ring bands, flat rings, wedges, screen quads
// and sprite particles) spread over running effects, none of them ending by itself.
#pragma once

#include "effect/Effect.h"
#include "effect/primitives/EffectPrimitive.h"

#include <cstdint>
#include <string>
#include <vector>

namespace effectmix {

constexpr int kBands = 60, kFlatRings = 200, kWedges = 740, kScreenQuads = 1000, kSprites = 3000;
constexpr int kPrimitives = kBands + kFlatRings + kWedges + kScreenQuads + kSprites;
static_assert(kPrimitives == 5000);
// The bands' textures "effect\benchN.bmp", N below this; the sprites are "bench\spark.spr" and ".act".
constexpr int kRingTextures = 4;

inline CEffectPrimitive* Spawn(CEffect& e, int kind) {
  CEffectPrimitive* p = e.SpawnPrimitive(kind, 0, 0, 0);
  p->m_duration = CEffect::kUntilStopped;
  return p;
}

// A cast circle's band: three petals and a column.
inline void Band(CEffect& e, int i) {
  CEffectPrimitive* p = Spawn(e, 23);
  p->m_renderFlag = 5;
  p->m_scale = static_cast<float>(i % 3);
  p->SetTextureSlots(1);
  p->LoadTexture(0, ("effect\\bench" + std::to_string(i % kRingTextures) + ".bmp").c_str());
  const int16_t arcs[4] = {315, 315, 315, 360}, tilts[4] = {70, 57, 45, 89};
  const float widths[4] = {25, 22, 19, 60}, radii[4] = {4.5f, 5, 5.5f, 4};
  for (int b = 0; b < 4; ++b) {
    PrimElement& el = p->m_element[b];
    el.active = 1;
    el.alpha = 150;
    el.mode = 1;  // no fade-in
    el.arc = arcs[b];
    el.tilt = tilts[b];
    el.width = widths[b];
    el.radius = radii[b];
    el.angle = static_cast<int16_t>(90 * b);
  }
}

// The mix, dealt round the effects in turn.
inline void Populate(const std::vector<CEffect*>& effects) {
  size_t k = 0;
  auto next = [&]() -> CEffect& { return *effects[k++ % effects.size()]; };
  for (int i = 0; i < kBands; ++i) Band(next(), i);
  for (int i = 0; i < kFlatRings; ++i) {
    CEffectPrimitive* p = Spawn(next(), 4);
    p->m_radius = 20;
    p->m_outerRadius = 6;
    p->m_radiusSpeed = 0;
    p->m_arcAngle = 36;
  }
  for (int i = 0; i < kWedges; ++i) {
    CEffectPrimitive* p = Spawn(next(), 3);
    p->m_heightSize = 30;
    p->m_arcAngle = 10;
    p->m_headingSpeed = 3;
  }
  for (int i = 0; i < kScreenQuads; ++i) {
    CEffectPrimitive* p = Spawn(next(), 0);
    p->m_widthSize = p->m_heightSize = 6;
    p->m_rotationSpeed = 2;
    p->m_anchorOffset = {static_cast<float>(i % 7) * 9 - 27, static_cast<float>(i % 5) * 9 - 40, 0};
  }
  for (int i = 0; i < kSprites; ++i) {
    CEffectPrimitive* p = Spawn(next(), 7);
    p->m_radius = 2 + static_cast<float>(i % 3);
    p->m_headingSpeed = 3;
    p->m_scale = 0.5f;
    p->SetSpr("bench\\spark.spr");
    p->SetAct("bench\\spark.act");
    p->ResetTrail();
  }
}

}  // namespace effectmix
