// Circling orbs: up to five glowing orbs that circle their owner, wobble, pulse and carry four frost flakes
// each (primitive kind 145). The orb keeps everything in its four layers: layer 0 the orb itself, each
// layer also one flake.
#include "effect/catalogue/CirclingOrbs.h"

#include "effect/Effect.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/primitives/EffectPrimitive.h"
#include "effect/primitives/ElementSteps.h"
#include "platform/Rand.h"

#include <algorithm>

namespace {

// Setup keeps the effect on its owner at each call but spawns the orbs on frame 0 alone. From then
// on each orb is its own primitive: ProcessCirclingOrb advances its angles, position and flakes,
// and RenderCirclingOrb draws what that step stored without changing it. Layer 0 serves both the
// orb and flake 0, which share its frame counter and otherwise keep to different fields. A field
// newly used by one of them must not already belong to the other.
constexpr int kOrbKind = 145;
constexpr int kMaxOrbs = 5;
constexpr int32_t kBlendedWithOwnPair = 5;
constexpr int kFlakes = 4;

// The orb's values in layer 0.
constexpr int kOrbit = 6;
constexpr int kHeight = 7;
constexpr int kPulse = 8;
constexpr int kFlakeSize = 12;  // each flake's drawn size, in its own layer
// Y grows downward, so a negative height lifts the orb above the owner's position.
constexpr float kOrbHeight = -15.0f;
constexpr float kOrbitRadius = 7.0f;
constexpr int16_t kFullAlpha = 200;
constexpr int32_t kFadeInFrames = 200;
constexpr float kFlakeStart = 3.0f;
constexpr float kFlakeGrowth = 1.02f;
constexpr float kFlakeFadeWidth = 6.0f;

// n must not be 0, since a remainder by zero is undefined; Wobble tests for that before calling.
int R(int n) { return plat::Rand() % n; }

int Whole(float v) { return static_cast<int>(v); }

// The arc is left alone, so the size swing runs on unbroken when the flake starts over.
void RestartFlake(PrimElement& flake) {
  flake.width = kFlakeStart;
  flake.angle = static_cast<int16_t>(R(360));
  flake.tilt = kFullAlpha;
}

// One step of a wobble pair toward its target; a new target once reached from above.
void Wobble(float& current, float& target) {
  if (target > current) {
    current = std::min(current + 1, 359.0f);
    return;
  }
  current = std::max(current - 1, 0.0f);
  // After a climb ends on its target, the next step falls by 1 and draws a new one: from 100 it
  // goes to 99 and picks 359 - R(99), which is 261 to 359. Values start whole and move by ones, so
  // a current above 0 is at least 1 and R never gets 0.
  if (current <= target) target = current > 0 ? static_cast<float>(359 - R(Whole(current))) : 359.0f;
}

// Corners go round the edge in order. One count runs through all quads of a picture, so the
// renderer sets it to 0 once.
void Quad(CEffectPrimitive& p, int& count, const vector3d (&c)[4], int alpha, int red, int green, int blue,
          int8_t slot, const C3dMatrix& view) {
  p.EmitTriangle(count, static_cast<int16_t>(alpha), c[0], c[1], c[2], c[3], view, 0, slot, 0, red, green,
                 blue, 0, 1, 0, 1, 0);
}

// The orb's picture: a square of half diagonal s turned to the camera about its centre.
void OrbQuad(CEffectPrimitive& p, int& count, float s, int red, int green, int blue, const C3dMatrix& view) {
  const PrimElement& orb = p.m_element[0];
  vector3d c[4] = {{s, 0, 0}, {0, 0, s}, {-s, 0, 0}, {0, 0, -s}};
  // Layer 1's mode belongs to the orb's turn, not to flake 1. Turning comes before the shift to
  // orb.pos, so the square spins about its own centre.
  CEffectPrimitive::RotateVectors(c, p.m_element[0].mode, p.m_element[1].mode);
  for (vector3d& v : c) v = {v.x + orb.pos.x, v.y + orb.pos.y, v.z + orb.pos.z};
  Quad(p, count, c, orb.alpha, red, green, blue, 0, view);
}

}  // namespace

bool SetupCirclingOrbs(CEffect& e) {
  FollowOwner(e);
  if (e.m_frame != 0) return true;
  const float wanted = e.m_launchOffset.x;
  const int n = std::min(Whole(wanted), kMaxOrbs);
  for (int i = 0; i < n; ++i) {
    CEffectPrimitive* p = e.SpawnPrimitive(kOrbKind, 0, 0, 0);
    // Orbs spawned before a failure stay, and the effect goes on with them.
    if (!p) return true;
    p->m_renderFlag = kBlendedWithOwnPair;
    p->m_duration = e.m_duration;
    PrimElement& orb = p->m_element[0];
    orb.active = 1;
    // Three wobble pairs, current then target: 0 and 1 move x, 2 and 3 move z, 4 and 5 move y.
    for (int k = 0; k < 6; ++k) orb.value[k] = static_cast<float>(R(360));
    // Spacing divides by the request, not by the capped count: 3 gives 0, 120 and 240 degrees,
    // while 8 gives five orbs 45 degrees apart with a gap left over.
    orb.value[kOrbit] = 360.0f * static_cast<float>(i) / wanted;
    orb.value[kHeight] = kOrbHeight;
    orb.radius = 1.0f;
    orb.flag[0] = 1;
    orb.value[kPulse] = static_cast<float>(R(360));
    orb.alpha = 0;
    p->m_numTexture = 2;
    p->SetTextureSlots(2);
    p->LoadTexture(0, "effect\\thunder_center.bmp");
    p->LoadTexture(1, "effect\\freeze_a.bmp");
    for (int k = 0; k < kFlakes; ++k) {
      PrimElement& flake = p->m_element[k];
      // Negative clocks stagger the flakes by 20 steps each. Flake 0 gets 0, which is also the
      // orb's own starting clock.
      flake.frame = -20 * k;
      flake.arc = static_cast<int16_t>(R(360));
      flake.width = kFlakeStart;
      flake.angle = static_cast<int16_t>(R(360));
      flake.tilt = kFullAlpha;
    }
  }
  return true;
}

bool ProcessCirclingOrb(CEffectPrimitive& p) {
  FaceCamera(p);
  FollowEffect(p);
  PrimElement& orb = p.m_element[0];
  if (orb.active != 1) return true;
  ++orb.frame;
  // Alpha gains 1 a step and stays at 200 from frame 200 on.
  if (orb.frame <= kFadeInFrames) ++orb.alpha;
  for (int pair = 0; pair < 3; ++pair) Wobble(orb.value[2 * pair], orb.value[2 * pair + 1]);
  // One degree every second step makes a full circle in 720 steps.
  if (orb.frame % 2 == 0) {
    orb.value[kOrbit] += 1;
    if (orb.value[kOrbit] >= 360) orb.value[kOrbit] -= 360;
  }
  const float a = orb.flag[0] == 1 ? 0.5f : 1.0f;
  const float orbit = orb.value[kOrbit];
  orb.pos = {a * GetSin(Whole(orb.value[0])) + kOrbitRadius * GetSin(Whole(orbit)),
             a * GetSin(Whole(orb.value[4])) + orb.value[kHeight],
             a * GetSin(Whole(orb.value[2])) + kOrbitRadius * GetCos(Whole(orbit))};
  orb.value[kPulse] += static_cast<float>(5 + R(5));
  if (orb.value[kPulse] >= 360) orb.value[kPulse] -= 360;
  for (int k = 0; k < kFlakes; ++k) {
    PrimElement& flake = p.m_element[k];
    // Layer 0's clock has already moved with the orb; counting it again here would end the fade-in
    // at alpha 100.
    if (k > 0) ++flake.frame;
    if (flake.frame <= 0) continue;
    if (++flake.arc >= 360) flake.arc = static_cast<int16_t>(flake.arc - 360);
    flake.width *= kFlakeGrowth;
    // Growing 2 percent a step from 3, the width passes 6 on the 36th step. Alpha then loses 3 a
    // step and falls below 0 on the 67th loss, which restarts the flake.
    if (flake.width > kFlakeFadeWidth) {
      flake.tilt = static_cast<int16_t>(flake.tilt - 3);
      if (flake.tilt <= 0) RestartFlake(flake);
    }
    // The sine keeps the drawn size between 0.8 and 1.0 of the width.
    const float size = GetSin(flake.arc) * flake.width * 0.1f + flake.width * 0.9f;
    flake.value[kFlakeSize] = std::max(size, 0.0f);
  }
  return true;
}

void RenderCirclingOrb(CEffectPrimitive& p, const C3dMatrix& view) {
  const PrimElement& orb = p.m_element[0];
  if (orb.active != 1 || orb.alpha <= 0) return;
  int count = 0;
  const float pulse = 0.05f * GetSin(Whole(orb.value[kPulse]));
  OrbQuad(p, count, orb.radius * (1 + pulse), 68, 42, 255, view);
  OrbQuad(p, count, orb.radius * (0.5f + pulse), 155, 155, 255, view);
  constexpr int kFlakeRed[kFlakes] = {105, 35, 75, 5};
  for (int k = 0; k < kFlakes; ++k) {
    const PrimElement& flake = p.m_element[k];
    const float d = flake.value[kFlakeSize];
    if (!(d > 0)) continue;
    const float h = d / 2;
    const int t = flake.angle;
    const int back = t + 180 >= 360 ? t + 180 - 360 : t + 180;
    const vector3d a{orb.pos.x + h * GetCos(t), orb.pos.y + h, orb.pos.z + h * GetSin(t)};
    const vector3d b{orb.pos.x + h * GetCos(back), orb.pos.y + h, orb.pos.z + h * GetSin(back)};
    // An upright square of side d centred on the orb, turned to the flake's own angle and not to
    // the camera.
    const vector3d c[4] = {a, b, {b.x, b.y - d, b.z}, {a.x, a.y - d, a.z}};
    Quad(p, count, c, flake.tilt, kFlakeRed[k], kFlakeRed[k], 255, 1, view);
  }
}

namespace {
constexpr EffectSetupRow kRows[] = {
    {833, {&SetupCirclingOrbs, kLivesItsLife}},
};
}  // namespace

std::span<const EffectSetupRow> CirclingOrbSetupRows() { return kRows; }
