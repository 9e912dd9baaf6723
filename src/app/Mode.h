// Base of the login and game modes: the frame loop, sub-modes and mode messages.
#pragma once

#include "app/MsgIds.h"

#include <cstdint>
#include <memory>

class UIWindow;
class CActRes;
class CSprRes;
class UIBalloonText;
class CModeFade;
struct ChatArgs;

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
  // Classifies a typed chat line: the command id into kind, the command's argument texts into args; the byte
  // offset where the line's chat text starts, or -1. A mode without chat commands takes every line as
  // unlisted (kind 3) without chat text.
  virtual int ParseChatLine(const char* line, int& kind, ChatArgs& args);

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

  // Drawing services for the frames of the derived modes.
  int DrawActFrame(float x, float y, const CActRes* act, const CSprRes* spr, int action, int frame,
                   float scale, float rot, uint32_t color);
  // The help balloon (when shown) and over it the animated cursor of
  // "cursors.act"/"cursors.spr" at the mouse; every frame after the scene.
  void DrawCursor();
  void SetCursor(int kind);
  int GetCursorKind() const { return m_cursorKind; }
  int GetCursorFrame() const { return m_cursorFrame; }
  // Shows a help text near (x, y) in colour 0x00RRGGBB; callers repeat it
  // every frame while it should stay, and call HideHelpBalloon every frame.
  void ShowHelpBalloon(const char* text, int x, int y, uint32_t rgb);
  // Removes the balloon once 100 ms passed since it was last shown.
  void HideHelpBalloon();
  void CloseHelpBalloon();
  // The balloon while it is in the window manager's list; null otherwise.
  UIBalloonText* GetHelpBalloon();
  void RequestFadeIn() { m_fadeInRequest = 1; }
  // The fade-in, every frame after everything else is queued.
  void DrawFade();
  // The blocking fade-out at the end of a mode: the music fades with the
  // picture; logo non-zero draws "qel_logo.bmp" in the lower right corner.
  void FadeOut(int logo);
  // At the end of every frame after the flip: saves the screenshot when
  // one was requested, with the date stamp on the frame. Returns 0.
  int TakeScreenShot();

 protected:
  // The frame loop of the derived modes: applies a pending sub-mode while
  // no modal box is open, runs one frame, then sleeps 1 ms (sleepPerFrame)
  // or counts the frame. Ends when the loop flag clears or the program
  // quits, then fades out without the logo; returns 1.
  int RunFrameLoop(bool sleepPerFrame);

  int m_subMode = 0;
  int m_subModeCount = 0;  // frames since the sub-mode started
  int m_nextSubMode = -1;
  int m_fadeInRequest = 0;
  int m_loopFlag = 1;
  UIBalloonText* m_helpBalloon = nullptr;  // borrowed: the window manager owns it
  uint32_t m_helpBalloonTime = 0;
  uint32_t m_cursorStartTime = 0;
  int m_screenShotRequest = 0;
  float m_cursorOffsetX = 0, m_cursorOffsetY = 0;
  int m_cursorKind = 0;
  int m_cursorFrame = 0;
  std::unique_ptr<CModeFade> m_fade;
};
