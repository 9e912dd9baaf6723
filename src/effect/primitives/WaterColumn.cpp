// Water column: three flip-book water sheets and rising bubbles standing at the owner, one picture a
// logic frame. Element 0 holds the column: its counter, its size (radius) and its turn (angle).
#include "effect/primitives/WaterColumn.h"

#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "effect/primitives/ElementSteps.h"

namespace {

// Steps a frame counter and uses it to pick the current picture of four looping quads that form
// the column. ProcessWaterColumn advances the counter even while alpha keeps the element from
// being drawn, so the animation does not pause. RenderWaterColumn scales all sheets by radius and
// turns them by angle. Both bubble factors are fractions of the radius; the width is a half width.
constexpr float kBubbleWidth = 0.47f, kBubbleHeight = 0.6f;

vector3d At(const vector3d& u, float su, const vector3d& v, float sv, float y) {
  return {u.x * su + v.x * sv, y, u.z * su + v.z * sv};
}

// The second modulo keeps a negative counter in range: with 30 frames, -1 gives 29 and 30 gives 0.
int Entry(int first, int frames, int counter) { return first + ((counter % frames) + frames) % frames; }

}  // namespace

bool ProcessWaterColumn(CEffectPrimitive& p) {
  for (PrimElement& e : p.m_element)
    if (e.active > 0) ++e.frame;
  return true;
}

void RenderWaterColumn(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    if (e.active != 1 || e.alpha <= 0) continue;
    const float r = e.radius, h = r / 2;
    const int a = WrapDegrees(static_cast<int>(e.angle));
    // u runs along the sheets and v is square to it, so a corner is a mix of both plus a height.
    const vector3d u{TableCos(a), 0, TableSin(a)}, v{-TableSin(a), 0, TableCos(a)};
    const auto quad = [&](int slot, const vector3d& c0, const vector3d& c1, const vector3d& c2,
                          const vector3d& c3) {
      // The highest slot is 87 + 29 = 116, which still fits int8_t; more than 128 textures would
      // not.
      p.EmitTriangle(count, e.alpha, c0, c1, c2, c3, view, 1, static_cast<int8_t>(slot), 0, 255, 255, 255, 0,
                     1, 0, 1, 0);
    };
    // Lies flat at height 2r, reaching from the upright sheets out to r along v.
    quad(Entry(kWaterSheetA, kWaterSheetFrames, e.frame), At(u, h, v, 0, -2 * r), At(u, -h, v, 0, -2 * r),
         At(u, -h, v, r, -2 * r), At(u, h, v, r, -2 * r));
    quad(Entry(kWaterSheetC, kWaterSheetFrames, e.frame), At(u, h, v, 0, 0), At(u, -h, v, 0, 0),
         At(u, -h, v, 0, -r), At(u, h, v, 0, -r));
    // Stands on the sheet above, sharing its upper edge at -r.
    quad(Entry(kWaterSheetB, kWaterSheetFrames, e.frame), At(u, h, v, 0, -r), At(u, -h, v, 0, -r),
         At(u, -h, v, 0, -2 * r), At(u, h, v, 0, -2 * r));
    const float bw = kBubbleWidth * r, bh = -kBubbleHeight * r;
    // Set one unit off the upright sheets, on the side away from the flat one, so they do not
    // share a plane.
    quad(Entry(kWaterBubbles, kWaterBubbleFrames, e.frame), At(u, bw, v, -1, 0), At(u, -bw, v, -1, 0),
         At(u, -bw, v, -1, bh), At(u, bw, v, -1, bh));
  }
}
