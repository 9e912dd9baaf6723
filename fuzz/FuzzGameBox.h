// The game's own modal boxes for fuzz targets that run its frames: each counts as a box the input showed.
#pragma once

#include "FuzzBoxes.h"
#include "platform/Keys.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowMgr.h"

// A modal box of the game stops it until the player answers, as a system box does: each is counted, and
// answered by Enter (its default choice), failing that cancelled. Installed as the window manager's modal
// frame.
inline void AnswerGameBoxByEnter() {
  static const UIWindow* box = nullptr;  // the box being answered; null once the last one is
  static int frames = 0;
  if (g_windowMgr.GetModalBox() != box) {
    box = g_windowMgr.GetModalBox();
    frames = 0;
    CountGameBox();
  }
  if (frames++ == 0)
    g_windowMgr.OnKeyDown(plat::VK_RETURN, 0, 1);
  else
    g_windowMgr.SetModalResult(ID_CANCEL);
  if (g_windowMgr.GetModalResult() != 0) box = nullptr;  // a later box may take its address
}
