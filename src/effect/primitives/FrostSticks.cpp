// Frost sticks: icy sticks facing the camera that grow across their owner one after another and fade.
// Element k is stick k: its angle is the growth (0 to 100), its arc the stick's direction in its plane,
// its radius the half length and aux[1].y its height.
#include "effect/primitives/FrostSticks.h"

#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "effect/primitives/ElementSteps.h"

#include <algorithm>

namespace {

constexpr int kGrowStep = 5, kFullGrowth = 100;
constexpr int kFadeStep = 2;
constexpr float kGrowthShare = 0.02f;  // the near end moves from L to -L over the growth

vector3d Minus(const vector3d& a, const vector3d& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
vector3d Plus(const vector3d& a, const vector3d& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

}  // namespace

bool ProcessFrostStick(CEffectPrimitive& p) {
  FaceCamera(p);
  FollowEffect(p);
  for (PrimElement& e : p.m_element) {
    if (!e.active) continue;
    ++e.frame;
    if (e.frame > 0) {
      e.angle = static_cast<int16_t>(e.angle + kGrowStep);
      if (e.angle > kFullGrowth) {
        e.angle = kFullGrowth;
        e.alpha = static_cast<int16_t>(e.alpha - kFadeStep);
      }
      e.alpha = static_cast<int16_t>(std::clamp<int>(e.alpha, 0, 255));
    }
    e.pos = {p.m_pos.x, e.aux[1].y, p.m_pos.z};
  }
  return true;
}

void RenderFrostStick(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    if (!e.active || e.alpha <= 0) continue;
    const float l = e.radius;
    const int t = WrapDegrees(static_cast<int>(e.arc));
    const float f = l - l * e.angle * kGrowthShare;
    const vector3d nearEnd{f * TableCos(t), 0, f * TableSin(t)};
    const vector3d farEnd{l * TableCos(t), 0, l * TableSin(t)};
    const int side = WrapDegrees(t + 90);
    const vector3d s{l / 2 * TableCos(side), 0, l / 2 * TableSin(side)};
    vector3d c[4] = {Minus(nearEnd, s), Plus(nearEnd, s), Plus(farEnd, s), Minus(farEnd, s)};
    TurnToCamera(p, c, e.pos);
    p.EmitTriangle(count, e.alpha, c[0], c[1], c[2], c[3], view, 0, static_cast<int8_t>(e.flag[0]), 1, 100,
                   100, 255, 0, 1, 0, 1, 1);
  }
}
