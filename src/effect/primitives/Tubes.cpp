// Tubes: luminous tubes of a few flat sides around a path: the trail of a ball skipping along the ground, a
// link from the effect to a target actor, and a straight beam.
#include "effect/primitives/Tubes.h"

#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "effect/primitives/ElementSteps.h"
#include "world/GameActor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Builds its shapes from one routine, Tube, which strings flat quads between two end points.
// Process functions advance an element's frame, alpha and end points; the matching render
// functions only read that state, so a step must run before its result shows. The skip trail
// stores bounce counts and phases and derives positions when drawn, while the link and beam store
// their ends in aux. An element that has faded to alpha 0 is skipped in drawing, though processing
// still reports true.
constexpr int16_t kBlendAdd = 0;
constexpr int16_t kBlendAlpha = 1;
// Counts segments, not points: slots 0 to 20 of both value and flag are in use, so those arrays
// need at least 21 entries.
constexpr int kHistory = 20;
constexpr float kBounceShrink = 0.7f;  // each bounce 0.7 times as long and high as the one before
constexpr float kLinkLift = 8.0f;

struct Rgb {
  int32_t red, green, blue;
};

vector3d Add(const vector3d& a, const vector3d& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

// A tube of the given sides from s to e, its cross section turned to heading k and lowered by lift.
void Tube(CEffectPrimitive& p, int& count, const C3dMatrix& view, const vector3d& s, const vector3d& e, int k,
          float w, int sides, float lift, int alpha, int16_t blend, const Rgb& c) {
  // Sides must divide 360 for the tube to close: 3, 5 and 10 give steps of 120, 72 and 36, and the
  // last offset falls back on the first.
  const int step = 360 / sides;
  const float ck = TableCos(k), sk = TableSin(k);
  auto offset = [&](int t) {
    return vector3d{w * TableCos(t) * ck, w * TableSin(t) - lift, w * TableCos(t) * sk};
  };
  vector3d prev = offset(0);
  for (int t = step; t <= 360; t += step) {
    const vector3d off = offset(t);
    p.EmitTriangle(count, static_cast<int16_t>(alpha), Add(s, prev), Add(s, off), Add(e, off), Add(e, prev),
                   view, blend, 0, 1, c.red, c.green, c.blue, 0, 1, 0, 1, 0);
    prev = off;
  }
}

// Where the skipping ball was n bounces and phase phi into its trail.
vector3d SkipPoint(const PrimElement& e, int bounces, float phase) {
  // Each finished bounce covers 2r times its scale, and a phase of 180 adds just that much, so the
  // path has no jump between bounces. With r 10, two bounces and phase 90, d is 20 + 14 + 4.9 =
  // 38.9 and y is -7.35.
  const float r = e.radius;
  float d = 0, scale = 1;
  for (int j = 0; j < bounces; ++j, scale *= kBounceShrink) d += 2 * r * scale;
  if (phase > 0) d += r * scale * phase / 90.0f;
  const float y = -1.5f * r * TableSin(TruncToInt(phase)) * scale;
  return {e.pos.x + d * TableCos(e.tilt), e.pos.y + y, e.pos.z + d * TableSin(e.tilt)};
}

const CGameActor* LinkTarget(float id) { return id > 0 ? TargetActorOf(id) : nullptr; }

}  // namespace

void RenderSkipTrail(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    if (e.active != 1 || e.alpha <= 0 || e.frame <= 0) continue;
    vector3d points[kHistory + 1];
    for (int i = 0; i <= kHistory; ++i) points[i] = SkipPoint(e, e.flag[i], e.value[i]);
    for (int i = 0; i < kHistory; ++i) {
      // Older segments are dimmer: at alpha 50 the tenth segment still has 5, and those after it
      // are skipped.
      const int alpha = e.alpha - 5 * i;
      if (alpha <= 0) continue;
      const int k = WrapDegrees(HeadingOf(points[i].x - points[i + 1].x, points[i].z - points[i + 1].z) + 90);
      const Rgb c = e.mode == 2 ? Rgb{255, 60 + 7 * i, 60 + 7 * i} : Rgb{255, 200, 10 + 7 * i};
      Tube(p, count, view, points[i], points[i + 1], k, e.width, 3, 0, alpha, kBlendAdd, c);
    }
  }
}

bool ProcessSkipTrail(CEffectPrimitive& p) {
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    ++e.frame;
    if (e.frame <= 0) continue;
    if (e.frame > 35) e.alpha = static_cast<int16_t>(std::max(e.alpha - 5, 0));
    e.value[0] += 8;
    // A phase of 176 becomes 184, then 4 in the next bounce; keeping the remainder keeps the speed
    // even.
    if (e.value[0] > 180) {  // the next bounce
      e.value[0] -= 180;
      ++e.flag[0];
    }
    // Runs from the oldest slot down, since copying upward would spread slot 0 over the whole
    // history.
    for (int i = kHistory; i >= 1; --i) {
      e.value[i] = e.value[i - 1];
      e.flag[i] = e.flag[i - 1];
    }
  }
  return true;
}

void RenderLink(CEffectPrimitive& p, const C3dMatrix& view) {
  const PrimElement& e = p.m_element[0];
  if (e.active != 1 || e.alpha <= 0) return;
  const vector3d s = e.aux[0], t = e.aux[2];
  const int k = WrapDegrees(HeadingOf(s.x - t.x, s.z - t.z) + 90);
  vector3d head = t;
  if (e.frame < 15) {  // shoots out over the first 15 frames
    // Frame 5 gives the sine of 30 degrees, half the way; frame 14 is almost at the target, so the
    // switch to the full length is not visible.
    const float f = TableSin(6 * e.frame);
    head = {s.x + (t.x - s.x) * f, s.y + (t.y - s.y) * f, s.z + (t.z - s.z) * f};
  }
  const float kind = e.value[4];
  int16_t blend = kBlendAdd;
  int thinAlpha = e.alpha, thickAlpha = 2 * e.alpha;
  Rgb thin{255, 255, 0}, thick{0, 0, 255};
  if (kind == 2.0f) {
    thin = {0, 100, 150}, thick = {255, 50, 0};
  } else if (kind == 3.0f) {
    thin = thick = {255, 89, 182};
  } else if (kind == 4.0f) {
    blend = kBlendAlpha;
    thin = thick = {50, 50, 50};
    thinAlpha = thickAlpha = e.alpha / 2;
  }
  int count = 0;
  Tube(p, count, view, s, head, k, e.width, 10, 0, thinAlpha, blend, thin);
  Tube(p, count, view, s, head, k, 2 * e.width, 10, 0, thickAlpha, blend, thick);
}

bool ProcessLink(CEffectPrimitive& p) {
  FollowEffect(p);
  PrimElement& e = p.m_element[0];
  ++e.frame;
  // Refreshed even for an inactive element, as the active test comes after it.
  e.aux[0] = {p.m_pos.x, p.m_pos.y - kLinkLift, p.m_pos.z};
  if (e.active != 1) return true;
  const float kind = e.value[4];
  if (kind == 2.0f) {
    if (e.frame > 40) e.alpha = static_cast<int16_t>(std::max(e.alpha - 3, 0));
    if (e.frame < 20) e.alpha = static_cast<int16_t>(e.alpha + 6);
  } else if (kind == 3.0f) {
    if (e.frame <= 80) e.alpha = static_cast<int16_t>(e.alpha + 1);
    // The sine sums to zero over 360 frames, so the width swells for half the cycle and then
    // returns.
    e.width += 0.005f * TableSin(e.frame % 360);
  } else {
    // Five steps up and five down cancel out, so alpha keeps its level over ten frames.
    e.alpha = static_cast<int16_t>(e.alpha + (e.frame % 10 >= 5 ? -2 : 2));  // flickers
  }
  if (const CGameActor* target = LinkTarget(e.value[0])) {
    e.aux[2] = {target->m_pos.x, target->m_pos.y - kLinkLift, target->m_pos.z};
  } else {  // no target, or it has gone
    // Nothing here sets active again, so a link that loses its target once stays off.
    e.active = 0;
    e.alpha = 0;
  }
  return true;
}

void RenderBeam(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    if (e.active != 1 || e.alpha <= 0) continue;
    // A quarter turn from the beam's heading sets the cross section square to its run.
    const int k = (e.angle + 90) % 360;
    const float kind = e.value[4];
    Rgb first{255, 255, 55}, second{255, 255, 200};
    if (kind == 2.0f)
      first = second = {255, 255, 255};
    else if (kind == 3.0f)
      first = second = {255, 89, 182};
    const float wide = kind == 3.0f ? e.width * 2 : e.width + 0.25f;
    Tube(p, count, view, e.pos, e.aux[0], k, e.width, 5, e.value[0], e.alpha, kBlendAlpha, first);
    Tube(p, count, view, e.pos, e.aux[0], k, wide, 5, e.value[0], e.alpha, kBlendAdd, second);
  }
}

bool ProcessBeam(CEffectPrimitive& p) {
  for (PrimElement& e : p.m_element) {
    if (e.active == 0) continue;
    ++e.frame;
    if (e.frame <= 0) continue;
    const bool slow = e.value[4] == 2.0f;
    // From alpha 0, five frames reach 40, or 10 when slow; either way the fade then takes ten
    // frames and ends at frame 15.
    if (e.frame <= 5)
      e.alpha = static_cast<int16_t>(e.alpha + (slow ? 2 : 8));
    else
      e.alpha = static_cast<int16_t>(std::max(e.alpha - (slow ? 1 : 4), 0));
    // Only x and z follow the angle and radius; the height of the far end stays as it was set.
    e.aux[0].x = e.pos.x + e.radius * TableCos(e.angle);
    e.aux[0].z = e.pos.z + e.radius * TableSin(e.angle);
  }
  return true;
}
