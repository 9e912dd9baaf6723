// Map weather and ambient light: the weather words that maps start with and the map light.
#pragma once

#include <cstdint>
#include <functional>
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

  // Map weather. Each start launches a fixed effect id on the local player
  // through the launch hook and holds it as the running weather.
  void StartMapWeather(const std::string& mapName, bool effectsOn);
  void StartSnow() { StartHeld(kSnowEffect); }
  void StartSakura() { StartHeld(kSakuraEffect); }
  // Kinds 0 to 8 have fixed effects; kind 6 and others start nothing.
  void StartWeatherKind(int kind);
  static int WeatherKindEffect(int kind);
  void StartFireworks();
  // Lets the held weather fade out over its last frames.
  void StopWeather();
  // Drops the held weather without touching it (its owner deleted it).
  void ForgetWeather() { m_hasWeather = false; }
  bool HasWeather() const { return m_hasWeather; }

  static constexpr int kSnowEffect = 162, kSakuraEffect = 163, kFireworkStart = 301, kFireworkBurst = 297;
  // Launches an effect id on the local player; true when it runs. Unset:
  // nothing is launched. The effect engine sets it.
  std::function<bool(int effectId)> m_launchOnPlayer;
  // Shortens the held weather effect to its fade-out; set with the launcher.
  std::function<void()> m_fadeHeld;

  // The light-map switch: set from "ISLIGHTMAP" at start-up; the ground
  // and the placed models read it.
  uint8_t m_isLightMapOn = 1;
  // The dimmed light of the player's statuses 149 and 160.
  void BeginDim() { m_isDimming = 1; }
  void EndDim() { m_isDimming = 0; }
  uint8_t m_isDimming = 0;

 private:
  void StartHeld(int effectId);

  std::vector<std::pair<std::string, std::string>> m_mapWeathers;
  bool m_hasWeather = false;
};

extern CWeatherMgr g_weatherMgr;
