// The away message box: the text answered automatically to whispers while the player is away.
#pragma once

#include "ui/UIFrameWnd.h"

class UIEditCtrl;

class UIAutoReplyWnd : public UIFrameWnd {
 public:
  static constexpr int kMaxText = 100;

  void OnCreate(int width, int height) override;
  void OnDraw() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  UIEditCtrl* GetEdit() const { return m_edit; }

 private:
  UIEditCtrl* m_edit = nullptr;  // child, owned by the window tree
};
