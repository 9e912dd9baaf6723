// What every effect's setup code relies on: following the owner, sounds at the effect, the local player,
// the screen anchor and random numbers.
#include "effect/catalogue/CatalogueFrame.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/MsgIds.h"
#include "app/Sound.h"
#include "effect/Effect.h"
#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "platform/CodePage.h"
#include "platform/Rand.h"
#include "res/Res.h"
#include "world/EffectHolder.h"
#include "world/LocalPlayer.h"
#include "world/Scene.h"
#include "world/View.h"
#include "world/World.h"

#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {
// Every effect sound: silent beyond 250 units, full volume within 40.
constexpr int kSoundRange = 250;
constexpr int kSoundFullRange = 40;
EffectSoundProbe g_soundProbe = nullptr;
ViewEffectProbe g_viewProbe = nullptr;
}  // namespace

void SetEffectSoundProbe(EffectSoundProbe probe) { g_soundProbe = probe; }

void FollowOwner(CEffect& effect) {
  if (effect.m_owner) effect.m_pos = effect.m_owner->m_pos;
}

CLocalPlayer* GetEffectPlayer() {
  const CWorld* world = GetSceneWorld();
  return world ? world->GetPlayer() : nullptr;
}

void PlaySoundAtEffect(const CEffect& effect, const char* name, float y) {
  if (g_soundProbe) g_soundProbe(effect, name, {false, effect.m_pos.x, y, effect.m_pos.z});
  const CLocalPlayer* player = GetEffectPlayer();
  const float x = player ? effect.m_pos.x - player->m_pos.x : 0;
  const float z = player ? effect.m_pos.z - player->m_pos.z : 0;
  PlayWave(name, x, y, z, kSoundRange, kSoundFullRange, 1.0f);
}

void UpdateScreenAnchor(CEffect& effect) {
  const CView* view = GetSceneView();
  if (!view || !g_renderer || !effect.m_owner) return;
  ScreenVertex v{};
  g_renderer->ProjectPoint(effect.m_owner->m_pos, view->m_viewMatrix, &v);
  effect.m_screenPos.x = v.x;
  effect.m_screenPos.y = v.y;
}

int RandomIn(int low, int high) { return high < low ? low : low + plat::Rand() % (high - low + 1); }

const char* EffectFileName(const char* utf8) { return plat::Cp949(utf8); }

void WarmTexture(const char* name) { g_textureMgr.GetTexture(name, false); }

void WarmFile(const char* name) {
  if (name && *name) CResMgr::GetInstance().Get(name);
}

namespace {
struct SpriteFiles {
  std::string spr, act;  // code-page names
};
struct StemHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
}  // namespace

void SetEffectSprite(CEffectPrimitive& p, const char* utf8Stem) {
  // The stems are the catalogue's own constants: the table stays as small as they are few. Effects step
  // on the game thread alone.
  static std::unordered_map<std::string, SpriteFiles, StemHash, std::equal_to<>> files;
  const std::string_view stem = utf8Stem ? utf8Stem : "";
  auto it = files.find(stem);
  if (it == files.end()) {
    const std::string name(stem);
    it = files
             .emplace(name, SpriteFiles{EffectFileName((name + ".spr").c_str()),
                                        EffectFileName((name + ".act").c_str())})
             .first;
  }
  p.SetSpr(it->second.spr.c_str());
  p.SetAct(it->second.act.c_str());
}

void PlaySoundAtListener(const CEffect& effect, const char* name, float y) {
  if (g_soundProbe) g_soundProbe(effect, name, {true, 0, y, 0});
  PlayWave(name, 0, y, 0, kSoundRange, kSoundFullRange, 1.0f);
}

void SetViewEffectProbe(ViewEffectProbe probe) { g_viewProbe = probe; }

void ShakeCamera(int value) {
  if (g_viewProbe) g_viewProbe(value);
  if (CMode* mode = g_modeMgr.GetGameMode()) mode->SendMsg(MM_VIEW_EFFECT_ENABLE, value, 0, 0);
}

int OwnerFacingAngle(const CEffect& effect) {
  if (!effect.m_owner) return 180;
  int f = TruncToInt(180.0f - effect.m_owner->m_roty);
  if (f < 0) f += 360;
  return f;
}

int16_t AngleFromVector(float x, float z) {
  const float d = std::sqrt(x * x + z * z);
  if (!(d > 0)) return 180;
  const float cx = x / d, cz = z / d;
  // The first whole degree whose cosine cx reaches: the table falls from 0 to 180 degrees, so the
  // degrees that cx reaches are the upper ones and a halving search finds the first of them.
  int low = 0, high = 181;  // cx reaches none below low; it reaches high (181: none)
  while (low < high) {
    const int mid = (low + high) / 2;
    if (cx >= GetCos(mid))
      high = mid;
    else
      low = mid + 1;
  }
  if (low > 180) return 180;
  return static_cast<int16_t>(cz >= 0 ? low : 360 - low);
}

bool RestartIfEndless(CEffect& effect) {
  if (effect.m_frame != CEffect::kRestartFrame) return false;
  effect.m_frame = 0;
  effect.m_duration = CEffect::kUntilStopped;
  return true;
}

bool ReducedEffects() { return g_isReducedEffect != 0; }

CEffectPrimitive* SpawnBlendedForLife(CEffect& effect, int kind, const char* texture) {
  CEffectPrimitive* p = effect.SpawnPrimitive(kind, 0, 0, 0);
  if (!p) return nullptr;
  p->m_renderFlag = 5;
  p->m_duration = effect.m_duration;
  p->SetTextureSlots(1);
  p->LoadTexture(0, texture);
  return p;
}
