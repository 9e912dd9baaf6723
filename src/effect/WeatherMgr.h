// Map weather and ambient light: the weather words that maps start with and the map light.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CWeatherMgr {
 public:
  // Registers the weather word for a map (both lower case), in file order.
  void AddMapWeather(const std::pair<std::string, std::string>& mapWeather);
  // The weather word of the first pair registered for the map, or null.
  const std::string* FindMapWeather(const std::string& mapName) const;
  const std::vector<std::pair<std::string, std::string>>& GetMapWeathers() const { return m_mapWeathers; }
  void ClearMapWeathers() { m_mapWeathers.clear(); }
  // A map's light: the light factors and their targets take the diffuse
  // colour, the base colour the ambient one (red, green, blue, 0 to 1).
  void SetMapLight(const float (&diffuse)[3], const float (&ambient)[3]);

  float m_lightFactor[3] = {1.0f, 1.0f, 1.0f};
  float m_lightTarget[3] = {1.0f, 1.0f, 1.0f};
  float m_baseColor[3] = {0.3f, 0.3f, 0.3f};

  // The light-map switch: set from "ISLIGHTMAP" at start-up; the ground
  // and the placed models read it.
  uint8_t m_isLightMapOn = 1;

 private:
  std::vector<std::pair<std::string, std::string>> m_mapWeathers;
};

extern CWeatherMgr g_weatherMgr;
