// Game mode: mouse camera control: the secondary button turns, tilts and zooms, the wheel zooms or tilts,
// each within the map's limits.
#include "app/Mouse.h"
#include "app/MsgIds.h"
#include "app/Sound.h"
#include "game/GameMode.h"
#include "session/Session.h"
#include "session/SkillInfo.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "world/GameActor.h"
#include "world/LocalPlayer.h"
#include "world/View.h"
#include "world/World.h"

#include <algorithm>

namespace {

constexpr float kZoomStep = 24.3f;
constexpr float kFarDistance = 300.0f;  // a Ctrl double click returns here
constexpr float kLowLatitude = -50.0f;
// Raised first, then lowered: a bound pair that crosses itself ends at the upper one.
float Bound(float value, float low, float high) { return std::min(std::max(value, low), high); }
int Sign(int value) { return value > 0 ? 1 : -1; }

void ShortcutKey(int slot) {
  if (UIWindow* bar = g_windowMgr.FindWindow(WID_SHORT_CUT)) bar->SendMsg(nullptr, UM_HOTKEY, slot, 0, 0, 0);
}

}  // namespace

void CGameMode::ProcessCameraInput(int ui) {
  if (!m_view) return;
  const float startLatitude = g_viewLatitude, startDistance = g_viewDistance;
  const int mods = g_windowMgr.GetModifiers();
  const bool shift = (mods & kModShift) != 0, ctrl = (mods & kModCtrl) != 0, alt = (mods & kModAlt) != 0;
  const bool viewPoint = m_viewPointFlag != 0;
  const float slack = m_isOutdoor ? 20.0f : 10.0f;
  const float maxDistance = m_isOutdoor ? 400.0f : 300.0f;
  // The map's view-point row replaces every rule with its own ranges.
  const auto latitudeRule = [&](float lat) {
    if (viewPoint) return Bound(lat, m_viewPoint[7], m_viewPoint[6]);
    return Bound(lat, -45.0f - slack, (ctrl && g_viewDistance <= 400.0f) ? slack - 45.0f : slack - 70.0f);
  };
  const auto distanceRule = [&](float distance) {
    if (viewPoint)
      return Bound(distance, m_viewPoint[0], static_cast<float>(m_viewPoint[0] + m_viewPoint[1]));
    return Bound(distance, kMinViewDistance, maxDistance);
  };
  const auto turn = [&](float degrees) {
    if (viewPoint)
      m_view->m_targetAngle = Bound(m_view->m_targetAngle + degrees, m_viewPoint[3], m_viewPoint[4]);
    else if (!m_isOutdoor)
      m_view->m_targetAngle =
          Bound(m_view->m_targetAngle + degrees, m_indoorAngle - 20.0f, m_indoorAngle + 20.0f);
    else
      m_view->AddAngle(degrees);
    SetListenerHeading(m_view->m_targetAngle);
  };

  // The secondary button: the left one when the buttons are swapped.
  switch (g_mouse.GetButtonState(g_mouse.IsSwapped() ? 0 : 1)) {
    case CMouse::kPressed:
      if (g_windowMgr.FindWindow(WID_POPUP_MENU)) g_windowMgr.DeleteWindow(WID_POPUP_MENU);
      SendMsg(MM_CANCEL_DRAG, 0, 0, 0);
      SendMsg(MM_CLEAR_SKILL_SELECT, 0, 0, 0);
      m_rightPressX = g_mouse.GetX();
      m_rightPressY = g_mouse.GetY();
      if (g_session.m_isQuickSpell) ShortcutKey(8);
      break;
    case CMouse::kDoubleClick:
      if (viewPoint) break;
      if (ctrl) g_viewDistance = kFarDistance;
      if (shift) g_viewLatitude = kLowLatitude;
      if (!ctrl && !shift && !g_session.m_isQuickSpell && m_isOutdoor) {
        m_view->m_targetAngle = 0;
        SetListenerHeading(0);
      }
      break;
    case CMouse::kHeld:
      if (!alt && !shift) {
        SetCursor(4);
        turn(static_cast<float>(g_mouse.GetDX()));
      }
      if (shift && !alt)
        g_viewLatitude = latitudeRule(g_viewLatitude - static_cast<float>(g_mouse.GetDY() / 2));
      if (ctrl) {
        const float distance = g_viewDistance - static_cast<float>(g_mouse.GetDY() / 2);
        g_viewDistance = !viewPoint && g_session.IsSpecialAccount(5) ? distance : distanceRule(distance);
      }
      break;
    default:
      break;
  }

  // The wheel; a pending skill takes it for its level instead.
  const int delta = g_mouse.GetDZ();
  if (delta != 0 && m_skillSelectMode == 0) {
    if (shift) {
      g_viewLatitude = latitudeRule(g_viewLatitude + 5.0f * static_cast<float>(Sign(delta)));
    } else if (ui != 0 && !ctrl) {
      // The window under the pointer scrolls.
    } else if (g_session.m_isQuickSpell2) {
      ShortcutKey(delta > 0 ? 7 : 6);
      g_session.m_isWheelUsed = 1;
    } else {
      const float distance = g_viewDistance + kZoomStep * static_cast<float>(Sign(delta));
      const CLocalPlayer* player = m_world ? m_world->GetPlayer() : nullptr;
      // One seated job may pull the camera far out and look at itself from above.
      const bool farView = !g_session.GetSkill(441).m_isValid && g_session.GetSpriteJob() == 4047 && player &&
                           player->m_stateId == CGameActor::kSit && !viewPoint && !player->HasEffect(334);
      if (farView) {
        g_viewDistance = Bound(distance, kMinViewDistance, 3.0f * maxDistance);
        if (g_viewDistance > maxDistance && g_viewLatitude > kLowLatitude) g_viewLatitude = kLowLatitude;
      } else {
        g_viewDistance = distanceRule(distance);
      }
    }
  }
  // Only a change moves the camera, so other camera requests of the frame stand.
  if (g_viewLatitude != startLatitude) m_view->m_targetLatitude = g_viewLatitude;
  if (g_viewDistance != startDistance) m_view->m_targetDistance = g_viewDistance;
}
