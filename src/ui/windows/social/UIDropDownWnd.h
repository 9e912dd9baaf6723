// The drop-down holder: a frame around one list control that takes every message for it and reports the
// chosen row to the list's owner window.
#pragma once

#include "ui/UIFrameWnd.h"

class UIComboListBox;

class UIDropDownWnd : public UIFrameWnd {
 public:
  void Resize(int width, int height) override;
  void OnCreate(int width, int height) override;
  void OnDraw() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  UIComboListBox* GetList() const { return m_list; }

 private:
  UIComboListBox* m_list = nullptr;  // child, owned by the window tree
};
