// Map weather and ambient light: the weather words that maps start with and the map light.
#include "effect/WeatherMgr.h"

CWeatherMgr g_weatherMgr;

void CWeatherMgr::AddMapWeather(const std::pair<std::string, std::string>& mapWeather) {
  m_mapWeathers.push_back(mapWeather);
}

const std::string* CWeatherMgr::FindMapWeather(const std::string& mapName) const {
  for (const auto& [map, weather] : m_mapWeathers)
    if (map == mapName) return &weather;
  return nullptr;
}

void CWeatherMgr::SetMapLight(const float (&diffuse)[3], const float (&ambient)[3]) {
  for (int c = 0; c < 3; ++c) {
    m_lightFactor[c] = diffuse[c];
    m_lightTarget[c] = diffuse[c];
    m_baseColor[c] = ambient[c];
  }
}
