// Attached sprites: each kind's animation per tick, its rising and fading, and when it ends.
#include "app/Mode.h"
#include "app/MsgIds.h"
#include "app/Sound.h"
#include "platform/Clock.h"
#include "res/ActRes.h"
#include "world/ActorMsgIds.h"
#include "world/AttachedSprite.h"
#include "world/GameActor.h"
#include "world/LocalPlayer.h"
#include "world/Scene.h"
#include "world/World.h"

#include <algorithm>

namespace {

// Elapsed milliseconds are divided by this, so the limits and rates on t below count steps of 24
// ms: a kind that ends past t = 80 lasts about 1.9 seconds.
constexpr float kMsPerUnit = 24.0f;

// Kinds whose frames carry no sounds.
bool IsSilent(int kind) {
  return (kind >= 13 && kind <= 18) || kind == 21 || kind == 22 || kind == 25 || kind == 114;
}

// The clamp matters on a late tick, when a linear fade passes below zero: in kind 13, t = 90 gives
// 250 - 270 = -20, which is held to 0.
void SetAlpha(CRenderObject& o, int alpha) { o.SetArgb(std::clamp(alpha, 0, 255), -1, -1, -1); }

}  // namespace

// Returns false once the sprite is over. A flying kind 18 is the exception: m_isEnded then marks
// its last stretch, which goes on until m_tick passes 35.
bool CAttachedSprite::OnProcess() {
  if (m_isEnded) {
    if (m_kind != 18 || !m_isFlying) return false;
    if (m_tick > 35) {
      // The flight is over: the falcon stays and comes back to its owner.
      m_isFlying = 0;
      m_isEnded = 0;
      return true;
    }
  }
  FollowOwner();
  if (!IsSilent(m_kind)) PlayMotionSounds();
  const float t = static_cast<float>(plat::TimeMs() - m_motionStartTime) / kMsPerUnit;
  return RunKind(t);
}

// Some kinds derive their state from t and so keep pace with the clock; others step once a call
// through m_tick, m_curMotion or m_zoom and depend on the tick rate. Position is written here
// after FollowOwner, so this value is the one that stands.
bool CAttachedSprite::RunKind(float t) {
  const int count = MotionCount();
  switch (m_kind) {
    case 0:
    case 1:
    case 2:
    case 17: {
      // With m_motionSpeed 4 and t = 10 this picks frame 2. The sprite ends after one pass, when t
      // exceeds count times the speed.
      m_curMotion = static_cast<int>(t / m_motionSpeed) % count;
      if (m_kind == 1 && m_stateId == 10000) {
        m_curMotion = 15;
        SetArgb(255, 250, 80, 80);
        // The red emotion is never shown mirrored: the shared action itself is changed.
        if (m_act && m_curAction >= 0 && static_cast<size_t>(m_curAction) < m_act->m_actions.size()) {
          auto& motions = m_act->m_actions[static_cast<size_t>(m_curAction)];
          if (motions.size() > 15 && !motions[15].clips.empty()) motions[15].clips[0].mirror &= ~1;
        }
        return true;
      }
      if (t <= static_cast<float>(count) * m_motionSpeed) return true;
      const CWorld* world = GetSceneWorld();
      if (m_kind == 1 && world && m_owner && m_owner == world->GetPlayer() && world->m_mode)
        world->m_mode->SendMsg(MM_CLEAR_EMOTION_LOCK, 0, 0, 0);
      return false;
    }
    case 4:
    case 5:
    case 7:
    case 8:
    case 9:
    case 10:
    case 26:
      m_curMotion = static_cast<int>(t / m_motionSpeed) % count;
      return true;
    case 6:
      m_curMotion = static_cast<int>(1.2f * t) % count;
      return 1.2f * t <= static_cast<float>(count);
    case 11:
    case 12:
      // True while the whole part of t is 0, 34, 68 and so on, which comes round about every 816
      // ms.
      if (m_owner && static_cast<int>(t) % 34 == 0) m_owner->SendMsg(this, AM_77, 0, 0, 0);
      return true;
    case 13:
      m_curAction = m_baseAction;
      m_pos.y = m_baseY - 0.54f * t;
      SetAlpha(*this, static_cast<int>(250.0f - 3.0f * t));
      m_zoom = 1.0f;
      return t <= 80.0f;
    case 14:
    case 21:
      return RunNumberArc(t, 0.8f, 1.2f);
    case 15:
    case 16:
      return RunNumberArc(t, 0.5f, m_kind == 15 ? 1.0f : 1.3f);
    case 18:
      RunFalcon();
      return true;
    case 22:
      m_pos.y = m_baseY - 0.1f * t;
      SetAlpha(*this, t > 90.0f ? static_cast<int>(250.0f - 8.0f * (t - 90.0f)) : 250);
      // The growth is added to the current zoom on each tick and itself rises with t, so the
      // sprite swells faster and faster until it is held at 3.
      if (m_zoom < 3.0f) m_zoom = std::min(3.0f, m_zoom + 0.18f * t);
      return t <= 120.0f;
    case 24:
      // The frame advances further down in the same call, so with two or more frames the sound
      // belongs to the first tick alone. Without a player the offset is zero.
      if (m_curMotion == 0) {
        const CWorld* world = GetSceneWorld();
        const CRenderObject* player = world ? world->GetPlayer() : nullptr;
        const vector3d origin = player ? player->m_pos : m_pos;
        PlayWave("effect\\uteki_guard.wav", m_pos.x - origin.x, 0.0f, m_pos.z - origin.z, 250, 40, 1.0f);
      }
      if (m_curMotion < count - 1) ++m_curMotion;
      SetAlpha(*this, 250);
      m_zoom = m_baseScale = 1.2f;
      return t <= 10.0f;
    case 25: {
      m_curMotion = 0;
      m_pos.y = m_baseY - 0.1f * t - 15.0f;
      // Opacity stays at 210 until t = 90, then drops 8 a unit: t = 100 gives 130. From a fall of
      // 211 it is set to 0, since this call bypasses SetAlpha's clamp.
      const int fall = t > 90.0f ? static_cast<int>(8.0f * (t - 90.0f)) : 0;
      SetArgb(fall >= 211 ? 0 : 210 - fall, 150, 150, 255);
      if (m_zoom < 2.0f) m_zoom = std::min(2.0f, m_zoom + 0.15f * t);
      return t <= 120.0f;
    }
    case 27:
      if (m_act && m_act->GetMotionCount(m_curAction) > 0) {
        // Frames follow m_tick here, not the clock. The flight lasts until the last frame is
        // reached, but the sprite moves only during its first 8 ticks.
        m_curMotion = static_cast<int>(static_cast<float>(m_tick) / m_motionSpeed) % count;
        if (m_isFlying) {
          if (m_curMotion >= count - 1) m_isFlying = 0;
          if (m_tick < 8) {
            m_pos.x += m_velX;
            m_pos.y += m_velY;
            m_pos.z += m_velZ;
          }
        }
      }
      ++m_tick;
      return true;
    case 114:
      m_pos.y = m_baseY - 0.18f * t;
      SetAlpha(*this, static_cast<int>(250.0f - 2.0f * t));
      m_zoom = std::max(1.0f, m_baseScale - 0.24f * t);
      return t <= 120.0f;
    default:
      return true;
  }
}

// Throws a number sideways in an arc. The quadrant the owner faces is read only while m_tick is 0,
// so a later turn doesn't bend the path; a missing owner counts as facing 0.
bool CAttachedSprite::RunNumberArc(float t, float spread, float minScale) {
  const bool first = m_tick == 0;
  if (first) {
    const float facing = m_owner ? m_owner->m_roty : 0.0f;
    if (facing < 90.0f)
      m_driftX = -spread, m_driftZ = spread;
    else if (facing < 180.0f)
      m_driftX = -spread, m_driftZ = -spread;
    else if (facing < 270.0f)
      m_driftX = spread, m_driftZ = -spread;
    else
      m_driftX = spread, m_driftZ = spread;
  }
  ++m_tick;
  // m_velX and m_velZ act as the arc's starting point here, not as speeds. The number starts three
  // drifts away from it and gains another drift every 3 units.
  m_pos.x = t / 3.0f * m_driftX + 3.0f * m_driftX + m_velX;
  m_pos.z = t / 3.0f * m_driftZ + 3.0f * m_driftZ + m_velZ;
  // The rise peaks at 30 when t = 30, is back to 0 at t = 60 and is about -23 at t = 70, so the
  // number finishes below its start.
  m_drift2 = t * (2.0f - t / 30.0f);
  m_pos.y = m_baseY + 8.0f - m_drift2 + (first ? 0.0f : 4.0f / 3.0f);
  const float fall = m_kind == 15 ? 0.144f : 0.24f;
  m_zoom = std::max(minScale, m_baseScale - fall * t);
  if (m_kind == 15) {
    const int count = MotionCount();
    // Advances a frame every 2 units and stays on the last one once it is reached.
    if (m_curMotion < count - 1) m_curMotion = static_cast<int>(t / 2.0f) % count;
    SetAlpha(*this, static_cast<int>(255.0f - 3.45f * t));
  } else {
    SetAlpha(*this, static_cast<int>(250.0f - 3.4f * t));
  }
  return t <= 70.0f;
}

void CAttachedSprite::RunFalcon() {
  if (m_isFlying) {
    if (m_owner) {
      FaceTo(m_owner->m_pos.x, m_owner->m_pos.z);
      // Turns the sprite half round from the heading FaceTo gave, keeping the angle within the
      // circle: 200 becomes 20 and 90 becomes 270.
      m_roty = m_roty >= 180.0f ? m_roty - 180.0f : m_roty + 180.0f;
      m_curAction = GetDirectionRounded(m_roty, true) + 8;
      m_pos.x += m_velX;
      m_pos.z += m_velZ;
      // Height changes up to tick 10, holds through tick 24, then changes again.
      if (m_tick < 11 || m_tick > 24) m_pos.y += m_velY;
      // m_isEnded makes this happen once: the vertical speed is reversed and nearly doubled for
      // the closing ticks, and OnProcess then waits for tick 35 to pass.
      if (m_tick > 24 && !m_isEnded) {
        m_isEnded = 1;
        m_velY *= -1.9f;
      }
    }
    m_curMotion = 0;
  } else if (m_hasArrived) {
    const int delay = static_cast<int>(m_motionSpeed);
    // The tick count restarts at each frame change, so a delay of 4 shows a frame for 4 calls. The
    // check for a positive delay keeps the remainder from dividing by zero.
    if (delay > 0 && m_tick % delay == 0) {
      if (++m_curMotion >= MotionCount()) m_curMotion = 0;
      m_tick = 0;
    }
  }
  ++m_tick;
}
