// Mode manager: owns the current mode, runs it and switches modes.
#pragma once

#include <memory>

class CMode;

// Makes the mode of a type: 0 login, 1 game. Tests install their own.
using ModeFactory = std::unique_ptr<CMode> (*)(int modeType);

class CModeMgr {
 public:
  CModeMgr();
  ~CModeMgr();
  CModeMgr(const CModeMgr&) = delete;
  CModeMgr& operator=(const CModeMgr&) = delete;

  // The main loop: runs modes until the program quits or the manager stops.
  void Run(int modeType, const char* worldName);
  // Ends the current mode; the next one of that type starts with the world.
  void ChangeMode(int modeType, const char* worldName);
  // As MM_QUIT: ends the current mode and the loop.
  void Quit();
  // Clears the running flag (MM_QUIT); the loop ends after the mode.
  void StopRunning() { m_running = 0; }

  CMode* GetCurMode() const { return m_curMode.get(); }
  CMode* GetGameMode() const { return m_modeType == 1 ? m_curMode.get() : nullptr; }
  CMode* GetLoginMode() const { return m_modeType == 0 ? m_curMode.get() : nullptr; }
  int GetModeType() const { return m_modeType; }
  const char* GetWorldName() const { return m_worldName; }
  // The mode and world the next mode starts with.
  const char* GetNextWorldName() const { return m_nextWorldName; }
  int GetNextModeType() const { return m_nextModeType; }
  int IsRunning() const { return m_running; }

  // Null restores the default factory. Running starts again at 1.
  void SetModeFactory(ModeFactory factory);
  void Reset();

 private:
  int m_running = 1;
  std::unique_ptr<CMode> m_curMode;
  char m_worldName[40] = {};
  char m_nextWorldName[40] = {};
  int m_modeType = 0;
  int m_nextModeType = 0;
  ModeFactory m_factory;
};

extern CModeMgr g_modeMgr;

// The default factory: the login mode for 0, the game mode for 1.
std::unique_ptr<CMode> MakeMode(int modeType);
