// Pulsing cones and stick blasts: four stacked ring bands that open upward, breathe and change colour
// (primitive kind 139), and the flip-book of stick-shaped blasts that faces the camera (kind 140).
#include "effect/catalogue/PulsingCones.h"

#include "effect/Effect.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/primitives/EffectPrimitive.h"
#include "effect/primitives/ElementSteps.h"
#include "platform/Rand.h"
#include "world/EffectHolder.h"
#include "world/RenderObject.h"

#include <algorithm>
#include <bit>

namespace {

// Starts and steps two kinds of primitive. The setup calls follow the owner, spawn on chosen
// effect frames and write start values into the primitive's m_element entries. The process calls
// then change those same entries, so both halves must agree on what a field holds. Cone bands loop
// through opening, fading and starting again; blasts run through their pictures and then fade.
// Effect 805 pulses two cone sets while it tints its owner.
constexpr int kConeKind = 139;
constexpr int kStickBlastKind = 140;
constexpr int32_t kBlendedWithOwnPair = 5;
constexpr int32_t kConeMinLife = 56;
constexpr int32_t kStaggeredLife = 60;
constexpr uint8_t kSlowStyle = 22;
constexpr int kStickVariant = 4;
constexpr int kFramesPerPicture = 3;

int R(int n) { return plat::Rand() % n; }

// Colour presets by the counter's quarter of a hundred frames: blue, red, green, pale yellow.
constexpr float kConeColours[4] = {4, 6, 7, 8};

constexpr const char* kStickPictures[8] = {"effect\\lord_stick_a.bmp", "effect\\lord_stick_b.bmp",
                                           "effect\\lord_stick_c.bmp", "effect\\lord_stick_e.bmp",
                                           "effect\\lord_stick_f.bmp", "effect\\lord_stick_g.bmp",
                                           "effect\\lord_stick_h.bmp", "effect\\lord_blast_stick_new.bmp"};

}  // namespace

bool SetupPulsingCones(CEffect& e, int alphaBase, const char* texture, uint8_t style) {
  FollowOwner(e);
  if (e.m_frame != 0) return true;
  // A shorter effect is lengthened before its life is copied to the primitive, so both get the
  // same number of frames: 20 becomes 56.
  e.m_duration = std::max(e.m_duration, kConeMinLife);
  CEffectPrimitive* p = e.SpawnPrimitive(kConeKind, 0, 0, 0);
  if (!p) return true;
  p->m_renderFlag = kBlendedWithOwnPair;
  p->m_duration = e.m_duration;
  p->SetTextureSlots(1);
  p->LoadTexture(0, texture);
  p->m_scale = 4.0f;
  const float widest = style == 2 ? 25.0f : style == kSlowStyle ? 15.0f : 20.0f;
  constexpr int16_t kStarts[4] = {180, 270, 0, 90};
  for (int k = 0; k < 4; ++k) {
    PrimElement& band = p->m_element[k];
    band = PrimElement{};
    band.active = 1;
    band.arc = 360;
    band.radius = 4.1f;
    band.tilt = 80;
    band.mode = style;
    band.angle = kStarts[k];
    band.alpha = static_cast<int16_t>(alphaBase + 45 * (3 - k));
    band.width = widest - static_cast<float>(k);
    // Short lives open the bands one after another, since a band stands still until its counter
    // passes zero. The counters start at 0, -5, -10 and -15, and the alphas just computed give way
    // to 0.
    if (e.m_duration <= kStaggeredLife) {
      band.alpha = 0;
      band.frame = -5 * k;
    }
  }
  return true;
}

bool ProcessPulsingCone(CEffectPrimitive& p) {
  FollowEffect(p);
  for (int k = 0; k < 4; ++k) {
    PrimElement& band = p.m_element[k];
    if (band.active != 1) continue;
    ++band.frame;
    // A C++ remainder keeps its sign, so 100 is added to keep the preset index in range for
    // negative counters. Frame 75 gives index 3, frame 100 index 0. The bands share one m_scale.
    const int quarter = ((band.frame % 100) + 100) % 100;
    if (quarter % 25 == 0) p.m_scale = kConeColours[quarter / 25];
    if (band.frame <= 0) continue;
    band.radius += 0.07f;
    band.tilt = static_cast<int16_t>(band.tilt - 1);
    if (band.tilt < 10) {
      band.tilt = 10;
      band.alpha = 0;
    }
    const bool slow = band.mode == kSlowStyle;
    if (band.radius >= 4.0f) {
      band.alpha = static_cast<int16_t>(band.alpha - 3);
      if (band.alpha <= 0) {
        band.alpha = 0;
        // A faded band starts over, smaller and steeper, while its counter is more than 30 frames
        // short of the life; later it stays dark. From 3.37 it takes about nine steps of 0.07 to
        // reach radius 4, where brightening turns to fading.
        if (band.frame < p.m_duration - 30) {
          band.radius = 3.37f;
          band.tilt = slow ? 64 : 74;
        }
      }
    } else {
      band.alpha = static_cast<int16_t>(band.alpha + (slow ? 5 : 10));
    }
    // Bands 2 and 3 breathe twice as fast as 0 and 1. The sine over j is zero at both ends of the
    // row and largest at j = 10, where a width of 20 swings between 14 and 26.
    const int phase = k < 2 ? (band.frame + 90 * k) % 360 : (2 * (band.frame + 45 * k)) % 360;
    for (int j = 0; j <= 20; ++j) band.value[j] = band.width * (1 + 0.3f * GetSin(phase) * GetSin(9 * j));
  }
  return true;
}

bool SetupStickBlast(CEffect& e, uint8_t variant) {
  FollowOwner(e);
  if (e.m_frame == 0) {
    PlaySoundAtEffect(e, "effect\\feleku_meteo.wav");
    PlaySoundAtEffect(e, "effect\\erenka_tilizevol.wav");
  }
  if (e.m_frame == 10 || e.m_frame == 20 || e.m_frame == 50 || e.m_frame == 80)
    PlaySoundAtEffect(e, "effect\\kz_azokotosepi.wav");
  if (e.m_frame > 80 || e.m_frame % 25 != 0) return true;
  FollowOwner(e);
  CEffectPrimitive* p = e.SpawnPrimitive(kStickBlastKind, 0, 0, 0);
  if (!p) return true;
  p->m_renderFlag = kBlendedWithOwnPair;
  p->m_duration = e.m_duration;
  const bool sticks = variant == kStickVariant;
  if (sticks) {
    p->m_numTexture = 8;
    p->SetTextureSlots(8);
    for (int i = 0; i < 8; ++i) p->LoadTexture(i, kStickPictures[i]);
  }
  p->m_scale = 0;
  for (PrimElement& el : p->m_element) el.active = 0;
  PrimElement& blast = p->m_element[0];
  blast.active = 1;
  blast.frame = 0;
  // The parameter holds the bits of a float, not an integer to convert. Zero or a negative size
  // falls back to 30.
  const float size = std::bit_cast<float>(e.m_extParam[0]);
  blast.radius = size > 0 ? size : 30.0f;
  blast.aux[1].y = e.m_pos.y - 10;
  if (sticks) {
    blast.flag[2] = static_cast<uint8_t>(17 + R(4));
    blast.arc = 120;
    blast.value[10] = 1.0f;
  } else {
    blast.flag[2] = 17;
    blast.arc = 135;
    blast.value[10] = 0;
  }
  blast.value[8] = 0;
  blast.alpha = 200;
  (void)plat::Rand();
  blast.pos = {e.m_launchOffset.x, e.m_launchOffset.y - 45, e.m_launchOffset.z};
  blast.angle = static_cast<int16_t>(R(360));
  blast.flag[0] = 0;
  blast.flag[4] = variant;
  return true;
}

bool ProcessStickBlast(CEffectPrimitive& p) {
  FaceCamera(p);
  for (PrimElement& el : p.m_element) {
    if (el.active != 1) continue;
    ++el.frame;
    if (el.frame % kFramesPerPicture == 0) {
      ++el.flag[0];
      // Past the last picture the index is held there and the blast fades by 15 every third frame.
      // With eight pictures the fade starts at frame 24, and alpha 200 is used up at frame 63. The
      // lower bound of 0 keeps the index from wrapping to 255 when there are no textures.
      if (el.flag[0] >= p.m_numTexture) {
        el.flag[0] = static_cast<uint8_t>(std::max(p.m_numTexture - 1, 0));
        el.alpha = static_cast<int16_t>(el.alpha - 15);
      }
    }
    el.alpha = std::clamp<int16_t>(el.alpha, 0, 255);
  }
  return true;
}

namespace {

// A casting flash: the owner flickers in random colours while two band sets pulse.
bool CastingFlash(CEffect& e) {
  if (e.m_frame == 0) PlaySoundAtListener(e, "effect\\EF_BeginSpell.wav");
  if (e.m_owner) {
    const int blue = R(256), green = R(256), red = R(256);
    if (e.m_frame % 5 < 2 && !(e.m_owner->m_effectState & kEffAdditive))
      e.m_owner->m_effectState |= kEffAdditive;
    e.m_owner->SetArgb(-1, red, green, blue);
  }
  SetupPulsingCones(e, 25, "effect\\ring_white.tga", 0);
  SetupPulsingCones(e, 45, "effect\\ring_white.tga", 0);
  return true;
}

constexpr EffectSetupRow kRows[] = {
    {805, {&CastingFlash, kLivesItsLife}},
};

}  // namespace

std::span<const EffectSetupRow> PulsingConeSetupRows() { return kRows; }
