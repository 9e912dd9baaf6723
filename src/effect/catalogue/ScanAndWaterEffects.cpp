// The scan, cone, helix, frost-stick, water-column, skill-icon and bubble-curtain effects of the newer kinds.
#include "effect/catalogue/ScanAndWaterEffects.h"

#include "effect/Effect.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "effect/primitives/ElementSteps.h"
#include "effect/primitives/WaterColumn.h"
#include "platform/Rand.h"
#include "session/SkillInfo.h"
#include "world/EffectHolder.h"

#include <algorithm>
#include <bit>
#include <cstdio>

namespace {

// Builds scan, cone, water, bubble and icon effects, mostly once on frame 0, and keeps them going
// by returning true on every call. Most setups spawn a primitive with all its elements switched
// off, load its pictures, then switch on and fill just the elements they need; from there the
// primitive runs on its own. Icons and sparkle bands use the primitive's own fields instead. Some
// table rows combine several setups or recolour the owner as well. Setups that follow the owner do
// so before their frame test, while the water column and the wave do it on frame 0 only and so
// keep their starting place.
constexpr int kConeKind = 73, kScanKind = 135, kHelixKind = 136, kStickKind = 141, kColumnKind = 142;
constexpr int kCurtainKind = 144, kWaveKind = 146;
constexpr int kScreenPictureKind = 0, kRisingBandKind = 16;
constexpr int32_t kOwnBlend = 5;

// Reads the stored bits as a float and does not convert the number: an integer 0x3F800000 comes
// out as 1.0, and 0 as 0.0.
float ExtParam(const CEffect& e, int i) { return std::bit_cast<float>(e.m_extParam[i]); }

// Common start for the element-based effects. Returns null when no primitive is available, which
// callers must check. With a null texture no slots are made, and the caller has to set them up
// before loading its own pictures.
CEffectPrimitive* SpawnOwnBlend(CEffect& e, int kind, const char* texture) {
  CEffectPrimitive* p = e.SpawnPrimitive(kind, 0, 0, 0);
  if (!p) return nullptr;
  // Assigned, not combined, so flags the primitive had from spawning are replaced.
  p->m_renderFlag = kOwnBlend;
  // Copied once; a caller that wants to change the effect's duration has to do it before this
  // call.
  p->m_duration = e.m_duration;
  if (texture) {
    p->SetTextureSlots(1);
    p->m_numTexture = 1;
    p->LoadTexture(0, texture);
  }
  // Everything starts off so that elements the caller leaves alone are not active, such as
  // elements 1 to 3 of the helix.
  for (PrimElement& el : p->m_element) el.active = 0;
  return p;
}

// --- Infrared scan.
constexpr int16_t kArmAlpha[4] = {250, 110, 80, 50};

// --- Flaring cones.
constexpr int kConeFirst = 25, kConeLast = 55, kConeEvery = 3, kConeMax = 11;
constexpr int kChargeFrame = 20, kReleaseFrame = 30;

// --- Water column.
constexpr float kMinColumnSize = 20, kDefaultColumnSize = 40;

// --- Skill icons and sparkle bands.
constexpr int kFirstIconSkill = 2292, kIconCount = 6, kNoIcon = 6;
constexpr float kIconLift = -80;
constexpr float kIconSize = 30, kIconTop = 200;
constexpr int kIconFade = 15;
constexpr int kBandLife = 50, kBandFade = 20;
constexpr float kBandTop = 200;

// One thin band in a random direction. Its alpha climbs by 10 a frame to 200 in 20 frames, holds
// until frame 30 and fades over the last 20 of its 50 frames.
void SpawnSparkleBand(CEffect& e, float accel, float lift, int red, int green, int blue) {
  CEffectPrimitive* p = e.SpawnPrimitive(kRisingBandKind, 0, 0, 0);
  if (!p) return;
  p->m_duration = kBandLife;
  // The turn comes before the tilt on purpose of the result: the random heading then spreads the
  // bands round an upright plane. Tilting first would leave them all along the vertical, whatever
  // the heading.
  p->m_matrix.MakeYRotation(GetRadian(plat::Rand() % 360));
  p->m_matrix.AppendXRotation(GetRadian(-90));
  // Gives widths from 3.0 to 8.9 in steps of 0.1.
  p->m_widthSize = static_cast<float>(30 + plat::Rand() % 60) * 0.1f;
  p->m_heightSize = 0.18f;
  p->m_alpha = 0;
  p->m_maxAlpha = kBandTop;
  p->m_alphaSpeed = kBandTop * 0.05f;
  p->m_fadeOutFrame = kBandLife - kBandFade;
  p->SetTextureSlots(1);
  p->m_numTexture = 1;
  p->LoadTexture(0, "effect\\ac_center2.tga");
  p->m_element[0].active = 0;
  p->m_accel = accel;
  p->m_offset.y += lift;
  p->m_red = red;
  p->m_green = green;
  p->m_blue = blue;
}

void FollowOnScreen(CEffect& e) {
  UpdateScreenAnchor(e);
  FollowOwner(e);
}

// --- Bubble curtains and waves.
constexpr int kMinCurtainLife = 100;
constexpr int kBubblePictures = 27, kTopPictures = 29, kWavePictures = 13;
// Quarter turns, one for each band, so the four start evenly spread round the circle.
constexpr int16_t kCurtainStart[4] = {180, 270, 0, 90};
constexpr int kCurtainAlphaStep = 45;
constexpr float kCurtainWidth = 30;
constexpr float kCurtainRadius = 4.1f;
constexpr int16_t kCurtainTilt = 80;
// Goes into the primitive's m_scale for curtain styles 1 and 3, where the other styles store 0; it
// works as a mode there and not as a size.
constexpr float kBlueAdditive = 4.0f;

}  // namespace

// Follows the owner on every call but builds its four arms on frame 0 only. The arms share heading
// and radius and differ in alpha, from 250 down to 50, and in a small random lift.
bool SetupInfraredScan(CEffect& e, int, int direction) {
  FollowOwner(e);
  if (e.m_frame != 0) return true;
  CEffectPrimitive* p = SpawnOwnBlend(e, kScanKind, "effect\\elec1.tga");
  if (!p) return true;
  p->m_scale = 0;
  const float facing = e.m_owner ? e.m_owner->m_roty : 0.0f;
  for (int i = 0; i < 4; ++i) {
    PrimElement& el = p->m_element[i];
    // Resets the whole element, so nothing from earlier use is left in fields not set below.
    el = PrimElement{};
    el.active = 1;
    el.width = 0.1f;
    el.alpha = kArmAlpha[i];
    int heading = TruncToInt(facing - 90.0f);
    // One turn is enough for facings from 0 to 360: facing 30 gives -60 and then 300.
    if (heading < 0) heading += 360;
    el.tilt = static_cast<int16_t>(heading);
    el.radius = 20.0f;
    // A lift of 0.00 to 0.10, drawn separately for each arm.
    el.aux[0].x = static_cast<float>(plat::Rand() % 11) * 0.01f;  // lift
    el.pos = {e.m_pos.x, e.m_pos.y - 10, e.m_pos.z};
    el.aux[0].y = 20.0f;  // segment count
    el.mode = static_cast<int16_t>(direction);
  }
  return true;
}

// Adds a pair of cones at a time, each pair narrower, wider in radius and less tilted than the one
// before. m_state counts the pairs and is cleared on frame 0, so the setup relies on being called
// on that frame.
bool SetupFlaringCones(CEffect& e, const char* texture) {
  FollowOwner(e);
  if (e.m_frame == 0) e.m_state = 0;
  if (e.m_frame == kChargeFrame) PlaySoundAtEffect(e, "tefadodi_attack.wav");
  if (e.m_frame == kReleaseFrame) PlaySoundAtEffect(e, "effect\\EF_FeredaBreak.wav");
  if (e.m_frame < kConeFirst || e.m_frame > kConeLast || e.m_frame % kConeEvery != 0) return true;
  // Counted before the spawn, so a failed spawn uses up a turn too. The frames 27 to 54 that pass
  // the test above make ten, which stays just under the limit of 11.
  if (++e.m_state >= kConeMax) return true;
  // Frames since the start of the window; it drives all the changing values. On frame 30, k is 5:
  // width 16.5, radius 6, angles 30 and 39, tilts 60 and 52.
  const int k = e.m_frame - kConeFirst;
  CEffectPrimitive* p = SpawnOwnBlend(e, kConeKind, texture);
  if (!p) return true;
  p->m_scale = 5.0f;
  for (int r = 0; r < 2; ++r) {
    PrimElement& el = p->m_element[r];
    el.active = 1;
    el.frame = 0;
    el.arc = 360;
    el.width = 20.0f - 0.7f * static_cast<float>(k);
    el.angle = static_cast<int16_t>(6 * k + 9 * r);
    el.alpha = 0;
    el.radius = 5.0f + 0.2f * static_cast<float>(k);
    el.tilt = static_cast<int16_t>(70 - 2 * k - 8 * r);
    el.mode = static_cast<int16_t>(r);
  }
  return true;
}

// Uses a single element, starting at alpha 0 with radius 1.
bool SetupBlueHelix(CEffect& e, const char* texture, int) {
  FollowOwner(e);
  if (e.m_frame != 0) return true;
  CEffectPrimitive* p = SpawnOwnBlend(e, kHelixKind, texture);
  if (!p) return true;
  p->m_scale = 0;
  // Taken after FollowOwner, so it is the position that call left. The copy is made once, here and
  // in the element, and is not renewed on later frames.
  p->m_pos = e.m_pos;
  PrimElement& el = p->m_element[0];
  el.active = 1;
  el.frame = 0;
  el.radius = 1.0f;
  el.value[8] = 0;
  el.alpha = 0;
  el.pos = e.m_pos;
  el.arc = 45;
  el.flag[0] = 0;
  return true;
}

bool SetupFrostSticks(CEffect& e, const char* texture, int value) {
  FollowOwner(e);
  if (e.m_frame != 0) return true;
  CEffectPrimitive* p = SpawnOwnBlend(e, kStickKind, texture);
  if (!p) return true;
  for (int k = 0; k < 4; ++k) {
    PrimElement& el = p->m_element[k];
    el.active = 1;
    // Negative start frames delay the later sticks: 0, -10, -20 and -30.
    el.frame = -10 * k;
    el.radius = 20.0f;
    el.flag[2] = 2;
    // Stacks the sticks 10 apart, at -30, -20, -10 and 0 from the effect's height. The same height
    // is stored here and in the position below.
    el.aux[1].y = e.m_pos.y - 30.0f + 10.0f * static_cast<float>(k);
    el.pos = {e.m_pos.x, el.aux[1].y, e.m_pos.z};
    el.arc = 215;
    el.value[8] = 0;
    el.alpha = 255;
    el.angle = 0;
    el.flag[0] = 0;
    // Only the low 8 bits are kept, so values outside 0 to 255 wrap.
    el.flag[4] = static_cast<uint8_t>(value);
  }
  return true;
}

// Works through the owner's colour, which is set again on every call, and hides the effect itself.
// The restart check comes first so that the frame test sees the frame it leaves; a return to frame
// 0 plays the sound again.
bool SetupBlackCloak(CEffect& e) {
  RestartIfEndless(e);
  if (e.m_frame == 0) PlaySoundAtEffect(e, "effect\\ezarzob_cloaking.wav");
  if (e.m_owner) e.m_owner->SetArgb(50, 0, 0, 0);
  e.m_isVisible = 0;
  return true;
}

bool SetupWaterColumn(CEffect& e) {
  RestartIfEndless(e);
  if (e.m_frame != 0) return true;
  // Comes after the frame test, unlike in most setups here, so the column takes the owner's place
  // once and does not move along with it.
  FollowOwner(e);
  CEffectPrimitive* p = SpawnOwnBlend(e, kColumnKind, nullptr);
  if (!p) return true;
  // One set of slots holds the three water sheets and the bubbles, each at its own base index. It
  // must be large enough for all of them before the first load.
  p->SetTextureSlots(117);
  p->m_numTexture = 117;
  char name[64];
  for (int i = 0; i < kWaterSheetFrames; ++i) {
    std::snprintf(name, sizeof name, "effect\\W_C_water_%02d.tga", i);
    p->LoadTexture(kWaterSheetC + i, name);
    std::snprintf(name, sizeof name, "effect\\W_B_water_%02d.tga", i);
    p->LoadTexture(kWaterSheetB + i, name);
    std::snprintf(name, sizeof name, "effect\\W_A_water_%02d.tga", i);
    p->LoadTexture(kWaterSheetA + i, name);
  }
  for (int i = 0; i < kWaterBubbleFrames; ++i) {
    // The bubble files count from 01 while slots count from 0, hence the + 1; the water sheets
    // above count from 00.
    std::snprintf(name, sizeof name, "effect\\W_bubble%02d.tga", i + 1);
    p->LoadTexture(kWaterBubbles + i, name);
  }
  PrimElement& el = p->m_element[0];
  el.active = 1;
  el.frame = 0;
  el.alpha = 230;
  el.pos.z = 0;
  const float size = ExtParam(e, 0), turn = ExtParam(e, 1);
  // A size below 20 is replaced by 40 and not raised to 20, so 15 gives 40. An unset value of 0
  // takes the default too.
  el.radius = size >= kMinColumnSize ? size : kDefaultColumnSize;
  // Values outside the range become 0 instead of being wrapped, so 400 gives 0, not 40. The limits
  // also keep the result within 16 bits, and a NaN fails both tests and gives 0.
  el.angle = static_cast<int16_t>(turn < 360.0f && turn > -32768.0f ? TruncToInt(turn) : 0);
  return true;
}

// Spawns the icon once on frame 0 and a coloured band on every even frame. The icon number kNoIcon
// leaves just the bands, which lets other effects reuse them.
bool SetupSkillIconRise(CEffect& e, int icon) {
  FollowOnScreen(e);
  if (e.m_frame == 0 && icon != kNoIcon) {
    if (CEffectPrimitive* p = e.SpawnPrimitive(kScreenPictureKind, 0, 0, 0)) {
      p->m_duration = e.m_duration;
      p->m_offset.y += kIconLift;
      p->m_heading = 180;
      p->m_speed = 1;
      // Brings the speed from 1 to 0 over the life. The lower limit of 1 avoids dividing by zero
      // when the duration is 0.
      p->m_accel = -(p->m_speed / static_cast<float>(std::max(p->m_duration, 1)));
      p->m_widthSize = p->m_heightSize = kIconSize;
      p->m_alpha = 0;
      p->m_maxAlpha = kIconTop;
      p->m_alphaSpeed = p->m_maxAlpha / kIconFade;
      // The last 15 frames fade out, matching the 15 frames the alpha takes to rise to 200.
      p->m_fadeOutFrame = p->m_duration - kIconFade;
      // Icons 0 to 5 map to successive skills, so 3 gives 2295; a number outside that range falls
      // back to the first.
      const int skill = kFirstIconSkill + (icon >= 0 && icon < kIconCount ? icon : 0);
      char name[128];
      std::snprintf(name, sizeof name, "%s%s.bmp", EffectFileName("유저인터페이스\\item\\"),
                    GetSkillIdName(skill));
      p->SetTextureSlots(1);
      p->m_numTexture = 1;
      p->LoadTexture(0, name);
      p->m_element[0].active = 0;
    }
  }
  if (e.m_frame % 2 == 0) {
    // Each channel is drawn separately, with one chance in three of full 255 and otherwise 140, so
    // the bands vary from grey through tints to white.
    const int red = plat::Rand() % 3 == 0 ? 255 : 140;
    const int green = plat::Rand() % 3 == 0 ? 255 : 140;
    const int blue = plat::Rand() % 3 == 0 ? 255 : 140;
    SpawnSparkleBand(e, 0.015f, -20, red, green, blue);
  }
  return true;
}

// Adds one tinted band on every even frame. Style 2 keeps blue at 255 and gives red and green one
// shared random level; any other style does the same with red kept full. A level of 0 gives the
// pure colour and 255 gives white.
bool SetupSparkleRise(CEffect& e, int style) {
  FollowOnScreen(e);
  if (e.m_frame % 2 != 0) return true;
  if (style == 2) {
    const int grey = plat::Rand() % 256;
    SpawnSparkleBand(e, -0.015f, -5, grey, grey, 255);
  } else {
    const int grey = plat::Rand() % 256;
    SpawnSparkleBand(e, -0.015f, -5, 255, grey, grey);
  }
  return true;
}

// Styles 0 and 1 use the bubble pictures, 2 and 3 the top pictures; the odd style of each pair
// gets the blue mode.
bool SetupBubbleCurtain(CEffect& e, int alphaBase, int, int style) {
  FollowOwner(e);
  if (e.m_frame != 0) return true;
  // Raises short lives to 100 frames in the effect itself. It has to come before the spawn, which
  // copies the duration into the primitive.
  e.m_duration = std::max(e.m_duration, kMinCurtainLife);
  CEffectPrimitive* p = SpawnOwnBlend(e, kCurtainKind, nullptr);
  if (!p) return true;
  const bool tops = style >= 2;
  const int pictures = tops ? kTopPictures : kBubblePictures;
  p->SetTextureSlots(pictures);
  p->m_numTexture = pictures;
  char name[64];
  for (int i = 0; i < pictures; ++i) {
    std::snprintf(name, sizeof name, tops ? "effect\\W_A_top%02d.tga" : "effect\\W_bubble%02d.tga", i + 1);
    p->LoadTexture(i, name);
  }
  p->m_scale = style == 1 || style == 3 ? kBlueAdditive : 0.0f;
  for (int k = 0; k < 4; ++k) {
    PrimElement& el = p->m_element[k];
    el.active = 1;
    el.frame = 0;
    el.arc = 360;
    el.radius = kCurtainRadius;
    el.tilt = kCurtainTilt;
    std::fill(std::begin(el.value), std::end(el.value), 0.0f);
    el.angle = kCurtainStart[k];
    // The first band is the strongest: a base of 45 gives 180, 135, 90 and 45.
    el.alpha = static_cast<int16_t>(alphaBase + kCurtainAlphaStep * (3 - k));
    // Widths 30, 29, 28 and 27, so the bands do not coincide.
    el.width = kCurtainWidth - static_cast<float>(k);
  }
  return true;
}

// Builds four staggered bands on frame 0. Position and heading are fixed then, so later moves of
// the owner do not turn the wave.
bool SetupBubbleWave(CEffect& e, const char*, int) {
  if (e.m_frame != 0) return true;
  FollowOwner(e);
  CEffectPrimitive* p = SpawnOwnBlend(e, kWaveKind, nullptr);
  if (!p) return true;
  p->SetTextureSlots(kWavePictures);
  p->m_numTexture = kWavePictures;
  char name[64];
  for (int i = 0; i < kWavePictures; ++i) {
    // Takes every second bubble picture, 02, 04 and so on to 26, for slots 0 to 12.
    std::snprintf(name, sizeof name, "effect\\W_bubble%02d.tga", 2 * i + 2);
    p->LoadTexture(i, name);
  }
  // The launch offset is used as a point in the world here, so the effect's position is subtracted
  // to get a direction. This needs the position from FollowOwner above.
  const int heading = HeadingOf(e.m_launchOffset.x - e.m_pos.x, e.m_launchOffset.z - e.m_pos.z);
  for (int k = 0; k < 4; ++k) {
    PrimElement& el = p->m_element[k];
    el.active = 1;
    // Start frames 0, -8, -16 and -24 let the bands set in one after another.
    el.frame = -8 * k;
    el.width = 30;
    el.angle = WrapDegrees(heading + 195);
    el.arc = 315;
    el.alpha = 0;
    el.radius = 3.0f - 0.1f * static_cast<float>(k);
    // Tilts of 70, 65, 60 and 55, with the radius shrinking from 3.0 to 2.7 alongside.
    el.tilt = static_cast<int16_t>(5 * (14 - k));
    el.aux[0] = {0, 0, 0};
    el.aux[2].x = 0;
  }
  return true;
}

namespace {

// Runs the scan in both directions at once, as two separate primitives. Each call tests for frame
// 0 itself, so repeated calls add nothing.
bool Case794(CEffect& e) {
  if (e.m_frame == 0) PlaySoundAtListener(e, "effect\\AGOZELITANOD.wav");
  SetupInfraredScan(e, 0, 0);
  SetupInfraredScan(e, 0, 1);
  return true;
}

// The owner flickers in a colour on frames 4 to 90: drawn additive in the colour on even frames, white on
// odd ones.
constexpr int kFlashFirst = 4, kFlashLast = 90;
constexpr uint32_t kAdditiveBit = 0x1u;
// Does nothing without an owner or outside the frame window. The even and odd frames alternate the
// colour, so the effect has to step one frame at a time for an even flicker.
void FlashOwner(CEffect& e, int red, int green, int blue) {
  if (!e.m_owner || e.m_frame < kFlashFirst || e.m_frame > kFlashLast) return;
  if (e.m_frame % 2 == 0) {
    // Added with OR so that the owner's other state bits are kept.
    e.m_owner->m_effectState |= kAdditiveBit;
    e.m_owner->SetArgb(-1, red, green, blue);
  } else {
    e.m_owner->SetArgb(-1, 255, 255, 255);
  }
}

// The owner turns blue on even frames 4 to 52 and white on odd ones; the last even frame's blue stays.
constexpr int kBlueFirst = 4, kBlueLast = 52;
constexpr uint32_t kBlueDrawBits = 0x8u | 0x1u;
// Same alternation as FlashOwner, with a shorter window, a fixed colour and one more draw bit.
void BlueFlicker(CEffect& e) {
  if (!e.m_owner || e.m_frame < kBlueFirst || e.m_frame > kBlueLast) return;
  if (e.m_frame % 2 == 0) {
    e.m_owner->m_effectState |= kBlueDrawBits;
    e.m_owner->SetArgb(-1, 5, 5, 255);
  } else {
    e.m_owner->SetArgb(-1, 255, 255, 255);
  }
}

// All rows use kLivesItsLife because the setups here return true in every case. The lambdas fill
// in the texture, icon or style for each id.
constexpr EffectSetupRow kRows[] = {
    {794, {&Case794, kLivesItsLife}},
    {339, {[](CEffect& e) { return SetupFlaringCones(e, "effect\\ring_yellow.tga"); }, kLivesItsLife}},
    {811, {[](CEffect& e) { return SetupFrostSticks(e, "effect\\freezing_stick.bmp", 0); }, kLivesItsLife}},
    {809, {&SetupBlackCloak, kLivesItsLife}},
    {821, {&SetupWaterColumn, kLivesItsLife}},
    {813, {[](CEffect& e) { return SetupSkillIconRise(e, 0); }, kLivesItsLife}},
    {814, {[](CEffect& e) { return SetupSkillIconRise(e, 1); }, kLivesItsLife}},
    {815, {[](CEffect& e) { return SetupSkillIconRise(e, 2); }, kLivesItsLife}},
    {816, {[](CEffect& e) { return SetupSkillIconRise(e, 3); }, kLivesItsLife}},
    {817, {[](CEffect& e) { return SetupSkillIconRise(e, 4); }, kLivesItsLife}},
    {818, {[](CEffect& e) { return SetupSkillIconRise(e, 5); }, kLivesItsLife}},
    {847,
     {[](CEffect& e) {
        FlashOwner(e, 255, 89, 182);
        return SetupSparkleRise(e, 1);
      },
      kLivesItsLife}},
    {848,
     {[](CEffect& e) {
        FlashOwner(e, 182, 89, 255);
        return SetupSparkleRise(e, 2);
      },
      kLivesItsLife}},
    {864,
     {[](CEffect& e) {
        FlashOwner(e, 182, 89, 255);
        SetupSparkleRise(e, 2);
        // The icon setup is called for its bands alone, so even frames get two bands: a bluish one
        // and one in a random tint.
        return SetupSkillIconRise(e, kNoIcon);
      },
      kLivesItsLife}},
    {830,
     {[](CEffect& e) {
        if (e.m_frame == 1) PlaySoundAtListener(e, "effect\\EF_BeginSpell.wav");
        // Lays two curtains over each other, eight bands in all: one in blue mode with alphas 180
        // to 45, and a plain, fainter one with 160 to 25.
        SetupBubbleCurtain(e, 45, 0, 1);
        return SetupBubbleCurtain(e, 25, 0, 0);
      },
      kLivesItsLife}},
    {832,
     {[](CEffect& e) {
        // Runs on every call, while the wave next to it is built on frame 0 only; the flicker
        // needs each frame.
        BlueFlicker(e);
        return SetupBubbleWave(e, "effect\\ring_white.tga", 0);
      },
      kLivesItsLife}},
};

}  // namespace

std::span<const EffectSetupRow> ScanAndWaterSetupRows() { return kRows; }
