// Glow pictures: each element drawn as ten stacked camera-facing copies of one picture, the smallest the
// most opaque, whose opacities rise quickly and then fade while the picture slowly grows or shrinks.
#include "effect/primitives/GlowPictures.h"

#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "effect/primitives/ElementSteps.h"

#include <algorithm>
#include <cstdint>

namespace {

// Keeps ten opacities per element in value[1] to value[10] and draws one copy of the picture for
// each that is above 0. ProcessGlowStack raises and lowers them and adjusts radius;
// RenderGlowPicture then derives the ten sizes from that radius and sends the corners through
// Quad. flag[4] holds the kind, which picks the growth, shape, lift and colours here and the
// ceilings and fade times there, so the two must agree on it. Slot 10 is the innermost copy and
// slot 1 the outermost, while value[0] is a sideways shift, not an opacity.
constexpr int16_t kBlendAdd = 0;
constexpr int16_t kBlendAlpha = 1;
constexpr int kCopies = 10;

bool SlowGrowth(int kind) { return kind == 2 || kind == 4 || kind == 5; }
bool Rectangle(int kind) { return kind == 6 || kind == 7; }
bool HighLift(int kind) { return kind == 2 || kind == 4 || kind == 6 || kind == 7; }

struct Rgb {
  int32_t red, green, blue;
};

// Draws corners (unrotated) moved sideways, turned to the camera and lifted, as one quad.
void Quad(CEffectPrimitive& p, int& count, const C3dMatrix& view, const vector3d (&raw)[4], float side,
          float lift, int alpha, int16_t blend, int8_t slot, const Rgb& c) {
  vector3d q[4];
  // The shift comes before the turn, so it follows the picture's own sideways axis. The lift comes
  // after it, so it stays vertical whatever the view.
  for (int k = 0; k < 4; ++k) q[k] = {raw[k].x + side, raw[k].y, raw[k].z};
  CEffectPrimitive::RotateVectors(q, p.m_element[0].mode, p.m_element[1].mode);
  for (vector3d& v : q) v.y -= lift;
  // Capped before narrowing, since a larger opacity would wrap in 16 bits and could turn negative.
  const auto a = static_cast<int16_t>(std::min(alpha, static_cast<int>(INT16_MAX)));
  p.EmitTriangle(count, a, q[1], q[0], q[3], q[2], view, blend, slot, 0, c.red, c.green, c.blue, 0, 1, 0, 1,
                 0);
}

void Fade(float& value, float by) { value = std::max(value - by, 0.0f); }

}  // namespace

void RenderGlowPicture(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    const int kind = e.flag[4];
    const auto slot = static_cast<int8_t>(e.flag[0]);
    const float lift = HighLift(kind) ? 40.0f : 30.0f;
    // The copies share their corners' directions and differ in size only.
    static constexpr int kSquare[4] = {45, 90, 90, 90};
    // These are steps from corner to corner. The square's corners fall at 45, 135, 225 and 315
    // degrees, the rectangle's at 35, 145, 215 and 325, about 1.4 times as wide as deep.
    static constexpr int kRect[4] = {35, 110, 70, 110};
    const int* steps = Rectangle(kind) ? kRect : kSquare;
    float cosines[4], sines[4];
    int angle = 0;
    for (int k = 0; k < 4; ++k) {
      angle = k == 0 ? steps[0] : WrapDegrees(angle + steps[k]);
      cosines[k] = TableCos(angle), sines[k] = TableSin(angle);
    }
    for (int copy = kCopies; copy >= 1; --copy) {
      // Copy 10 has the bare radius. With a radius of 20, copy 1 measures 47, or 29 for the slow
      // kinds.
      const float growth = SlowGrowth(kind) ? static_cast<float>(kCopies - copy) : 3.0f * (kCopies - copy);
      const float f = e.radius + growth;
      vector3d raw[4];
      for (int k = 0; k < 4; ++k) raw[k] = {cosines[k] * f, 0, sines[k] * f};
      // The corners go back into the record before the opacity test, so after the loop it holds
      // those of copy 1 even if that copy was not drawn. pos is therefore overwritten on each draw
      // and cannot hold a place of its own.
      e.aux[1] = raw[0], e.pos = raw[1], e.aux[0] = raw[2], e.aux[2] = raw[3];
      const int opacity = TruncToInt(e.value[copy]);
      if (opacity <= 0) continue;
      const float side = e.value[0];
      switch (kind) {
        case 0:
          Quad(p, count, view, raw, side, lift, opacity, kBlendAlpha, slot, {0, 0, 0});
          break;
        case 3:
          // The innermost copy gets an extra pass at half opacity, which makes the dark core
          // denser.
          if (copy == kCopies)
            Quad(p, count, view, raw, side, lift, opacity / 2, kBlendAlpha, slot, {10, 10, 10});
          Quad(p, count, view, raw, side, lift, opacity, kBlendAlpha, slot, {10, 10, 10});
          break;
        case 6:
        case 7:
          Quad(p, count, view, raw, side, lift, opacity, kBlendAdd, slot, {255, 255, 255});
          break;
        default:
          Quad(p, count, view, raw, side, lift, opacity, kBlendAlpha, slot, {255, 255, 255});
          break;
      }
      if (kind >= 5 && kind <= 7) {  // a halo around each copy
        for (vector3d& v : raw) v = {v.x * 1.1f, v.y * 1.1f, v.z * 1.1f};
        const Rgb halo = kind == 7 ? Rgb{255, 5, 5} : Rgb{5, 5, 255};
        // The lift repeats HighLift's choice for kinds 5 to 7. If the two differed, the halo would
        // slip off its copy.
        Quad(p, count, view, raw, side, kind == 5 ? 30.0f : 40.0f, opacity, kBlendAdd, slot, halo);
      }
    }
  }
}

bool ProcessGlowStack(CEffectPrimitive& p) {
  FaceCamera(p);
  // Element 0 decides for the whole primitive whether it follows its effect.
  if (p.m_element[0].flag[4] == 1) FollowEffect(p);
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    ++e.frame;
    if (e.frame <= 0) continue;  // still waiting for its start
    const int kind = e.flag[4];
    if (e.frame < 20) {
      for (int j = 1; j <= kCopies; ++j) {
        const float ceiling = kind == 2 ? 33.0f + 23.0f * (j - 1) : 70.0f + 20.0f * (j - 1);
        // Starting from 0, slot 1 of an ordinary kind meets its ceiling of 70 on the sixth call.
        // Slot 10 gets to 247 in the 19 calls, just short of its 250.
        e.value[j] = std::min(e.value[j] + 13.0f, ceiling);
      }
    } else if (kind == 2) {
      for (int j = 1; j <= 8; ++j) Fade(e.value[j], 2);
      if (e.frame > 100) {
        // The two inner copies hold until frame 100. Both scale the one shared radius, so it grows
        // by about 1 percent a call while both are visible and by half that once one is gone.
        for (int j = 9; j <= 10; ++j) {
          Fade(e.value[j], 5);
          if (e.value[j] > 0) e.radius *= 1.005f;
        }
      }
    } else {
      for (int j = 1; j <= 9; ++j) Fade(e.value[j], 5);
      if (e.frame > (kind == 4 ? 25 : 140)) {
        Fade(e.value[10], 5);
        if (e.value[10] > 0) e.radius *= 1.01f;
      }
    }
    // Frames 1 to 49 take 4.9 off the radius in total.
    if (kind != 2 && kind != 4 && e.frame < 50) e.radius -= 0.1f;
  }
  return true;
}
