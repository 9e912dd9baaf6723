// Slashes, scattered pictures and lens streaks: each routine spawns one primitive whose four layers are four
// pieces of a spray; the cases call it many times in one frame. Negative layer frames delay the pieces, so a
// spray unfolds over many frames.
#include "effect/catalogue/Slashes.h"

#include "effect/Effect.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/catalogue/GroundAngles.h"
#include "effect/catalogue/InlineSteps.h"
#include "effect/catalogue/LayeredPieces.h"
#include "effect/primitives/EffectPrimitive.h"
#include "world/EffectHolder.h"

#include <initializer_list>

namespace {

// Spray setups that are chosen by effect id and called again on each frame of the effect. The
// Setup routines test m_frame themselves, so a handler can call them unconditionally and still
// spawn on one frame only: frame 0, or kAimedFrame for the aimed slash. SpawnSpray makes the
// primitive, then the routine gives its four elements their start frame, geometry and mode flags.
// Around those calls the handlers place sounds, camera shake and owner tint on frames of their
// own.
constexpr int kSlashKind = 43;
constexpr int kStreakKind = 44;
constexpr int kGatherKind = 45;
constexpr int kShockKind = 54;
constexpr int kAimedKind = 55;
constexpr int kAimedFrame = 40;

int RandomAngle() { return RandomIn(0, 359); }

// All four layers on, one piece each.
CEffectPrimitive* SpawnSpray(CEffect& e, int kind, const char* texture,
                             int32_t renderFlag = kLayeredAdditive) {
  // SpawnLayered can yield null, and that is passed on: callers test the pointer before touching
  // the elements.
  CEffectPrimitive* p = SpawnLayered(e, kind, {texture}, 1.0f, renderFlag);
  if (p)
    for (PrimElement& el : p->m_element) el.active = 1;
  return p;
}

// The pieces that fly out of a point in random tilts and turns (slashes, coins, items).
void OrbitPiece(PrimElement& el, const CEffect& e, float spin, float size) {
  // Sets neither el.frame nor el.flag[0]: the delay and the flight mode belong to the caller. The
  // centre is m_launchOffset, not the effect's own place.
  el.pos = e.m_launchOffset;
  el.radius = 12.0f;
  el.value[0] = spin;
  el.tilt = static_cast<int16_t>(RandomAngle());
  el.arc = static_cast<int16_t>(RandomAngle());
  el.angle = static_cast<int16_t>(RandomAngle());
  el.value[2] = static_cast<float>(RandomAngle());
  el.value[1] = size;
  el.alpha = 0;
}

// One call gives four pieces that share picture, size and mode, each with its own random delay and
// orbit.
void Scatter(CEffect& e, const char* texture, float spin, float size, uint8_t mode) {
  if (e.m_frame != 0) return;
  FollowOwner(e);
  CEffectPrimitive* p = SpawnSpray(e, kSlashKind, texture);
  LowerUnderOwner(e, 12.0f);
  if (!p) return;
  for (PrimElement& el : p->m_element) {
    // Start frames run from -18 to -47: a draw of 10 gives -28.
    el.frame = -18 - RandomIn(0, 29);
    OrbitPiece(el, e, spin, size);
    el.flag[0] = mode;
  }
}

// Has no frame test, so callers must check for frame 0 first, or four more streaks would spawn on
// each frame.
void Streaks(CEffect& e, const char* texture, int style, int delay, int delaySpread, float reach, float grow,
             uint8_t steps) {
  CEffectPrimitive* p = SpawnSpray(e, kStreakKind, texture);
  LowerUnderOwner(e, 9.0f);
  if (!p) return;
  for (PrimElement& el : p->m_element) {
    // A delay of 10 with spread 24 gives -10 to -34; 20 with spread 9 gives -20 to -29.
    el.frame = -delay - RandomIn(0, delaySpread);
    el.radius = -10.0f;
    el.value[0] = reach;
    el.tilt = static_cast<int16_t>(RandomAngle());
    el.arc = static_cast<int16_t>(RandomAngle());
    el.value[1] = grow;
    el.alpha = 0;
    el.flag[0] = static_cast<uint8_t>(style);
    el.flag[1] = steps;
  }
}

// The cases: sounds on their frames, then the routine as many times as the case calls it.
struct Sound {
  int frame;
  const char* name;  // UTF-8
};

// Frames are compared for equality, so a cue sounds on that one frame. Cues that share a frame
// play in the order listed.
void Sounds(CEffect& e, std::initializer_list<Sound> sounds) {
  for (const Sound& s : sounds)
    if (e.m_frame == s.frame) PlaySoundAtEffect(e, EffectFileName(s.name));
}

// The n calls happen within one frame. Each makes its own random draws, so repeated sprays differ
// and their pieces add up.
template <typename F>
void Times(int n, F&& f) {
  for (int i = 0; i < n; ++i) f();
}

bool BashSlashes(CEffect& e, int kind) {
  // Comes before the sounds because the cue of frame 0 plays at the effect, and SetupWhiteSlash
  // follows the owner only afterwards.
  if (e.m_frame == 0) FollowOwner(e);
  Sounds(e, {{0, "effect\\EF_Bash.wav"}, {35, "effect\\rog_intimidate.wav"}});
  // Twenty calls of four pieces make 80 slashes.
  Times(20, [&] { SetupWhiteSlash(e, kind); });
  return true;
}

bool TriangleSlashes(CEffect& e) {
  Sounds(e, {{25, "effect\\triangle.wav"}});
  Times(10, [&] { SetupWhiteSlash(e, 4); });
  return true;
}

bool CoinSpray(CEffect& e) {
  if (e.m_frame == 0) FollowOwner(e);
  Sounds(e, {{0, "effect\\rog_steal coin.wav"}});
  Times(30, [&] { SetupCoinScatter(e, "effect\\coin_a.bmp"); });
  return true;
}

// Shared by the three strip handlers: one sound, four times, ten frames apart.
constexpr Sound kStripSounds[] = {{1, "effect\\제네텨.wav"},
                                  {11, "effect\\제네텨.wav"},
                                  {21, "effect\\제네텨.wav"},
                                  {31, "effect\\제네텨.wav"}};

void StripSounds(CEffect& e) {
  for (const Sound& s : kStripSounds)
    if (e.m_frame == s.frame) PlaySoundAtEffect(e, EffectFileName(s.name));
}

bool ArmourStrip(CEffect& e) {
  StripSounds(e);
  Times(4, [&] {
    SetupItemScatter(e, "effect\\shield.bmp", 5.0f, 0);
    SetupItemScatter(e, "effect\\sword.bmp", 9.0f, 0);
  });
  return true;
}

struct ItemPicture {
  const char* name;  // UTF-8
  float size;
};

// One spray of four pieces per listed picture, so a list of eight makes 32 pieces.
void ItemPictures(CEffect& e, std::initializer_list<ItemPicture> pictures, int mode) {
  for (const ItemPicture& picture : pictures)
    SetupItemScatter(e, EffectFileName(picture.name), picture.size, mode);
}

bool Disarm(CEffect& e) {
  Sounds(e, {{21, "effect\\디스암.wav"}});
  ItemPictures(e,
               {{"유저인터페이스\\item\\펨훈츄쿠.bmp", 5.0f},
                {"유저인터페이스\\item\\펨처겔윤.bmp", 5.0f},
                {"유저인터페이스\\item\\난콩아알.bmp", 5.0f},
                {"유저인터페이스\\item\\변산장.bmp", 5.0f}},
               0);
  return true;
}

bool WeaponStrip(CEffect& e) {
  StripSounds(e);
  ItemPictures(e,
               {{"유저인터페이스\\item\\녀므툴의활.bmp", 5.0f},
                {"유저인터페이스\\item\\흔셀처뭄의흉기.bmp", 5.0f},
                {"유저인터페이스\\item\\모닝스타.bmp", 5.0f},
                {"유저인터페이스\\item\\바스타드소드.bmp", 5.0f},
                {"유저인터페이스\\item\\글레이브.bmp", 5.0f},
                {"유저인터페이스\\item\\프퓽다연녀.bmp", 5.0f},
                {"유저인터페이스\\item\\드래곤슬레이어.bmp", 5.0f},
                {"유저인터페이스\\item\\배틀액스.bmp", 5.0f}},
               0);
  return true;
}

// Passes mode 1 and so gets flight flag 6, where the armour and weapon strips pass 0 and get 2.
bool TrinketStrip(CEffect& e) {
  StripSounds(e);
  ItemPictures(e,
               {{"유저인터페이스\\item\\갈색반지.bmp", 5.0f},
                {"유저인터페이스\\item\\금반지.bmp", 5.0f},
                {"유저인터페이스\\item\\금방울.bmp", 5.0f},
                {"유저인터페이스\\item\\꽃반지.bmp", 5.0f},
                {"유저인터페이스\\item\\낡은펜던트.bmp", 5.0f},
                {"유저인터페이스\\item\\른묠챈반지.bmp", 5.0f},
                {"유저인터페이스\\item\\상자.bmp", 4.0f},
                {"유저인터페이스\\item\\수제초콜렛.bmp", 5.0f}},
               1);
  return true;
}

// The two calls make eight waves, tilted 30, 120, 210, 300 and 60, 150, 240, 330.
bool ShockCross(CEffect& e) {
  if (e.m_frame == 0) {
    FollowOwner(e);
    PlaySoundAtEffect(e, "rizasalpu_attack.wav");
  }
  SetupShockCross(e, 30);
  SetupShockCross(e, 60);
  return true;
}

// Both sides are called on each frame because SetupAimedSlash also keeps the effect on its owner.
// The slashes spawn on frame 40, four frames before the shake and sound.
bool AimedSlashes(CEffect& e) {
  SetupAimedSlash(e, 0);
  SetupAimedSlash(e, 1);
  const int f = e.m_frame;
  if (f == 44) {
    ShakeCamera(0);
    FollowOwner(e);
    PlaySoundAtEffect(e, EffectFileName("effect\\게항겐품.wav"));
  }
  // Both ends count, so the tint is applied on 101 frames, starting 20 frames ahead of the
  // slashes.
  if (f >= 20 && f <= 120) {
    AddOwnerDrawBit(e, kEffGlow);
    TintOwner(e, 255, 255, 150);
  }
  return true;
}

bool BackStab(CEffect& e) {
  // Follows first because the sound plays at the effect, and the sparks' own FollowOwner runs only
  // after it.
  if (e.m_frame == 20) {
    FollowOwner(e);
    PlaySoundAtEffect(e, "effect\\rog_back stap.wav");
  }
  Times(20, [&] { SetupGatherSparks(e); });
  return true;
}

// Lambdas fix the extra arguments where a routine needs more than the effect. Each handler returns
// true on each call.
constexpr EffectSetupRow kRows[] = {
    {227, {[](CEffect& e) { return BashSlashes(e, 0); }, kLivesItsLife}},
    {798,
     {[](CEffect& e) {
        Times(16, [&] { SetupWhiteSlash(e, 2); });
        return true;
      },
      kLivesItsLife}},
    {807, {[](CEffect& e) { return BashSlashes(e, 3); }, kLivesItsLife}},
    {810, {&TriangleSlashes, kLivesItsLife}},
    {274, {&CoinSpray, kLivesItsLife}},
    {495, {&ArmourStrip, kLivesItsLife}},
    {627, {&Disarm, kLivesItsLife}},
    {770, {&WeaponStrip, kLivesItsLife}},
    {820, {&TrinketStrip, kLivesItsLife}},
    {262,
     {[](CEffect& e) {
        Times(20, [&] { SetupLensStreaks(e, "effect\\alpha_center.tga", 0); });
        return true;
      },
      kLivesItsLife}},
    {266,
     {[](CEffect& e) {
        Times(24, [&] { SetupLensStreaks(e, "effect\\lens1.tga", 1); });
        return true;
      },
      kLivesItsLife}},
    {276,
     {[](CEffect& e) {
        Times(20, [&] { SetupLensStreaks2(e, "effect\\lens2.tga", 2); });
        return true;
      },
      kLivesItsLife}},
    {300, {&ShockCross, kLivesItsLife}},
    {303, {&AimedSlashes, kLivesItsLife}},
    {264,
     {[](CEffect& e) {
        Times(5, [&] { SetupGatherSparks(e); });
        return true;
      },
      kLivesItsLife}},
    {275, {&BackStab, kLivesItsLife}},
};

}  // namespace

std::span<const EffectSetupRow> SlashSetupRows() { return kRows; }

// The kind picks the texture, start frame, flag[0] and size. A kind without a case of its own,
// such as 0, takes the default branch.
void SetupWhiteSlash(CEffect& e, int kind) {
  if (e.m_frame != 0) return;
  FollowOwner(e);
  CEffectPrimitive* p = SpawnSpray(e, kSlashKind, kind == 4 ? "effect\\white03.bmp" : "effect\\white01.bmp");
  LowerUnderOwner(e, 9.0f);
  if (!p) return;
  for (PrimElement& el : p->m_element) {
    float size = 3.5f;
    switch (kind) {
      case 2:
        // Even start frames only, from 0 down to -50: a draw of 7 gives -14.
        el.frame = -2 * RandomIn(0, 25);
        el.flag[0] = 2;
        size = 2.5f;
        break;
      case 3:
        el.frame = -70 - RandomIn(0, 29);
        // Flight mode 3, 4 or 5, drawn per piece, so the four pieces of one primitive can fly
        // differently.
        el.flag[0] = static_cast<uint8_t>(3 + RandomIn(0, 2));
        size = 4.0f;
        break;
      case 4:
        el.frame = -30 - RandomIn(0, 19);
        el.flag[0] = static_cast<uint8_t>(3 + RandomIn(0, 2));
        size = 3.0f;
        break;
      default:
        el.frame = -70 - RandomIn(0, 29);
        el.flag[0] = 0;
        break;
    }
    OrbitPiece(el, e, 1.5f, size);
  }
}

void SetupCoinScatter(CEffect& e, const char* texture) { Scatter(e, texture, 1.5f, 3.5f, 1); }

void SetupItemScatter(CEffect& e, const char* texture, float size, int mode) {
  Scatter(e, texture, 1.0f, size, mode == 1 ? 6 : 2);
}

void SetupLensStreaks(CEffect& e, const char* texture, int style) {
  // Stands before the frame test, so the effect keeps following its owner; SetupLensStreaks2
  // follows on frame 0 only.
  FollowOwner(e);
  if (e.m_frame != 0) return;
  Streaks(e, texture, style, 10, 24, 3.0f, 0.7f, 24);
}

void SetupLensStreaks2(CEffect& e, const char* texture, int style) {
  if (e.m_frame != 0) return;
  FollowOwner(e);
  Streaks(e, texture, style, 20, 9, 2.0f, 1.0f, 16);
}

void SetupShockCross(CEffect& e, int baseAngle) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  CEffectPrimitive* p = SpawnSpray(e, kShockKind, "effect\\shockwave_c.bmp");
  LowerUnderOwner(e, 9.0f);
  if (!p) return;
  for (int i = 0; i < 4; ++i) {
    PrimElement& el = p->m_element[i];
    // No delay and no random draw, so the four waves start together.
    el.frame = 0;
    el.radius = 100.0f;
    el.tilt = static_cast<int16_t>(baseAngle + 90 * i);
    el.alpha = 0;
  }
}

void SetupAimedSlash(CEffect& e, int side) {
  FollowOwner(e);
  if (e.m_frame != kAimedFrame) return;
  CEffectPrimitive* p = SpawnSpray(e, kAimedKind, "effect\\slash01.tga", kLayeredActColours);
  LowerUnderOwner(e, 9.0f);
  if (!p) return;
  // Toward the target on the ground plane.
  const int toward = AngleFromVector(e.m_launchOffset.x - e.m_pos.x, e.m_launchOffset.z - e.m_pos.z);
  for (int i = 0; i < 4; ++i) {
    PrimElement& el = p->m_element[i];
    const auto fi = static_cast<float>(i);
    el.frame = 0;
    el.radius = 100.0f;
    el.width = 1.0f;
    // Side 1 gets 15, 17.5, 20 and 22.5; side 0 gets the same values negated, so the two calls
    // mirror each other.
    el.value[0] = side == 0 ? -2.5f * fi - 15.0f : 2.5f * fi + 15.0f;
    el.tilt = static_cast<int16_t>(toward);
    el.alpha = 0;
  }
}

void SetupGatherSparks(CEffect& e) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  CEffectPrimitive* p = SpawnSpray(e, kGatherKind, "effect\\thunder_center.bmp");
  if (!p) return;
  p->m_scale = 0;
  p->m_offset = e.m_launchOffset;  // the point the sparks gather at
  p->m_pos = e.m_pos;
  for (PrimElement& el : p->m_element) {
    // Start frames run from -40 to -31.
    el.frame = -40 + RandomIn(0, 9);
    el.radius = 0.1f + 0.05f * static_cast<float>(RandomIn(0, 15));
    el.value[8] = 0;
    el.alpha = 0;
    // y grows downward, so this is 8 units above the gathering point.
    el.pos = {e.m_launchOffset.x, e.m_launchOffset.y - 8.0f, e.m_launchOffset.z};
    el.angle = 0;
    el.value[1] = 0.75f + 0.01f * static_cast<float>(RandomIn(0, 49));
    // Runs from -1.0 to 0.99, so the sign differs from spark to spark.
    el.value[2] = 0.01f * static_cast<float>(RandomIn(0, 199)) - 1.0f;
    el.arc = 0;
    el.flag[0] = 0;
    el.flag[1] = 0;
    el.flag[2] = 2;
    el.value[7] = 0;
  }
}
