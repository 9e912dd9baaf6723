// Map weather starts: the configured weather words, the fixed weather kinds, snow and fireworks.
#include "effect/WeatherMgr.h"

void CWeatherMgr::StartHeld(int effectId) {
  if (!m_launchOnPlayer) return;
  if (m_launchOnPlayer(effectId)) m_hasWeather = true;
}

void CWeatherMgr::StartMapWeather(const std::string& mapName, bool effectsOn) {
  if (!effectsOn) return;
  // Every pair of the map counts, in the order the configuration gave them.
  for (const auto& [map, word] : m_mapWeathers) {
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
  if (const int effect = WeatherKindEffect(kind)) StartHeld(effect);
}

void CWeatherMgr::StartFireworks() {
  if (!m_launchOnPlayer) return;
  m_launchOnPlayer(kFireworkStart);
  for (int i = 0; i < 160; ++i) m_launchOnPlayer(kFireworkBurst);
}

void CWeatherMgr::StopWeather() {
  if (m_hasWeather && m_fadeHeld) m_fadeHeld();
}
