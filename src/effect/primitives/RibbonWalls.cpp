// Ribbons and wall bands: bands bent into circular arcs around the primitive in the colour of its preset: a
// tilted ribbon winding around a character, an upright wall standing on a circle, and a wall drawn ten times.
#include "effect/primitives/RibbonWalls.h"

#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "effect/primitives/ElementSteps.h"
#include "platform/Rand.h"

#include <algorithm>
#include <cstdint>

namespace {

// Cap of the point counter: points past index 20 reuse it, which keeps reads of value[i] within 0
// to 20.
constexpr int kLastPoint = 20;

void SubFloored(PrimElement& e, int by) { e.alpha = static_cast<int16_t>(std::max(e.alpha - by, 0)); }

// A wall's foot and top at heading b, lifted by lift, with height h and lean t.
void WallPoint(const PrimElement& e, int b, float h, float lift, vector3d& foot, vector3d& top) {
  // A tilt of 90 stands the wall upright and 0 lays it flat, pointing outward. With radius 5,
  // height 2, lift 0 and tilt 90 at heading 0, the foot is (5, 0, 0) and the top (5, -2, 0), as up
  // is negative y.
  const float cb = TableCos(b), sb = TableSin(b), ct = TableCos(e.tilt), st = TableSin(e.tilt);
  foot = {e.radius * cb, -lift, e.radius * sb};
  top = {foot.x + h * ct * cb, -(h * st + lift), foot.z + h * ct * sb};
}

}  // namespace

void RenderRibbon(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    // Whole-degree steps can give more than 21 points: a sweep of 360 has step 18 and 21 points, a
    // sweep of 50 has step 2 and 26.
    const int step = e.arc / 20;
    if (step <= 0) continue;  // a sweep below 20 degrees draws nothing
    const float r = e.radius, ct = TableCos(e.tilt), st = TableSin(e.tilt);
    // Offset across the band, at right angles to its tilted plane; it is applied to both sides, so
    // the ribbon is twice width across.
    const vector3d n{-e.width * st, e.width * ct, 0};
    vector3d prevOuter{}, prevInner{};
    int i = 0;
    for (int a = 0; a <= e.arc; a += step) {
      const int b =
          (e.arc == 360 && i == kLastPoint) ? e.angle : WrapDegrees(e.angle + a);  // a full ring closes
      // The centre line is a circle tilted about the z axis; value[0] shifts it along y.
      const vector3d m{r * ct * TableCos(b), r * st * TableCos(b) + e.value[0], r * TableSin(b)};
      const vector3d outer{m.x + n.x, m.y + n.y, m.z}, inner{m.x - n.x, m.y - n.y, m.z};
      if (i > 0) p.EmitPresetTriangle(count, i - 1, e.alpha, prevOuter, outer, inner, prevInner, view, 0);
      prevOuter = outer, prevInner = inner;
      i = std::min(i + 1, kLastPoint);
    }
  }
}

void RenderArcWall(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  // pos and aux[0] to aux[2] are working storage for the current and previous foot and top,
  // overwritten on every draw, so nothing can be kept in them between frames.
  for (PrimElement& e : p.m_element) {
    if (e.active != 1 || e.arc <= 0) continue;
    const int step = e.arc / 21;
    if (step <= 0) continue;
    int i = 0;
    for (int a = 0; a < e.arc; a += step) {
      // A full ring has step 17. Point 20 returns to the starting heading, so the quad from 323
      // degrees closes the ring.
      const int b = (e.arc == 360 && i == kLastPoint) ? e.angle : WrapDegrees((e.angle + a) % 360);
      // width serves as the lift off the ground here, and value[i] is the height.
      WallPoint(e, b, e.value[i], e.width, e.pos, e.aux[0]);
      if (i > 0) p.EmitPresetTriangle(count, i - 1, e.alpha, e.aux[1], e.pos, e.aux[0], e.aux[2], view, 0);
      // The current points must be saved before the next WallPoint call overwrites them.
      e.aux[1] = e.pos, e.aux[2] = e.aux[0];
      i = std::min(i + 1, kLastPoint);
    }
  }
}

void RenderTenfoldWall(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    const int step = e.arc / 10;
    if (step <= 0) continue;
    // With a sweep of 360 the first pass takes heights 0 to 10 and the second 11 to 20; from the
    // third on, every point uses value[20].
    int i = 0;  // runs on over the passes
    for (int pass = 0; pass < 10; ++pass) {
      for (int a = 0; a <= e.arc; a += step) {
        WallPoint(e, WrapDegrees((e.angle + a) % 360), e.value[i], 0, e.pos, e.aux[0]);
        if (i > 0) p.EmitPresetTriangle(count, i - 1, e.alpha, e.aux[1], e.pos, e.aux[0], e.aux[2], view, 0);
        e.aux[1] = e.pos, e.aux[2] = e.aux[0];
        i = std::min(i + 1, kLastPoint);
      }
    }
  }
}

bool ProcessVine(CEffectPrimitive& p) {
  FollowEffect(p);
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    ++e.frame;
    // The fraction of the turn is dropped each frame: angle 10 with a speed of 1.7 goes to 11.
    e.angle = WrapDegrees(TruncToInt(static_cast<float>(e.angle) + e.value[1]));
  }
  return true;
}

bool ProcessGrowingVine(CEffectPrimitive& p) {
  FollowEffect(p);
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    ++e.frame;
    // A negative starting frame is a delay: from -30, thirty updates pass before the first change.
    if (e.frame <= 0) continue;  // still waiting for its start
    // From alpha 0 the vine gains 50 by frame 25, holds it through frame 70 and has lost it by
    // frame 95.
    if (e.frame < 26) e.alpha = static_cast<int16_t>(e.alpha + 2);
    if (e.frame > 70) SubFloored(e, 2);
    e.radius *= 1.01f;
    // The tilt advances by 1 or 2 degrees at random, so vines drift apart.
    e.tilt = WrapDegrees(e.tilt + 1 + (plat::Rand() % 2 == 0 ? 1 : 0));
    e.angle = WrapDegrees(TruncToInt(static_cast<float>(e.angle) + e.value[1]));
  }
  return true;
}

// Unlike the other steps here, this one does not call FollowEffect.
bool ProcessCloudWall(CEffectPrimitive& p) {
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    ++e.frame;
    if (e.frame <= 0) continue;
    const int kind = e.mode;
    e.angle = WrapDegrees(e.angle + 5);
    const int widest = kind == 2 ? 180 : 120;
    // From 0 the sweep reaches 120 degrees in 40 frames. RenderArcWall draws nothing below 21
    // degrees.
    if (e.arc < widest) e.arc = static_cast<int16_t>(std::min(e.arc + 3, widest));
    if (kind == 1 && e.frame > 20) {
      SubFloored(e, 2);
      e.radius += 0.1f;
    } else if (kind == 2) {
      if (e.frame > 50) SubFloored(e, 1);
      if (e.frame > 12) e.radius += 0.1f;
    }
    // This late fade adds to those above; kind 3 has no fade at all.
    if (e.frame > 1400 && kind != 3) SubFloored(e, 3);
    if (e.frame < 12) {
      if (kind == 2)
        e.alpha = static_cast<int16_t>(e.alpha + 1);
      else
        e.alpha = static_cast<int16_t>(std::min(e.alpha + 10, 250));
    }
  }
  return true;
}

bool ProcessTenfoldWall(CEffectPrimitive& p) {
  FollowEffect(p);
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    ++e.frame;
    // The gain covers at most ten frames, so a wall starting at frame 0 and alpha 0 stays at 10.
    if (e.frame <= 10 && e.alpha < 100) e.alpha = static_cast<int16_t>(e.alpha + 1);
  }
  return true;
}
