// Owner tints and after-images: colour tints that the owner keeps while copies of it are left behind, and
// the berserk auras that tint the owner, shake the camera and raise light bands around it. For the tinting
// ids the effect's position is no place: it holds the tint colour that message 44 gave (x red, y green,
// z blue), or a marker in x.
#include "effect/catalogue/OwnerTints.h"

#include "effect/Effect.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/catalogue/RingsGlowColumns.h"
#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "platform/Rand.h"
#include "world/ActorMsgIds.h"
#include "world/EffectHolder.h"
#include "world/PcImage.h"
#include "world/Scene.h"
#include "world/World.h"

namespace {

constexpr int kFlyingQuadKind = 16;
constexpr int32_t kRestartAt = 9998;
constexpr int kCopyTintMsg = 0;
// The markers in the colour's x: a flicker between white and pink, and a steady pale yellow.
constexpr float kFlickerMark = -1.0f;
constexpr float kPaleMark = -2.0f;
constexpr int32_t kAuraEnd = 150;
constexpr int kShortShake = 1;

struct Rgb {
  int red, green, blue;
};

// The tint: the effect's colour, or its mean with an override in force on the owner.
bool TintOverride(const CEffect& e) { return e.m_owner && (e.m_owner->m_savedColor >> 24) != 0; }

Rgb TintOf(const CEffect& e) {
  const int r = TruncToInt(e.m_pos.x), g = TruncToInt(e.m_pos.y), b = TruncToInt(e.m_pos.z);
  if (!TintOverride(e)) return {r, g, b};
  const uint32_t t = e.m_owner->m_forcedColor;
  const auto channel = [](uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xff); };
  return {(channel(t, 16) + r) >> 1, (channel(t, 8) + g) >> 1, (channel(t, 0) + b) >> 1};
}

// A copy of the player-character owner, tinted and handed to the world; false for any other owner.
template <typename Copy>
void LeaveCopy(CEffect& e, const Rgb& t, bool byMessage) {
  const auto* pc = dynamic_cast<const CPc*>(e.m_owner);
  CWorld* world = GetSceneWorld();
  if (!pc || !world) return;
  auto* copy = new Copy(*pc);
  if (byMessage)
    copy->SendMsg(nullptr, kCopyTintMsg, t.red, t.green, t.blue);
  else
    copy->SetArgb(-1, t.red, t.green, t.blue);
  world->AddObject(copy);
}

struct TintedCopies {
  int interval;            // frames between copies
  int32_t everyFrameLife;  // a life that asks for a copy every frame
  bool markers;            // the colour's x may be a marker
  bool once;               // one copy, on frame 0
};

template <typename Copy>
bool TintedCopiesCase(CEffect& e, const TintedCopies& c) {
  const Rgb t = TintOf(e);
  if (e.m_owner) e.m_owner->SetArgb(-1, t.red, t.green, t.blue);
  if (e.m_frame == kRestartAt) e.m_frame = 0;
  const bool due = c.once ? e.m_frame == 0 : e.m_frame % c.interval == 0;
  if (TintOverride(e)) {
    if (due) LeaveCopy<Copy>(e, t, false);
    return true;
  }
  if (c.markers && e.m_pos.x == kFlickerMark) {
    if (e.m_owner) {
      if (plat::Rand() % 14 == 0)
        e.m_owner->SetArgb(-1, 250, 250, 250);
      else
        e.m_owner->SetArgb(-1, 250, 200, 200);
    }
    return true;
  }
  if (c.markers && e.m_pos.x == kPaleMark) {
    if (e.m_owner) e.m_owner->SetArgb(-1, 250, 250, 200);
    return true;
  }
  if (due || (!c.once && e.m_duration == c.everyFrameLife)) LeaveCopy<Copy>(e, t, true);
  return true;
}

struct Aura {
  Rgb tint, bands;
  bool sound;
};
constexpr Aura kRedAura = {{250, 120, 120}, {240, 0, 0}, true};
constexpr Aura kGoldAura = {{250, 250, 200}, {240, 240, 120}, false};

void SpawnAuraBand(CEffect& e, const Rgb& colour) {
  CEffectPrimitive* p = e.SpawnPrimitive(kFlyingQuadKind, 0, 0, 0);
  if (!p) return;
  p->m_duration = 40;
  p->m_matrix.MakeYRotation(RadDeg(static_cast<float>(RandomIn(0, 359))));
  const auto d = static_cast<float>(2 + plat::Rand() % 7);
  const C3dMatrix& m = p->m_matrix;
  p->m_anchorOffset = {d * m.m31 + m.m41, d * m.m32 + m.m42, d * m.m33 + m.m43};
  p->m_matrix.MakeXRotation(RadDeg(90));
  p->m_speed = static_cast<float>(20 + plat::Rand() % 50) / 60.0f;
  p->m_widthSize = static_cast<float>(30 + plat::Rand() % 60) * 0.1f;
  p->m_heightSize = 0.2f;
  p->m_red = colour.red, p->m_green = colour.green, p->m_blue = colour.blue;
  p->m_alpha = 0;
  p->m_maxAlpha = 180;
  p->m_alphaSpeed = p->m_maxAlpha * 0.05f;
  p->m_fadeOutFrame = p->m_duration - 20;
  p->SetTextureSlots(1);
  p->LoadTexture(0, "effect\\ac_center2.tga");
  p->m_element[0].active = 0;
}

bool AuraCase(CEffect& e, const Aura& a) {
  if (e.m_frame == 0) {
    if (e.m_owner) e.m_owner->SendMsg(nullptr, AM_FORCE_COLOR, a.tint.red, a.tint.green, a.tint.blue);
    SetupGlowColumn(e, 1.0f, 50);
  }
  if (e.m_frame == 18) {
    ShakeCamera(kShortShake);
    if (a.sound) PlaySoundAtListener(e, "effect\\jm_kerabotinmutu.wav");
  }
  FollowOwner(e);
  if (e.m_frame >= 13 && e.m_frame <= 109 && e.m_frame % 4 == 0) SpawnAuraBand(e, a.bands);
  e.UpdateAniClip(0, -80, 0);
  if (e.m_frame > kAuraEnd) {
    if (e.m_owner) e.m_owner->SendMsg(nullptr, AM_FORCE_COLOR_OFF, 0, 0, 0);
    return false;
  }
  return true;
}

}  // namespace

bool SetupTintedAfterImages(CEffect& e) { return TintedCopiesCase<CPcAfterImage>(e, {5, 30, true, false}); }

bool SetupTintedEffectImages(CEffect& e) {
  return TintedCopiesCase<CPcEffectImage>(e, {20, 41, false, false});
}

bool SetupTintedEffectImage(CEffect& e) { return TintedCopiesCase<CPcEffectImage>(e, {1, -1, false, true}); }

bool SetupBerserkAura(CEffect& e) { return AuraCase(e, kRedAura); }

bool SetupBerserkAuraGold(CEffect& e) { return AuraCase(e, kGoldAura); }

namespace {
constexpr EffectSetupRow kRows[] = {
    {166, {&SetupTintedAfterImages, kLivesItsLife}}, {792, {&SetupTintedEffectImages, kLivesItsLife}},
    {824, {&SetupTintedEffectImage, kLivesItsLife}}, {220, {&SetupBerserkAura, kEndsOnFalse}},
    {756, {&SetupBerserkAuraGold, kLivesItsLife}},
};
}  // namespace

std::span<const EffectSetupRow> OwnerTintSetupRows() { return kRows; }
