// The cart looks a merchant may choose, as many as the base level allows; a click sends the choice.
#pragma once

#include "ui/UIFrameWnd.h"

class UICartListWnd : public UIFrameWnd {
 public:
  static constexpr int kFirstLookId = 9000;

  void OnCreate(int width, int height) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnMouseMove(int x, int y) override;
  void OnLBtnUp(int x, int y) override;
  void OnProcess() override {}
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  // The number of cart looks of a base level (1 to 5).
  static int LooksForLevel(int baseLevel);

 private:
  bool m_dragging = false;  // the press began in the title strip
};
