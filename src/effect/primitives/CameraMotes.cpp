// Camera-facing motes: small squares turned to the camera that hop, rise, swing, wander, fly out or blink,
// one to four points per element; the swinging mote keeps launching an effect on its target while young.
#include "effect/primitives/CameraMotes.h"

#include "effect/Effect.h"
#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "effect/primitives/ElementSteps.h"
#include "platform/Rand.h"
#include "world/ActorMsgIds.h"
#include "world/GameActor.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int16_t kBlendAdd = 0;
constexpr int16_t kBlendAlpha = 1;
// The effect the swinging mote sends to its target while younger than this many frames.
constexpr int kPendulumEffect = 506;
constexpr int kPendulumLaunchFrames = 180;
// Fireflies: the alpha ceiling of a mote and the blink's dark spell.
constexpr int kFireflyMaxAlpha = 120;
constexpr int kBlinkDarkUntil = 90;

struct Rgb {
  int32_t red, green, blue;
};

// The square of half diagonal r at point at, turned to the camera (relative to the primitive).
void FacingSquare(const CEffectPrimitive& p, float r, const vector3d& at, vector3d (&c)[4]) {
  static constexpr int kCorners[4] = {45, 135, 225, 315};
  for (int k = 0; k < 4; ++k) c[k] = {r * TableCos(kCorners[k]), 0, r * TableSin(kCorners[k])};
  TurnToCamera(p, c, at);
}

// A square counts as above the ground reference while its first corner is not below the primitive.
bool AboveReference(const vector3d (&c)[4]) { return c[0].y <= 0; }

void EmitSquare(CEffectPrimitive& p, int& count, const C3dMatrix& view, const vector3d (&c)[4], int alpha,
                int16_t blend, const Rgb& rgb) {
  p.EmitTriangle(count, static_cast<int16_t>(alpha), c[0], c[1], c[2], c[3], view, blend, 0, 0, rgb.red,
                 rgb.green, rgb.blue, 0, 1, 0, 1, 0);
}

int16_t NotBelowZero(int a) { return static_cast<int16_t>(std::max(a, 0)); }

// The (current, target) phase pairs of value[0..2 * pairs - 1] take one wandering step each.
void StepPhases(PrimElement& e, int pairs) {
  for (int i = 0; i < pairs; ++i) WanderAngle(e.value[2 * i], e.value[2 * i + 1], 3, 2);
}

// Colour of the triplet kinds by value[15]; false for a kind that draws nothing.
bool TripletColour(float kind, int square, Rgb& c) {
  static constexpr Rgb kBlueSet[3] = {{40, 40, 255}, {10, 10, 255}, {70, 70, 255}};
  if (kind == 0.0f)
    c = {80, 80, 255};
  else if (kind == 1.0f)
    c = {255, 200, 200};
  else if (kind == 2.0f)
    c = {255, 160, 160};
  else if (kind == 3.0f)
    c = {255, 120, 120};
  else if (kind == 4.0f)
    c = kBlueSet[square];
  else
    return false;
  return true;
}

// One firefly mote: its point, alpha and blink counter, and the distance from the centre at which it strays.
struct Mote {
  vector3d& at;
  uint8_t& alpha;
  uint8_t& counter;
  int strayAt;
};

void Blink(Mote m, bool single) {
  if (m.counter == 0 && m.alpha > 100 && plat::Rand() % (single ? 20 : 125) == 0) m.counter = 1;
  if (m.counter < 1) return;
  m.counter = static_cast<uint8_t>(m.counter + 1);
  if (m.counter <= kBlinkDarkUntil)
    m.alpha = static_cast<uint8_t>(std::max(m.alpha - 6, 0));
  else if (m.counter < kFireflyMaxAlpha)
    m.alpha = static_cast<uint8_t>(std::min(m.alpha + 4, kFireflyMaxAlpha));
  else
    m.counter = 0;
}

// A mote beyond its box fades and respawns inside it; one inside blinks now and then.
void StrayOrBlink(PrimElement& e, Mote m, bool single) {
  const bool astray = std::abs(TruncToInt(m.at.x)) >= m.strayAt ||
                      std::abs(TruncToInt(m.at.z)) >= m.strayAt || (single && e.frame > 3000);
  if (!astray) {
    Blink(m, single);
    return;
  }
  const int alpha = m.alpha - 2;
  m.alpha = static_cast<uint8_t>(std::max(alpha, 0));
  if (alpha > 1) return;
  if (single) {
    e.frame = 0;
    m.at = {0, 0, 0};
  } else {
    m.at.x = static_cast<float>(plat::Rand() % 31 - 15);
    m.at.z = static_cast<float>(plat::Rand() % 31 - 15);
  }
}

void Raise(uint8_t& alpha) {
  if (alpha < kFireflyMaxAlpha) ++alpha;
}

}  // namespace

bool ProcessHoppingMotes(CEffectPrimitive& p) {
  FaceCamera(p);
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    ++e.frame;
    if (e.frame <= 0) continue;
    if (e.frame <= 90) {  // one hop over 90 frames, 50 times the speed high
      e.aux[1].x += TableCos(e.tilt) * e.width;
      e.aux[1].z += TableSin(e.tilt) * e.width;
      e.aux[1].y = e.pos.y - TableSin(WrapDegrees(2 * e.frame)) * e.width * 50;
    }
    int alpha = e.alpha;
    if (e.frame <= 25) alpha += 2;
    if (e.frame > 70) alpha -= 1;
    e.alpha = NotBelowZero(alpha);
  }
  return true;
}

void RenderHoppingMotes(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    vector3d c[4];
    FacingSquare(p, e.radius, e.aux[1], c);
    EmitSquare(p, count, view, c, e.alpha, kBlendAlpha, {255, 255, 255});
  }
}

bool ProcessRisingMotes(CEffectPrimitive& p) {
  FaceCamera(p);
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    ++e.frame;
    if (e.frame <= 0) continue;
    e.alpha = NotBelowZero(e.frame < 30 ? e.alpha + 5 : e.alpha - 2);
    StepPhases(e, 2);
    if (e.aux[1].y < 0) {  // drifts only once it has risen
      e.aux[1].x += 0.03f * SinDeg(e.value[0]);
      e.aux[1].z += 0.03f * SinDeg(e.value[2]);
    }
    e.aux[1].y -= e.width;
  }
  return true;
}

void RenderRisingMotes(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    vector3d c[4];
    FacingSquare(p, e.radius, e.aux[1], c);
    if (!AboveReference(c)) continue;
    Rgb rgb{255, 255, 255};
    if (e.flag[0] == 2)
      rgb = {105, 105, 225};
    else if (e.flag[0] == 3)
      rgb = {55, 55, 55};
    EmitSquare(p, count, view, c, e.alpha, kBlendAdd, rgb);
  }
}

bool ProcessPendulum(CEffectPrimitive& p) {
  FaceCamera(p);
  FollowEffect(p);
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    ++e.frame;
    if (e.frame <= 0) continue;
    if (e.frame <= 10) e.value[13] += 20;
    if (e.frame > 170) e.value[13] = std::max(e.value[13] - 5, 0.0f);
    // The swing angle speeds up with age.
    e.aux[0].x = std::min(e.aux[0].x + static_cast<float>(e.frame / 30), 359.0f);
    const int swing = TruncToInt(e.aux[0].x);
    e.aux[1] = {static_cast<float>(swing / 6 - 30), -20 * TableSin(swing) - 40, 0};
  }
  return true;
}

void RenderPendulum(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  const int yaw = p.m_element[0].mode;
  for (const PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    // The swing runs along the camera's horizontal axis.
    const vector3d at{e.aux[1].x * TableCos(yaw), e.aux[1].y, e.aux[1].x * TableSin(yaw)};
    vector3d c[4];
    FacingSquare(p, e.radius, at, c);
    if (!AboveReference(c)) continue;
    if (e.frame < kPendulumLaunchFrames) {
      // Launched in the drawing path, once per drawn frame, as the kind always has.
      if (CGameActor* target = TargetActorOf(e.value[10])) {
        if (CEffect* launched = target->LaunchEffect(kPendulumEffect, 0, 0, 0, 0)) {
          const float v[3] = {at.x, at.y, at.z};  // read at once by the effect
          launched->SendMsg(&p, AM_EFFECT_SETVECTORS, reinterpret_cast<intptr_t>(v), 0, 0);
        }
      }
    }
    EmitSquare(p, count, view, c, TruncToInt(e.value[13]), kBlendAdd, {125, 125, 255});
  }
}

bool ProcessWisps(CEffectPrimitive& p) {
  FaceCamera(p);
  FollowEffect(p);
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    ++e.frame;
    StepPhases(e, 6);
    for (int i = 12; i <= 14; ++i) {
      if (e.frame < 10) e.value[i] += 20;
      if (e.frame > 30) e.value[i] = std::max(e.value[i] - 3, 0.0f);
    }
    const float w = e.width;
    if (e.aux[1].y < 0) {  // the first rises
      e.aux[1].x += SinDeg(e.value[0]) * w;
      e.aux[1].z += SinDeg(e.value[2]) * w;
    }
    e.aux[1].y -= w;
    if (e.pos.y < 0) {  // the second sinks
      e.pos.x -= SinDeg(e.value[4]) * w;
      e.pos.z -= SinDeg(e.value[6]) * w;
    }
    e.pos.y += w;
    if (e.aux[2].y < 0) {  // the third drifts at its height
      e.aux[2].x += SinDeg(e.value[8]) * 1.2f * w;
      e.aux[2].z -= SinDeg(e.value[10]) * 1.2f * w;
    }
  }
  return true;
}

bool ProcessFlyingTriplets(CEffectPrimitive& p) {
  FaceCamera(p);
  FollowEffect(p);
  for (PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    ++e.frame;
    vector3d* points[3] = {&e.aux[1], &e.pos, &e.aux[2]};
    for (int i = 0; i < 3; ++i) {
      const float elevation = e.value[4 * i + 2], azimuth = e.value[4 * i];
      vector3d& at = *points[i];
      at.y -= SinDeg(elevation) * e.width;
      const float h = CosDeg(elevation) * e.width;
      at.x += h * SinDeg(azimuth);
      at.z += h * CosDeg(azimuth);
    }
    if (e.frame > 25) {
      e.width *= 0.9f;
      for (int i = 12; i <= 14; ++i) e.value[i] = std::max(e.value[i] - 6, 0.0f);
    }
  }
  return true;
}

void RenderPointTriplet(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    const vector3d* points[3] = {&e.aux[1], &e.pos, &e.aux[2]};
    for (int i = 0; i < 3; ++i) {
      Rgb rgb{};
      if (!TripletColour(e.value[15], i, rgb)) break;
      vector3d c[4];
      FacingSquare(p, e.radius, *points[i], c);
      if (!AboveReference(c)) continue;
      EmitSquare(p, count, view, c, std::max(TruncToInt(e.value[12 + i]), 0), kBlendAdd, rgb);
    }
  }
}

bool ProcessFireflies(CEffectPrimitive& p) {
  FaceCamera(p);
  FollowEffect(p);
  for (PrimElement& e : p.m_element) {
    ++e.frame;
    if (e.active != 1) continue;
    const bool single = e.flag[0] == 1;
    Raise(e.flag[11]);
    float g = 0.03f;
    if (!single) {
      g = 0.05f;
      Raise(e.flag[12]), Raise(e.flag[13]), Raise(e.flag[14]);
    }
    StepPhases(e, 8);
    if (single) {
      e.aux[1].y += g * SinDeg(e.value[0]);  // bobs in place
    } else {
      e.aux[1].x += g * SinDeg(e.value[0]);
      e.aux[1].z += g * SinDeg(e.value[2]);
    }
    StrayOrBlink(e, {e.aux[1], e.flag[11], e.flag[7], 30}, single);
    // A single bobbing mote is the whole primitive: the later elements wait.
    if (single) return true;
    e.pos.x -= g * SinDeg(e.value[4]);
    e.pos.z -= g * SinDeg(e.value[6]);
    StrayOrBlink(e, {e.pos, e.flag[12], e.flag[8], 30}, false);
    e.aux[2].x += g * SinDeg(e.value[8]);
    e.aux[2].z -= g * SinDeg(e.value[10]);
    StrayOrBlink(e, {e.aux[2], e.flag[13], e.flag[9], 31}, false);
    e.aux[0].x -= g * SinDeg(e.value[12]);
    e.aux[0].z += g * SinDeg(e.value[14]);
    StrayOrBlink(e, {e.aux[0], e.flag[14], e.flag[10], 31}, false);
  }
  return true;
}

void RenderFireflies(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    if (e.active != 1) continue;
    Rgb rgb{70, 120, 100};
    if (e.flag[5] == 7)
      rgb = {250, 70, 100};
    else if (e.flag[5] == 8)
      rgb = {250, 250, 10};
    const vector3d* points[4] = {&e.aux[1], &e.pos, &e.aux[2], &e.aux[0]};
    for (int i = 0; i < 4; ++i) {
      vector3d c[4];
      FacingSquare(p, e.radius, *points[i], c);
      EmitSquare(p, count, view, c, 2 * e.flag[11 + i], kBlendAdd, rgb);
    }
  }
}
