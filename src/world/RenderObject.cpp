// Render object: resources, actions, the motion clock, forced animations, facing and colour.
#include "world/RenderObject.h"

#include "app/Sound.h"
#include "gfx/Renderer.h"
#include "platform/Clock.h"
#include "res/3dAttr.h"
#include "res/ActRes.h"
#include "res/File.h"
#include "res/Res.h"
#include "res/SprRes.h"
#include "session/Session.h"
#include "world/GameActor.h"
#include "world/Ground.h"
#include "world/HitDelay.h"
#include "world/LocalPlayer.h"
#include "world/Scene.h"
#include "world/SpriteDraw.h"
#include "world/View.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The job-name entry whose sprite every render object starts with.
constexpr int kDefaultSpriteJob = 46;
// The angle constant of facing, a little short of pi.
constexpr float kPi = 3.141592f;
// ProcessMotion divides elapsed milliseconds by this to get the unit m_motionSpeed counts in: at a
// motion speed of 4 a frame lasts 4 x 24 = 96 ms.
constexpr float kMsPerUnit = 24.0f;

// Gives back the resource with a lock taken, which the holder must return with Unlock, as SetSpr,
// SetAct and the destructor do. The result is null, with no lock taken, for a null or empty name
// and for a resource that is not a T.
template <class T>
T* TakeLocked(const char* name) {
  if (!name || !*name) return nullptr;
  T* res = dynamic_cast<T*>(CResMgr::GetInstance().Get(name));
  if (res) res->Lock();
  return res;
}

// Steps by whole turns into 0 up to but not including 360, so -45 becomes 315. The order of the
// loops matters: a tiny negative angle plus 360 can round to exactly 360, which the second loop
// then brings to 0.
float WrapDegrees(float a) {
  while (a < 0) a += 360.0f;
  while (a >= 360.0f) a -= 360.0f;
  return a;
}

}  // namespace

// Cuts the circle into eight sectors of 45 degrees by truncation, not to the nearest one. With the
// camera at 0 and an angle of 90, -90 wraps to 270 and gives direction 6.
int DirectionFromCamera(float cameraAngle, float angle) {
  return static_cast<int>(WrapDegrees(-cameraAngle - angle) / 45.0f) & 7;
}

float GetCameraAngle() {
  const CView* view = GetSceneView();
  return view ? view->m_angle : 0.0f;
}

int CGameObject::GetDirection(float angle) const {
  if (!GetSceneView()) return 0;
  return DirectionFromCamera(GetCameraAngle(), angle);
}

namespace {

// A default file found missing, remembered while the program writes no file and adds no archive, as the
// resource manager remembers its missing files: every effect primitive and actor starts from the default,
// and asking the disk each time stats its folders.
struct AbsentDefault {
  char path[160] = {};
  uint32_t writeCount = 0;
  bool known = false;
};

// Only absence is remembered, and the record holds for one path at one write count; a changed
// count or another path asks the resource manager again.
bool DefaultExists(const char* path, AbsentDefault& absent) {
  // Read before the lookup, so a file written while the lookup runs makes the stored count stale
  // and the next call looks again.
  const uint32_t writes = GetFileWriteCount();
  if (absent.known && absent.writeCount == writes && std::strcmp(absent.path, path) == 0) return false;
  if (CResMgr::GetInstance().Exists(path)) {
    absent.known = false;
    return true;
  }
  std::snprintf(absent.path, sizeof absent.path, "%s", path);
  absent.writeCount = writes;
  absent.known = true;
  return false;
}

}  // namespace

CRenderObject::CRenderObject() {
  // Before the name tables are built there is no default sprite to take.
  if (g_session.m_jobSpriteNames.empty()) return;
  const char* name = g_session.GetJobSpriteName(kDefaultSpriteJob);
  char path[160];
  // The default is only a placeholder until the owner sets its own: data
  // without it leaves the object empty and reports nothing.
  thread_local AbsentDefault absentSpr, absentAct;
  // Sprite and action each have their own absence record, so checking one does not overwrite what
  // is known of the other.
  std::snprintf(path, sizeof path, "NPC\\%s.spr", name);
  if (DefaultExists(path, absentSpr)) SetSpr(path);
  std::snprintf(path, sizeof path, "NPC\\%s.act", name);
  if (DefaultExists(path, absentAct)) SetAct(path);
}

CRenderObject::~CRenderObject() {
  if (m_spr) m_spr->Unlock();
  if (m_act) m_act->Unlock();
}

// The old sprite's lock is given back here, so callers just name the new one. A null or empty name
// leaves the object without a sprite.
void CRenderObject::SetSpr(const char* name) {
  if (m_spr) m_spr->Unlock();
  m_spr = TakeLocked<CSprRes>(name);
}

void CRenderObject::SetAct(const char* name) {
  if (m_act) m_act->Unlock();
  m_act = TakeLocked<CActRes>(name);
}

const char* CRenderObject::GetSprName() const { return m_spr ? m_spr->GetName() : nullptr; }
const char* CRenderObject::GetActName() const { return m_act ? m_act->GetName() : nullptr; }

// Rounded mode picks the nearest of the eight directions by shifting half a sector: 40 degrees
// gives 62.5 / 45, so 1, where GetDirection gives 0.
int CRenderObject::GetDirectionRounded(float angle, bool rounded) const {
  if (!rounded) return GetDirection(angle);
  const float a = WrapDegrees(-GetCameraAngle() - angle);
  // Sector 0 straddles the wrap and has to be taken out first: 350 degrees would otherwise give
  // 372.5 / 45 = 8, one past the last direction.
  if (a < 22.5f || a >= 337.5f) return 0;
  return static_cast<int>((a + 22.5f) / 45.0f);
}

int CRenderObject::GetRelativeAngle(float angle) const {
  if (!GetSceneView()) return 0;
  return static_cast<int>(WrapDegrees(-GetCameraAngle() - angle)) % 360;
}

namespace {

// A screen position far off every screen either way: a point projected right at the eye's plane lands past
// any whole number (or at none), and callers add name and balloon offsets to the one kept.
constexpr float kFarOffScreen = 1 << 24;

// The limits are applied while the value is still a float, because converting NaN or an
// out-of-range float to int is undefined. Positive infinity becomes 16777216 and NaN becomes
// -16777216.
int HoldScreenCoordinate(float v) {
  if (!(v >= -kFarOffScreen)) return -static_cast<int>(kFarOffScreen);  // NaN too
  return static_cast<int>(std::min(v, kFarOffScreen));
}

}  // namespace

void CRenderObject::SetScreenPos(float x, float y) {
  m_screenX = HoldScreenCoordinate(x);
  m_screenY = HoldScreenCoordinate(y);
}

// Sets the pace and restarts the frame state. m_motionStartTime is left alone, so ProcessMotion
// counts from whatever time is stored there.
void CRenderObject::SetAction(int action, int, int motionType) {
  if (m_act) {
    const float d = m_act->GetDelay(action);
    // An action without a positive delay keeps the pace already in m_motionSpeed.
    if (d > 0) m_motionSpeed = d;
  }
  if (m_motionSpeed < 1.0f) m_motionSpeed = 1.0f;
  // A delay of 4 with a factor of 1.5 gives 6, unless kMinFrameSteps is larger. The factor is
  // reset to 1 below, so it must be set before the call and affects this one action.
  const float d2 = m_speedFactor * m_motionSpeed;
  if (d2 > 0) m_motionSpeed = std::max(d2, kMinFrameSteps);
  m_baseAction = m_curAction = action;
  m_curMotion = 0;
  m_motionType = motionType;
  m_isMotionFinished = 0;
  m_finishLoops = 1.0f;
  m_speedFactor = 1.0f;
  // A new action cancels a forced animation in either mode.
  m_isForceFrame = m_isForceSeq = 0;
}

void CRenderObject::EndForcedIfDue() {
  // The unsigned difference keeps working when the 32-bit clock wraps: now 1000 and end 1500 give
  // a huge number, so the end is still ahead. The end time must lie less than about 24.8 days away
  // for this to hold.
  if (plat::TimeMs() - m_forceEndTime > 0x7fffffffu) return;  // now is before the end time
  m_isForceFrame = m_isForceSeq = 0;
  m_forceEndTime = 0;
  m_motionType = kMotionOnce;
  // Marked finished so that ProcessMotion keeps the frame reached instead of deriving a new one
  // from the clock.
  m_isMotionFinished = 1;
}

// In sequence mode m_forceFirst is the running step, 0 to 4, and m_forceLast is 4. The pose is set
// before the step moves on, so a change shows at the next call. With a step length of 10, calls 1
// to 10 show step 0 and calls 11 to 20 show step 1.
void CRenderObject::ProcessForcedSequence(int direction) {
  const int step = m_forceFirst < 5 ? m_forceFirst : 4;
  if (m_isForceHold) {
    m_baseAction = m_seqAction[4];
    m_curMotion = m_seqFrame[4];
    if (m_forceEndTime == 0) {
      m_isForceSeq = 0;
      m_motionType = kMotionOnce;
    }
  } else {
    m_baseAction = m_seqAction[step];
    m_curMotion = m_seqFrame[step];
  }
  m_curAction = m_baseAction + direction;
  // Without animation the pose stands still and the end time is not looked at, so the duration
  // does not end it.
  if (!m_forceAnimate) return;
  EndForcedIfDue();
  // A step length of 0 stops the advance and also keeps the modulo from dividing by zero.
  if (!m_isForceHold && m_forceStep && m_forceTick % m_forceStep == 0) {
    ++m_forceFirst;
    if (m_forceFirst > m_forceLast) {
      if (m_forceLoop) {
        m_forceFirst = 0;
        // The tick must move on before this early return too; otherwise the next call would see
        // the same multiple and advance again.
        ++m_forceTick;
        return;
      }
      m_forceFirst = m_forceLast;
      m_isForceHold = 1;
    }
  }
  ++m_forceTick;
}

// Same scheme as the sequence, but the action stays fixed and m_forceFrame runs from m_forceFirst
// to m_forceLast. A run that does not loop ends by holding m_holdAction and m_holdFrame.
void CRenderObject::ProcessForcedFrame(int direction) {
  if (m_isForceHold) {
    m_baseAction = m_holdAction;
    m_curMotion = m_holdFrame;
    if (m_forceEndTime == 0) {
      m_isForceFrame = 0;
      m_motionType = kMotionOnce;
    }
  } else {
    m_baseAction = m_forceAction;
    m_curMotion = m_forceFrame;
  }
  m_curAction = m_baseAction + direction;
  if (!m_forceAnimate) return;
  EndForcedIfDue();
  if (!m_isForceHold && m_forceStep && m_forceTick % m_forceStep == 0) {
    // In a loop with hold action 0, m_holdFrame serves as a flag for one step back. Frames 2 to 4
    // starting with the flag at 0 run 2, 3, 4, 3, 2, 3, 4; with another hold action they run 2, 3,
    // 4, 2, 3, 4.
    if (m_forceLoop && m_holdAction == 0 && m_holdFrame != 0) {
      m_holdFrame = 0;
      --m_forceFrame;
    } else {
      ++m_forceFrame;
    }
    if (m_forceFrame > m_forceLast) {
      if (m_forceLoop) {
        if (m_holdAction == 0) {
          m_forceFrame = m_forceFirst + 1;
          m_holdFrame = 1;
        } else {
          m_forceFrame = m_forceFirst;
        }
        ++m_forceTick;
        return;
      }
      m_forceFrame = m_forceLast;
      m_isForceHold = 1;
    }
  }
  ++m_forceTick;
}

// Forced sequence comes before forced frame, and both before the ordinary motion. The ordinary
// frame comes from elapsed time, not from counting calls, so a late tick does not slow it. At 960
// ms t is 40; with speed 4 and 8 frames, ten frames have passed: looping shows frame 2, playing
// once shows frame 7.
void CRenderObject::ProcessMotion() {
  const int direction = GetDirection(m_roty);
  m_curAction = m_baseAction + direction;
  const float t = static_cast<float>(plat::TimeMs() - m_motionStartTime) / kMsPerUnit;
  if (!m_act) return;
  if (m_isForceSeq) return ProcessForcedSequence(direction);
  if (m_isForceFrame) return ProcessForcedFrame(direction);
  const int n = m_act->GetMotionCount(m_curAction);  // at least 1
  if (m_isMotionFinished || m_isMotionFrozen) {
    // A turn may select an action with fewer frames, so even a stopped motion needs its frame kept
    // in range.
    if (m_curMotion > n - 1) m_curMotion = n - 1;
    return;
  }
  if (m_motionType == kMotionLoop) {
    m_curMotion = static_cast<int>(t / m_motionSpeed) % n;
  } else if (m_motionType == kMotionOnce) {
    const float q = t / m_motionSpeed;
    m_curMotion = static_cast<int>(q) % n;
    if (q / n >= 1.0f) {
      m_curMotion = n - 1;
      // m_finishLoops above 1 delays the finish: at 2, the last frame stands for the length of a
      // second pass before the motion counts as finished.
      if (q / n >= m_finishLoops) m_isMotionFinished = 1;
    }
  }
}

// Plays the events of the frames passed since the last call, so skipped frames are still heard.
// Turning alone triggers nothing, because the base action is compared, not the directed one.
void CRenderObject::PlayMotionSounds() {
  if (m_curMotion == m_oldMotion && m_baseAction == m_oldBaseAction) return;
  int last = m_baseAction != m_oldBaseAction ? 0 : m_oldMotion;
  if (m_act) {
    const int n = m_act->GetMotionCount(m_curAction);
    const CWorld* world = GetSceneWorld();
    const CLocalPlayer* player = world ? world->GetPlayer() : nullptr;
    // Sounds are placed relative to the local player; without one the offset is zero.
    const vector3d origin = player ? player->m_pos : m_pos;
    auto play = [&](int frame) {
      const int event = m_act->GetMotion(m_curAction, frame).eventId;
      if (event == -1) return;
      const char* name = m_act->GetEventName(event);
      if (std::strstr(name, ".wav"))
        PlayWave(name, m_pos.x - origin.x, 0.0f, m_pos.z - origin.z, 250, 40, 1.0f);
    };
    // Going from 2 to 5 plays 3, 4 and 5. Going from 6 to 1 in an action of 8 frames is taken as a
    // wrap and plays 7, 0 and 1.
    if (m_curMotion > last) {
      for (int f = last + 1; f <= m_curMotion; ++f) play(f);
    } else if (m_curMotion < last) {
      if (last > n - 1) last = n - 1;
      for (int f = last + 1; f <= n - 1; ++f) play(f);
      for (int f = 0; f <= m_curMotion; ++f) play(f);
    }
  }
  m_oldBaseAction = m_baseAction;
  m_oldMotion = m_curMotion;
}

// The frame and action arguments are stored as bytes, so they must lie within 0 to 255.
void CRenderObject::SetForceAnimation(int action, int firstFrame, int lastFrame, int holdAction,
                                      int holdFrame, int animate, uint32_t durationMs, int loop) {
  m_forceAction = static_cast<uint8_t>(action);
  m_forceFrame = m_forceFirst = static_cast<uint8_t>(firstFrame);
  m_forceLast = static_cast<uint8_t>(lastFrame);
  m_holdAction = static_cast<uint8_t>(holdAction);
  m_holdFrame = static_cast<uint8_t>(holdFrame);
  StartForced(true, animate, durationMs, loop);
}

void CRenderObject::SetForceSequence(const int actions[5], const int frames[5], int animate,
                                     uint32_t durationMs, int loop) {
  for (int i = 0; i < 5; ++i) {
    m_seqAction[i] = static_cast<uint8_t>(actions[i]);
    m_seqFrame[i] = static_cast<uint8_t>(frames[i]);
  }
  m_forceAction = m_seqAction[0];
  m_forceFrame = m_seqFrame[0];
  m_forceFirst = 0;
  m_forceLast = 4;
  StartForced(false, animate, durationMs, loop);
}

// Turning one mode on turns the other off. The step length is not reset, so an earlier
// SetForceStep still applies.
void CRenderObject::StartForced(bool frameMode, int animate, uint32_t durationMs, int loop) {
  m_forceLoop = loop;
  m_forceAnimate = animate;
  m_isForceHold = 0;
  m_isForceFrame = frameMode ? 1 : 0;
  m_isForceSeq = frameMode ? 0 : 1;
  // Starts at 1 because 0 is a multiple of any step length and would advance on the first call.
  m_forceTick = 1;
  m_forceEndTime = animate ? plat::TimeMs() + durationMs : 0;
}

void CRenderObject::SetForceEndTime(uint32_t ms) { m_forceEndTime = plat::TimeMs() + ms; }

// Angle 0 points toward negative z and 90 toward positive x. Two equal points give about 180,
// since atan2(0, -0) is pi.
float GetAngleDegrees(float x1, float z1, float x2, float z2) {
  return WrapDegrees(std::atan2(x2 - x1, -(z2 - z1)) / kPi * 180.0f);
}

void CRenderObject::FaceTo(float x, float z) { m_roty = GetAngleDegrees(m_pos.x, m_pos.z, x, z); }

float CRenderObject::GetDistance(float x, float z) const {
  const float dx = x - m_pos.x, dz = z - m_pos.z;
  return std::sqrt(dx * dx + dz * dz);
}

float CRenderObject::GetDistance3D(float x, float y, float z) const {
  const float dx = x - m_pos.x, dy = y - m_pos.y, dz = z - m_pos.z;
  return std::sqrt(dx * dx + dz * dz + dy * dy);
}

// The array follows the byte order of m_color, so entry i belongs at bit 8 x i. Values are masked,
// not clamped: 256 becomes 0.
void CRenderObject::SetArgb(int alpha, int red, int green, int blue) {
  const int values[4] = {blue, green, red, alpha};
  for (int i = 0; i < 4; ++i) {
    if (values[i] == -1) continue;
    m_color = (m_color & ~(0xffu << (8 * i))) | (static_cast<uint32_t>(values[i] & 0xff) << (8 * i));
  }
}

// Unlike SetArgb this saturates, so 250 + 10 stays at 255, and it does nothing while the colour is
// forced.
void CRenderObject::AddColor(int alpha, int red, int green, int blue) {
  if (m_isForcedColor) return;
  const int deltas[4] = {blue, green, red, alpha};
  for (int i = 0; i < 4; ++i) {
    int v = static_cast<int>((m_color >> (8 * i)) & 0xff) + deltas[i];
    v = v < 0 ? 0 : (v > 255 ? 255 : v);
    m_color = (m_color & ~(0xffu << (8 * i))) | (static_cast<uint32_t>(v) << (8 * i));
  }
}

bool CRenderObject::GetActorPos(uint32_t aid, vector3d& out) const {
  const CWorld* world = GetSceneWorld();
  const CLocalPlayer* player = world ? world->GetPlayer() : nullptr;
  if (player && aid == g_session.m_accountId) {
    out = player->m_pos;
    return true;
  }
  if (const CGameActor* actor = world ? world->GetActorByAid(aid) : nullptr) {
    out = actor->m_pos;
    return true;
  }
  // With this object at x 10 and the player at x 4 the mirrored point is 2 x 10 - 4 = 16. Without
  // a player it is the object's own position, so out is filled on either result.
  const vector3d p = player ? player->m_pos : m_pos;
  out = {2 * m_pos.x - p.x, 2 * m_pos.y - p.y, 2 * m_pos.z - p.z};
  return false;
}

void CRenderObject::UpdateScreenPos(const C3dMatrix& view) {
  // Behind the eye an object has no screen position; it keeps its last one, as a sprite not drawn does.
  SpriteAnchor a;
  if (!g_renderer || !ProjectSpriteAnchor(view, m_pos, a)) return;
  SetScreenPos(a.sx, a.sy);
}

// The three factors are left untouched when no light applies, so callers must set them beforehand.
void CRenderObject::GetGroundLight(float& red, float& green, float& blue) const {
  const CWorld* world = GetSceneWorld();
  const CGround* ground = world ? world->GetGround() : nullptr;
  const C3dAttr* attr = world ? world->GetAttr() : nullptr;
  if (!g_isLightMap || !ground || !attr || !ground->HasCellColors()) return;
  const float s = static_cast<float>(attr->GetCellSize());
  // World 0 lies at the middle of the map. With width 200, cell size 5 and x -12, 100 - 2.4 = 97.6
  // falls in cell 97.
  const int cx = static_cast<int>(std::floor(static_cast<float>(attr->m_width / 2) + m_pos.x / s));
  const int cy = static_cast<int>(std::floor(static_cast<float>(attr->m_height / 2) + m_pos.z / s));
  ground->GetCellColor(cx, cy, &red, &green, &blue);
}

void CRenderObject::Render(const C3dMatrix& view) {
  if (!m_isVisible) return;
  RenderShadow(view, m_zoom);
  RenderBody(view, 0);
}
