// The graffiti box: the text a ground-writing skill leaves on the cell the player chose, sent with the skill.
#pragma once

#include "ui/UIFrameWnd.h"

#include <cstdint>

class UIEditCtrl;

class UIRecordMessageWnd : public UIFrameWnd {
 public:
  // The skill record's message: skill id, cell x, cell y, skill level.
  enum : int { UM_SET_SKILLPOS = 68 };
  static constexpr int kMaxText = 78;

  void OnCreate(int width, int height) override;
  void OnDraw() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  UIEditCtrl* GetEdit() const { return m_edit; }

 private:
  int32_t m_skill[4] = {};
  UIEditCtrl* m_edit = nullptr;  // child, owned by the window tree
};
