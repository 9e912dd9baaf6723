// The Escape menu of a living character and the two death menus: back to character selection, restart,
// quit, cancel.
#pragma once

#include "ui/UIFrameWnd.h"

class UIEscMenuWnd : public UIFrameWnd {
 public:
  // Window 48 (Escape menu), 19 (death menu) or 136 (death menu with the
  // revival by the special item).
  explicit UIEscMenuWnd(int windowId) : m_windowId(windowId) {}
  ~UIEscMenuWnd() override = default;

  void OnCreate(int width, int height) override;
  void OnDraw() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  int GetWindowId() const { return m_windowId; }

 private:
  // Closes the menu and sends the button's mode message.
  void Choose(int controlId);

  int m_windowId;
};
