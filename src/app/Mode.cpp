// Base of the login and game modes: the frame loop, sub-modes and mode messages.
#include "app/Mode.h"

#include "app/Globals.h"
#include "app/MainWindow.h"
#include "app/ModeMgr.h"
#include "platform/Clock.h"
#include "ui/UIWindowMgr.h"

CMode::CMode() {
  uint32_t now = plat::TimeMs();
  m_helpBalloonTime = now;
  m_cursorStartTime = now;
}

CMode::~CMode() = default;

int CMode::Run() { return 0; }
void CMode::OnInit(const char*) {}
void CMode::OnExit() {}
void CMode::OnUpdate() {}
void CMode::OnUpdateEx(int) {}
void CMode::OnChangeState(int) {}

intptr_t CMode::SendMsg(int message, intptr_t, intptr_t, intptr_t) {
  switch (message) {
    case MM_QUIT:
      m_loopFlag = 0;
      OpenQuitWebPage();
      g_modeMgr.StopRunning();
      break;
    case MM_SCREENSHOT:
      m_screenShotRequest = 1;
      break;
    default:
      break;
  }
  return 0;
}

int CMode::RunFrameLoop(bool sleepPerFrame) {
  while (m_loopFlag == 1 && !g_quit) {
    if (!g_windowMgr.IsModalOpen() && m_nextSubMode != -1) {
      m_subMode = m_nextSubMode;
      m_subModeCount = 0;
      m_nextSubMode = -1;
      OnChangeState(m_subMode);
    }
    OnUpdate();
    if (sleepPerFrame)
      plat::SleepMs(1);
    else
      ++m_subModeCount;
  }
  // The drawing services' fade-out (no logo) runs here once they exist.
  return 1;
}
