// The map loading screen's progress bar; it also chooses the loading picture drawn behind every window.
#pragma once

#include "ui/UIFrameWnd.h"

#include <string>
#include <vector>

class UIProgressBar;

enum : int { UM_LOADING_PROGRESS = 17 };

// The loading picture for this map load: a random entry with the random switch on, else the entries in
// turn followed by the default picture. counter walks the list from one load to the next.
std::string ChooseLoadingPicture(const std::vector<std::string>& pictures, bool random, uint32_t* counter);

class UILoadingWnd : public UIFrameWnd {
 public:
  void OnCreate(int width, int height) override;
  void OnDraw() override {}
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  const UIProgressBar* GetBar() const { return m_bar; }

 private:
  UIProgressBar* m_bar = nullptr;  // child, owned by the window tree
};
