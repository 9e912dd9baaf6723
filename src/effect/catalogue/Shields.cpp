// Shields, domes, wings and ivy: one primitive on its frame (0, 4 or 30) whose kind does the motion; the
// shield cases flicker the owner while the shield forms.
#include "effect/catalogue/Shields.h"

#include "effect/Effect.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/catalogue/InlineSteps.h"
#include "effect/catalogue/LayeredPieces.h"
#include "effect/primitives/EffectPrimitive.h"

#include <initializer_list>

namespace {

// Wraps an owner in shields, domes, wings or ivy by spawning a layered primitive and filling its
// m_element entries; the primitive's kind is left to do the moving. A row in kRows runs one or
// more Setup functions on each frame. Those call FollowOwner first, so the effect keeps up with
// its owner, and return early unless the frame is one they build on. Sounds and the owner's
// flicker sit partly in the rows and partly in the Setup functions, so both places matter when
// timing changes.
constexpr int kShieldKind = 61;
constexpr int kWingKind = 76;
constexpr int kIvyKind = 77;
constexpr int kFireIvyKind = 91;
constexpr int kHalfDomeKind = 104;
constexpr int kDomeKind = 105;
constexpr int kBarrierKind = 106;
constexpr int kOrbitKind = 115;
constexpr int kOrbitFrame = 30;
constexpr int kBarrierAgain = 4;
// Five base angles 9 degrees apart, combined with four tilts 45 degrees apart in SetupIvy and
// SetupFireIvy. That gives 20 strands at 0, 9, 18 and so on up to 171 degrees, with no two on the
// same tilt.
constexpr int kIvyAngles[] = {0, 9, 18, 27, 36};

int RandomAngle() { return RandomIn(0, 359); }

// Additive drawing is the default; the half dome and the dome pass kLayeredActColours instead. The
// result can be null and must be tested.
CEffectPrimitive* Spawn(CEffect& e, int kind, std::initializer_list<const char*> textures, float size,
                        int32_t renderFlag = kLayeredAdditive) {
  return SpawnLayered(e, kind, textures, size, renderFlag);
}

// Fills just the first element and starts it at alpha 0. The style lands in flag[0]: the guard
// shield passes 0 or 2, the power shield 1.
void ShieldLayer(CEffectPrimitive& p, float width, uint8_t style) {
  PrimElement& el = p.m_element[0];
  el.active = 1;
  el.frame = 0;
  el.width = width;
  el.alpha = 0;
  el.radius = 1.0f;
  el.value[0] = 0;
  el.flag[0] = style;
}

// The shell rings of the dome and the barrier: four layers 45 degrees apart.
void Shell(CEffectPrimitive& p, float reach, bool stacked) {
  // Tilts come out as 0, 45, 90 and 135. With stacked set, value[1] also steps through 0, 22, 44
  // and 66; otherwise value[1] keeps what the spawn left there.
  for (int i = 0; i < 4; ++i) {
    PrimElement& el = p.m_element[i];
    el.active = 1;
    el.frame = 0;
    el.width = 8.0f;
    el.alpha = 0;
    el.radius = 8.0f;
    el.arc = 360;
    el.value[0] = reach;
    el.tilt = static_cast<int16_t>(45 * i);
    if (stacked) el.value[1] = static_cast<float>(22 * i);
  }
}

// The flicker call is outside the frame test of SetupPowerShield, so it is made on every frame
// with the row's colour.
bool PowerShieldCase(CEffect& e, const char* texture, int red, int green, int blue) {
  SetupPowerShield(e, texture);
  FlickerOwner(e, 10, 30, red, green, blue, false);
  return true;
}

// Calls the setup for all five angles on every frame. The setup's own frame test keeps the
// spawning to frame 0, which gives five primitives in all.
template <typename F>
bool IvyCase(CEffect& e, F&& setup) {
  for (int angle : kIvyAngles) setup(angle);
  return true;
}

constexpr EffectSetupRow kRows[] = {
    {336,
     {[](CEffect& e) {
        SetupGuardShield(e, "effect\\guardK.tga", 0);
        return true;
      },
      kLivesItsLife}},
    {675,
     {[](CEffect& e) {
        SetupGuardShield(e, "effect\\guardK.tga", 2);
        return true;
      },
      kLivesItsLife}},
    {496, {[](CEffect& e) { return PowerShieldCase(e, "effect\\a01.bmp", 250, 250, 250); }, kLivesItsLife}},
    {782,
     {[](CEffect& e) { return PowerShieldCase(e, EffectFileName("effect\\샤총서반.tga"), 250, 250, 0); },
      kLivesItsLife}},
    {436,
     {[](CEffect& e) {
        SetupHalfDome(e, "effect\\white02.bmp");
        return true;
      },
      kLivesItsLife}},
    {437,
     {[](CEffect& e) {
        SetupHalfDome(e, "effect\\white02.bmp");
        SetupDome(e, "effect\\ring_blue.tga");
        return true;
      },
      kLivesItsLife}},
    {438,
     {[](CEffect& e) {
        // The barrier builds on two frames, but the sound is tied to frame 0 here so that it plays
        // once.
        if (e.m_frame == 0) PlaySoundAtOwner(e, EffectFileName("effect\\T_마법반사.wav"));
        SetupCloudBarrier(e, "effect\\cloud11.tga");
        return true;
      },
      kLivesItsLife}},
    {345,
     {[](CEffect& e) {
        SetupWings(e, "effect\\wing003.bmp");
        return true;
      },
      kLivesItsLife}},
    {346,
     {[](CEffect& e) { return IvyCase(e, [&](int a) { SetupIvy(e, "effect\\blue_ivy.bmp", a, 0); }); },
      kLivesItsLife}},
    {394,
     {[](CEffect& e) { return IvyCase(e, [&](int a) { SetupIvy(e, "effect\\fire_ivy.bmp", a, 1); }); },
      kLivesItsLife}},
    {408,
     {[](CEffect& e) {
        if (e.m_frame == 0) PlaySoundAtOwner(e, "effect\\EF_Blessing.wav");
        return IvyCase(e, [&](int a) { SetupFireIvy(e, "effect\\fire_ivy.bmp", a); });
      },
      kLivesItsLife}},
    {518,
     {[](CEffect& e) {
        if (e.m_frame == kOrbitFrame) PlaySoundAtOwner(e, "effect\\feleku_asiv_amuzek_b.wav");
        // Four calls make four primitives on frame 30, each with its own random orbits.
        for (int i = 0; i < 4; ++i) SetupLightOrbits(e, "effect\\whitelight.tga");
        return true;
      },
      kLivesItsLife}},
};

}  // namespace

std::span<const EffectSetupRow> ShieldSetupRows() { return kRows; }

void SetupGuardShield(CEffect& e, const char* texture, int kind) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  PlaySoundAtEffect(e, "effect\\uteki_guard.wav");
  // Any kind other than 2 is treated as style 0.
  if (CEffectPrimitive* p = Spawn(e, kShieldKind, {texture, "effect\\guardK2.tga"}, 11.0f))
    ShieldLayer(*p, 7.8f, kind == 2 ? 2 : 0);
}

void SetupPowerShield(CEffect& e, const char* texture) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  PlaySoundAtEffect(e, "effect\\black_ilavirda_bukur_sword_bic.wav");
  if (CEffectPrimitive* p = Spawn(e, kShieldKind, {texture, "effect\\a01.bmp"}, 11.0f))
    ShieldLayer(*p, 10.0f, 1);
}

void SetupHalfDome(CEffect& e, const char* texture) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  // Spawned with size 0, while the layer's own width and radius are set below. The arc of 180
  // makes it half of what Shell draws with 360.
  CEffectPrimitive* p = Spawn(e, kHalfDomeKind, {texture}, 0, kLayeredActColours);
  if (!p) return;
  PrimElement& el = p->m_element[0];
  el.active = 1;
  el.frame = 0;
  el.width = 8.0f;
  el.alpha = 0;
  el.radius = 8.0f;
  el.arc = 180;
}

void SetupDome(CEffect& e, const char* texture) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  if (CEffectPrimitive* p = Spawn(e, kDomeKind, {texture}, 100.0f, kLayeredActColours))
    Shell(*p, 20.0f, false);
}

void SetupCloudBarrier(CEffect& e, const char* texture) {
  FollowOwner(e);
  // Frame 4 adds a second, equal barrier four frames behind the first; it does not replace the
  // first.
  if (e.m_frame != 0 && e.m_frame != kBarrierAgain) return;
  if (CEffectPrimitive* p = Spawn(e, kBarrierKind, {texture}, 4.0f)) Shell(*p, 10.0f, true);
}

void SetupWings(CEffect& e, const char* texture) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  CEffectPrimitive* p = Spawn(e, kWingKind, {texture}, 4.0f);
  if (!p) return;
  // Both elements get the same values, so nothing set here tells one wing from the other. They
  // start at alpha 200, where the shields and domes start at 0.
  for (int i = 0; i < 2; ++i) {
    PrimElement& el = p->m_element[i];
    el.active = 1;
    el.frame = 0;
    el.width = 10.0f;
    el.radius = 2.0f;
    el.value[0] = -8.0f;
    el.angle = 0;
    el.arc = 0;
    el.alpha = 200;
    el.tilt = 0;
  }
}

void SetupIvy(CEffect& e, const char* texture, int baseAngle, int large) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  CEffectPrimitive* p = Spawn(e, kIvyKind, {texture}, large == 1 ? 10.0f : 4.0f);
  if (!p) return;
  for (int i = 0; i < 4; ++i) {
    PrimElement& el = p->m_element[i];
    el.active = 1;
    el.frame = 0;
    // 4.0 to 6.0 in steps of 0.2.
    el.width = 4.0f + 0.2f * static_cast<float>(RandomIn(0, 10));
    el.radius = 14.0f;
    el.value[0] = -14.0f;
    el.angle = static_cast<int16_t>(RandomAngle());
    // The base angle moves the whole set of four: base 9 gives tilts of 9, 54, 99 and 144.
    el.tilt = static_cast<int16_t>(baseAngle + 45 * i);
    el.alpha = 100;
    el.arc = static_cast<int16_t>(180 + RandomIn(0, 90));
    el.value[1] = static_cast<float>(3 + RandomIn(0, 3));
  }
}

void SetupFireIvy(CEffect& e, const char* texture, int baseAngle) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  CEffectPrimitive* p = Spawn(e, kFireIvyKind, {texture}, 10.0f);
  if (!p) return;
  for (int i = 0; i < 4; ++i) {
    PrimElement& el = p->m_element[i];
    el.active = 1;
    // A start frame from 0 down to -19, so the strands do not all begin together.
    el.frame = -RandomIn(0, 19);
    el.width = 2.0f + 0.2f * static_cast<float>(RandomIn(0, 10));
    el.radius = 5.0f;
    el.value[0] = -10.0f;
    el.angle = static_cast<int16_t>(RandomAngle());
    el.tilt = static_cast<int16_t>(baseAngle + 45 * i);
    el.alpha = 0;
    el.arc = static_cast<int16_t>(180 + RandomIn(0, 90));
    el.value[1] = static_cast<float>(3 + RandomIn(0, 3));
  }
}

void SetupLightOrbits(CEffect& e, const char* texture) {
  FollowOwner(e);
  if (e.m_frame != kOrbitFrame) return;
  CEffectPrimitive* p = Spawn(e, kOrbitKind, {texture}, 0);
  if (!p) return;
  // Fills every element the primitive has, not a fixed count as the other setups do.
  for (PrimElement& el : p->m_element) {
    el.active = 1;
    el.width = 1.0f;
    el.radius = 2.5f + 0.1f * static_cast<float>(RandomIn(0, 5));
    el.frame = 0;
    el.aux[1] = {0, 0, 0};
    el.pos = {0, 0, 0};
    el.aux[2] = {0, 0, 0};
    // Three orbits: an angle, a tilt and a speed each.
    constexpr int kOrbitSlots[3][3] = {{0, 2, 12}, {4, 6, 13}, {8, 10, 14}};
    for (const auto& slot : kOrbitSlots) {
      el.value[slot[0]] = static_cast<float>(RandomAngle());
      el.value[slot[1]] = static_cast<float>(RandomIn(0, 179));
      el.value[slot[2]] = 230.0f;
    }
    el.value[15] = static_cast<float>(1 + RandomIn(0, 2));
  }
}
