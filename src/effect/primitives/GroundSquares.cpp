// Ground squares: textured squares lying flat around the primitive at their height (footprints, webs,
// sparkle rings, pictures that pop up and spread), one per element record, in the colour of a preset.
#include "effect/primitives/GroundSquares.h"

#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "effect/primitives/ElementSteps.h"

#include <algorithm>
#include <cstdint>

namespace {

// Draws up to four flat squares from the first four element records and steps them for several
// effects. The Process functions first follow the effect, then change angle, tilt, alpha or
// radius; RenderGroundSquare turns those into corners. m_scale serves as a preset number here, not
// as a size, and selects the look and whether angle counts at all. value[4] is a second selector
// that changes how some of the steps run.
constexpr int16_t kBlendAdd = 0;
constexpr int16_t kBlendAlpha = 1;

struct Look {
  int16_t blend;
  int32_t red, green, blue;
  // How often the same quad is emitted; a second additive pass makes the square brighter.
  int layers;
};

// The blend, colour and layers of a preset (m_scale, compared exactly).
Look LookOf(float preset) {
  if (preset == 101.0f) return {kBlendAdd, 255, 0, 0, 2};
  if (preset == 102.0f) return {kBlendAdd, 255, 255, 0, 1};
  if (preset == 111.0f) return {kBlendAdd, 55, 55, 255, 1};
  if (preset == 112.0f) return {kBlendAdd, 105, 225, 105, 1};
  if (preset == 100.0f) return {kBlendAdd, 255, 255, 255, 2};
  if (preset == 110.0f) return {kBlendAlpha, 255, 255, 255, 1};
  if (preset == 15.0f) return {kBlendAdd, 35, 255, 35, 1};
  if (preset == 0.0f) return {kBlendAlpha, 255, 255, 255, 1};
  // Presets not listed above, 4 among them, fall through to a single additive white layer.
  return {kBlendAdd, 255, 255, 255, 1};
}

// Whether a square turns by its own angle; otherwise the four lie 23 degrees apart.
bool OwnAngle(float preset, const PrimElement& e) {
  // For the other presets e.angle is ignored and square k stands at 0, 23, 46 or 69 degrees. A
  // square looks the same after 90, so the four spread almost evenly.
  return preset == 100.0f || preset >= 110.0f || preset == 0.0f || (preset == 4.0f && e.value[4] == 4.0f);
}

}  // namespace

void RenderGroundSquare(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  const Look look = LookOf(p.m_scale);
  for (int k = 0; k < 4; ++k) {
    PrimElement& e = p.m_element[k];
    if (e.active != 1) continue;
    const int a = OwnAngle(p.m_scale, e) ? e.angle : 23 * k;
    // tilt is the phase of a breath between 0.8 and 1.0 of radius: a radius of 10 gives 9 at tilt
    // 0, 10 at 90 and 8 at 270.
    const float r = 0.8f * e.radius + 0.1f * e.radius * (TableSin(e.tilt) + 1.0f);
    vector3d q[4];
    for (int i = 0; i < 4; ++i) {
      const int g = WrapDegrees(WrapDegrees(a) + 90 * i);
      q[i] = {TableCos(g) * r, e.value[0], TableSin(g) * r};
    }
    // The corners overwrite pos and aux on each draw, so a step must not keep its own state there.
    e.aux[1] = q[0], e.pos = q[1], e.aux[0] = q[2], e.aux[2] = q[3];
    for (int layer = 0; layer < look.layers; ++layer)
      p.EmitTriangle(count, e.alpha, q[0], q[1], q[2], q[3], view, look.blend, 0, 0, look.red, look.green,
                     look.blue, 0, 1, 0, 1, 0);
  }
}

bool ProcessTurningSquare(CEffectPrimitive& p) {
  FollowEffect(p);
  PrimElement& e = p.m_element[0];
  e.angle = WrapDegrees(e.angle + (e.value[4] == 14.0f ? -1 : 1));
  return true;
}

bool ProcessSparkleSquares(CEffectPrimitive& p) {
  FollowEffect(p);
  // Only the breathing moves; 3 degrees a call makes a full breath in 120 calls.
  for (int k = 0; k < 2; ++k) p.m_element[k].tilt = WrapDegrees(p.m_element[k].tilt + 3);
  return true;
}

bool ProcessGroundPicture(CEffectPrimitive& p) {
  FollowEffect(p);
  for (int k = 0; k < 2; ++k) {
    PrimElement& e = p.m_element[k];
    if (e.active != 1) continue;
    // The same mark makes OwnAngle true under preset 4, so there the turn is visible. A mark of 2
    // breathes three times slower, over 360 calls.
    if (e.value[4] == 4.0f) e.angle = WrapDegrees(e.angle + 6);
    e.tilt = WrapDegrees(e.tilt + (e.value[4] == 2.0f ? 1 : 3));
  }
  return true;
}

bool ProcessFootprint(CEffectPrimitive& p) {
  FollowEffect(p);
  PrimElement& e = p.m_element[0];
  ++e.frame;
  // Loses 1 on odd frames only, so an alpha of 100 starting at frame 0 lasts until frame 199.
  if (e.frame > 0 && e.frame % 2 == 1) e.alpha = static_cast<int16_t>(std::max(e.alpha - 1, 0));
  return true;
}

bool ProcessPopSquare(CEffectPrimitive& p) {
  FollowEffect(p);
  for (PrimElement& e : p.m_element) {
    if (e.active == 0) continue;
    ++e.frame;
    if (e.frame <= 0) continue;
    if (e.frame <= 10) {
      e.alpha = static_cast<int16_t>(e.alpha + 2);
      // Ten steps of 1.07 almost double the radius while alpha gains 20. The spread goes on at the
      // same rate during the fade, and a square that began at alpha 0 is gone by frame 30, at
      // about 7.6 times its first size.
      e.radius *= 1.07f;
    } else {
      e.radius *= 1.07f;
      e.alpha = static_cast<int16_t>(std::max(e.alpha - 1, 0));
    }
  }
  return true;
}
