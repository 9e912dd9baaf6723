// Drifting puffs and circling lights: four small camera-facing squares per element record, each at a point
// of its own that falls, rises, spreads, sprays up from below the ground or circles the owner.
#include "effect/primitives/DriftingPuffs.h"

#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "effect/primitives/ElementSteps.h"
#include "platform/Rand.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Moves and draws four points per element record, kept where PuffPoint says and measured with
// negative y upward, so y = 0 is the ground. Each Process step advances wandering angles in
// value[], then shifts the points by their sines. The matching render turns one square per element
// to the camera, copies it to the four points and derives alpha mostly from height, so points fade
// out before they are moved back. RenderPuffs serves both the ghost and the spray puffs, choosing
// look and fade by flag[0].
constexpr int16_t kBlendAdd = 0;

struct Signs {
  float x, z;
};
// The drift directions of P0 to P3, and those of the falling puffs (kind 14 of the ghost puffs).
constexpr Signs kSigns[4] = {{1, 1}, {-1, -1}, {1, -1}, {-1, 1}};
constexpr Signs kFallingSigns[4] = {{1, -1}, {1, -1}, {1, -1}, {-1, 1}};

// Fade formulas run below zero past their end height; clamping here turns those values into alpha
// 0 instead of a negative one.
int16_t AlphaOf(float value) {
  return static_cast<int16_t>(std::clamp(TruncToInt(value), 0, static_cast<int>(INT16_MAX)));
}

struct Rgb {
  int32_t red, green, blue;
};

// The four corners of an element's square, turned to the camera (around the origin).
void TurnedSquare(const CEffectPrimitive& p, const PrimElement& e, vector3d (&q)[4]) {
  // Corners at 45, 135, 225 and 315 degrees, so radius is half the diagonal: a radius of 1 gives
  // sides of about 1.41.
  for (int i = 0; i < 4; ++i) {
    const int g = 45 + 90 * i;
    q[i] = {TableCos(g) * e.radius, 0, TableSin(g) * e.radius};
  }
  // The two turn angles come from the modes of elements 0 and 1, whichever element is being drawn.
  CEffectPrimitive::RotateVectors(q, p.m_element[0].mode, p.m_element[1].mode);
}

// The square is the same for all four points of an element, so it is turned once and only shifted
// here. count must be the one variable of the whole render call.
void EmitAt(CEffectPrimitive& p, int& count, const C3dMatrix& view, const vector3d (&q)[4],
            const vector3d& at, int16_t alpha, const Rgb& c) {
  vector3d m[4];
  for (int i = 0; i < 4; ++i) m[i] = {q[i].x + at.x, q[i].y + at.y, q[i].z + at.z};
  p.EmitTriangle(count, alpha, m[0], m[1], m[2], m[3], view, kBlendAdd, 0, 0, c.red, c.green, c.blue, 0, 1, 0,
                 1, 0);
}

// The fades end where GhostPoint restarts a point: 250 + 25 * (y + 20) reaches 0 at y = -30, and
// the kind 11 variant at -50. The last formula is gone by about -7.3, before the spray's limit of
// -8, and ramps from 0 to 50 over the first half unit above the ground.
float PuffAlpha(int kind, int i, float y, const PrimElement& e) {
  if (kind <= 1 || (kind == 11 && i > 0)) return y < -20 ? 250 + 25 * (y + 20) : 250;
  if (kind == 11) return y < -40 ? 250 + 25 * (y + 40) : 250;
  if (kind == 14 || kind == 16) return y > -10 ? 150 - 15 * (y + 10) : (y >= -40 ? 100 : 0);
  if (kind == 15) return 255.0f - 2.0f * e.flag[1 + i];
  float a = y < -4 ? 50 + 15 * (y + 4) : 50;
  if (y > -0.5f) a = -100 * y;
  return a;
}

// Uses value[0] up to value[2 * pairs - 1]. Eight pairs fill 16 values; the circling lights may
// pass only 2, as value[4] to value[7] hold their circle angles.
void WanderPairs(PrimElement& e, int pairs, float up, float down) {
  for (int i = 0; i < pairs; ++i) WanderAngle(e.value[2 * i], e.value[2 * i + 1], up, down);
}

float RandIn(int n, int minus) { return static_cast<float>(plat::Rand() % n - minus); }

void GhostPoint(PrimElement& e, int i, int kind) {
  vector3d& pt = PuffPoint(e, i);
  const float sa = SinDeg(e.value[4 * i]), sb = SinDeg(e.value[4 * i + 2]);
  switch (kind) {
    case 14: {
      const Signs s = kFallingSigns[i];
      // Drift applies only below height 40; the fall itself goes on at any height.
      if (pt.y > -40) pt.x += s.x * 0.1f * sa, pt.z += s.z * 0.1f * sb;
      if (pt.y > 0) pt = {0, -40, 0};  // reached the ground: back up over the centre
      pt.y += e.width;
      break;
    }
    case 16:
      if (pt.y > 0) pt = {RandIn(35, 17), -40, 0};
      pt.y += e.width;
      break;
    case 15: {
      const Signs s = kSigns[i];
      pt.x += s.x * 0.1f * sa, pt.z += s.z * 0.1f * sb;
      // Distance is judged on one axis: x once it is 10 or more from the centre, otherwise z.
      // Fading starts at 11 whole units and takes 24 steps of 5 to reach 120.
      const int v = std::fabs(pt.x) < 10 ? TruncToInt(std::fabs(pt.z)) : TruncToInt(std::fabs(pt.x));
      uint8_t& fade = e.flag[1 + i];
      if (v > 10) fade = static_cast<uint8_t>(fade + 5);
      if (fade >= 120) {  // faded out: it starts again at the centre
        fade = 0;
        pt.x = 0, pt.z = 0;
      }
      break;
    }
    default: {
      const Signs s = kSigns[i];
      // Points still under the ground only rise; sideways drift starts once they surface.
      if (pt.y < 0) {
        pt.x += s.x * 0.15f * sa, pt.z += s.z * 0.15f * sb;
        const float top = (kind == 11 && i == 0) ? -50.0f : -30.0f;
        if (pt.y < top) {
          if (kind == 11) {
            pt.x = RandIn(15, 8);
            pt.z = RandIn(15, 8);
          } else {
            pt.x = 0, pt.z = 0;
          }
          // The random depth of up to 99 staggers the points' return: at a width of 0.5, one put
          // at y = 60 needs about 120 steps to surface.
          pt.y = RandIn(100, 0);  // starts again below the ground
        }
      }
      pt.y -= e.width;
      break;
    }
  }
}

}  // namespace

// Returns a reference into the element itself, so the steps move a point by writing through it.
vector3d& PuffPoint(PrimElement& e, int i) {
  switch (i) {
    case 0:
      return e.aux[1];
    case 1:
      return e.pos;
    case 2:
      return e.aux[2];
    default:
      return e.aux[0];
  }
}

void RenderPuffs(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    vector3d q[4];
    TurnedSquare(p, e, q);
    // Read as signed: 255 becomes -1, which takes PuffAlpha's first branch but the default colour
    // below.
    const int kind = static_cast<int8_t>(e.flag[0]);
    for (int i = 0; i < 4; ++i) {
      const vector3d& pt = PuffPoint(e, i);
      const float y = q[0].y + pt.y;
      const int16_t alpha = AlphaOf(PuffAlpha(kind, i, y, e));
      // Kind 15 is drawn before the ground test, so its height never hides it.
      if (kind == 15) {
        const Rgb c =
            e.flag[5] == 7 ? Rgb{250, 70, 100} : (e.flag[5] == 8 ? Rgb{250, 250, 10} : Rgb{70, 120, 100});
        EmitAt(p, count, view, q, pt, alpha, c);
        continue;
      }
      if (y > 0) continue;  // under the ground
      switch (kind) {
        case 0:
        case 1: {
          const Rgb c = kind == 0 ? Rgb{255, 255, 255} : Rgb{80, 80, 255};
          // Drawn twice so that the added light doubles, beyond what one alpha of 250 gives.
          EmitAt(p, count, view, q, pt, alpha, c);
          EmitAt(p, count, view, q, pt, alpha, c);
          break;
        }
        case 3:
          EmitAt(p, count, view, q, pt, alpha, {255, 255, 55});
          break;
        case 10:
        case 14:
          EmitAt(p, count, view, q, pt, alpha, {255, 255, 255});
          break;
        case 11:
          if (i == 0) EmitAt(p, count, view, q, pt, alpha, {155, 155, 155});
          break;
        default:
          EmitAt(p, count, view, q, pt, alpha, {70, 120, 100});
          break;
      }
    }
  }
}

void RenderCirclingLights(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    vector3d q[4];
    TurnedSquare(p, e, q);
    const bool green = e.flag[1] == 2;
    for (int i = 0; i < 4; ++i) {
      const vector3d& pt = PuffPoint(e, i);
      const float y = q[0].y + pt.y;
      if (y > 0) continue;
      // Fades with height: 90 at y = -11, and nothing from y = -33.5 upward.
      const float alpha = y < -1 ? std::max(130 + 4 * (y + 1), 0.0f) : (green ? 150.0f : 130.0f);
      EmitAt(p, count, view, q, pt, AlphaOf(alpha), green ? Rgb{155, 255, 155} : Rgb{255, 255, 255});
    }
  }
}

bool ProcessGhostPuffs(CEffectPrimitive& p) {
  FaceCamera(p);
  FollowEffect(p);
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    WanderPairs(e, 8, 3, 2);
    const int kind = static_cast<int8_t>(e.flag[0]);
    for (int i = 0; i < 4; ++i) GhostPoint(e, i, kind);
  }
  return true;
}

// Does not call FollowEffect, unlike the other two steps. The points rise from a narrow strip and
// restart after only 8 units.
bool ProcessSprayPuffs(CEffectPrimitive& p) {
  FaceCamera(p);
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    WanderPairs(e, 8, 1, 1);
    for (int i = 0; i < 4; ++i) {
      vector3d& pt = PuffPoint(e, i);
      const Signs s = kSigns[i];
      if (pt.y < 0) {
        pt.x += s.x * 0.01f * SinDeg(e.value[4 * i]);
        pt.z += s.z * 0.01f * SinDeg(e.value[4 * i + 2]);
        if (pt.y < -8) {
          const float x = e.flag[12] == 0 ? RandIn(45, 22) : RandIn(25, 12);
          pt.y = RandIn(30, 0);
          const float z = RandIn(11, 5);
          if (e.flag[11] == 1)
            pt.x = z, pt.z = static_cast<float>(TruncToInt(x));  // the spawn strip turned by 90 degrees
          else
            pt.x = x, pt.z = z;
        }
      }
      pt.y -= e.width;
    }
  }
  return true;
}

bool ProcessCirclingLights(CEffectPrimitive& p) {
  FaceCamera(p);
  FollowEffect(p);
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    WanderPairs(e, 2, 1, 1);
    for (int i = 0; i < 4; ++i) {
      float& circle = e.value[4 + i];
      // One degree per step, so a lap takes 360 steps.
      circle -= 1.0f;
      if (circle < 0) circle += 360.0f;
      vector3d& pt = PuffPoint(e, i);
      // Position is rebuilt from the angle each step, so the wander added below sways a point by
      // up to 2.5 units per axis without accumulating.
      pt.x = 20.0f * SinDeg(circle);
      pt.z = 20.0f * CosDeg(circle);
      if (pt.y < 0) {
        pt.x += kSigns[i].x * 2.5f * SinDeg(e.value[0]);
        pt.z += kSigns[i].z * 2.5f * SinDeg(e.value[2]);
      }
    }
  }
  return true;
}
