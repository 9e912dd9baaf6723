// The notice buttons at the screen's lower corners: window 21 opens the status window after a base level
// rose, window 49 the skill window after a job level rose or skill points came, window 150 the quest list.
#pragma once

#include "ui/UIWindow.h"

class UIStatusLevelUpWnd : public UIWindow {
 public:
  static constexpr int kSize = 43;
  static constexpr int kButton = 126;

  void OnCreate(int width, int height) override;
  void OnProcess() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

 protected:
  // What the button opens.
  virtual void Open();
};

class UISkillLevelUpWnd : public UIStatusLevelUpWnd {
 protected:
  void Open() override;
};

// Drawn with the level-up button's picture: no picture of its own is known for the quest notice.
class UIQuestNoticeWnd : public UIStatusLevelUpWnd {
 protected:
  void Open() override;
};
