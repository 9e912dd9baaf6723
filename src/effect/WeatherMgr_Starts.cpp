// Map weather starts: the configured weather words, the fixed weather kinds, snow and fireworks, all
// launched as effects on the local player.
#include "effect/Effect.h"
#include "effect/WeatherMgr.h"
#include "world/LocalPlayer.h"
#include "world/Scene.h"
#include "world/World.h"

namespace {

CLocalPlayer* Player() {
  const CWorld* world = GetSceneWorld();
  return world ? world->GetPlayer() : nullptr;
}

}  // namespace

void CWeatherMgr::StartHeld(int effectId) {
  // A weather in its last frames (a stopped one) refuses a new start; a
  // running one is replaced and runs on unheld.
  if (const CEffect* held = HeldEffect(); held && held->m_duration - held->m_frame <= CEffect::kFadeFrames)
    return;
  CLocalPlayer* player = Player();
  m_weatherOwner = player;
  m_weatherEffect = player ? player->LaunchEffect(effectId, 0, 0, 0, 0) : nullptr;
}

void CWeatherMgr::StartMapWeather(const std::string& mapName, bool effectsOn) {
  if (!effectsOn) return;
  // Every pair of the map counts, in the order the configuration gave them.
  for (const auto& [map, word] : m_mapWeather) {
    if (map != mapName) continue;
    if (word == "snow")
      StartSnow();
    else if (word == "sakura")
      StartSakura();
    else if (word == "pokjuk")
      StartFireworks();
  }
}

int CWeatherMgr::WeatherKindEffect(int kind) {
  static constexpr int kEffects[9] = {229, 230, 233, 515, 516, 592, 0, 697, 698};
  return kind >= 0 && kind < 9 ? kEffects[kind] : 0;
}

void CWeatherMgr::StartWeatherKind(int kind) {
  if (const int effect = WeatherKindEffect(kind)) {
    StartHeld(effect);
  } else {
    m_weatherOwner = Player();
  }
}

void CWeatherMgr::StartFireworks() {
  CLocalPlayer* player = Player();
  m_weatherOwner = player;
  if (!player) return;
  player->LaunchEffect(kFireworkStart, 0, 0, 0, 0);
  for (int i = 0; i < kFireworkBursts; ++i) player->LaunchEffect(kFireworkBurst, 0, 0, 0, 0);
}

void CWeatherMgr::StopWeather() {
  if (CEffect* held = HeldEffect()) held->m_duration = held->m_frame + CEffect::kFadeFrames;
}
