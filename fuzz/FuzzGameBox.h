// The game's own modal boxes for fuzz targets that run its frames: each counts as a box the input showed.
#pragma once

#include "FuzzBoxes.h"
#include "platform/Keys.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowMgr.h"

// Follows the modal box a target answers from the window manager's modal frame.
class GameBoxWatch {
 public:
  // The frames the open box has stood before this one: 0 when it is new, and then it is counted.
  int Frame() {
    if (g_windowMgr.GetModalBox() != m_box) {
      m_box = g_windowMgr.GetModalBox();
      m_frames = 0;
      CountGameBox();
    }
    return m_frames++;
  }
  // Once the box has its answer, a later box may take its address.
  void AfterAnswer() {
    if (g_windowMgr.GetModalResult() != 0) m_box = nullptr;
  }

 private:
  const UIWindow* m_box = nullptr;  // the box being answered; null once the last one is
  int m_frames = 0;
};

// A modal box of the game stops it until the player answers, as a system box does: each is counted, and
// answered by Enter (its default choice), failing that cancelled. Installed as the window manager's modal
// frame.
inline void AnswerGameBoxByEnter() {
  static GameBoxWatch watch;
  if (watch.Frame() == 0)
    g_windowMgr.OnKeyDown(plat::VK_RETURN, 0, 1);
  else
    g_windowMgr.SetModalResult(ID_CANCEL);
  watch.AfterAnswer();
}
