// The login screens' first question: a text with OK, which sends the login mode its message, and Cancel,
// which quits.
#pragma once

#include "ui/UIFrameWnd.h"

class UITextViewer;

class UILoginYesNoWnd : public UIFrameWnd {
 public:
  void OnCreate(int width, int height) override;
  void OnDraw() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  int GetOkMessage() const { return m_okMessage; }
  const UITextViewer* GetViewer() const { return m_textViewer; }

 private:
  UITextViewer* m_textViewer = nullptr;  // child, owned by the window tree
  int m_okMessage = 30;
};
