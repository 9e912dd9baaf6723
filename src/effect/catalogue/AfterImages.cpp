// After-images of a player character (fading copies left behind at a pace while it keeps its tint), the
// thunderstorm's circling spark, the magic rod's sound and the skill jokes.
#include "effect/catalogue/AfterImages.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/MsgIds.h"
#include "effect/Effect.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/primitives/EffectPrimitive.h"
#include "world/EffectHolder.h"
#include "world/PcImage.h"
#include "world/Scene.h"
#include "world/World.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace {

// The after-image effects never end: one frame before their life runs out they start over.
constexpr int32_t kAfterImageRestart = 9998;
constexpr int kStormKind = 127;
constexpr float kStormRadius = 50.0f;
// A given radius is held below this: past any map's reach, and whole numbers of it stay within an int.
constexpr float kMaxStormRadius = 10000.0f;
constexpr int32_t kStormRender = 5;

bool MagicRodCase(CEffect& e) {
  e.UpdateAniClip(0, -80, 0);
  SetupMagicRodSound(e);
  return true;
}

bool StormCase(CEffect& e) {
  SetupStormParticles(e);
  return true;
}

constexpr EffectSetupRow kRows[] = {
    {244, {&MagicRodCase, kLivesItsLife}},
    {295,
     {[](CEffect& e) {
        SetupSkillJoke(e, 1);
        return true;
      },
      kLivesItsLife}},
    {296,
     {[](CEffect& e) {
        SetupSkillJoke(e, 0);
        return true;
      },
      kLivesItsLife}},
    {617,
     {[](CEffect& e) {
        SetupAfterImages(e, 155, 155, 255, 20);
        return true;
      },
      kLivesItsLife}},
    {665, {&StormCase, kLivesItsLife}},
    {752,
     {[](CEffect& e) {
        SetupAfterImages(e, 225, 225, 255, 10);
        return true;
      },
      kLivesItsLife}},
};

}  // namespace

std::span<const EffectSetupRow> AfterImageSetupRows() { return kRows; }

void SetupMagicRodSound(CEffect& e) {
  if (e.m_frame != 0) return;
  FollowOwner(e);
  PlaySoundAtEffect(e, "effect\\furb_magic rod.wav");
}

void SetupSkillJoke(CEffect& e, int value) {
  if (e.m_frame != 0) return;
  if (CMode* mode = g_modeMgr.GetCurMode()) mode->SendMsg(MM_SAY_SKILL_JOKE, value, 0, 0);
}

void SetupAfterImages(CEffect& e, int red, int green, int blue, int every) {
  // The colour rides in m_pos (red, green, blue) and tints the owner on every frame.
  e.m_pos = {static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue)};
  if (e.m_owner) e.m_owner->SetArgb(-1, red, green, blue);
  if (e.m_frame == kAfterImageRestart) e.m_frame = 0;
  if (e.m_frame % every != 0) return;
  // Only a player character can leave a copy of itself.
  const auto* pc = dynamic_cast<const CPc*>(e.m_owner);
  CWorld* world = GetSceneWorld();
  if (!pc || !world) return;
  auto* image = new CPcAfterImage(*pc);
  image->SendMsg(nullptr, 0, red, green, blue);
  world->AddObject(image);
}

void SetupStormParticles(CEffect& e) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  // Map sources hand the radius over as a float in the first raw word; NaN takes the default.
  const float given = std::bit_cast<float>(e.m_extParam[0]);
  const float r = given > 1.0f ? std::min(given, kMaxStormRadius) : kStormRadius;
  CEffectPrimitive* p = e.SpawnPrimitive(kStormKind, 0, 0, 0);
  if (!p) return;
  p->m_renderFlag = kStormRender;
  p->m_duration = e.m_duration;
  p->SetTextureSlots(1);
  p->LoadTexture(0, EffectFileName("effect\\썬더스톰파티클.tga"));
  p->m_scale = 0;
  PrimElement& spark = p->m_element[0];
  spark = PrimElement{};
  spark.active = 1;
  spark.frame = 0;
  spark.radius = 1.0f;
  spark.alpha = 0;
  spark.aux[1] = {0, -r, 0};
  spark.angle = 0;
  spark.value[1] = 1.0f;
  spark.arc = static_cast<int16_t>(RandomIn(0, 32767) % 360);
  spark.flag[0] = 0;
  spark.flag[2] = 2;
  spark.flag[4] = static_cast<uint8_t>(static_cast<int>(r) & 0xff);
  for (int i = 1; i < 4; ++i) {
    p->m_element[i].active = 1;
    p->m_element[i].alpha = 0;
  }
}
