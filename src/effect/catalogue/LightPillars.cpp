// Light pillars and ice motes: thin pillars of light that shoot up one after another near their owner or a
// target point, stand and sink away (primitive kind 137), and drifting ice motes of the engine's kind 59.
// Each pillar is a four-sided tube drawn twice: a faint red core and a coloured sheath turned by 45 degrees.
#include "effect/catalogue/LightPillars.h"

#include "effect/Effect.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/catalogue/PulsingCones.h"
#include "effect/primitives/EffectPrimitive.h"
#include "platform/Rand.h"

#include <algorithm>

namespace {

// Builds, animates and draws upright tubes of light, and spawns a separate kind of mote.
// SpawnPillars fills four layers on frame 0 with staggered counters, ProcessLightPillar advances
// each counter and turns it into a height kept in value, and RenderLightPillar reads those heights
// to emit the faces. The layer fields are the link between the three stages, so a change to what
// one stage writes must be matched in the next.
constexpr int kPillarKind = 137;
constexpr int kMoteKind = 59;
constexpr int32_t kBlendedWithOwnPair = 5;
constexpr int kRiseCounter = 100;
constexpr int kRiseFrames = 15;
constexpr int kSinkCounter = 125;
constexpr int kSides = 4;

// Gives 0 to n - 1 as long as Rand is not negative, so R(41) tops out at 40. n must not be zero.
int R(int n) { return plat::Rand() % n; }

// The result is stored in m_scale, where it selects the sheath's preset and is not a size. Variant
// 10 draws 4 to 8, so its primitives can differ from one another.
float PillarPreset(int variant) {
  if (variant <= 1) return 4;
  switch (variant) {
    case 2:
      return 7;
    case 3:
      return 6;
    case 10:
      return static_cast<float>(4 + R(5));
    case 11:
      return 5;
    default:
      return 1;  // the default size, which the sheath reads as its preset
  }
}

CEffectPrimitive* SpawnPillars(CEffect& e, const char* texture, int variant, const vector3d& target) {
  // The handlers call the setup on every frame; this test limits each call site to one spawn.
  if (e.m_frame != 0) return nullptr;
  FollowOwner(e);
  CEffectPrimitive* p = e.SpawnPrimitive(kPillarKind, 0, 0, 0);
  if (!p) return nullptr;
  p->m_renderFlag = kBlendedWithOwnPair;
  p->m_duration = e.m_duration;
  p->SetTextureSlots(1);
  p->LoadTexture(0, texture);
  p->m_scale = PillarPreset(variant);
  for (PrimElement& el : p->m_element) el.active = 0;
  for (int i = 0; i < 4; ++i) {
    PrimElement& pillar = p->m_element[i];
    pillar.active = 1;
    pillar.arc = 360;
    pillar.angle = static_cast<int16_t>(90 * i);
    if (variant == 11) {
      pillar.alpha = 50;
      // width holds the full height a pillar rises to, while its thickness comes from radius.
      // Variant 11 gets heights of 60, 80, 100 and 120.
      pillar.width = static_cast<float>(60 + 20 * i);
    } else {
      pillar.alpha = 150;
      pillar.width = 120;
    }
    float spread = 5;
    if (variant == 10) {
      // The rise begins at counter 100, so a start of 0 to 99 spreads the pillars over a long
      // wait, where the 60 to 99 of the other variants delays them by 40 steps at most.
      pillar.frame = R(100);
      spread = static_cast<float>(R(41));
    } else if (variant == 11) {
      pillar.frame = 60 + R(40);
      spread = 6 + static_cast<float>(R(31)) * 0.1f;
    } else {
      pillar.frame = 60 + R(40);
    }
    const int g = R(360);
    pillar.pos = {spread * GetCos(g), 0, spread * GetSin(g)};
    pillar.radius = 0.15f + static_cast<float>(R(11)) * 0.015f;
    pillar.tilt = 90;
    std::fill(std::begin(pillar.value), std::end(pillar.value), 0.0f);
    pillar.aux[2] = target;
  }
  return p;
}

// The points of one pass round a pillar: inner at the foot, outer h above it along the tilt.
struct TubePoint {
  vector3d inner, outer;
};

// The foot is the layer's offset plus the target in aux[2]. At the tilt of 90 set at spawn the
// cosine is 0, so the top stands straight over the foot at y - h; a smaller tilt would lean it
// outward along the angle.
TubePoint PointAt(const PrimElement& pillar, int angle, float r, float h) {
  const float c = GetCos(angle), s = GetSin(angle);
  const vector3d inner{r * c + pillar.pos.x + pillar.aux[2].x, pillar.pos.y + pillar.aux[2].y,
                       r * s + pillar.pos.z + pillar.aux[2].z};
  const float ct = GetCos(pillar.tilt), st = GetSin(pillar.tilt);
  return {inner, {inner.x + h * ct * c, inner.y - h * st, inner.z + h * ct * s}};
}

}  // namespace

bool SetupLightPillars(CEffect& e, const char* texture, int variant) {
  SpawnPillars(e, texture, variant, {0, 0, 0});
  return true;
}

bool SetupLightPillarsAtTarget(CEffect& e, const char* texture, int variant) {
  // Pillars are placed relative to the effect, so its position is taken off the launch point: a
  // point at x 130 with the effect at x 100 gives 30.
  const vector3d target{e.m_launchOffset.x - e.m_pos.x, e.m_launchOffset.y - e.m_pos.y,
                        e.m_launchOffset.z - e.m_pos.z};
  SpawnPillars(e, texture, variant, target);
  return true;
}

bool ProcessLightPillar(CEffectPrimitive& p) {
  for (PrimElement& pillar : p.m_element) {
    if (pillar.active != 1) continue;
    ++pillar.frame;
    if (++pillar.angle >= 360) pillar.angle = static_cast<int16_t>(pillar.angle - 360);
    // Sinking starts ten steps after full height is reached at 115. An alpha of 150 is gone after
    // ten steps, when a height of 120 has only come down to 70.
    if (pillar.frame >= kSinkCounter) {
      pillar.alpha = static_cast<int16_t>(std::max(pillar.alpha - 15, 0));
      pillar.width = std::max(pillar.width - 5, 0.0f);
    }
    // Height is 0 before counter 100 and then follows a sine for 15 steps: at 105 the angle is 30
    // degrees and a full height of 120 gives 60, at 115 it is 90 degrees and gives 120.
    float h = 0;
    if (pillar.frame > kRiseCounter + kRiseFrames)
      h = pillar.width;
    else if (pillar.frame >= kRiseCounter)
      h = pillar.width * GetSin(6 * (pillar.frame - kRiseCounter));
    // One height for all entries keeps the top edge level; the renderer reads entries 0 to 4.
    std::fill(std::begin(pillar.value), std::end(pillar.value), std::max(h, 0.0f));
  }
  return true;
}

void RenderLightPillar(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (const PrimElement& pillar : p.m_element) {
    if (pillar.active != 1) continue;
    // An arc of 360 gives sides of 90 degrees, and the point at n = 4 falls on the first one and
    // closes the tube. An arc below 4 divides to 0 and is skipped.
    const int step = pillar.arc / kSides;
    if (step <= 0) continue;
    // The core: faint red, blended over the scene.
    TubePoint prev = PointAt(pillar, pillar.angle % 360, pillar.radius, pillar.value[0]);
    for (int n = 1; n <= kSides; ++n) {
      const TubePoint cur = PointAt(pillar, (pillar.angle + step * n) % 360, pillar.radius, pillar.value[n]);
      // The core takes a fifth of the alpha in whole numbers, so 150 becomes 30 and anything below
      // 5 becomes 0.
      p.EmitTriangle(count, static_cast<int16_t>(pillar.alpha / 5), prev.inner, cur.inner, cur.outer,
                     prev.outer, view, 1, 0, 0, 255, 10, 10, 0, 1, 0, 1, 0);
      prev = cur;
    }
    // The sheath: wider, turned by 45 degrees, in the preset's colour.
    const float r = 1.5f * pillar.radius;
    prev = PointAt(pillar, (pillar.angle + 45) % 360, r, pillar.value[0]);
    for (int n = 1; n <= kSides; ++n) {
      const TubePoint cur = PointAt(pillar, (pillar.angle + step * n + 45) % 360, r, pillar.value[n]);
      p.EmitPresetTriangle(count, n - 1, pillar.alpha, prev.inner, cur.inner, cur.outer, prev.outer, view, 0);
      prev = cur;
    }
  }
}

bool SetupIceMotes(CEffect& e, const char* /*unused*/, int variant) {
  FollowOwner(e);
  // Spawns fall on frames 0, 8 and so on up to 96, which makes 13 primitives and 52 motes.
  if (e.m_frame > 100 || e.m_frame % 8 != 0) return true;
  CEffectPrimitive* p = e.SpawnPrimitive(kMoteKind, 0, 0, 0);
  if (!p) return true;
  p->m_renderFlag = kBlendedWithOwnPair;
  p->m_duration = e.m_duration;
  p->m_numTexture = 2;
  p->SetTextureSlots(2);
  p->LoadTexture(0, "effect\\E9_snow03.tga");
  p->LoadTexture(1, "effect\\E9_snow02.tga");
  p->m_scale = 0;
  p->m_pos = e.m_pos;
  for (PrimElement& mote : p->m_element) {
    mote = PrimElement{};
    mote.active = 1;
    mote.radius = 1.5f + static_cast<float>(R(6)) * 0.1f;
    const auto spread = static_cast<float>(R(41));
    const int g = R(360);
    // Unlike pillars, motes store absolute positions, so m_pos is added here.
    mote.pos = {e.m_pos.x + spread * GetCos(g), e.m_pos.y - 6 - static_cast<float>(R(31)),
                e.m_pos.z + spread * GetSin(g)};
    mote.value[2] = 0.1f + static_cast<float>(R(20)) * 0.01f;
    mote.flag[1] = 1;
    // A variant outside 0 to 3 matches none of these tests and keeps the value from the reset.
    if (variant == 0) mote.flag[2] = 11;
    if (variant == 1 || variant == 2) mote.flag[2] = 1;
    if (variant == 3) mote.flag[2] = 13;
  }
  return true;
}

namespace {

bool RedPillars(CEffect& e) {
  for (int i = 0; i < 3; ++i) SetupLightPillars(e, "effect\\ring_red.tga", 3);
  return true;
}

// Stick blasts over a target point with pillars around it, and three long shakes.
bool BlastsAndPillars(CEffect& e) {
  if (e.m_frame == 0 || e.m_frame == 40 || e.m_frame == 80) ShakeCamera(0);
  SetupStickBlast(e, 4);
  // Seven primitives make 28 pillars. Variant 10 draws its preset once per primitive, so pillars
  // share it in groups of four.
  for (int i = 0; i < 7; ++i) SetupLightPillarsAtTarget(e, "effect\\ring_red.tga", 10);
  return true;
}

constexpr EffectSetupRow kRows[] = {
    {800, {&RedPillars, kLivesItsLife}},
    {804, {&BlastsAndPillars, kLivesItsLife}},
};

}  // namespace

std::span<const EffectSetupRow> LightPillarSetupRows() { return kRows; }
