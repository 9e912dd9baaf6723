// Map weather and ambient light: the weather effects that maps start with, and the light factors that fade
// toward the map's light, dim with the player's statuses and mix with the base colour.
#pragma once

#include "gfx/3dMatrix.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CEffect;
class CEffectHolder;

class CWeatherMgr {
 public:
  // Weather effect ids.
  static constexpr int kSnowEffect = 162, kSakuraEffect = 163, kFireworkStart = 301, kFireworkBurst = 297;
  static constexpr int kFireworkBursts = 160;

  // Registers the weather word for a map (both lower case), in file order.
  void AddMapWeather(const std::pair<std::string, std::string>& mapWeather);
  // The weather word of the first pair registered for the map, or null.
  const std::string* FindMapWeather(const std::string& mapName) const;
  const std::vector<std::pair<std::string, std::string>>& GetMapWeathers() const { return m_mapWeather; }
  void ClearMapWeathers() { m_mapWeather.clear(); }
  // A map's light: the light factors and their targets take the diffuse
  // colour, the base colour the ambient one (red, green, blue, 0 to 1).
  void SetMapLight(const float (&diffuse)[3], const float (&ambient)[3]);

  // Every weather word registered for the map, in order, while effects are on.
  void StartMapWeather(const std::string& mapName, bool effectsOn);
  void StartSnow() { StartHeld(kSnowEffect); }
  void StartSakura() { StartHeld(kSakuraEffect); }
  // Kinds 0 to 8 have fixed effects; kind 6 and others start nothing.
  void StartWeatherKind(int kind);
  static int WeatherKindEffect(int kind);
  void StartFireworks();
  // Lets the held weather fade out over its last frames.
  void StopWeather();
  // Drops the held weather without touching it (the world deleted it).
  void ForgetWeather();
  bool HasWeather() const { return HeldEffect() != nullptr; }
  // The held weather effect while it still runs on its owner, else null.
  CEffect* HeldEffect() const;

  // The light dims while the player suffers statuses 149 or 160.
  void BeginDim() { m_isDimming = 1; }
  void EndDim() { m_isDimming = 0; }
  // Once per frame after the logic steps: the factors fade, the held weather
  // is dropped once gone, and the light colour is mixed.
  void UpdateLight();
  // The fixed light direction that shades models and places lens flares.
  vector3d GetLightDir() const;

  uint8_t m_isDimming = 0;
  // The light-map switch: set from "ISLIGHTMAP" at start-up; the ground
  // and the placed models read it.
  uint8_t m_isLightMapOn = 1;
  CEffectHolder* m_weatherOwner = nullptr;  // not owned: the local player the weather ran on
  float m_lightFactor[3] = {1.0f, 1.0f, 1.0f};
  float m_lightTarget[3] = {0, 0, 0};
  float m_baseColor[3] = {0, 0, 0};
  float m_lightColor[3] = {1.0f, 1.0f, 1.0f};
  CEffect* m_weatherEffect = nullptr;  // not owned

 private:
  void StartHeld(int effectId);

  std::vector<std::pair<std::string, std::string>> m_mapWeather;
};

extern CWeatherMgr g_weatherMgr;
