// Aimed light wedges: two thin wedges of light from the owner toward a target, either side of the aim, drawn
// over everything, each a faint blended layer under a bright additive one. Element 0: tilt the aim,
// value[0] the length, width the width, flag[0] the colour mode.
#include "effect/primitives/LightWedges.h"

#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "effect/primitives/ElementSteps.h"

#include <algorithm>

namespace {

constexpr int kRiseLast = 15, kRise = 13;
constexpr int kHoldLast = 20, kFade = 3;
constexpr int kSpread = 25;  // degrees either side of the aim
constexpr float kHeight = -6;

struct Colour {
  int red, green, blue;
};
struct ModeColours {
  Colour faint, bright;
};
constexpr ModeColours kModes[3] = {
    {{255, 255, 255}, {25, 25, 255}}, {{255, 89, 182}, {255, 25, 25}}, {{255, 255, 255}, {255, 255, 255}}};

}  // namespace

bool ProcessAimedWedges(CEffectPrimitive& p) {
  for (PrimElement& e : p.m_element) {
    if (!e.active) continue;
    ++e.frame;
    if (e.frame <= kRiseLast) e.alpha = static_cast<int16_t>(std::min(255, e.alpha + kRise));
    if (e.frame > kHoldLast) {
      e.alpha = static_cast<int16_t>(e.alpha - kFade);
      if (e.alpha < 0) {
        e.alpha = 0;
        e.active = 0;
      }
    }
  }
  return true;
}

void RenderAimedWedges(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    if (!e.active || e.alpha <= 0) continue;
    const ModeColours& colours = kModes[std::min<int>(e.flag[0], 2)];
    const float l = e.value[0], w = e.width;
    for (const int side : {-kSpread, kSpread}) {
      const int a = WrapDegrees(e.tilt + side);
      const int b = WrapDegrees(a - 90);
      const vector3d origin{0, kHeight, 0};
      const vector3d wide{l * TableCos(a) + w * TableCos(b), kHeight, l * TableSin(a) + w * TableSin(b)};
      const vector3d tip{l * TableCos(a), kHeight, l * TableSin(a)};
      p.EmitTriangle(count, static_cast<int16_t>(e.alpha / 4), origin, wide, tip, origin, view, 1, 0, 0,
                     colours.faint.red, colours.faint.green, colours.faint.blue, 0, 1, 0, 1, 1);
      p.EmitTriangle(count, e.alpha, origin, wide, tip, origin, view, 0, 0, 0, colours.bright.red,
                     colours.bright.green, colours.bright.blue, 0, 1, 0, 1, 1);
    }
  }
}
