// Light motes and quarter bursts for dodging, pictures lying on the ground (webs, moons, twirls), a ground
// glow, footprints turned to the walking direction, and the novom uverf: four ring arms over two rings.
#include "effect/catalogue/GroundPictures.h"

#include "effect/Effect.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/catalogue/CloudPuffs.h"
#include "effect/catalogue/GroundFlipbooks.h"
#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "world/EffectHolder.h"

namespace {

// Sets up pictures that lie flat around the owner and motes that fly out from it. Table rows lead
// to case functions, which may call a setup many times in one frame to build up a crowd; the
// setups decide by the effect's frame whether to spawn. SpawnCleared is their common way to a
// primitive: it hands back one with blank elements, so a setup writes what differs from the
// default. Setups that call FollowOwner do so ahead of the frame test, so it runs on later frames
// too.
constexpr int kNovomArmKind = 34;
constexpr int kNovomRingKind = 37;
constexpr int kGroundPictureKind = 39;
constexpr int kFootprintKind = 67;
constexpr int kQuarterBurstKind = 94;
constexpr int kLightMoteKind = 96;
constexpr int kGroundGlowKind = 114;
constexpr int32_t kFootprintFlags = 1;
constexpr int kMotesPerStep = 30;
constexpr int kLateFrame = 35;  // the dodge motes and bursts wait for the effect's own picture to pass

// The primitive with its layers all off.
CEffectPrimitive* SpawnCleared(CEffect& e, int kind, const char* texture) {
  CEffectPrimitive* p = SpawnBlendedForLife(e, kind, texture);
  if (!p) return nullptr;
  // A setup may fill fewer elements than the primitive has, and the blank ones must stay inactive.
  for (PrimElement& el : p->m_element) el = PrimElement{};
  return p;
}

float RandomAngle() { return static_cast<float>(RandomIn(0, 359)); }

// Rolls one mote: size and start delay are random, and the flight vector has a horizontal length
// of speed. Look 1 may add up to 15 steps to the width, others 10, so mode 0 ranges from 0.1 to
// 0.25 and mode 1 from 0.08 to 0.13.
void FillMote(PrimElement& el, float width, float step, float radius, float radiusStep, float speed,
              uint8_t look) {
  el.active = 1;
  el.width = width + step * static_cast<float>(RandomIn(0, look == 1 ? 15 : 10));
  el.radius = radius + radiusStep * static_cast<float>(RandomIn(0, 10));
  // A negative start frame holds the mote back by up to 25 frames, so a crowd spawned together
  // does not appear all at once.
  el.frame = -RandomIn(0, 25);
  el.alpha = 0;
  el.aux[1].y = -static_cast<float>(RandomIn(0, 7));
  const int a = RandomIn(0, 359);
  // Cosine and sine of one angle keep the length at speed: an angle of 90 gives (0, speed).
  el.aux[1].x = GetCos(a) * speed;
  el.aux[1].z = GetSin(a) * speed;
  for (int k = 0; k < 4; ++k) el.value[k] = RandomAngle();
  el.flag[0] = look;
}

// Start values per picture kind; preset ends up in the primitive's m_scale and is not the size,
// which is radius.
struct GroundLook {
  float radius;
  int16_t angle, alpha;
  float preset;
};

GroundLook GroundLookOf(int kind) {
  switch (kind) {
    case 2:
      return {12.0f, 0, 100, 5.0f};
    case 3:
      return {10.0f, 225, 250, 111.0f};
    case 4:
      return {12.0f, 0, 200, 4.0f};
    default:
      return {7.0f, 0, 100, 5.0f};
  }
}

// The dodge: the sound on frame 15, thirty motes of the quick kind.
bool DodgeCase(CEffect& e, bool forcedPose) {
  if (e.m_frame == 15) {
    FollowOwner(e);
    PlaySoundAtEffect(e, EffectFileName("effect\\T_회피.wav"));
    // Only the forced pose changes the owner, and an effect without an owner still plays its
    // sound.
    if (forcedPose && e.m_owner) {
      constexpr int kDodgeState = 37;
      e.m_owner->m_stateId = kDodgeState;
      e.m_owner->SetForceAnimation(96, 2, 2, 96, 2, 1, 25, 0);
    }
  }
  // This runs on each frame, but mode 1 spawns on frame 0 alone, so thirty primitives are made
  // once, well before the sound on frame 15.
  for (int i = 0; i < kMotesPerStep; ++i) SetupLightMotes(e, "effect\\whitelight.tga", 1);
  return true;
}

// The parry: thirty slow motes and four quarter bursts, all on frame 35.
bool ParryCase(CEffect& e) {
  for (int i = 0; i < kMotesPerStep; ++i) SetupLightMotes(e, "effect\\whitelight.tga", 0);
  static constexpr const char* kPictures[4] = {"effect\\peong1.tga", "effect\\peong2.tga",
                                               "effect\\peong3.tga", "effect\\peong2.tga"};
  // The bases 0, 90, 180 and 270 close the circle, with one primitive for each of the four
  // pictures in each quarter: sixteen in all.
  for (int b = 0; b < 4; ++b)
    for (const char* picture : kPictures) SetupQuarterBurst(e, picture, 90 * b);
  return true;
}

bool GroundCase(CEffect& e, const char* texture, int kind) {
  SetupGroundPicture(e, texture, kind);
  return true;
}

bool GroundPulseCase(CEffect& e, const char* texture, int pulses) {
  SetupGroundPicture(e, texture, 4);
  SetupRingPulses(e, pulses);
  return true;
}

// The dimension gate: a thin cloud, the sphere picture and the ring pulses, its sound heard everywhere.
bool DimensionCase(CEffect& e) {
  if (e.m_frame == 1) {
    FollowOwner(e);
    PlaySoundAtListener(e, "effect\\dimension.wav");
  }
  SetupCloudPuff(e, "effect\\cloud11.tga", 13);
  SetupGroundPicture(e, EffectFileName("effect\\구체15.bmp"), 4);
  SetupRingPulses(e, 0);
  return true;
}

bool FootprintCase(CEffect& e, const char* texture, int kind) {
  SetupFootprint(e, texture, kind);
  return true;
}

bool NovomCase(CEffect& e, int variant) {
  // The arms go first and bring the sound; the rings are spawned after them in the same frame.
  SetupNovomUverf(e, 0, variant);
  SetupNovomUverfRings(e, variant);
  return true;
}

constexpr EffectSetupRow kRows[] = {
    {226, {[](CEffect& e) { return NovomCase(e, 0); }, kLivesItsLife}},
    {242, {[](CEffect& e) { return GroundCase(e, "effect\\aaa copy.bmp", 1); }, kLivesItsLife}},
    {326, {[](CEffect& e) { return FootprintCase(e, "effect\\foot_l_b.tga", 0); }, kLivesItsLife}},
    {327, {[](CEffect& e) { return FootprintCase(e, "effect\\foot_r_b.tga", 0); }, kLivesItsLife}},
    {404, {[](CEffect& e) { return GroundCase(e, "effect\\spiderweb.tga", 2); }, kLivesItsLife}},
    {411, {&ParryCase, kLivesItsLife}},
    {447, {[](CEffect& e) { return FootprintCase(e, "effect\\foot_l2.tga", 1); }, kLivesItsLife}},
    {448, {[](CEffect& e) { return FootprintCase(e, "effect\\foot_r2.tga", 1); }, kLivesItsLife}},
    {450, {[](CEffect& e) { return NovomCase(e, 1); }, kLivesItsLife}},
    {462, {[](CEffect& e) { return DodgeCase(e, false); }, kLivesItsLife}},
    {463, {[](CEffect& e) { return DodgeCase(e, true); }, kLivesItsLife}},
    {517, {[](CEffect& e) { return SetupGroundGlow(e, "effect\\white02.bmp"), true; }, kLivesItsLife}},
    {671, {[](CEffect& e) { return GroundCase(e, "effect\\hanmoon1.tga", 3); }, kLivesItsLife}},
    {672, {[](CEffect& e) { return GroundCase(e, "effect\\hanmoon2.tga", 3); }, kLivesItsLife}},
    {822, {[](CEffect& e) { return GroundPulseCase(e, "effect\\twirl.bmp", 0); }, kLivesItsLife}},
    {825, {&DimensionCase, kLivesItsLife}},
    {828, {[](CEffect& e) { return GroundPulseCase(e, "effect\\bbbb.bmp", 2); }, kLivesItsLife}},
};

}  // namespace

std::span<const EffectSetupRow> GroundPictureSetupRows() { return kRows; }

void SetupLightMotes(CEffect& e, const char* texture, int mode) {
  // Modes 0 and 1 map to frames 35 and 0. Another mode is taken as the frame itself, and the
  // primitive spawned then keeps its elements blank, since neither branch below fills them.
  const int spawnFrame = mode == 0 ? kLateFrame : mode == 1 ? 0 : mode;
  if (e.m_frame != spawnFrame) return;
  CEffectPrimitive* p = SpawnCleared(e, kLightMoteKind, texture);
  if (!p) return;
  p->m_scale = 0;
  if (mode == 0) {
    FillMote(p->m_element[0], 0.1f, 0.01f, 3.0f, 0.1f, 2.5f, 1);
  } else if (mode == 1) {
    for (PrimElement& el : p->m_element) FillMote(el, 0.08f, 0.005f, 2.0f, 0.05f, 3.5f, 2);
  }
}

void SetupQuarterBurst(CEffect& e, const char* texture, int baseAngle) {
  if (e.m_frame != kLateFrame) return;
  CEffectPrimitive* p = SpawnCleared(e, kQuarterBurstKind, texture);
  if (!p) return;
  p->m_scale = 0;
  for (PrimElement& el : p->m_element) {
    el.active = 1;
    el.radius = 2.5f + 0.2f * static_cast<float>(RandomIn(0, 10));
    el.alpha = 0;
    // With a base of 270 the sum reaches at most 359; the wrap serves larger bases, so that 300 +
    // 80 becomes 20.
    int a = baseAngle + RandomIn(0, 89);
    if (a > 359) a -= 360;
    el.frame = -RandomIn(0, 10);
    // Tilt keeps the same angle that aims the flight vector below, so picture and path agree.
    el.tilt = static_cast<int16_t>(a);
    el.width = 0.03f;
    el.aux[1] = {GetCos(a) * 4.0f, 0.0f, GetSin(a) * 4.0f};
    el.pos.y = -4.0f;
    for (int k = 0; k < 4; ++k) el.value[k] = RandomAngle();
  }
}

void SetupGroundPicture(CEffect& e, const char* texture, int kind) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  CEffectPrimitive* p = SpawnCleared(e, kGroundPictureKind, texture);
  if (!p) return;
  const GroundLook look = GroundLookOf(kind);
  PrimElement& el = p->m_element[0];
  el.active = 1;
  el.radius = look.radius;
  el.angle = look.angle;
  el.alpha = look.alpha;
  p->m_scale = look.preset;
  el.tilt = static_cast<int16_t>(RandomIn(0, 359));
  el.value[0] = -2.0f;
  el.value[4] = static_cast<float>(kind);
}

void SetupGroundGlow(CEffect& e, const char* texture) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  CEffectPrimitive* p = SpawnCleared(e, kGroundGlowKind, texture);
  if (!p) return;
  p->m_scale = 5.0f;
  PrimElement& el = p->m_element[0];
  el.active = 1;
  el.radius = 1.6f;
  el.tilt = static_cast<int16_t>(RandomIn(0, 359));
  el.angle = static_cast<int16_t>(RandomIn(0, 359));
  el.alpha = 0;
  el.value[0] = -12.0f;
  el.flag[0] = static_cast<uint8_t>(RandomIn(0, 30));
}

void SetupFootprint(CEffect& e, const char* texture, int kind) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  CEffectPrimitive* p = SpawnCleared(e, kFootprintKind, texture);
  if (!p) return;
  // Set after the spawn, so that this value replaces whatever the common spawn chose.
  p->m_renderFlag = kFootprintFlags;
  p->m_scale = kind == 1 ? 100.0f : 0.0f;
  PrimElement& el = p->m_element[0];
  el.active = 1;
  el.frame = 0;
  el.radius = kind == 1 ? 6.0f : 5.0f;
  el.tilt = 0;
  // The launch offset serves as a number of degrees here, not as a position; 45.9 becomes 45.
  el.angle = static_cast<int16_t>(TruncToInt(e.m_launchOffset.x));
  el.alpha = 150;
  el.value[0] = -0.2f;
}

void SetupNovomUverf(CEffect& e, int16_t armAlpha, int variant) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  // The sound comes ahead of the spawn, so it plays even when no primitive can be had.
  PlaySoundAtEffect(e, "effect\\cru_novom uverf.wav");
  CEffectPrimitive* p =
      SpawnCleared(e, kNovomArmKind, variant == 0 ? "effect\\ring_white.tga" : "effect\\ring_black.tga");
  if (!p) return;
  p->m_scale = variant == 0 ? 1.0f : 12.0f;
  // Each arm's turn and the signed corner shifts that set it off the centre.
  struct Arm {
    int16_t angle;
    int8_t dx, dz;
  };
  // Each arm spans 90 degrees, and the shifts give each its own corner, so an arm's angle and the
  // signs of its shifts must be changed together.
  static constexpr Arm kArms[4] = {{180, 23, 23}, {90, 23, -23}, {0, -23, -23}, {270, -23, 23}};
  for (int i = 0; i < 4; ++i) {
    PrimElement& el = p->m_element[i];
    el.active = 1;
    el.frame = 0;
    el.arc = 90;
    el.width = 120.0f;
    el.alpha = armAlpha;
    el.radius = 19.9f;
    el.tilt = 90;
    el.flag[4] = static_cast<uint8_t>(variant);
    el.angle = kArms[i].angle;
    // The signed shifts travel in unsigned bytes: -23 is stored as 233, and a reader must turn it
    // back to int8_t to get the sign.
    el.flag[0] = static_cast<uint8_t>(kArms[i].dx);
    el.flag[1] = static_cast<uint8_t>(kArms[i].dz);
  }
}

void SetupNovomUverfRings(CEffect& e, int variant) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  CEffectPrimitive* p =
      SpawnCleared(e, kNovomRingKind, variant == 0 ? "effect\\ring_yellow.tga" : "effect\\ring_black.tga");
  if (!p) return;
  p->m_scale = 1.0f;
  for (int i = 0; i < 2; ++i) {
    PrimElement& el = p->m_element[i];
    el.active = 1;
    el.frame = 0;
    el.width = 60.0f;
    el.angle = static_cast<int16_t>(90 * i);
    el.alpha = 0;
    el.value[0] = 24.0f;
    el.value[1] = 3.2f;
    el.value[2] = 0.0f;
  }
}
