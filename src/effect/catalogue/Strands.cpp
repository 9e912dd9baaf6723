// Target strands and streak volleys: a strand stretched from the owner to the target, and streaks that fly
// toward it from scattered starting points, one primitive a frame over the first frames.
#include "effect/catalogue/Strands.h"

#include "effect/Effect.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/catalogue/GroundAngles.h"
#include "effect/catalogue/InlineSteps.h"
#include "effect/catalogue/LayeredPieces.h"
#include "effect/primitives/EffectPrimitive.h"
#include "gfx/3dMatrix.h"

#include <cmath>

namespace {

// Draws lines and streaks from the effect's position toward the target point in m_launchOffset.
// The table's handlers call the public setups each frame; these follow the owner and, inside their
// frame window, spawn one primitive through Strand or Streaks. Both go through Spawn, which stores
// the target in the primitive, and then fill its elements from the ground distance, the bearing
// and, for streaks, a style record. The geometry is worked out at spawn time, so a primitive's
// elements hold the positions of that moment.
constexpr int kStrandKind = 42;
constexpr int kStrand2Kind = 97;
constexpr int kStreakKind = 69;

// Height is left out; Strand brings it back as a slope.
float GroundDistance(const CEffect& e) {
  const float dx = e.m_launchOffset.x - e.m_pos.x, dz = e.m_launchOffset.z - e.m_pos.z;
  return std::sqrt(dx * dx + dz * dz);
}

int TowardTarget(const CEffect& e) {
  return AngleFromVector(e.m_launchOffset.x - e.m_pos.x, e.m_launchOffset.z - e.m_pos.z);
}

// Can return null, so callers check before they touch the elements.
CEffectPrimitive* Spawn(CEffect& e, int kind, const char* texture) {
  CEffectPrimitive* p = SpawnLayered(e, kind, {texture}, 0);
  if (p) p->m_offset = e.m_launchOffset;  // the target
  return p;
}

void Strand(CEffect& e, int kind) {
  CEffectPrimitive* p = Spawn(e, kind, "effect\\blue_ivy.bmp");
  if (!p) return;
  const float d = GroundDistance(e);
  PrimElement& el = p->m_element[0];
  el.active = 1;
  // A negative start frame holds the element back, here by 15 frames. Streaks uses the same means
  // for its random delays.
  el.frame = -15;
  el.width = d;
  el.radius = 0.4f * static_cast<float>(e.m_level) + 2.0f;
  el.value[8] = 0;
  el.alpha = 5;
  el.pos = {e.m_pos.x, e.m_pos.y - 8.0f, e.m_pos.z};
  el.angle = 0;
  el.value[1] = 2.0f;
  // The rise per 2 units along the strand; flat when the target stands on the effect.
  el.value[2] = d > 0 ? (e.m_launchOffset.y - e.m_pos.y) * (2.0f / d) : 0.0f;
  // Example for the slope above: a target 10 units away with a y 5 higher gives 5 * (2 / 10) = 1
  // per 2 units. The test on d avoids a division by zero.
  el.arc = 0;
  el.flag[0] = 0;
  el.flag[1] = 0;
  el.flag[2] = 1;
  el.value[7] = 0;
  // The strand is drawn by element 0 alone; the other three are active but have zero alpha.
  for (int i = 1; i < 4; ++i) {
    p->m_element[i].active = 1;
    p->m_element[i].alpha = 0;
  }
}

// Values named with Step are multiplied by a random whole number, 0 to 10 for the width and 0 to
// 99 for reach and radius, and added to the base value. The delays are in frames.
struct StreakStyle {
  const char* texture;
  int delay, delaySpread;
  float spread;  // start offsets in [-spread, spread) by hundredths
  float width, widthStep;
  float reach, reachStep;
  bool fromDistance;  // the inner radius counts from the target's distance
  float radius, radiusStep;
  float mark;
};

// One primitive of four streaks toward the target, each run up from a scattered start.
void Streaks(CEffect& e, const StreakStyle& s) {
  CEffectPrimitive* p = Spawn(e, kStreakKind, s.texture);
  if (!p) return;
  const int a = TowardTarget(e);
  const float d = GroundDistance(e);
  for (PrimElement& el : p->m_element) {
    el.active = 1;
    // With kStorm this gives -30 to -139, so the streaks of one primitive set off at different
    // times.
    el.frame = -s.delay - RandomIn(0, s.delaySpread);
    el.angle = static_cast<int16_t>(a);
    el.alpha = 0;
    // One hundredth of the full span: a spread of 4 gives 0.08, so offsets run from -4 to 3.92.
    const float step = 2.0f * s.spread / 100.0f;
    el.pos.x = e.m_pos.x - s.spread + step * static_cast<float>(RandomIn(0, 99));
    el.pos.z = e.m_pos.z - s.spread + step * static_cast<float>(RandomIn(0, 99));
    el.pos.y = e.m_pos.y;
    // A further run-up of 0 to 14.85 units, taken off the start along the bearing. The distance
    // stays in value[1], and aux[0] keeps the resulting start point, so it has to be set after the
    // subtraction.
    el.value[1] = 0.15f * static_cast<float>(RandomIn(0, 99));
    el.pos.x -= GetCos(a) * el.value[1];
    el.pos.z -= GetSin(a) * el.value[1];
    el.aux[0] = {el.pos.x, e.m_pos.y, el.pos.z};
    el.width = s.width + s.widthStep * static_cast<float>(RandomIn(0, 10));
    el.value[0] = s.reach + s.reachStep * static_cast<float>(RandomIn(0, 99));
    // With fromDistance the streak's radius scales with the target: kVolley gives d to d + 59.4.
    // Without it the target's distance plays no part: kCloudStrike gives 20 to 39.8.
    el.radius = (s.fromDistance ? d : 0.0f) + s.radius + s.radiusStep * static_cast<float>(RandomIn(0, 99));
    el.value[4] = s.mark;
  }
}

constexpr StreakStyle kCloudStrike{
    "effect\\cloud11.tga", 0, 19, 3.0f, 0.25f, 0, 8.0f, 0.04f, false, 20.0f, 0.2f, 0};
constexpr StreakStyle kVolley{
    "effect\\alpha_center.tga", 45, 19, 4.0f, 0.05f, 0, 8.0f, 0.04f, true, 0, 0.6f, 2.0f};
constexpr StreakStyle kStorm{
    "effect\\alpha_center.tga", 30, 109, 4.0f, 0.02f, 0.008f, 4.0f, 0.06f, true, 0, 0.3f, 3.0f};

// The sound belongs to the table's route; calling the setup directly gives the streaks without it.
bool VolleyCase(CEffect& e, const char* sound, void (*setup)(CEffect&)) {
  if (e.m_frame == 30) PlaySoundAtOwner(e, EffectFileName(sound));
  setup(e);
  return true;
}

// The public setups return nothing, so small lambdas adapt them to the handler's bool and always
// report true.
constexpr EffectSetupRow kRows[] = {
    {265,
     {[](CEffect& e) {
        SetupTargetStrand(e);
        return true;
      },
      kLivesItsLife}},
    {412,
     {[](CEffect& e) {
        SetupTargetStrand2(e);
        return true;
      },
      kLivesItsLife}},
    {329,
     {[](CEffect& e) {
        SetupCloudStrike(e);
        return true;
      },
      kLivesItsLife}},
    {388,
     {[](CEffect& e) { return VolleyCase(e, "effect\\쳥툐마쵼.wav", &SetupStreakVolley); }, kLivesItsLife}},
    {393,
     {[](CEffect& e) { return VolleyCase(e, "effect\\무토하 늠고.wav", &SetupStreakStorm); }, kLivesItsLife}},
};

}  // namespace

std::span<const EffectSetupRow> StrandSetupRows() { return kRows; }

void SetupTargetStrand(CEffect& e) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  PlaySoundAtEffect(e, EffectFileName("effect\\mon_쿤카뮤아.wav"));
  Strand(e, kStrandKind);
}

// Same strand as SetupTargetStrand with the other primitive kind and no sound.
void SetupTargetStrand2(CEffect& e) {
  FollowOwner(e);
  if (e.m_frame == 0) Strand(e, kStrand2Kind);
}

void SetupCloudStrike(CEffect& e) {
  FollowOwner(e);
  const int f = e.m_frame;
  // Two frames of spawning make two primitives, eight streaks in all.
  if (f == 0 || f == 1) Streaks(e, kCloudStrike);
  if (f == 10 || f == 30) PlaySoundAtEffect(e, "effect\\EF_hit2.wav");
  if (f == 20) PlaySoundAtEffect(e, "effect\\EF_hit4.wav");
}

void SetupStreakVolley(CEffect& e) {
  FollowOwner(e);
  // Four primitives, on frames 0 to 3. Their delay of at least 45 frames means the streaks start
  // after the sound at frame 30.
  if (e.m_frame >= 0 && e.m_frame <= 3) Streaks(e, kVolley);
}

void SetupStreakStorm(CEffect& e) {
  FollowOwner(e);
  // Nine primitives, 36 streaks, spread over a much longer range of delays than the volley's.
  if (e.m_frame >= 0 && e.m_frame <= 8) Streaks(e, kStorm);
}
