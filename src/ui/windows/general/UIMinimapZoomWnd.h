// The two small buttons beside the minimap that change its zoom factor, kept by the window manager (1 to 4).
#pragma once

#include "ui/UIWindow.h"

class UIMinimapZoomWnd : public UIWindow {
 public:
  enum : int { kPlus = 150, kMinus = 151 };
  static constexpr float kMinZoom = 1.0f, kMaxZoom = 4.0f;

  void OnCreate(int width, int height) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;
};
