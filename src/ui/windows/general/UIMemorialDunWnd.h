// The memorial dungeon window (window 144): the reserved dungeon's name with its state, the queue rank, the
// time by which to enter or the mission's time limit.
#pragma once

#include "ui/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <vector>

class UIMemorialDunWnd : public UIFrameWnd {
 public:
  static constexpr int kBaseButton = 134;

  void Move(int x, int y) override;
  void OnCreate(int width, int height) override;
  void OnDraw() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

 private:
  void DrawCentred(int y, const std::string& text);
  std::vector<std::string> m_lines;  // reused for the wrapped notice
};
