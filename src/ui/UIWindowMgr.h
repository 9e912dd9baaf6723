// Window manager: what the main window and the mode loop ask of it.
// (Stand-in with neutral answers; the window manager replaces it.)
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The root window class, reduced to what the window procedure sends.
class UIWindow {
 public:
  virtual ~UIWindow() = default;
  virtual intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3, intptr_t val4) {
    return 0;
  }
  virtual void Invalidate() {}
};

class UIWindowMgr {
 public:
  // A key for the window manager's own handling; true when it took the key.
  bool OnKeyDown(uint32_t virtualKey, intptr_t lParam, int firstPress);
  // Whether the keyboard focus is on one of the main chat window's inputs.
  bool IsChatInputFocused() const { return chatInputFocused; }
  void OnHotKey(intptr_t lParam);
  UIWindow* GetFocus() const { return focus; }
  void ClearChatInput();
  // The window of that id, made when missing; null when it cannot be made.
  UIWindow* MakeWindow(int windowId);
  void DeleteWindow(int windowId);
  // Whether a modal message box is waiting for its answer.
  bool IsModalOpen() const { return modalOpen; }

  // Stand-in state: what the answers are and which calls arrived.
  bool keyDownTaken = false;
  bool chatInputFocused = false;
  bool modalOpen = false;
  UIWindow* focus = nullptr;
  std::map<int, UIWindow*> windows;  // borrowed
  std::vector<std::string> calls;
};

extern UIWindowMgr g_windowMgr;
