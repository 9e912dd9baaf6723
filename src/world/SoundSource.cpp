// A sound source of the map: a rectangle that plays its sound again and again while the player is near.
#include "world/SoundSource.h"

#include "app/Sound.h"
#include "platform/Clock.h"
#include "res/3dWorldRes.h"
#include "world/ActorMsgIds.h"
#include "world/LocalPlayer.h"
#include "world/Scene.h"
#include "world/World.h"

#include <cmath>

CSoundSource::CSoundSource() { m_lastPlayTime = plat::TimeMs() - 4000; }

int CSoundSource::SendMsg(CGameObject*, int msg, intptr_t p1, intptr_t, intptr_t) {
  if (msg != AM_SET_VECTOR || !p1) return 0;
  const auto& record = *reinterpret_cast<const RswSound*>(p1);
  m_waveName = record.waveName;
  m_volume = record.volume;
  m_width = record.width;
  m_height = record.height;
  // The range becomes whole distances for the sound system: a map file's absurd one is no range.
  m_range = record.range >= 0 && record.range < 1.0e6f ? record.range : 0;
  m_pos = record.position;
  m_radius = std::sqrt(static_cast<float>(m_width) * static_cast<float>(m_width) +
                       static_cast<float>(m_height) * static_cast<float>(m_height));
  // A map file may give any interval; a negative or absurd one plays on every step.
  const float ms = record.repeatInterval * 1000.0f;
  m_repeatMs = ms > 0 && ms < 4.0e9f ? static_cast<uint32_t>(ms) : 0;
  m_lastPlayTime = plat::TimeMs() - m_repeatMs;
  return 0;
}

void CSoundSource::NearestPoint(float px, float pz, float& x, float& z) const {
  const float dx = px - m_pos.x, dz = pz - m_pos.z;
  const float sx = dx >= 0 ? 1.0f : -1.0f, sz = dz >= 0 ? 1.0f : -1.0f;
  const float halfW = static_cast<float>(m_width) / 2, halfH = static_cast<float>(m_height) / 2;
  // Toward a side edge when the direction is flatter than the rectangle, else toward the top or bottom. A
  // rectangle of no width, or the player straight above or below it, always takes the second way, and a
  // player level with it the first: the map file's sizes never divide by zero.
  const float e = dx != 0 ? dz / dx : 0;
  const bool side = dz == 0 || (dx != 0 && m_width != 0 &&
                                std::fabs(std::trunc(e)) <= static_cast<float>(m_height / m_width));
  if (side) {
    x = m_pos.x + sx * halfW;
    z = m_pos.z + e * sx * halfW;
  } else {
    x = m_pos.x + (e != 0 ? sz * halfH / e : 0);
    z = m_pos.z + sz * halfH;
  }
}

bool CSoundSource::OnProcess() {
  const CWorld* world = GetSceneWorld();
  const CLocalPlayer* player = world ? world->GetPlayer() : nullptr;
  if (!player) return true;
  const float px = player->m_pos.x, pz = player->m_pos.z;
  if (std::hypot(px - m_pos.x, pz - m_pos.z) - (m_radius + m_range) > kNearRange) return true;
  float x = 0, z = 0;
  NearestPoint(px, pz, x, z);
  if (std::hypot(px - x, pz - z) - m_range > kPlayRange || m_waveName.empty()) return true;
  const uint32_t now = plat::TimeMs();
  if (now - m_lastPlayTime < m_repeatMs) return true;
  m_lastPlayTime = now;
  PlayWave(m_waveName.c_str(), x - px, 0, z - pz, static_cast<int>(m_range), static_cast<int>(m_range / 6),
           m_volume);
  return true;
}
