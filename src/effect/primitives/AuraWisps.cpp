// Aura wisps and the thunder core: camera-facing pictures around the owner that flare up and fade at random
// places on a circle (four per element record), and a glowing core that circles, trembles and flickers.
#include "effect/primitives/AuraWisps.h"

#include "effect/primitives/DriftingPuffs.h"
#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "effect/primitives/ElementSteps.h"
#include "platform/Rand.h"

#include <algorithm>
#include <cstdint>

namespace {

// Each frame a process function ages the records and a render function turns them into additive
// squares that face the camera. Both wisp kinds share ProcessAuraWisps and differ in what their
// render function hands to DrawWisps: one pass without a cap, or three passes of growing size
// capped by the element's age. A wisp lives in four values of its element plus a point, whose
// height is picked at rebirth and whose x and z are filled in from the angle while drawing. The
// thunder core uses element 0 alone.
constexpr int16_t kBlendAdd = 0;
constexpr int kWispTextures = 5;

struct Rgb {
  int32_t red, green, blue;
};

// One pass over an element's wisps: their size, colour and alpha cap (the glow's fade-in), or -1.
struct WispPass {
  float size;
  Rgb colour;
  int frameCap;
};

// The four wisps of one element, pass after pass. Where a wisp stands, which way it faces and its picture
// are the same in every pass; each pass turns a square of its own size to the camera.
void DrawWisps(CEffectPrimitive& p, int& count, PrimElement& e, const C3dMatrix& view, const WispPass* passes,
               int passCount) {
  // The view angles come from the mode fields of elements 0 and 1, whichever element is being
  // drawn.
  const int yaw = p.m_element[0].mode;
  struct Wisp {
    vector3d at;
    bool mirrored;
    int alpha;
    int8_t texture;
  };
  Wisp wisps[4];
  for (int i = 0; i < 4; ++i) {
    const float angle = e.value[4 * i + 3];
    // A reference into the element: x and z are written back to the stored point, while y keeps
    // the height chosen at rebirth.
    vector3d& at = PuffPoint(e, i);
    at.x = 4.0f * CosDeg(angle);
    at.z = 4.0f * SinDeg(angle);
    // Angle of the wisp relative to the view yaw. The tests beyond 270 either way catch the wrap:
    // angle 350 at yaw 10 gives 340, which is really 20 degrees off and so still counts as front.
    const int d = TruncToInt(angle - static_cast<float>(yaw));
    const bool front = (d > -80 && d < 70) || d < -270 || d > 270;
    const int slot = TruncToInt(e.value[4 * i + 2]);
    // Slots 1, 3 and 4 are mirrored in front and slots 0 and 2 behind. Slot 1 at d = 30 is
    // mirrored, slot 0 at d = 30 is not, and slot 0 at d = 180 is.
    wisps[i] = {at, (slot == 1 || slot == 3 || slot == 4) == front, TruncToInt(e.value[4 * i + 1]),
                static_cast<int8_t>(std::clamp(slot, 0, kWispTextures - 1))};
  }
  for (int k = 0; k < passCount; ++k) {
    const WispPass& pass = passes[k];
    const float s = pass.size;
    const Rgb& c = pass.colour;
    // Every wisp of the pass is the same square turned to the camera, only placed elsewhere.
    vector3d square[4];
    for (int j = 0; j < 4; ++j) {
      const int g = 45 + 90 * j;
      square[j] = {TableCos(g) * s, 0, TableSin(g) * s};
    }
    CEffectPrimitive::RotateVectors(square, p.m_element[0].mode, p.m_element[1].mode);
    for (const Wisp& w : wisps) {
      vector3d q[4];
      for (int j = 0; j < 4; ++j) q[j] = {square[j].x + w.at.x, square[j].y + w.at.y, square[j].z + w.at.z};
      const int alpha = pass.frameCap >= 0 ? std::min(w.alpha, pass.frameCap) : w.alpha;
      const auto a = static_cast<int16_t>(std::clamp(alpha, 0, static_cast<int>(INT16_MAX)));
      // Swapping the corners in pairs under unchanged texture coordinates flips the picture
      // sideways.
      if (w.mirrored)
        p.EmitTriangle(count, a, q[1], q[0], q[3], q[2], view, kBlendAdd, w.texture, 0, c.red, c.green,
                       c.blue, 0, 1, 0, 1, 0);
      else
        p.EmitTriangle(count, a, q[0], q[1], q[2], q[3], view, kBlendAdd, w.texture, 0, c.red, c.green,
                       c.blue, 0, 1, 0, 1, 0);
    }
  }
}

}  // namespace

bool ProcessAuraWisps(CEffectPrimitive& p) {
  FaceCamera(p);
  FollowEffect(p);
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    ++e.frame;
    for (int i = 0; i < 4; ++i) {
      float* wisp = &e.value[4 * i];  // age, alpha, texture slot, angle
      wisp[0] += 1;
      // From alpha 0, nine frames of +25 reach 225, then -12 a frame leaves 9 on the 18th step.
      // That is below 12, so a wisp is reborn at age 27.
      if (wisp[0] < 10) {
        wisp[1] += 25;
        continue;
      }
      wisp[1] -= 12;
      if (wisp[1] < 12) {  // born again elsewhere
        wisp[0] = 0;
        wisp[1] = 0;
        wisp[3] = static_cast<float>(plat::Rand() % 360);
        wisp[2] = static_cast<float>(plat::Rand() % kWispTextures);
        // Negative y is up, so the new place is 3 to 10 units above the origin.
        PuffPoint(e, i).y = -3.0f - static_cast<float>(plat::Rand() % 8);
      }
    }
  }
  return true;
}

void RenderAuraWisps(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    // Flag 4 is read differently by the two wisp kinds: 1 means red here but grey in
    // RenderAuraGlow.
    const WispPass pass{e.radius, e.flag[4] == 1 ? Rgb{255, 20, 20} : Rgb{100, 100, 255}, -1};
    DrawWisps(p, count, e, view, &pass, 1);
  }
}

void RenderAuraGlow(CEffectPrimitive& p, const C3dMatrix& view) {
  static constexpr float kSizes[3] = {1.0f, 1.2f, 2.0f};
  static constexpr Rgb kBlue[3] = {{100, 100, 255}, {0, 0, 120}, {0, 0, 120}};
  static constexpr Rgb kGrey[3] = {{90, 90, 80}, {60, 60, 50}, {30, 30, 20}};
  static constexpr Rgb kRed[3] = {{255, 100, 100}, {120, 0, 0}, {120, 0, 0}};
  int count = 0;
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    const Rgb* set = e.flag[4] == 0 ? kBlue : (e.flag[4] == 1 ? kGrey : kRed);
    WispPass passes[3];
    // The age caps the alpha, so at frame 40 no wisp is brighter than 40, and from 225 on the
    // usual peak passes uncut. The floor at 0 matters because a negative frame would be taken for
    // "no cap" and show the wisps at full strength.
    for (int k = 0; k < 3; ++k) passes[k] = {e.radius * kSizes[k], set[k], std::max(e.frame, 0)};
    DrawWisps(p, count, e, view, passes, 3);
  }
}

bool ProcessThunderCore(CEffectPrimitive& p) {
  FaceCamera(p);
  FollowEffect(p);
  PrimElement& e = p.m_element[0];
  if (e.active != 1) return true;
  ++e.frame;
  if (e.frame <= 200) e.alpha = static_cast<int16_t>(e.alpha + 1);
  // Values 0 to 5 are three pairs of current and target phase, one pair for the tremble on each
  // axis.
  for (int i = 0; i < 3; ++i) WanderAngle(e.value[2 * i], e.value[2 * i + 1], 1, 1);
  const int kind = static_cast<int8_t>(e.flag[0]);
  bool orbits = true;
  // The orbit advances one degree on the frames chosen here: each frame for kind 10, every second
  // for 11, every third for 12 and every fourth for 13. Kinds below 10 must not reach this modulo,
  // since kind 9 would divide by zero.
  if (kind >= 10)
    orbits = e.frame % (kind - 9) == 0;
  else if (kind != 0)
    orbits = e.frame % 2 == 0;
  if (orbits) e.value[6] = WrapDegrees(e.value[6] + 1.0f);
  const bool small = e.value[10] == 1.0f;
  const float jitter = small ? 0.7f : (kind == 0 ? 1.0f : 0.5f);
  const float orbit = small ? 5.5f : 7.0f;
  e.pos.x = jitter * SinDeg(e.value[0]) + orbit * SinDeg(e.value[6]);
  e.pos.z = jitter * SinDeg(e.value[2]) + orbit * CosDeg(e.value[6]);
  e.pos.y = jitter * SinDeg(e.value[4]) + e.value[7];
  // The flicker phase gains 5 to 9 degrees a frame, so one pulse lasts between 40 and 72 frames.
  e.value[8] = WrapDegrees(e.value[8] + 5.0f + static_cast<float>(plat::Rand() % 5));
  return true;
}

void RenderThunderCore(CEffectPrimitive& p, const C3dMatrix& view) {
  PrimElement& e = p.m_element[0];
  if (e.active != 1 || e.alpha <= 0) return;
  Rgb outer{0, 0, 255}, inner{255, 255, 0};
  switch (static_cast<int8_t>(e.flag[0])) {
    case 1:
      outer = {68, 42, 30}, inner = {255, 255, 255};
      break;
    case 10:
      outer = inner = {255, 50, 50};
      break;
    case 11:
      outer = inner = {200, 200, 50};
      break;
    case 12:
      outer = inner = {50, 50, 255};
      break;
    case 13:
      outer = inner = {100, 150, 100};
      break;
    default:
      break;
  }
  // Both squares get the same absolute flicker. With radius 10 it is at most 0.5, so the outer one
  // runs from 9.5 to 10.5 and the inner one from 4.5 to 5.5, twice the relative change.
  const float flicker = 0.05f * e.radius * TableSin(TruncToInt(e.value[8]));
  const float sizes[2] = {e.radius + flicker, 0.5f * e.radius + flicker};
  const Rgb colours[2] = {outer, inner};
  int count = 0;
  for (int k = 0; k < 2; ++k) {
    const float s = sizes[k];
    vector3d q[4] = {{s, 0, 0}, {0, 0, s}, {-s, 0, 0}, {0, 0, -s}};
    TurnToCamera(p, q, e.pos);
    const Rgb& c = colours[k];
    p.EmitTriangle(count, e.alpha, q[0], q[1], q[2], q[3], view, kBlendAdd, 0, 0, c.red, c.green, c.blue, 0,
                   1, 0, 1, 0);
  }
}
