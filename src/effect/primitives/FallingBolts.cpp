// Falling bolts: small bolts of lightning that appear high above the owner's place, fall to the ground and
// fade out there. Element k is bolt k: width the falling speed, radius the picture's half-diagonal, value[0]
// and arc its distance and direction from the primitive, pos its place, flag[0] the tint.
#include "effect/primitives/FallingBolts.h"

#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "effect/primitives/ElementSteps.h"

#include <algorithm>

namespace {

constexpr int kRiseFrames = 10, kRise = 25, kGroundFade = 15;
constexpr int kCornerAngles[4] = {45, 135, 225, 315};
constexpr float kHaloScale = 1.1f;
constexpr int kTints[3][3] = {{255, 255, 255}, {255, 160, 160}, {255, 90, 90}};

}  // namespace

bool ProcessFallingBolts(CEffectPrimitive& p) {
  FaceCamera(p);
  for (PrimElement& e : p.m_element) {
    if (!e.active) continue;
    ++e.frame;
    if (e.frame < kRiseFrames) e.alpha = static_cast<int16_t>(e.alpha + kRise);
    e.alpha = static_cast<int16_t>(std::min<int>(e.alpha, 255));
    if (e.pos.y < 0)
      e.pos.y += e.width;
    else
      e.alpha = static_cast<int16_t>(e.alpha - kGroundFade);
    const int direction = WrapDegrees(static_cast<int>(e.arc));
    e.pos.x = e.value[0] * TableCos(direction);
    e.pos.z = e.value[0] * TableSin(direction);
    if (e.alpha < 0) {
      e.alpha = 0;
      e.active = 0;
    }
  }
  return true;
}

void RenderFallingBolts(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    if (!e.active) continue;
    vector3d quad[4];
    for (int i = 0; i < 4; ++i)
      quad[i] = {e.radius * TableCos(kCornerAngles[i]), 0, e.radius * TableSin(kCornerAngles[i])};
    CEffectPrimitive::RotateVectors(quad, p.m_element[0].mode, p.m_element[1].mode);
    const auto alpha = static_cast<int16_t>(std::max<int>(e.alpha, 0));
    const int* tint = kTints[std::min<int>(e.flag[0], 2)];
    vector3d c[4], halo[4];
    for (int i = 0; i < 4; ++i) {
      c[i] = {quad[i].x + e.pos.x, quad[i].y + e.pos.y, quad[i].z + e.pos.z};
      halo[i] = {quad[i].x * kHaloScale + e.pos.x, quad[i].y * kHaloScale + e.pos.y,
                 quad[i].z * kHaloScale + e.pos.z};
    }
    p.EmitTriangle(count, alpha, c[0], c[1], c[2], c[3], view, 0, 0, 0, tint[0], tint[1], tint[2], 0, 1, 0, 1,
                   1);
    p.EmitTriangle(count, alpha, halo[0], halo[1], halo[2], halo[3], view, 0, 0, 0, 255, 1, 1, 0, 1, 0, 1, 1);
  }
}
