// What the death of the player's own homunculus or mercenary ends: its windows and its present flag.
#include "session/Session.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "world/GameActor.h"

void CGameActor::ForgetDeadCompanion() {
  if (m_aid == kNoAid || m_aid == 0) return;
  const auto id = static_cast<int32_t>(m_aid);
  if (g_session.m_homunId == id) {
    for (int window : {WID_HOMUN_INFO, WID_HOMUN_SKILL_LIST}) g_windowMgr.DeleteWindow(window);
    g_session.m_homunActive = 0;
  }
  if (g_session.m_mercId == id) {
    for (int window : {WID_MERCENARY_INFO, WID_MERC_SKILL_LIST}) g_windowMgr.DeleteWindow(window);
    g_session.m_hasMercenary = 0;
  }
}
