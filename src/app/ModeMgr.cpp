// Mode manager: owns the current mode, runs it and switches modes.
#include "app/ModeMgr.h"

#include "app/Globals.h"
#include "app/Mode.h"
#include "game/GameMode.h"
#include "net/LoginMode.h"

#include <cstring>

// Runs one mode after another, each made by the factory, until g_quit is set or m_running is
// cleared. ChangeMode only ends the current loop and records the next type and world; Run copies
// them when its next pass begins, so the getters describe the old mode until then.
CModeMgr g_modeMgr;

namespace {
void CopyName(char (&dst)[40], const char* src) {
  std::strncpy(dst, src ? src : "", sizeof dst - 1);
  dst[sizeof dst - 1] = '\0';
}
}  // namespace

std::unique_ptr<CMode> MakeMode(int modeType) {
  if (modeType == 1) return std::make_unique<CGameMode>();
  return std::make_unique<CLoginMode>();
}

CModeMgr::CModeMgr() : m_factory(MakeMode) {}
CModeMgr::~CModeMgr() = default;

void CModeMgr::SetModeFactory(ModeFactory factory) { m_factory = factory ? factory : MakeMode; }

void CModeMgr::Reset() {
  m_running = 1;
  m_curMode.reset();
  m_modeType = m_nextModeType = 0;
  m_worldName[0] = m_nextWorldName[0] = '\0';
}

void CModeMgr::Run(int modeType, const char* worldName) {
  m_modeType = m_nextModeType = modeType;
  CopyName(m_worldName, worldName);
  CopyName(m_nextWorldName, worldName);
  if (!m_running) return;
  while (!g_quit) {
    m_modeType = m_nextModeType;
    std::memcpy(m_worldName, m_nextWorldName, sizeof m_worldName);
    m_curMode = m_factory(m_modeType);
    if (!m_curMode) break;
    m_curMode->OnInit(m_worldName);
    m_curMode->Run();
    m_curMode->OnExit();
    // Destroys the old mode before the factory makes the next; the assignment above would
    // otherwise build the new one first.
    m_curMode.reset();
    if (!m_running) break;
  }
}

void CModeMgr::ChangeMode(int modeType, const char* worldName) {
  if (m_curMode) m_curMode->EndLoop();
  CopyName(m_nextWorldName, worldName);
  m_nextModeType = modeType;
}

void CModeMgr::Quit() {
  // Without a mode there is nobody to take the message, so the flag is cleared directly and a
  // later Run returns before making one.
  if (m_curMode)
    m_curMode->SendMsg(MM_QUIT, 0, 0, 0);
  else
    m_running = 0;
}
