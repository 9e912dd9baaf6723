// Ground cursor: moving to a clicked point, its animation and its timed hiding.
#include "world/MousePointer.h"

#include "platform/Clock.h"
#include "res/3dAttr.h"
#include "res/ActRes.h"
#include "world/ActorMsgIds.h"
#include "world/Scene.h"
#include "world/World.h"

namespace {
constexpr int kCursorAction = 3;
constexpr float kMsPerUnit = 24.0f;
}  // namespace

CMousePointer::CMousePointer() {
  m_isOverlay = 1;
  m_isVisible = 0;
  m_motionStartTime = plat::TimeMs();
  SetSpr("cursors.spr");
  SetAct("cursors.act");
  SetAction(kCursorAction, 0, kMotionLoop);
}

int CMousePointer::SendMsg(CGameObject*, int msg, intptr_t p1, intptr_t p2, intptr_t) {
  if (msg == AM_CURSOR_SHOW) {
    const auto* at = reinterpret_cast<const float*>(p1);
    if (!at) return 0;
    const CWorld* world = GetSceneWorld();
    const C3dAttr* attr = world ? world->GetAttr() : nullptr;
    m_pos = {at[0], attr ? attr->GetHeight(at[0], at[1]) : 0.0f, at[1]};
    m_isVisible = 1;
    // Cancels a countdown left from an earlier hide message, which would otherwise hide the newly
    // placed cursor.
    m_hideCountdown = 0;
    m_color = p2 ? 0xffff0000u : 0xffffffffu;
  } else if (msg == AM_CURSOR_HIDE) {
    if (p1)
      m_hideCountdown = static_cast<int32_t>(p1);
    else
      m_isVisible = 0;
  }
  return 0;
}

bool CMousePointer::OnProcess() {
  m_curAction = m_baseAction;
  // Without an action resource the count is 1, so the modulo below has a valid divisor and gives
  // motion 0.
  const int count = m_act ? m_act->GetMotionCount(m_curAction) : 1;
  // At a motion speed of 4 a motion lasts 24 * 4 = 96 ms: after 480 ms the index is 5, which with
  // 4 motions wraps to 1.
  m_curMotion =
      static_cast<int>(static_cast<float>(plat::TimeMs() - m_motionStartTime) / kMsPerUnit / m_motionSpeed) %
      count;
  // Counts processing steps, not milliseconds; a countdown of 1 hides the cursor in this very
  // step.
  if (m_hideCountdown > 0 && --m_hideCountdown == 0) m_isVisible = 0;
  return true;
}
