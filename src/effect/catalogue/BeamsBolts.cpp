// Beams and bolts: white streaks and rays, electric bolts in fans, to a target and around the owner, and the
// whirling storm beam; each primitive carries four beams in its layers, each with its own delay, alpha,
// direction and length.
#include "effect/catalogue/BeamsBolts.h"

#include "effect/Effect.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/primitives/EffectPrimitive.h"
#include "platform/Rand.h"
#include "world/EffectHolder.h"
#include "world/RenderObject.h"

#include <algorithm>

namespace {

constexpr int kWhiteBeamKind = 70;
constexpr int kWhiteRayKind = 100;
constexpr int kBoltKind = 101;
constexpr int kTargetBoltKind = 102;
constexpr int kStormKind = 103;
constexpr int32_t kBlendedWithOwnPair = 5;
constexpr float kSweepStep = 6;
constexpr float kSweepMax = 180;
constexpr int kHeadStartFrames = 10;

// Gives 0 to n - 1, so a span of 11 means the eleven values 0 to 10; n must not be 0.
int R(int n) { return plat::Rand() % n; }

// One beam primitive of the kind with its texture, spawned at the owner.
CEffectPrimitive* SpawnBeams(CEffect& e, int kind, const char* texture) {
  CEffectPrimitive* p = e.SpawnPrimitive(kind, 0, 0, 0);
  if (!p) return nullptr;
  p->m_renderFlag = kBlendedWithOwnPair;
  p->m_duration = e.m_duration;
  p->SetTextureSlots(1);
  p->LoadTexture(0, texture);
  p->m_scale = 0;
  return p;
}

// The random values of a white ray's layer: its delay, alpha, length and scale.
struct RayRanges {
  int delayBase, delaySpan;  // frame = -(delayBase + rand mod delaySpan)
  float width;
  int alphaSpan;
  int radiusBase, radiusSpan;
  float scaleBase;  // param144 = scaleBase + (rand mod 7) x 0.1; below 0: not set
  float history;    // param148; 0: not set
};

// A white ray in a layer; the tilt is drawn by the caller's rule when aimed, else at random.
void WhiteRayLayer(CEffect& e, PrimElement& el, const RayRanges& r, uint8_t kind, const int* aimed) {
  // The reset comes first, so fields that a ray leaves alone, such as aux[0] when scale or history
  // is off, hold their defaults and nothing from an earlier use.
  el = PrimElement{};
  el.active = 1;
  // The delay is a negative frame: base 30 with span 41 gives -30 to -70.
  el.frame = -(r.delayBase + R(r.delaySpan));
  el.width = r.width;
  el.alpha = static_cast<int16_t>(125 + R(r.alphaSpan));
  if (aimed) {
    // Spreads the ray up to 60 degrees to either side of the aim. One correction is enough to get
    // back into 0 to 359 as long as the aim itself lies there: aim 350 with a draw of 100 gives
    // 390, then 30.
    int tilt = *aimed + R(121) - 60;
    if (tilt < 0) tilt += 360;
    if (tilt >= 360) tilt -= 360;
    el.tilt = static_cast<int16_t>(tilt);
  } else {
    el.tilt = static_cast<int16_t>(R(360));
  }
  el.radius = static_cast<float>(r.radiusBase + R(r.radiusSpan));
  if (r.scaleBase >= 0) el.aux[0].x = r.scaleBase + static_cast<float>(R(7)) * 0.1f;
  if (r.history > 0) el.aux[0].y = r.history;
  el.pos = e.m_pos;
  el.mode = kind;
}

// Each call adds one primitive, so the caller's frame window decides how many rays there are. Null
// tells the caller that there are no layers to work on.
CEffectPrimitive* WhiteRays(CEffect& e, int primKind, const RayRanges& r, uint8_t kind) {
  FollowOwner(e);
  CEffectPrimitive* p = SpawnBeams(e, primKind, "effect\\white02.bmp");
  if (!p) return nullptr;
  for (PrimElement& el : p->m_element) WhiteRayLayer(e, el, r, kind, nullptr);
  return p;
}

struct BoltLayout {
  float rise;   // the centre above the effect
  int16_t arc;  // kind 101's variant
};

// Lays the four bolts 45 degrees apart, which covers half a circle from baseAngle. The callers use
// bases 0 and 180 to fill both halves: 0, 45, 90, 135 and 180, 225, 270, 315. The sum is not
// wrapped.
void BoltLayers(CEffect& e, CEffectPrimitive& p, uint8_t kind, int baseAngle, const BoltLayout& layout) {
  for (int i = 0; i < 4; ++i) {
    PrimElement& el = p.m_element[i];
    el = PrimElement{};
    el.active = 1;
    el.width = 0.1f;
    el.tilt = static_cast<int16_t>(baseAngle + 45 * i);
    el.aux[0].x = static_cast<float>(R(11)) * 0.01f;
    // Up is negative y, so the rise is subtracted.
    el.pos = {e.m_pos.x, e.m_pos.y - layout.rise, e.m_pos.z};
    el.aux[0].y = 20;
    el.mode = kind;
    el.arc = layout.arc;
  }
}

// Both ends count: 0 to 3 is four frames.
bool InFrames(const CEffect& e, int first, int last) { return e.m_frame >= first && e.m_frame <= last; }

}  // namespace

// Spawns once, on frame 0, but follows the owner on each call. The result is true even when no
// primitive could be made.
bool SetupStormBeam(CEffect& e, const char* texture, uint8_t kind) {
  FollowOwner(e);
  if (e.m_frame != 0) return true;
  CEffectPrimitive* p = SpawnBeams(e, kStormKind, texture);
  if (!p) return true;
  // All layers are reset, then only layer 0 is filled and made active: this beam uses one layer
  // where the rays and bolts use four.
  for (PrimElement& el : p->m_element) el = PrimElement{};
  PrimElement& el = p->m_element[0];
  el.active = 1;
  el.angle = static_cast<int16_t>(R(360));
  if (kind == 10) {
    el.width = 14;
    el.value[0] = 70;
    el.flag[0] = 14;
    el.radius = 0;
    el.flag[5] = 1;
  } else {
    el.width = 40;
    el.radius = 2;
    el.value[0] = 50;
    el.flag[0] = 10;
  }
  el.value[1] = 5;
  // The kind goes into flag[4] here, whereas rays and bolts carry it in mode.
  el.flag[4] = kind;
  return true;
}

bool SetupWhiteBeam(CEffect& e, uint8_t kind) {
  if (!InFrames(e, 0, 3)) return true;
  // Scale base -1 and history 0 leave both aux[0] values unset. Delays of 0 to 25 frames stagger
  // the beams launched over the four frames.
  constexpr RayRanges kBeam = {0, 26, 0.1f, 51, 6, 8, -1, 0};
  WhiteRays(e, kWhiteBeamKind, kBeam, kind);
  return true;
}

// The kind picks both the window and the ranges: kind 1 spawns on two frames with short delays,
// kind 3 on five frames with delays of 30 to 70.
bool SetupWhiteRays(CEffect& e, uint8_t kind) {
  constexpr RayRanges kShort = {0, 11, 0.1f, 51, 5, 5, 0.6f, 3};
  constexpr RayRanges kLong = {30, 41, 0.07f, 121, 6, 6, 0.6f, 4};
  if (kind == 1 && InFrames(e, 0, 1)) {
    CEffectPrimitive* p = WhiteRays(e, kWhiteRayKind, kShort, kind);
    if (!p) return true;
    // A head start of ten frames of the ray's sweep and history.
    for (PrimElement& el : p->m_element)
      for (int f = 0; f < kHeadStartFrames; ++f) {
        el.value[0] = std::min(el.value[0] + kSweepStep, kSweepMax);
        // Runs from the oldest slot down so that each value moves on before it is overwritten;
        // counting up would copy value[0] into every slot. With a history of 3 and a sweep
        // starting at 0, value[0] to value[3] end as 60, 60, 54 and 48.
        for (int k = static_cast<int>(el.aux[0].y); k >= 1; --k) el.value[k] = el.value[k - 1];
      }
  } else if (kind == 3 && InFrames(e, 0, 4)) {
    WhiteRays(e, kWhiteRayKind, kLong, kind);
  }
  return true;
}

bool SetupLateWhiteRays(CEffect& e, uint8_t kind) {
  if (!InFrames(e, 6, 9)) return true;
  const RayRanges late = {0, 31, kind == 3 ? 0.05f : 0.1f, 121, 6, 6, 0.8f, 4};
  WhiteRays(e, kWhiteRayKind, late, kind);
  return true;
}

bool SetupWhiteRaysFromTarget(CEffect& e, uint8_t kind) {
  FollowOwner(e);
  if (!InFrames(e, 0, 2)) return true;
  CEffectPrimitive* p = SpawnBeams(e, kWhiteRayKind, "effect\\white02.bmp");
  if (!p) return true;
  p->m_offset = e.m_launchOffset;
  p->m_pos = e.m_pos;
  for (PrimElement& el : p->m_element) el.active = 0;
  const RayRanges r =
      kind == 3 ? RayRanges{25, 21, 0.06f, 121, 6, 7, 0.8f, 3} : RayRanges{15, 26, 0.07f, 121, 6, 7, 0.8f, 3};
  // Points from the launch offset to the effect, the reverse of the direction SetupBoltToTarget
  // takes. Each ray then strays from it by its own draw.
  const int toward = AngleFromVector(e.m_pos.x - e.m_launchOffset.x, e.m_pos.z - e.m_launchOffset.z);
  for (PrimElement& el : p->m_element) WhiteRayLayer(e, el, r, kind, &toward);
  return true;
}

bool SetupBoltFan(CEffect& e, uint8_t kind, int baseAngle) {
  FollowOwner(e);
  if (!InFrames(e, 20, 23)) return true;
  if (CEffectPrimitive* p = SpawnBeams(e, kBoltKind, "effect\\elec1.tga"))
    BoltLayers(e, *p, kind, baseAngle, {0, 0});
  return true;
}

bool SetupMagneticBolts(CEffect& e, uint8_t kind, int baseAngle) {
  FollowOwner(e);
  if (!InFrames(e, 0, 3)) return true;
  if (CEffectPrimitive* p = SpawnBeams(e, kBoltKind, "effect\\elec1.tga"))
    BoltLayers(e, *p, kind, baseAngle, {5, 3});
  return true;
}

bool SetupBoltToTarget(CEffect& e, uint8_t kind) {
  FollowOwner(e);
  if (e.m_frame != 0) return true;
  CEffectPrimitive* p = SpawnBeams(e, kTargetBoltKind, "effect\\elec1.tga");
  if (!p) return true;
  const int16_t tilt = AngleFromVector(e.m_launchOffset.x - e.m_pos.x, e.m_launchOffset.z - e.m_pos.z);
  // Neighbouring bolts start 180 apart in value[0], while all four share one tilt.
  constexpr float kSweeps[4] = {0, 180, 0, 180};
  for (int i = 0; i < 4; ++i) {
    PrimElement& el = p->m_element[i];
    el = PrimElement{};
    el.active = 1;
    el.width = 0.1f;
    el.tilt = tilt;
    el.value[0] = kSweeps[i];
    el.aux[0].x = 0.2f + static_cast<float>(R(6)) * 0.01f;
    el.pos = e.m_pos;
    el.aux[0].y = 20;
    el.mode = kind;
  }
  return true;
}

namespace {

// The owner glows and takes a warm tint over frames 10 to 20.
bool WhiteBeamWithGlow(CEffect& e) {
  SetupWhiteBeam(e, 2);
  if (e.m_frame >= 10 && e.m_frame <= 20 && e.m_owner) {
    if (!(e.m_owner->m_effectState & kEffGlow)) e.m_owner->m_effectState |= kEffGlow;
    e.m_owner->SetArgb(-1, 255, 120, 50);
  }
  return true;
}

bool BoltFanCase(CEffect& e) {
  if (e.m_frame == 25) {
    FollowOwner(e);
    PlaySoundAtEffect(e, EffectFileName("effect\\T_전기.wav"));
  }
  // The two half fans make a full circle. Over frames 20 to 23 that comes to 8 primitives with 32
  // bolts.
  SetupBoltFan(e, 0, 0);
  SetupBoltFan(e, 0, 180);
  return true;
}

bool MagneticBoltsCase(CEffect& e) {
  if (e.m_frame == 5) {
    FollowOwner(e);
    PlaySoundAtEffect(e, "effect\\ZALILVULSOFUM.wav");
  }
  SetupMagneticBolts(e, 0, 0);
  SetupMagneticBolts(e, 0, 180);
  return true;
}

// Ties effect ids to their setups; the lambdas fix the kind, so one setup can serve several ids.
constexpr EffectSetupRow kRows[] = {
    {330, {[](CEffect& e) { return SetupWhiteBeam(e, 0); }, kLivesItsLife}},
    {376, {&WhiteBeamWithGlow, kLivesItsLife}},
    {428, {[](CEffect& e) { return SetupWhiteRays(e, 0); }, kLivesItsLife}},
    {431, {[](CEffect& e) { return SetupWhiteRays(e, 3); }, kLivesItsLife}},
    {434, {[](CEffect& e) { return SetupWhiteRays(e, 1); }, kLivesItsLife}},
    {429, {[](CEffect& e) { return SetupLateWhiteRays(e, 3); }, kLivesItsLife}},
    {430, {[](CEffect& e) { return SetupWhiteRaysFromTarget(e, 3); }, kLivesItsLife}},
    {432, {&BoltFanCase, kLivesItsLife}},
    {781, {&MagneticBoltsCase, kLivesItsLife}},
    {433,
     {[](CEffect& e) {
        // Two calls give two primitives on the same line, which differ only in the random aux[0].x
        // of their bolts.
        SetupBoltToTarget(e, 0);
        SetupBoltToTarget(e, 0);
        return true;
      },
      kLivesItsLife}},
};

}  // namespace

std::span<const EffectSetupRow> BeamBoltSetupRows() { return kRows; }
