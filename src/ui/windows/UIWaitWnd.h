// The wait box of the login steps: a text and a Cancel button that asks the mode to stop waiting.
#pragma once

#include "ui/UIFrameWnd.h"

class UITextViewer;
class UIBitmapButton;

class UIWaitWnd : public UIFrameWnd {
 public:
  UIWaitWnd() = default;
  ~UIWaitWnd() override = default;

  void OnCreate(int width, int height) override;
  void OnDraw() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  // Replaces the shown text.
  void SetText(const char* text);
  const UITextViewer* GetViewer() const { return m_viewer; }
  const UIBitmapButton* GetCancel() const { return m_cancel; }

 private:
  UITextViewer* m_viewer = nullptr;  // children, owned by the window tree
  UIBitmapButton* m_cancel = nullptr;
};
