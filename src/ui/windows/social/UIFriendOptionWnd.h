// The friend options (window 68): three switches for whispers that arrive, kept in the session's user
// options.
#pragma once

#include "ui/UIFrameWnd.h"

#include <cstdint>

class UICheckBox;
struct UIWndInfo;

class UIFriendOptionWnd : public UIFrameWnd {
 public:
  static constexpr int kSwitchCount = 3;

  void OnCreate(int width, int height) override;
  void OnDraw() override;
  void StoreInfo() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  UICheckBox* GetSwitch(int i) const { return m_boxes[i]; }

 private:
  UIWndInfo* m_record = nullptr;  // the window manager's record
  UICheckBox* m_boxes[kSwitchCount] = {};
};
