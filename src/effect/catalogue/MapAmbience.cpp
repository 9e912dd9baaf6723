// Map ambience effects: the falling snow around the player and the torch flame of map effect sources.
#include "effect/catalogue/MapAmbience.h"

#include "effect/Effect.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/primitives/EffectPrimitive.h"
#include "res/3dAttr.h"
#include "world/LocalPlayer.h"
#include "world/Scene.h"
#include "world/World.h"

#include <bit>
#include <cstdint>

namespace {

constexpr int kSteeredSpriteKind = 5;
constexpr int kPlacedSpriteKind = 21;
constexpr uint32_t kClipColours = 0x200;
// Snow: two flakes a frame while more than this many frames are left.
constexpr int32_t kSnowStopLeft = 160;
constexpr int32_t kFlakeLife = 320;
constexpr float kSnowHeight = 100.0f;

float ExtParam(const CEffect& e, int i) { return std::bit_cast<float>(e.m_extParam[i]); }

}  // namespace

bool SetupSnowfall(CEffect& e) {
  if (const CLocalPlayer* player = GetEffectPlayer()) e.m_pos = player->m_pos;
  if (e.m_duration - e.m_frame <= kSnowStopLeft) return true;
  const CWorld* world = GetSceneWorld();
  const C3dAttr* attr = world ? world->GetAttr() : nullptr;
  const float ground = attr ? attr->GetHeight(e.m_pos.x, e.m_pos.z) : 0.0f;
  for (int flake = 0; flake < 2; ++flake) {
    CEffectPrimitive* p = e.SpawnPrimitive(kPlacedSpriteKind, 0, 0, 0);
    if (!p) return true;
    p->m_origin = e.m_pos;
    p->m_duration = kFlakeLife;
    // A point up to 300 units away in a random direction, 100 units up.
    C3dMatrix& m = p->m_matrix;
    m.MakeYRotation(GetRadian(RandomIn(0, 359)));
    const auto d = static_cast<float>(RandomIn(-300, -1));
    const float h = ground - kSnowHeight;
    p->m_offset = {d * m.m31 + h * m.m21, d * m.m32 + h * m.m22, d * m.m33 + h * m.m23};
    m.MakeXRotation(GetRadian(90));
    p->m_speed = -0.5f;
    p->m_accel = 0;
    p->m_scale = static_cast<float>(25 + RandomIn(0, 14)) * 0.02f;
    p->m_rotationSpeed = 0;
    p->m_alpha = 0;
    p->m_alphaSpeed = p->m_maxAlpha * 0.1f;
    p->m_fadeOutFrame = p->m_duration - p->m_duration / 5;
    p->SetSpr(EffectFileName("이팩트\\ef_snow.spr"));
    p->SetAct(EffectFileName("이팩트\\ef_snow.act"));
    p->ResetTrail();
  }
  return true;
}

bool SetupTorchFlame(CEffect& e) {
  FollowOwner(e);
  if (e.m_frame != 0) return true;
  CEffectPrimitive* p = e.SpawnPrimitive(kSteeredSpriteKind, 0, 0, 0);
  if (!p) return true;
  const float size = ExtParam(e, 0), pace = ExtParam(e, 1);
  p->m_flags |= kClipColours;
  p->m_duration = e.m_duration;
  p->m_anchorOffset.y = -10;
  p->m_scale = size > 0 ? size : 1.0f;
  p->m_texFrameInterval = pace >= 1 && pace < 1000 ? static_cast<int32_t>(pace) : 1;
  p->SetSpr(EffectFileName("이팩트\\torch_01.spr"));
  p->SetAct(EffectFileName("이팩트\\torch_01.act"));
  p->ResetTrail();
  return true;
}
