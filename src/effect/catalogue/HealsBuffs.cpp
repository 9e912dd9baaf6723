// Heals and buffs: glow rings around the actor, rising light bands, status pictures floating on the screen
// and the sprites of a heal, a blessing, a cure and holy water.
#include "effect/catalogue/HealsBuffs.h"

#include "effect/Effect.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/catalogue/HitSparks.h"
#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "platform/Rand.h"

#include <cstdio>

namespace {

// Builds heals, blessings and status marks from a few primitives spawned at the start and, in all
// but the holy water, small ones added while the effect runs. The setups are called frame by
// frame: blocks for frame 0 place the main pictures, and further tests on the frame space out the
// motes, bands or streaks. Helpers near the top share the work of scattering, fading and loading,
// and some read fields that must be set before the call. Movement is given as a start speed and a
// steady acceleration, often reckoned from the primitive's lifetime.
constexpr int kScreenQuadKind = 0;
constexpr int kSteeredSpriteKind = 5;
constexpr int kTrailRingKind = 12;
constexpr int kConeBandKind = 13;
constexpr int kFlyingQuadKind = 16;

constexpr uint32_t kMovesAtOnce = 0x1;
constexpr uint32_t kGrowthStops = 0x2;
constexpr uint32_t kAlphaSwings = 0x80;
constexpr int32_t kOwnBlendPair = 0x200;
// The mark of primitives that advance also in frames without a logic tick.
constexpr uint8_t kRunsEveryFrame = 99;

// The second argument is a count and not an upper bound: (20, 50) gives 0.20 to 0.69. It must not
// be zero, being the divisor.
float Hundredths(int low, int span) { return static_cast<float>(low + plat::Rand() % span) * 0.01f; }
float Life(const CEffectPrimitive& p) { return static_cast<float>(p.m_duration); }

void Texture(CEffectPrimitive& p, const char* name) {
  p.SetTextureSlots(1);
  p.LoadTexture(0, name);
}

void Sprite(CEffectPrimitive& p, const char* stem) { SetEffectSprite(p, stem); }

// Starts dark and gains the fraction k of the full alpha per frame, so k = 0.05 takes 20 frames.
// It reads m_maxAlpha, so a caller with its own maximum must set that first.
void FadeIn(CEffectPrimitive& p, float k) {
  p.m_alpha = 0;
  p.m_alphaSpeed = p.m_maxAlpha * k;
}

// Placed d units out at a random angle about the owner; then it travels
// along the rotation about X by pitch.
void Scatter(CEffectPrimitive& p, float d, float pitch) {
  // The matrix does two jobs in turn. Its third row after the Y rotation is a level direction,
  // which times d gives the offset; then it is overwritten with the rotation used for travel. A
  // caller that shifts the offset must do so after this call, which replaces it.
  p.m_matrix.MakeYRotation(RadDeg(static_cast<float>(RandomIn(0, 359))));
  p.m_anchorOffset = {p.m_matrix.m31 * d, p.m_matrix.m32 * d, p.m_matrix.m33 * d};
  p.m_matrix.MakeXRotation(RadDeg(pitch));
}

// A rising light band of kind 16 scattered about the owner.
CEffectPrimitive* SpawnBand(CEffect& e, int distLow, int distHigh, float pitch) {
  CEffectPrimitive* p = e.SpawnPrimitive(kFlyingQuadKind, 0, 0, 0);
  if (!p) return nullptr;
  p->m_duration = 50;
  Scatter(*p, static_cast<float>(RandomIn(distLow, distHigh)), pitch);
  return p;
}

struct StatusPicture {
  const char* sound;
  const char* picture;
  bool sinks;           // starts 80 higher and sinks to rest
  bool runsEveryFrame;  // advances also without a logic tick
};

constexpr StatusPicture kAgiDex = {"effect\\EF_IncAgiDex.wav", "effect\\dex_agi_up.bmp", false, false};
constexpr StatusPicture kAgiUp = {"effect\\EF_NemOmerete.wav", "effect\\agi_up.bmp", false, true};
constexpr StatusPicture kSlow = {"effect\\EF_OruOmerete.wav", "effect\\slow.bmp", true, false};

// A status picture floating on the screen over the owner, with light bands rising (or sinking) about it.
bool StatusPictureCase(CEffect& e, const StatusPicture& s) {
  UpdateScreenAnchor(e);
  FollowOwner(e);
  if (e.m_frame == 0) {
    PlaySoundAtEffect(e, s.sound);
    if (CEffectPrimitive* p = e.SpawnPrimitive(kScreenQuadKind, 0, 0, 0)) {
      p->m_duration = e.m_duration;
      if (s.sinks) {
        p->m_anchorOffset.y = -80;
        p->m_heading = 180;
        p->m_speed = 1;
        // The speed runs out just as the life does: with 100 frames, 1 - 100 * 0.01 = 0.
        p->m_accel = -p->m_speed / Life(*p);
        p->m_heightSize = 10;
      } else {
        p->m_heading = 0;
        p->m_speed = 1.5f;
        // The factor of 1.2 uses up the speed after five sixths of the life, after which the
        // picture drifts back a little; it ends at -0.3.
        p->m_accel = p->m_speed / Life(*p) * -1.2f;
        p->m_heightSize = 20;
      }
      p->m_widthSize = 40;
      p->m_maxAlpha = 200;
      FadeIn(*p, 1.0f / 15.0f);
      p->m_fadeOutFrame = p->m_duration - 15;
      if (s.runsEveryFrame) p->m_element[0].active = kRunsEveryFrame;
      Texture(*p, s.picture);
    }
  }
  if (e.m_frame % 2 != 0) return true;
  CEffectPrimitive* p = SpawnBand(e, 2, 8, s.sinks ? -90.0f : 90.0f);
  if (!p) return true;
  if (s.sinks) {
    // Sinking bands start from rest, 20 further up, and gain 0.015 a frame, so after their 50
    // frames they move at 0.75.
    p->m_anchorOffset.y -= 20;
    p->m_speed = 0;
    p->m_accel = 0.015f;
  } else {
    p->m_speed = Hundredths(20, 50);
  }
  p->m_widthSize = static_cast<float>(30 + plat::Rand() % 60) * 0.1f;
  p->m_heightSize = 0.18f;
  p->m_maxAlpha = 200;
  FadeIn(*p, 0.05f);
  p->m_fadeOutFrame = p->m_duration - 20;
  if (s.runsEveryFrame) p->m_element[0].active = kRunsEveryFrame;
  Texture(*p, "effect\\ac_center2.tga");
  return true;
}

}  // namespace

bool SetupIncreaseAgiDex(CEffect& e) { return StatusPictureCase(e, kAgiDex); }

bool SetupIncreaseAgility(CEffect& e) { return StatusPictureCase(e, kAgiUp); }

bool SetupDecreaseAgility(CEffect& e) { return StatusPictureCase(e, kSlow); }

bool SetupRisingLightRing(CEffect& e) {
  if (e.m_frame == 0) {
    if (CEffectPrimitive* p = e.SpawnPrimitive(kTrailRingKind, 0, 0, 0)) {
      p->m_duration = e.m_duration;
      p->m_arcAngle = 22.5f;
      p->m_scale = 7;
      p->m_pitch = 90;
      p->m_matrix.MakeXRotation(RadDeg(90));
      p->m_alpha = 128;
      p->m_fadeOutFrame = p->m_duration - p->m_duration / 3;
      p->ResetTrail();
      Texture(*p, "effect\\ring_yellow.tga");
    }
    if (CEffectPrimitive* p = e.SpawnPrimitive(kConeBandKind, 0, 0, 0)) {
      p->m_duration = e.m_duration;
      p->m_innerRadius = 6;
      p->m_outerRadius = 6;
      p->m_heightSpeed = 2;
      // The growth slows to a third of its start by the end: 2 - 2 * 2/3 is about 0.67.
      p->m_heightAccel = p->m_heightSpeed / Life(*p) * (-2.0f / 3.0f);
      p->m_maxHeight = 50;
      p->m_alpha = 128;
      p->m_fadeOutFrame = p->m_duration - p->m_duration / 3;
      Texture(*p, "effect\\alpha_down.tga");
    }
  }
  // With reduced effects a band comes every 15 frames in place of every 5; the setting is asked on
  // each call, so a change takes hold while the effect runs.
  if (e.m_frame % (ReducedEffects() ? 15 : 5) != 0) return true;
  CEffectPrimitive* p = SpawnBand(e, 2, 6, 90);
  if (!p) return true;
  p->m_speed = 2;
  p->m_widthSize = 7;
  p->m_heightSize = 0.25f;
  Texture(*p, "effect\\alpha_down.tga");
  return true;
}

bool SetupEndure(CEffect& e) {
  UpdateScreenAnchor(e);
  if (e.m_frame == 0) {
    PlaySoundAtEffect(e, "effect\\EF_Endure.wav");
    if (CEffectPrimitive* p = e.SpawnPrimitive(kScreenQuadKind, 0, 0, 0)) {
      p->m_duration = e.m_duration;
      p->m_flags |= kGrowthStops;
      p->m_anchorOffset.y = -20;
      p->m_widthSize = p->m_heightSize = 150;
      p->m_widthSpeed = p->m_heightSpeed = -5;
      // The shrinking comes to rest 35 frames before the end. With a duration of 85 the interval
      // is 50, the acceleration 0.1, and the size falls from 150 by about 125. The duration must
      // exceed 35 for the interval to serve as a divisor below.
      p->m_changeInterval = p->m_duration - 35;
      p->m_widthAccel = -p->m_widthSpeed / static_cast<float>(p->m_changeInterval);
      p->m_heightAccel = -p->m_heightSpeed / static_cast<float>(p->m_changeInterval);
      FadeIn(*p, 0.05f);
      p->m_fadeOutFrame = p->m_duration - p->m_duration / 3;
      Texture(*p, "effect\\endure.tga");
    }
  }
  if (e.m_frame >= 50) return true;
  CEffectPrimitive* p = e.SpawnPrimitive(kScreenQuadKind, 0, 0, 0);
  if (!p) return true;
  p->m_duration = 40;
  p->m_rotation = static_cast<float>(RandomIn(0, 359));
  p->m_heading = p->m_rotation;
  // Negative speed sends the streak back along its heading, towards the picture. Slowing by 0.1 a
  // frame, it covers about 80 of the 100 to 139 units and stops short of the middle.
  p->m_speed = -4;
  p->m_accel = -p->m_speed / Life(*p);
  p->m_widthSize = Hundredths(60, 100);
  p->m_heightSize = static_cast<float>(RandomIn(30, 49));
  FadeIn(*p, 0.05f);
  p->m_fadeOutFrame = p->m_duration - p->m_duration / 3;
  const auto r = static_cast<float>(RandomIn(100, 139));
  p->m_anchorOffset.x = SinDeg(p->m_heading) * r;
  // The same 20 units as the large picture's offset, so the ring of streaks is centred on it.
  p->m_anchorOffset.y = -CosDeg(p->m_heading) * r - 20;
  Texture(*p, "effect\\alpha_down.tga");
  return true;
}

bool SetupHeal(CEffect& e) {
  FollowOwner(e);
  if (e.m_frame == 0) {
    // Set before the rings are made, since they copy the effect's duration.
    e.m_duration = 100;
    struct Ring {
      float size, height, alphaMax;
    };
    // The wider rings are also taller and brighter, up to 64; each reaches its own maximum in 30
    // frames.
    constexpr Ring kRings[3] = {{2.5f, 15, 16}, {3.5f, 25, 32}, {4.5f, 35, 64}};
    for (const Ring& r : kRings) {
      CEffectPrimitive* p = e.SpawnPrimitive(kConeBandKind, 0, 0, 0);
      if (!p) break;
      p->m_duration = e.m_duration;
      p->m_headingSpeed = 5;
      p->m_innerRadius = p->m_outerRadius = r.size;
      p->m_heightSize = r.height;
      p->m_red = 32, p->m_green = 176, p->m_blue = 232;
      p->m_maxAlpha = r.alphaMax;
      FadeIn(*p, 1.0f / 30.0f);
      p->m_fadeOutFrame = p->m_duration - 20;
      Texture(*p, "effect\\alpha_down.tga");
    }
    PlaySoundAtEffect(e, "_heal_effect.wav");
  }
  if (e.m_frame % 2 != 0) return true;
  CEffectPrimitive* p = SpawnRisingMote(e, 3);
  if (!p) return true;
  p->m_duration = 30;
  p->m_fallSpeed = -1.2f;
  // Both factors are negative, so the acceleration works against the speed: -1.2 / 30 * -2/3 is
  // about 0.027, which leaves -0.4 at the end.
  p->m_fallAccel = p->m_fallSpeed / Life(*p) * (-2.0f / 3.0f);
  p->m_scale = 0.55f;
  p->m_fadeOutFrame = p->m_duration - p->m_duration / 3;
  Sprite(*p, "이팩트\\particle2");
  p->ResetTrail();
  return true;
}

bool SetupDetoxify(CEffect& e) {
  // Frame 0 passes with either step, so the sound below is played with reduced effects too.
  if (e.m_frame % (ReducedEffects() ? 15 : 5) != 0) return true;
  if (e.m_frame == 0) PlaySoundAtEffect(e, "effect\\EF_Detoxication.wav");
  CEffectPrimitive* p = e.SpawnPrimitive(kSteeredSpriteKind, 0, 0, 0);
  if (!p) return true;
  p->m_alpha = 0;
  p->m_duration = 40;
  Scatter(*p, static_cast<float>(RandomIn(2, 7)), 90);
  p->m_speed = Hundredths(30, 30);
  p->m_accel = -(p->m_speed / Life(*p)) * 0.5f;
  p->m_scale = Hundredths(40, 50);
  p->m_rotationSpeed = 3;
  p->m_alphaSpeed = p->m_maxAlpha * 0.1f;
  p->m_fadeOutFrame = p->m_duration - p->m_duration / 5;
  Sprite(*p, "이팩트\\particle2");
  p->ResetTrail();
  return true;
}

bool SetupHolyWater(CEffect& e) {
  FollowOwner(e);
  if (e.m_frame != 0) return true;
  PlaySoundAtEffect(e, "effect\\EF_Aqua.wav");
  CEffectPrimitive* p = e.SpawnPrimitive(kSteeredSpriteKind, 0, 0, 0);
  if (!p) return true;
  p->m_duration = e.m_duration;
  p->m_anchorOffset.y = -20;
  p->m_texFrameInterval = 2;
  p->m_isLoop = false;
  Sprite(*p, "이팩트\\성수뜨기");
  p->ResetTrail();
  return true;
}

bool SetupBlessing(CEffect& e) {
  FollowOwner(e);
  if (e.m_frame == 0) {
    PlaySoundAtEffect(e, "effect\\EF_Blessing.wav");
    if (CEffectPrimitive* p = e.SpawnPrimitive(kTrailRingKind, 0, 0, 0)) {
      p->m_duration = e.m_duration;
      p->m_flags |= kMovesAtOnce;
      p->m_renderFlag |= kOwnBlendPair;
      p->m_radius = 10;
      p->m_pitch = 90;
      p->m_red = 32, p->m_green = 176, p->m_blue = 232;
      p->m_maxAlpha = 100;
      FadeIn(*p, 1.0f / 30.0f);
      p->m_fadeOutFrame = p->m_duration - 30;
      p->ResetTrail();
      Texture(*p, "effect\\alpha_down.tga");
    }
  }
  // Four copies start on frames 0, 3, 6 and 9 with alpha 200, 182, 164 and 146; each later one is
  // fainter and three frames behind, like an afterimage.
  if (e.m_frame % 3 == 0 && e.m_frame < 10) {
    if (CEffectPrimitive* p = e.SpawnPrimitive(kSteeredSpriteKind, 0, 0, 0)) {
      p->m_duration = e.m_duration;
      p->m_texFrameInterval = 2;
      p->m_alpha = static_cast<float>(200 - 6 * e.m_frame);
      p->m_anchorOffset = {0, -25, 0};
      Sprite(*p, "이팩트\\축복");
      p->ResetTrail();
    }
  }
  if (e.m_frame % 4 != 0) return true;
  CEffectPrimitive* p = e.SpawnPrimitive(kSteeredSpriteKind, 0, 0, 0);
  if (!p) return true;
  p->m_duration = 80;
  p->m_flags |= kAlphaSwings;
  Scatter(*p, static_cast<float>(RandomIn(2, 8)), -90);
  p->m_anchorOffset.y -= 25;
  p->m_speed = Hundredths(20, 20);
  p->m_accel = -(p->m_speed / Life(*p)) * 0.5f;
  p->m_alpha = 0;
  p->m_scale = 0.5f;
  p->m_fadeOutFrame = p->m_duration - p->m_duration / 5;
  p->m_alphaSpeed = p->m_maxAlpha * 0.1f;
  Sprite(*p, "이팩트\\particle6");
  p->ResetTrail();
  return true;
}

namespace {
// The setups already take the effect alone and return true, so the rows point straight at them.
constexpr EffectSetupRow kRows[] = {
    {9, {&SetupRisingLightRing, kLivesItsLife}},
    {11, {&SetupEndure, kLivesItsLife}},
    {14, {&SetupHeal, kLivesItsLife}},
    {21, {&SetupDetoxify, kLivesItsLife}},
    {37, {&SetupIncreaseAgility, kLivesItsLife}},
    {38, {&SetupDecreaseAgility, kLivesItsLife}},
    {39, {&SetupHolyWater, kLivesItsLife}},
    {42, {&SetupBlessing, kLivesItsLife}},
    {43, {&SetupIncreaseAgiDex, kLivesItsLife}},
};
}  // namespace

std::span<const EffectSetupRow> HealBuffSetupRows() { return kRows; }
