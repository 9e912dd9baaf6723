// The message a murvel-box trap will hold, typed when the trap is placed and sent with its placement.
#pragma once

#include "ui/UIFrameWnd.h"

#include <cstdint>

class UIEditCtrl;

class UITalkieBoxWnd : public UIFrameWnd {
 public:
  // Its own message: the placement record (skill id, cell x, cell y, skill level) by pointer.
  enum : int { UM_SET_SKILLPOS = 68 };
  static constexpr int kTextBytes = 78;

  void OnCreate(int width, int height) override;
  void OnDraw() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  UIEditCtrl* GetEdit() const { return m_edit; }

 private:
  int32_t m_placement[4] = {};   // skill id, x, y, level
  UIEditCtrl* m_edit = nullptr;  // a child
};
