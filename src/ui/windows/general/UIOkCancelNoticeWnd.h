// A plain text box with OK and Cancel; either button closes it.
#pragma once

#include "ui/UIFrameWnd.h"

class UITextViewer;

class UIOkCancelNoticeWnd : public UIFrameWnd {
 public:
  void OnCreate(int width, int height) override;
  void OnDraw() override;
  // UM_SETTEXT (value 1 = the text) shows the text; OK and Cancel close the box.
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  const UITextViewer* GetViewer() const { return m_textViewer; }

 private:
  UITextViewer* m_textViewer = nullptr;  // child, owned by the window tree
};
