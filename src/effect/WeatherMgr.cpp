// Map weather and ambient light: the map weather table, the held weather effect and the light factors.
#include "effect/WeatherMgr.h"

#include "effect/Effect.h"
#include "world/EffectHolder.h"
#include "world/LocalPlayer.h"
#include "world/Scene.h"
#include "world/World.h"

#include <algorithm>

CWeatherMgr g_weatherMgr;

namespace {
// Per frame, the factors move this far toward dim or toward the map's light.
constexpr float kLightStep = 0.005f;
constexpr float kDimFloor = 0.5f;
constexpr float kLightDirLength = 1000.0f;
constexpr int kLightDirDegrees = 90;
}  // namespace

void CWeatherMgr::AddMapWeather(const std::pair<std::string, std::string>& mapWeather) {
  m_mapWeather.push_back(mapWeather);
}

const std::string* CWeatherMgr::FindMapWeather(const std::string& mapName) const {
  for (const auto& [map, weather] : m_mapWeather)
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

CEffect* CWeatherMgr::HeldEffect() const {
  if (!m_weatherEffect || !m_weatherOwner) return nullptr;
  // The owner is compared with the running stay's player before it is
  // asked: a player of an earlier stay is gone.
  const CWorld* world = GetSceneWorld();
  if (!world || world->GetPlayer() != m_weatherOwner) return nullptr;
  return m_weatherOwner->OwnsEffect(m_weatherEffect) ? m_weatherEffect : nullptr;
}

void CWeatherMgr::ForgetWeather() { m_weatherEffect = nullptr; }

void CWeatherMgr::UpdateLight() {
  // The steps stop exactly at their ends: a float sum of 0.005 steps would
  // pass them by one step.
  for (int c = 0; c < 3; ++c) {
    float& f = m_lightFactor[c];
    if (m_isDimming) {
      if (c < 2 && f > kDimFloor) f = std::max(f - kLightStep, kDimFloor);
    } else if (f < 1.0f && f < m_lightTarget[c]) {
      f = std::min(f + kLightStep, std::min(1.0f, m_lightTarget[c]));
    }
  }
  if (m_weatherEffect && !HeldEffect()) m_weatherEffect = nullptr;
  for (int c = 0; c < 3; ++c) m_lightColor[c] = 1.0f - (1.0f - m_baseColor[c]) * (1.0f - m_lightFactor[c]);
}

vector3d CWeatherMgr::GetLightDir() const {
  return {kLightDirLength * GetCos(kLightDirDegrees), -kLightDirLength * GetSin(kLightDirDegrees), 0};
}
