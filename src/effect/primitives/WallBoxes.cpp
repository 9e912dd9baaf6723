// Walls and boxes: upright surfaces standing on the ground: a box of four walls around a spot, single wall
// pieces between two ground points and five-sided prisms between two centres.
#include "effect/primitives/WallBoxes.h"

#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "effect/primitives/ElementSteps.h"

#include <algorithm>
#include <cstdint>

namespace {

// Animates and draws four shapes built from flat quads for an effect primitive. A Process function
// advances the frame counter of each live element and derives its height, alpha or width; the
// matching Render function turns those fields into corners and sends them to EmitTriangle through
// Quad. The two sides meet only in the element's general slots, whose meaning changes by shape:
// value[2] is a box's height, while width is the height of a wall piece and the radius of a prism.
// Up is negative y.
constexpr int16_t kBlendAdd = 0;
constexpr int16_t kBlendAlpha = 1;
constexpr float kFloor = -1.0f;  // the box stands one unit above the primitive

struct Rgb {
  int32_t red, green, blue;
};

void Quad(CEffectPrimitive& p, int& count, const C3dMatrix& view, const vector3d& a, const vector3d& b,
          const vector3d& c, const vector3d& d, int alpha, int16_t blend, uint8_t absolute, const Rgb& rgb) {
  p.EmitTriangle(count, static_cast<int16_t>(alpha), a, b, c, d, view, blend, 0, absolute, rgb.red, rgb.green,
                 rgb.blue, 0, 1, 0, 1, 0);
}

// Height grows towards negative y, so h = 5 puts the corner at y = -6.
vector3d Raised(const vector3d& v, float h) { return {v.x, kFloor - h, v.z}; }

// The box's floor corners (kept in the element's scratch fields) in order c1 to c4.
void Floor(PrimElement& e, vector3d (&c)[4]) {
  // value[0] and value[1] are half extents turned by angle. At angle 0 with 2 and 3 the corners
  // are (2,3), (2,-3), (-2,-3), (-2,3), a walk round the edge that Walls relies on to join
  // neighbours.
  const float x = e.value[0], z = e.value[1], ca = TableCos(e.angle), sa = TableSin(e.angle);
  c[0] = {x * ca - z * sa, kFloor, z * ca + x * sa};
  c[1] = {x * ca + z * sa, kFloor, -z * ca + x * sa};
  c[2] = {-x * ca + z * sa, kFloor, -z * ca - x * sa};
  c[3] = {-x * ca - z * sa, kFloor, z * ca - x * sa};
  e.aux[1] = c[0], e.pos = c[1], e.aux[0] = c[2], e.aux[2] = c[3];
}

void Walls(CEffectPrimitive& p, int& count, const C3dMatrix& view, const vector3d (&c)[4], float h, int alpha,
           int16_t blend, const Rgb& rgb) {
  for (int k = 0; k < 4; ++k) {
    const vector3d& a = c[k];
    const vector3d& b = c[(k + 1) % 4];
    Quad(p, count, view, a, b, Raised(b, h), Raised(a, h), alpha, blend, 0, rgb);
  }
}

}  // namespace

void RenderLightBox(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (PrimElement& e : p.m_element) {
    if (e.active != 1 || e.alpha <= 0) continue;
    vector3d c[4];
    Floor(e, c);
    Walls(p, count, view, c, e.value[2], e.alpha, kBlendAlpha, {255, 255, 255});
    Quad(p, count, view, c[0], c[1], c[2], c[3], e.alpha / 2, kBlendAdd, 0, {255, 255, 255});
    // The same floor in reverse corner order, so it goes out once in each winding.
    Quad(p, count, view, c[3], c[2], c[1], c[0], e.alpha / 2, kBlendAdd, 0, {255, 255, 255});
  }
}

void RenderWaveBox(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (PrimElement& e : p.m_element) {
    if (e.active != 1 || e.alpha <= 0) continue;
    vector3d c[4];
    Floor(e, c);
    const float kind = e.value[3];
    const float h = e.value[2];
    if (kind == 1.0f) {
      Walls(p, count, view, c, h, e.alpha, kBlendAlpha, {235, 255, 235});
    } else if (kind == 2.0f) {
      const Rgb grey{80, 80, 80};
      Walls(p, count, view, c, h, e.alpha, kBlendAlpha, grey);
      // Computed as int and capped before Quad narrows it: alpha 200 gives 255, not 400.
      const int doubled = std::min(2 * e.alpha, 255);
      Quad(p, count, view, c[0], c[2], Raised(c[2], h), Raised(c[0], h), doubled, kBlendAlpha, 0, grey);
      Quad(p, count, view, c[1], c[3], Raised(c[3], h), Raised(c[1], h), doubled, kBlendAlpha, 0, grey);
    } else {
      Walls(p, count, view, c, h, e.alpha, kBlendAdd, {255, 255, 255});
    }
  }
}

bool ProcessLightBox(CEffectPrimitive& p) {
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    ++e.frame;
    // Nine steps of 9, then 1 less a frame: from frame 0 and alpha 0 it peaks at 81 on frame 9 and
    // reaches 0 on frame 90.
    if (e.frame < 10) {
      e.alpha = static_cast<int16_t>(e.alpha + 9);
    } else {
      e.alpha = static_cast<int16_t>(e.alpha - 1);
      if (e.alpha < 1) {
        e.alpha = 0;
        // An element that runs out of alpha by frame 30 stays active but undrawn, and is released
        // on frame 31.
        if (e.frame > 30) e.active = 0;
      }
    }
    e.value[0] += 0.005f;
    e.value[1] += 0.005f;
    e.value[2] = TableSin(e.frame % 360) * e.width;
  }
  return true;
}

bool ProcessWaveBox(CEffectPrimitive& p) {
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    ++e.frame;
    // A negative starting frame acts as a delay: nothing but the counter moves until it passes 0.
    if (e.frame <= 0) continue;
    e.arc = WrapDegrees(e.arc + 1);
    if (e.frame > e.mode) e.alpha = static_cast<int16_t>(std::max(e.alpha - 2, 0));
    // The factor runs from 0.3 to 1.0, so a width of 20 pulses between 6 and 20.
    e.value[2] = e.width * (0.35f * TableSin(e.arc) + 0.65f);
    // The sine reaches 1 at 90 degrees, so dropping this factor at frame 90 causes no jump in
    // height.
    if (e.frame < 90) e.value[2] *= TableSin(e.frame);  // grows up first, then pulses
  }
  return true;
}

void RenderWallPiece(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    if (e.active != 1 || e.alpha <= 0) continue;
    const float kind = e.value[0];
    int16_t blend = kBlendAdd;
    Rgb rgb{255, 255, 255};
    if (kind == 1.0f)
      blend = kBlendAlpha, rgb = {255, 155, 155};
    else if (kind == 2.0f)
      blend = kBlendAlpha, rgb = {155, 255, 155};
    else if (kind == 3.0f)
      rgb = {255, 255, 100};
    else if (kind == 4.0f)
      rgb = {255, 150, 150};
    const vector3d a{e.pos.x, 0, e.pos.z}, b{e.aux[1].x, 0, e.aux[1].z};
    Quad(p, count, view, a, b, {b.x, -e.width, b.z}, {a.x, -e.width, a.z}, e.alpha, blend, 0, rgb);
  }
}

bool ProcessWallPiece(CEffectPrimitive& p) {
  FollowEffect(p);
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    ++e.frame;
    // Kind 1 completes a sway in 90 frames, the others in 180.
    e.arc = WrapDegrees(e.arc + (e.value[0] == 1.0f ? 4 : 2));
    e.width = 10.0f * TableSin(e.arc) + 20.0f;  // sways between 10 and 30
  }
  return true;
}

void RenderPrism(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    if (e.active != 1 || e.alpha <= 0) continue;
    const Rgb rgb = e.flag[0] == 13 ? Rgb{80, 80, 255} : Rgb{230, 255, 230};
    vector3d top[6], bottom[6];
    for (int j = 0; j < 6; ++j) {
      // Five sides need six points: j = 5 lands on the angle of j = 0 and closes the ring. One
      // subtraction is enough while angle is below 360; angle 300 with j = 1 gives 372, then 12.
      int a = 72 * j + e.angle;
      if (a > 359) a -= 360;
      const float c = TableCos(a) * e.width, s = TableSin(a) * e.width;
      top[j] = {e.aux[0].x + c, e.aux[0].y, e.aux[0].z + s};
      bottom[j] = {e.aux[2].x + c, e.aux[2].y, e.aux[2].z + s};
    }
    for (int j = 1; j < 6; ++j)
      Quad(p, count, view, top[j - 1], top[j], bottom[j], bottom[j - 1], e.alpha, kBlendAdd, 1, rgb);
  }
}

bool ProcessPrism(CEffectPrimitive& p) {
  for (int k = 0; k < 4; ++k) {
    PrimElement& e = p.m_element[k];
    if (e.active == 0) continue;
    ++e.frame;
    if (e.angle > 359) e.angle = static_cast<int16_t>(e.angle - 360);
    const int kind = e.flag[0];
    if (kind > 10) {
      // Starting from alpha 0, kinds above 10 climb to 40, hold until frame 140 and are gone at
      // frame 180; kind 13 keeps its alpha. The element stays active afterwards, merely undrawn.
      if (e.frame <= 40) e.alpha = static_cast<int16_t>(e.alpha + 1);
      if (kind != 13 && e.frame > 140) e.alpha = static_cast<int16_t>(e.alpha - 1);
      if (e.alpha < 1) e.alpha = 0;
    }
    // Half a degree a frame in whole degrees, so the radius changes every second frame and repeats
    // after 720.
    if (k == 1 || k == 3) e.width = e.value[0] + 0.5f * TableSin((e.frame % 720) / 2);  // breathes
  }
  return true;
}
