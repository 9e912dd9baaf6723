// What every effect's setup code relies on: following the owner, sounds at the effect, the local player,
// the screen anchor and random numbers.
#include "effect/catalogue/CatalogueFrame.h"

#include "app/Sound.h"
#include "effect/Effect.h"
#include "gfx/Renderer.h"
#include "platform/CodePage.h"
#include "platform/Rand.h"
#include "world/EffectHolder.h"
#include "world/LocalPlayer.h"
#include "world/Scene.h"
#include "world/View.h"
#include "world/World.h"

namespace {
// Every effect sound: silent beyond 250 units, full volume within 40.
constexpr int kSoundRange = 250;
constexpr int kSoundFullRange = 40;
EffectSoundProbe g_soundProbe = nullptr;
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
  if (g_soundProbe) g_soundProbe(effect, name);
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
