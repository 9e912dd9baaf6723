// The two-cell switch beside the collapsed chat window that turns the normal and battle sub chat windows on
// and off.
#pragma once

#include "ui/UIFrameWnd.h"

class UISubChatToggleWnd : public UIFrameWnd {
 public:
  // Commands: follow the chat window's corner, act as a click on a cell, show or hide the sub windows.
  enum : int { kFollow = 131, kCell = 136, kRefresh = 205 };
  static constexpr int kCellSize = 32;

  void OnCreate(int width, int height) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

 private:
  void Flip(int cell);
  void ShowSubWindows();
};
