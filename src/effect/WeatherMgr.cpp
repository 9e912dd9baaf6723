// Map weather and ambient light: for now the weather words that maps start with.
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
