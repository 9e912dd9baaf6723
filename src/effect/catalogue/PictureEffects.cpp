// Pictures: item and skill icons, letters, scattered items, confetti, thrown items and boomerangs that
// float over the owner, pop up, lie on the ground or fly to a target.
#include "effect/catalogue/PictureEffects.h"

#include "effect/Effect.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/catalogue/RingPulses.h"
#include "effect/primitives/EffectPrimitive.h"
#include "res/3dAttr.h"
#include "session/SkillInfo.h"
#include "world/EffectHolder.h"
#include "world/GameObject.h"
#include "world/LocalPlayer.h"
#include "world/Scene.h"
#include "world/World.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

namespace {

// The soul letters: the set of frame 1, then the set of frame 21.
constexpr const char* kSoulLetters[2][4] = {
    {"effect\\soul_l.tga", "effect\\soul_u.tga", "effect\\soul_o.tga", "effect\\soul_s.tga"},
    {"effect\\soul_k.tga", "effect\\soul_n.tga", "effect\\soul_i.tga", "effect\\soul_l.tga"}};

// These numbers are passed to SpawnPrimitive as the primitive's kind. The Setup functions below
// fill the same element fields with different data for each kind, so a value[] or flag[] index
// seen in one function says nothing about its use in another.
constexpr int kBoomerangKind = 42;
constexpr int kThrownKind = 53;
constexpr int kGlowKind = 58;
constexpr int kGlowStackKind = 68;
constexpr int kConfettiKind = 78;
constexpr int kThunderKind = 81;
constexpr int kRisingKind = 87;
constexpr int kPopKind = 88;
constexpr int kCameraKind = 93;
constexpr int kShockKind = 98;
constexpr int kSpinningShotKind = 116;
constexpr int kWanderingItemsKind = 123;
constexpr int kCrystalKind = 131;
constexpr int32_t kBlended = 5;
// The skill whose icon the variant-2 icons always show.
constexpr int32_t kFixedIconSkill = 2285;

// One picture primitive at the effect: blended, as long-lived as the effect, colour preset 0.
CEffectPrimitive* SpawnPicture(CEffect& e, int kind, const char* picture) {
  // A spawn can yield null. The null is handed on, so each Setup function tests the result before
  // it touches an element.
  CEffectPrimitive* p = e.SpawnPrimitive(kind, 0, 0, 0);
  if (!p) return nullptr;
  p->m_renderFlag = kBlended;
  p->m_duration = e.m_duration;
  // One slot is enough for most pictures here. A function that needs more calls SetTextureSlots
  // again and then loads slot 0 a second time.
  p->SetTextureSlots(1);
  p->LoadTexture(0, picture);
  // Zero is the common preset. SetupPicturePop overwrites it after this returns, so the order of
  // the two writes matters.
  p->m_scale = 0;
  return p;
}

// Layers 1 to 3 as the trail copies of layer 0: on, unseen.
void HiddenTrail(CEffectPrimitive& p) {
  // Layer 0 is skipped because the caller fills it with the visible picture. The copies must be
  // active and at alpha 0, so that they exist from the start without showing.
  for (int i = 1; i < 4; ++i) {
    p.m_element[i].active = 1;
    p.m_element[i].alpha = 0;
  }
}

// Height is left out on purpose: the flights spread the height difference over their ground steps
// in value[2].
float GroundDistance(const vector3d& a, const vector3d& b) { return std::hypot(b.x - a.x, b.z - a.z); }

// The picture of a skill's item icon, written into out: a spawn builds no string on the heap.
constexpr size_t kItemPictureRoom = 256;
// The text lands in the caller's buffer, so the returned pointer is good just as long as that
// buffer. A null idName becomes an empty name, and snprintf cuts a long path at 255 characters and
// still ends it with a zero.
const char* ItemPicture(const char* idName, char (&out)[kItemPictureRoom]) {
  std::snprintf(out, sizeof out, "%s%s.bmp", EffectFileName("유저인터페이스\\item\\"), idName ? idName : "");
  return out;
}

// A sound at the listener itself, wherever the effect is.
void PlaySoundAtListener(CEffect& e, const char* name) {
  // PlaySoundAtEffect gets no position of its own, so the effect borrows the player's place for
  // this one call and takes its own back afterwards. With no player, the sound is played from the
  // effect's place.
  const vector3d at = e.m_pos;
  if (const CLocalPlayer* player = GetEffectPlayer()) e.m_pos = player->m_pos;
  PlaySoundAtEffect(e, name);
  e.m_pos = at;
}

// Spawn frame 0 selects the named branch of SetupItemIcon, and variant 0 gives it the radius of
// 18.
bool ItemIconCase(CEffect& e, const char* name) {
  SetupItemIcon(e, name, 0, 0);
  return true;
}

// All icons are asked for on each call, and at most one matches the current frame. The spawn
// frames are 1, 31, 61 and so on, up to 271 for a count of 10. The added 1 keeps the frame out of
// the named branch, so the name passed here is not used as a picture.
bool RandomIconsCase(CEffect& e, int count, int16_t variant) {
  for (int k = 0; k < count; ++k) SetupItemIcon(e, "", static_cast<int16_t>(30 * k + 1), variant);
  return true;
}

bool ThrownCase(CEffect& e, const char* picture, uint8_t variant) {
  SetupThrownItem(e, EffectFileName(picture), variant);
  return true;
}

bool Case347(CEffect& e) {
  // Fifty pieces, one sound: the routine's own sound on every call would only be louder.
  if (e.m_frame == 0) {
    // The follow step comes before the sound because the first SetupWeddingConfetti call, which
    // also follows the owner, runs after it.
    FollowOwner(e);
    PlaySoundAtEffect(e, "effect\\wedding.wav");
  }
  // Each call makes one primitive with four pieces on frame 0, so a launch asks for 50 x 4 = 200
  // pieces. On later frames the calls do no more than follow the owner.
  for (int i = 0; i < 50; ++i) SetupWeddingConfetti(e, "effect\\white02.bmp");
  return true;
}

bool Case365(CEffect& e) {
  if (e.m_frame == 3) {
    FollowOwner(e);
    PlaySoundAtEffect(e, EffectFileName("effect\\프레셔.wav"));
  }
  SetupOwnerPicture(e, "effect\\cross_old.bmp", 0);
  // Both pictures are spawned on frame 0, but this one starts its own count at -28, which holds it
  // back for 28 frames after the rising cross.
  SetupPicturePop(e, "effect\\explosive_1_128.bmp", -28, 0);
  return true;
}

// The two variants are separate choices: ownerVariant sets flag[3] and flag[4] of the rising
// picture, while popVariant picks the scale preset of the ground picture. Effect 499 passes 3 and
// 0, which gives flag[3] = 4 and the preset 4.
bool PotionCase(CEffect& e, const char* potion, uint8_t ownerVariant, uint8_t popVariant) {
  SetupOwnerPicture(e, EffectFileName(potion), ownerVariant);
  SetupPicturePop(e, "effect\\bbbb.bmp", -16, popVariant);
  return true;
}

bool Case799(CEffect& e) {
  if (e.m_frame == 6) PlaySoundAtListener(e, "effect\\kz_akuvuz.wav");
  // From frame 6 to frame 40 the owner flickers: even frames set 0, 0, 255 with the additive bit,
  // odd frames set 255, 255, 255. The owner pointer is tested because an effect may have none.
  if (e.m_frame >= 6 && e.m_frame <= 40 && e.m_owner) {
    if (e.m_frame % 2 == 0) {
      e.m_owner->m_effectState |= kEffAdditive;
      e.m_owner->SetArgb(-1, 0, 0, 255);
    } else {
      e.m_owner->SetArgb(-1, 255, 255, 255);
    }
  }
  static constexpr const char* kBalls[] = {"effect\\thunder_ball_0001.bmp", "effect\\thunder_ball_0002.bmp",
                                           "effect\\thunder_ball_0003.bmp", "effect\\thunder_ball_0004.bmp",
                                           "effect\\thunder_ball_0005.bmp", "effect\\thunder_ball_0006.bmp"};
  // The start counts run -10, -14, -18, -22, -26 and -30, so the six balls pop up four frames
  // after one another although all are spawned on frame 0.
  for (int i = 0; i < static_cast<int>(std::size(kBalls)); ++i) SetupPicturePop(e, kBalls[i], -10 - 4 * i, 3);
  return true;
}

// Both sets of letters are asked for on every launch of id 503, at frames 1 and 21 of its life.
void WarmSoulLetters() {
  // This walks the same table that SetupSoulLetters loads from, so a letter changed in the table
  // is also warmed under its new name.
  for (const auto& set : kSoulLetters)
    for (const char* letter : set) WarmTexture(letter);
}

bool Case503(CEffect& e) {
  FollowOwner(e);
  if (e.m_frame == 0) PlaySoundAtEffect(e, EffectFileName("effect\\T_캐스팅.wav"));
  if (e.m_frame == 145) PlaySoundAtEffect(e, EffectFileName("effect\\T_영혼.wav"), -50);
  SetupGlowPillar(e, "effect\\whitelight.tga");
  // It is called on every frame because the function itself picks out frames 1 and 21. A frame
  // test here would have to let both of them through.
  SetupSoulLetters(e);
  return true;
}

// Variants 10 and 11 carry their own throw frames, 5 and 10, so both calls are made each time and
// the second bottle leaves five frames after the first.
bool Case539(CEffect& e) {
  ThrownCase(e, "유저인터페이스\\item\\화염병.bmp", 10);
  ThrownCase(e, "유저인터페이스\\item\\염산병.bmp", 11);
  return true;
}

bool KertubCase(CEffect& e, const char* picture) {
  SetupKertubAgabadebe(e, EffectFileName(picture));
  return true;
}

// Each row ties an effect number to the step that is run with the effect. The Setup functions test
// m_frame themselves, so a step may be called on every frame and still spawn just once or on its
// chosen frames. The ", true" in many rows turns a void call into the bool that a step returns.
// Row 503 also has a warm-up step for its letters.
constexpr EffectSetupRow kRows[] = {
    {249, {[](CEffect& e) { return KertubCase(e, "effect\\kertub_agabadebe.bmp"); }, kLivesItsLife}},
    {298, {[](CEffect& e) { return ThrownCase(e, "유저인터페이스\\item\\빈병.bmp", 0); }, kLivesItsLife}},
    {299, {[](CEffect& e) { return ThrownCase(e, "유저인터페이스\\item\\빈포션병.bmp", 1); }, kLivesItsLife}},
    {308, {[](CEffect& e) { return ThrownCase(e, "유저인터페이스\\item\\돌.bmp", 2); }, kLivesItsLife}},
    {309, {[](CEffect& e) { return SetupHealSparkle(e), true; }, kLivesItsLife}},
    {347, {&Case347, kLivesItsLife}},
    {365, {&Case365, kLivesItsLife}},
    {410,
     {[](CEffect& e) { return SetupCameraPicture(e, "effect\\alpha_center.tga"), true; }, kLivesItsLife}},
    {416, {[](CEffect& e) { return SetupShockPicture(e, "effect\\emp shock.tga"), true; }, kLivesItsLife}},
    {467, {[](CEffect& e) { return ItemIconCase(e, "effect\\hanmoon1.tga"); }, kLivesItsLife}},
    {468, {[](CEffect& e) { return ItemIconCase(e, "effect\\hanmoon2.tga"); }, kLivesItsLife}},
    {469, {[](CEffect& e) { return ItemIconCase(e, "effect\\hanmoon3.tga"); }, kLivesItsLife}},
    {470, {[](CEffect& e) { return ItemIconCase(e, "effect\\hanmoon4.tga"); }, kLivesItsLife}},
    {471, {[](CEffect& e) { return ItemIconCase(e, "effect\\hanmoon7.tga"); }, kLivesItsLife}},
    {472, {[](CEffect& e) { return ItemIconCase(e, "effect\\hanmoon5.tga"); }, kLivesItsLife}},
    {473, {[](CEffect& e) { return ItemIconCase(e, "effect\\hanmoon6.tga"); }, kLivesItsLife}},
    {494, {[](CEffect& e) { return KertubCase(e, "effect\\토마.bmp"); }, kLivesItsLife}},
    {497,
     {[](CEffect& e) { return PotionCase(e, "유저인터페이스\\차펀눙엔포션.bmp", 1, 1); }, kLivesItsLife}},
    {498,
     {[](CEffect& e) { return PotionCase(e, "유저인터페이스\\쿄룸토눙엔포션.bmp", 2, 2); }, kLivesItsLife}},
    {499,
     {[](CEffect& e) { return PotionCase(e, "유저인터페이스\\테사톨눙엔포션.bmp", 3, 0); }, kLivesItsLife}},
    {503, {&Case503, kLivesItsLife, [](const CEffect&) { WarmSoulLetters(); }}},
    {520,
     {[](CEffect& e) { return SetupBoomerangTrail(e, "effect\\kertub_agabadebe.bmp"), true; },
      kLivesItsLife}},
    {539, {&Case539, kLivesItsLife}},
    {541,
     {[](CEffect& e) { return ThrownCase(e, "유저인터페이스\\item\\흐듕녀포션.bmp", 1); }, kLivesItsLife}},
    {573, {[](CEffect& e) { return SetupScatteredItems(e, 0), true; }, kLivesItsLife}},
    {574, {[](CEffect& e) { return SetupScatteredItems(e, 1), true; }, kLivesItsLife}},
    {575, {[](CEffect& e) { return SetupScatteredItems(e, 2), true; }, kLivesItsLife}},
    {600,
     {[](CEffect& e) { return ThrownCase(e, "유저인터페이스\\item\\믈울텨풍퓰.bmp", 3); }, kLivesItsLife}},
    {613, {[](CEffect& e) { return ThrownCase(e, "유저인터페이스\\item\\수리검.bmp", 3); }, kLivesItsLife}},
    {614,
     {[](CEffect& e) { return ThrownCase(e, "유저인터페이스\\item\\술푱뉼_독.bmp", 3); }, kLivesItsLife}},
    {615,
     {[](CEffect& e) { return ThrownCase(e, "유저인터페이스\\item\\헹소_홍렌.bmp", 3); }, kLivesItsLife}},
    {616, {[](CEffect& e) { return ThrownCase(e, "effect\\coin_a.bmp", 3); }, kLivesItsLife}},
    {774, {[](CEffect& e) { return KertubCase(e, "유저인터페이스\\item\\배틀액스.bmp"); }, kLivesItsLife}},
    {799, {&Case799, kLivesItsLife}},
    {803, {[](CEffect& e) { return RandomIconsCase(e, 10, 0); }, kLivesItsLife}},
    {808, {[](CEffect& e) { return RandomIconsCase(e, 5, 2); }, kLivesItsLife}},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run and the caller owns
// nothing.
std::span<const EffectSetupRow> PictureSetupRows() { return kRows; }

void SetupThunderCenter(CEffect& e, const char* picture) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  CEffectPrimitive* p = SpawnPicture(e, kThunderKind, picture);
  if (!p) return;
  // SpawnPicture made one slot. Two are needed here, so the slots are set again and both are
  // loaded, slot 0 included, instead of counting on the first load to outlast the change.
  // m_numTexture has to agree with the slot count.
  p->SetTextureSlots(2);
  p->m_numTexture = 2;
  p->LoadTexture(0, picture);
  p->LoadTexture(1, picture);
  for (PrimElement& el : p->m_element) {
    el.active = 1;
    el.frame = 0;
    el.alpha = 40;
    el.radius = 1;
    el.value[3] = 10;
    el.tilt = static_cast<int16_t>(RandomIn(0, 359));
    el.angle = static_cast<int16_t>(RandomIn(0, 359));
    el.arc = static_cast<int16_t>(RandomIn(0, 359));
    el.width = static_cast<float>(1 + RandomIn(0, 1));
    // One draw decides all three values together, so a spark gets either 105, 105, 255 or 55, 55,
    // 225 and no mixture of the two.
    const bool bright = RandomIn(0, 1) == 0;
    el.value[0] = el.value[1] = bright ? 105.0f : 55.0f;
    el.value[2] = bright ? 255.0f : 225.0f;
  }
}

// The spawnFrame argument has two jobs: it is the frame to spawn on, and its sign picks the source
// of the picture. Below 1 the given name is used; from 1 up a skill's icon replaces it.
void SetupItemIcon(CEffect& e, const char* name, int16_t spawnFrame, int16_t variant) {
  FollowOwner(e);
  if (e.m_frame != spawnFrame) return;
  // The buffer is declared out here, not inside the branches, because picture may point into it
  // until SpawnPicture has loaded the texture.
  char item[kItemPictureRoom];  // a skill's icon: its name is the skill table's
  const char* picture = name;
  // Variant 2 is tested first, so the fixed skill wins over the random choice even when the spawn
  // frame is 1 or more.
  if (variant == 2) {
    picture = ItemPicture(GetSkillIdName(kFixedIconSkill), item);
  } else if (spawnFrame >= 1) {
    // A first draw chooses between two ranges of skill numbers, 9 to 20 or 80 to 92, and a second
    // draw picks the number inside it. Both ranges are equally likely, whatever their lengths.
    const int skill = RandomIn(0, 1) == 0 ? 9 + RandomIn(0, 11) : 80 + RandomIn(0, 12);
    picture = ItemPicture(GetSkillIdName(skill), item);
  }
  CEffectPrimitive* p = SpawnPicture(e, kGlowStackKind, picture);
  if (!p) return;
  PrimElement& el = p->m_element[0];
  el.active = 1;
  el.frame = 0;
  el.alpha = 0;
  el.flag[0] = 0;
  el.flag[5] = 0;
  for (int k = 1; k <= 20; ++k) el.value[k] = 0;
  // Size and behaviour depend on the spawn frame, not on where the picture came from: named icons
  // get radius 18, or 7 for variant 3, with flag[4] = 1; the others get radius 5 with flag[4] = 4.
  const bool named = spawnFrame < 1;
  el.radius = named ? (variant == 3 ? 7.0f : 18.0f) : 5.0f;
  el.value[0] = named ? 0.0f : 1.0f;
  el.flag[4] = named ? 1 : 4;
}

void SetupCrystalPicture(CEffect& e, const char* picture) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  CEffectPrimitive* p = SpawnPicture(e, kCrystalKind, picture);
  if (!p) return;
  PrimElement& el = p->m_element[0];
  el.active = 1;
  el.frame = 0;
  el.radius = 24;
  el.alpha = 0;
  // The clear starts at index 0, unlike the one in SetupItemIcon, because nothing sets value[0]
  // afterwards.
  for (int k = 0; k <= 20; ++k) el.value[k] = 0;
  el.flag[0] = 0;
  el.flag[4] = 1;
}

void SetupSoulLetters(CEffect& e) {
  FollowOwner(e);
  // Each of the two frames spawns its own primitive, so the second set joins the first instead of
  // replacing it.
  if (e.m_frame != 1 && e.m_frame != 21) return;
  const bool first = e.m_frame == 1;
  const auto& kFirst = kSoulLetters[0];
  const auto& kSecond = kSoulLetters[1];
  // Negative counts are delays. With one count per frame, the first set, spawned on frame 1,
  // starts its layers 3, 2, 1, 0 on frames 1, 21, 41 and 61. The second, spawned on frame 21,
  // follows on 81, 101, 121 and 141. The eight starts are thus 20 frames apart, and a change to
  // either spawn frame breaks that spacing.
  static constexpr int32_t kFrames[2][4] = {{-60, -40, -20, 0}, {-120, -100, -80, -60}};
  // Neighbours within a set are 6 apart, from 22 down to 4 in the second set and from -4 down to
  // -22 in the first. The gap between the sets is 8.
  static constexpr float kHeights[2][4] = {{-4, -10, -16, -22}, {22, 16, 10, 4}};
  CEffectPrimitive* p = SpawnPicture(e, kGlowStackKind, first ? kFirst[0] : kSecond[0]);
  if (!p) return;
  // The one slot from SpawnPicture is widened to four before the loop, which then loads every
  // letter, slot 0 again among them.
  p->SetTextureSlots(4);
  p->m_numTexture = 4;
  for (int k = 0; k < 4; ++k) p->LoadTexture(k, first ? kFirst[k] : kSecond[k]);
  const int set = first ? 0 : 1;
  for (int i = 0; i < 4; ++i) {
    PrimElement& el = p->m_element[i];
    el.active = 1;
    el.frame = kFrames[set][i];
    el.radius = 5;
    el.alpha = 0;
    el.value[0] = kHeights[set][i];
    // The layer's number is also the slot its letter was loaded into, so the two loops must keep
    // the same order.
    el.flag[0] = static_cast<uint8_t>(i);
    el.flag[4] = 2;
    for (int k = 1; k <= 10; ++k) el.value[k] = 0;
  }
}

void SetupScatteredItems(CEffect& e, uint8_t variant) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  static constexpr const char* kBottles[3] = {"유저인터페이스\\item\\화염병.bmp",
                                              "유저인터페이스\\item\\염산병.bmp",
                                              "유저인터페이스\\item\\알코올.bmp"};
  // The bottle is drawn once per spawn, before the layers are filled, so all four items share one
  // picture. Any variant other than 0 or 1 takes this last choice.
  const char* picture = variant == 0   ? "유저인터페이스\\item\\하얀허브.bmp"
                        : variant == 1 ? "유저인터페이스\\item\\테사톨눙엔포션.bmp"
                                       : kBottles[RandomIn(0, 2)];
  CEffectPrimitive* p = SpawnPicture(e, kWanderingItemsKind, EffectFileName(picture));
  if (!p) return;
  // Without a world or its height data the ground counts as 0, and the items are still placed.
  const CWorld* world = GetSceneWorld();
  const C3dAttr* attr = world ? world->GetAttr() : nullptr;
  for (PrimElement& el : p->m_element) {
    el.active = 1;
    el.frame = 0;
    el.value[7] = 3;
    el.arc = static_cast<int16_t>(RandomIn(0, 359));
    el.alpha = 0;
    el.flag[0] = 0;
    // Here angle is derived from the primitive's life: a life of 200 frames stores 150.
    el.angle = static_cast<int16_t>(p->m_duration - 50);
    const float x = e.m_pos.x + static_cast<float>(RandomIn(0, 159) - 80);
    const float z = e.m_pos.z + static_cast<float>(RandomIn(0, 159) - 80);
    const float ground = attr ? attr->GetHeight(x, z) : 0.0f;
    // Smaller y is higher, so the subtraction puts an item 5 to 70 units above the ground found
    // under its own x and z, not under the owner's.
    el.pos = {x, ground - 5 - static_cast<float>(RandomIn(0, 65)), z};
    for (int k = 0; k < 4; ++k) el.value[k] = static_cast<float>(RandomIn(0, 359));
    el.radius = 3 + static_cast<float>(RandomIn(0, 10)) * 0.1f;
    el.value[8] = static_cast<float>(RandomIn(0, 359));
    el.flag[2] = 7;
  }
}

void SetupWeddingConfetti(CEffect& e, const char* picture) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  CEffectPrimitive* p = SpawnPicture(e, kConfettiKind, picture);
  if (!p) return;
  for (int i = 0; i < 4; ++i) {
    PrimElement& el = p->m_element[i];
    el.active = 1;
    el.frame = 0;
    el.width = 0.3f + static_cast<float>(RandomIn(0, 30)) * 0.01f;
    el.angle = static_cast<int16_t>(RandomIn(0, 359));
    el.tilt = static_cast<int16_t>(45 * i);
    el.alpha = 0;
    for (int k = 0; k < 3; ++k) el.value[k] = static_cast<float>(RandomIn(0, 359));
    // The effect's position is not added, unlike in SetupScatteredItems, so pos holds an offset
    // here: up to 50 units to each side and 110 to 159 units up.
    const auto x = static_cast<float>(RandomIn(0, 100) - 50);
    const auto y = static_cast<float>(-110 - RandomIn(0, 49));
    const auto z = static_cast<float>(RandomIn(0, 100) - 50);
    el.pos = {x, y, z};
    el.radius = 0.25f + static_cast<float>(RandomIn(0, 25)) * 0.01f;
    el.arc = 0;
  }
}

void SetupCameraPicture(CEffect& e, const char* picture) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  CEffectPrimitive* p = SpawnPicture(e, kCameraKind, picture);
  if (!p) return;
  PrimElement& el = p->m_element[0];
  // The camera angle is cut to whole degrees and reversed: 90.7 becomes 270, and 0 becomes 360,
  // not 0. Both mode and tilt take this one reading, so they agree at the start.
  const auto facing = static_cast<int16_t>(360 - static_cast<int>(GetCameraAngle()));
  el.mode = facing;
  el.active = 1;
  el.frame = 0;
  el.alpha = 0;
  el.radius = 50;
  el.arc = 180;
  el.angle = 0;
  el.tilt = facing;
}

void SetupKertubAgabadebe(CEffect& e, const char* picture) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  PlaySoundAtEffect(e, "effect\\cru_kertub agabadebe.wav");
  CEffectPrimitive* p = SpawnPicture(e, kBoomerangKind, picture);
  if (!p) return;
  // Despite its name, m_launchOffset is used as a point in the same space as m_pos: the distance
  // and the climb are differences between the two.
  const vector3d& target = e.m_launchOffset;
  p->m_offset = target;
  PrimElement& el = p->m_element[0];
  const float distance = GroundDistance(e.m_pos, target);
  el.active = 1;
  el.frame = 0;
  el.width = distance;
  el.radius = 7;
  el.alpha = 255;
  el.value[8] = 0;
  el.pos = {e.m_pos.x, e.m_pos.y - 8, e.m_pos.z};
  el.angle = 0;
  // Each step covers 2 units of ground, and value[2] is the height change that goes with it. For a
  // target 40 units away and 10 units apart in height it is 2 / 40 x 10 = 0.5, which adds up to 10
  // over 20 steps.
  el.value[1] = 2;
  // A target on the effect itself: no climb.
  el.value[2] = distance > 0 ? 2 / distance * (target.y - e.m_pos.y) : 0.0f;
  el.arc = 0;
  el.flag[0] = el.flag[1] = el.flag[2] = 0;
  HiddenTrail(*p);
}

void SetupBoomerangTrail(CEffect& e, const char* picture) {
  FollowOwner(e);
  if (e.m_frame == 0) PlaySoundAtEffect(e, "effect\\cru_kertub agabadebe.wav");
  // Frames 0, 3, 6, 9 and 12 pass, which makes five shots. The sound above has its own test for
  // frame 0, so it is played once and not with each shot.
  if (e.m_frame > 12 || e.m_frame % 3 != 0) return;
  CEffectPrimitive* p = SpawnPicture(e, kSpinningShotKind, picture);
  if (!p) return;
  PrimElement& el = p->m_element[0];
  el.active = 1;
  el.frame = 0;
  el.pos = {e.m_pos.x, e.m_pos.y - 8, e.m_pos.z};
  el.radius = 5;
  el.value[8] = 0;
  el.alpha = 25;
  // The direction is kept as an int so that the stored angle and the step back below use exactly
  // the same degrees. Each shot draws its own.
  const int a = RandomIn(0, 359);
  el.angle = static_cast<int16_t>(a);
  // The 37.5 below is fifteen times this step, so the two numbers must be changed together.
  el.value[1] = 2.5f;
  // Fifteen steps back, so that the shot passes the owner on its way.
  el.pos.x -= GetCos(a) * 37.5f;
  el.pos.z -= GetSin(a) * 37.5f;
  el.arc = 0;
  el.flag[0] = el.flag[2] = 0;
  HiddenTrail(*p);
}

void SetupOwnerPicture(CEffect& e, const char* picture, uint8_t variant) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  CEffectPrimitive* p = SpawnPicture(e, kRisingKind, picture);
  if (!p) return;
  PrimElement& el = p->m_element[0];
  el.active = 1;
  el.frame = 0;
  el.radius = variant == 0 ? 12.0f : 8.0f;
  el.alpha = 0;
  el.aux[1] = {0, variant == 0 ? -115.0f : -80.0f, 0};
  el.angle = 0;
  el.value[1] = 3;
  el.arc = static_cast<int16_t>(RandomIn(0, 359));
  el.flag[0] = 0;
  el.flag[2] = variant == 0 ? 7 : 9;
  // Variants 1, 2 and 3 store 1, 3 and 4 in flag[3]. Entry 0 just keeps the index equal to the
  // variant, since variant 0 and those above 3 leave flag[3] untouched.
  static constexpr uint8_t kArguments[4] = {0, 1, 3, 4};
  if (variant >= 1 && variant <= 3) el.flag[3] = kArguments[variant];
  el.flag[4] = variant;
  HiddenTrail(*p);
}

void SetupPicturePop(CEffect& e, const char* picture, int32_t startFrame, uint8_t variant) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  CEffectPrimitive* p = SpawnPicture(e, kPopKind, picture);
  if (!p) return;
  // The variant selects a preset, and anything above 3 falls back to the first one, so the index
  // stays inside the table.
  static constexpr float kPresets[4] = {4, 101, 102, 111};
  p->m_scale = kPresets[variant < 4 ? variant : 0];
  PrimElement& el = p->m_element[0];
  el.active = 1;
  el.frame = startFrame;
  if (variant == 3) {
    el.radius = 13;
    // The random part gives values from -5 to -10, so the several balls that effect 799 pops up
    // need not share one value.
    el.value[0] = static_cast<float>(-5 - RandomIn(0, 5));
  } else {
    el.radius = 15;
    el.value[0] = -5;
  }
  el.tilt = 0;
  el.alpha = 0;
}

void SetupHealSparkle(CEffect& e) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  PlaySoundAtEffect(e, "_heal_effect.wav", 150);
  CEffectPrimitive* p = SpawnPicture(e, kGlowKind, "effect\\pikapika2.bmp");
  if (!p) return;
  PrimElement& el = p->m_element[0];
  el.active = 1;
  el.frame = 0;
  el.radius = 10;
  el.value[8] = static_cast<float>(RandomIn(0, 359));
  el.alpha = 0;
  // The place is copied from the effect on frame 0, after FollowOwner, and lifted by 12 units.
  el.pos = {e.m_pos.x, e.m_pos.y - 12, e.m_pos.z};
  el.value[6] = 0.02f;
  el.arc = static_cast<int16_t>(RandomIn(0, 359));
  el.flag[0] = 0;
  el.flag[2] = 1;
}

void SetupShockPicture(CEffect& e, const char* picture) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  CEffectPrimitive* p = SpawnPicture(e, kShockKind, picture);
  if (!p) return;
  const vector3d& target = e.m_launchOffset;
  PrimElement& el = p->m_element[0];
  el.active = 1;
  el.frame = 0;
  el.radius = 5;
  el.alpha = 0;
  el.pos = target;
  el.arc = static_cast<int16_t>(RandomIn(0, 359));
  // A quarter turn is added to the direction of the target so that the picture stands across the
  // line. The remainder keeps the result below 360: a direction of 300 gives 390 and then 30.
  el.tilt = static_cast<int16_t>((AngleFromVector(target.x - e.m_pos.x, target.z - e.m_pos.z) + 90) % 360);
}

void SetupThrownItem(CEffect& e, const char* picture, uint8_t variant) {
  FollowOwner(e);
  const int32_t throwFrame = variant == 10 ? 5 : variant == 11 ? 10 : 0;
  if (e.m_frame != throwFrame) return;
  CEffectPrimitive* p = SpawnPicture(e, kThrownKind, picture);
  if (!p) return;
  const vector3d& target = e.m_launchOffset;
  p->m_offset = target;
  PrimElement& el = p->m_element[0];
  const float distance = GroundDistance(e.m_pos, target);
  el.active = 1;
  el.frame = 0;
  el.width = distance;
  el.radius = variant == 2 ? 2.0f : variant == 3 ? 4.0f : 3.0f;
  el.value[8] = 0;
  el.alpha = 255;
  // The start height goes into aux[1].y and pos.y stays 0, unlike in SetupKertubAgabadebe, where
  // pos holds the height itself.
  el.pos = {e.m_pos.x, 0, e.m_pos.z};
  el.aux[1].y = e.m_pos.y - 8;
  el.angle = 0;
  // Variants 2 and 3 fly at a fixed speed, so a farther target takes longer. The others cover a
  // 25th of the way per step and need about 25 steps at any distance: 100 units give a step of 4.
  const float step = variant == 2 ? 2.0f : variant == 3 ? 3.0f : distance * 0.04f;
  el.value[1] = step;
  // A target on the effect itself: no climb, and no steps.
  el.value[2] = distance > 0 ? step / distance * (target.y - e.m_pos.y) : 0.0f;
  el.arc = variant == 3 ? 330 : 0;
  el.flag[0] = 0;
  el.value[7] = 0;
  switch (variant) {
    case 0:
      el.flag[2] = 8;
      break;
    case 1:
      el.flag[2] = 9;
      // Just the low byte of the level fits the flag, so a level of 300 would be stored as 44.
      el.flag[3] = static_cast<uint8_t>(e.m_level & 0xff);
      break;
    case 2:
      el.flag[2] = 0;
      break;
    case 3:
      el.flag[2] = 15;
      break;
    default:
      // Variants 10 and up share flag[2] = 9 with variant 1 but take a fixed 4 in place of the
      // level. Variants 4 to 9 set neither flag.
      if (variant >= 10) {
        el.flag[2] = 9;
        el.flag[3] = 4;
      }
      break;
  }
  el.flag[1] = 0;
  // flag[1] becomes the first step count that goes past the target: with a step of 2 and a
  // distance of 50, 25 steps only reach it, so 26 is stored. The 0 written before the loop stays
  // when no count below 100 gets past, and also when the distance and the step are both 0.
  for (int i = 0; i < 100; ++i)
    if (static_cast<float>(i) * step > distance) {
      el.flag[1] = static_cast<uint8_t>(i);
      break;
    }
  HiddenTrail(*p);
}
