// A sound source of the map: a rectangle that plays its sound again and again while the player is near.
#pragma once

#include "world/RenderObject.h"

#include <cstdint>
#include <string>

class CSoundSource : public CRenderObject {
 public:
  // Beyond these distances past its edge the source stays quiet (world units).
  static constexpr float kNearRange = 130.0f;
  static constexpr float kPlayRange = 75.0f;

  CSoundSource();

  // Plays when the player is near and the repeat interval has passed; never ends.
  bool OnProcess() override;
  // AM_SET_VECTOR with the map's sound record (RswSound); other ids do nothing.
  int SendMsg(CGameObject* sender, int msg, intptr_t p1, intptr_t p2, intptr_t p3) override;
  void Render(const C3dMatrix&) override {}

  // The point of the source's rectangle nearest to (px, pz).
  void NearestPoint(float px, float pz, float& x, float& z) const;

  std::string m_waveName;
  float m_volume = 100.0f;
  int32_t m_width = 3, m_height = 3;
  float m_range = 1.0f;
  float m_radius = 4.2426405f;  // sqrt(3 x 3 + 3 x 3)
  uint32_t m_lastPlayTime = 0;
  uint32_t m_repeatMs = 0;
};
