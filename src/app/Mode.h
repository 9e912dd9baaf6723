// Base of the login and game modes: the frame loop, sub-modes and mode messages.
#pragma once

#include <cstdint>

class UIWindow;

// Mode messages handled by the base class.
enum : int { MM_QUIT = 2, MM_SCREENSHOT = 75 };

class CMode {
 public:
  CMode();
  virtual ~CMode();
  CMode(const CMode&) = delete;
  CMode& operator=(const CMode&) = delete;

  virtual int Run();
  virtual void OnInit(const char* worldName);
  virtual void OnExit();
  virtual void OnUpdate();
  // A frame that also polls the connection when the flag is set.
  virtual void OnUpdateEx(int flag);
  virtual intptr_t SendMsg(int message, intptr_t val1, intptr_t val2, intptr_t val3);
  virtual void OnChangeState(int subMode);

  // Ends the frame loop after the current frame.
  void EndLoop() { m_loopFlag = 0; }
  // Asks for another sub-mode; applied before the next frame while no
  // modal box is open.
  void SetNextSubMode(int subMode) { m_nextSubMode = subMode; }
  int GetSubMode() const { return m_subMode; }
  int GetSubModeCount() const { return m_subModeCount; }
  int GetNextSubMode() const { return m_nextSubMode; }
  int IsLooping() const { return m_loopFlag; }
  int IsScreenShotRequested() const { return m_screenShotRequest; }

 protected:
  // The frame loop of the derived modes: applies a pending sub-mode while
  // no modal box is open, runs one frame, then sleeps 1 ms (sleepPerFrame)
  // or counts the frame. Ends when the loop flag clears or the program
  // quits; returns 1.
  int RunFrameLoop(bool sleepPerFrame);

  int m_subMode = 0;
  int m_subModeCount = 0;  // frames since the sub-mode started
  int m_nextSubMode = -1;
  int m_fadeInRequest = 0;
  int m_loopFlag = 1;
  int m_modeValue1 = 1;
  UIWindow* m_helpBalloon = nullptr;  // borrowed from the window manager
  uint32_t m_helpBalloonTime = 0;
  uint32_t m_cursorStartTime = 0;
  int m_modeValue2 = 0;
  int m_screenShotRequest = 0;
  float m_cursorOffsetX = 0, m_cursorOffsetY = 0;
  int m_cursorKind = 0;
  int m_cursorFrame = 0;
};
