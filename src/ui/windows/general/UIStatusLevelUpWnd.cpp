// The notice buttons at the screen's lower corners: window 21 opens the status window after a base level
// rose, window 49 the skill window after a job level rose or skill points came, window 150 the quest list.
#include "ui/windows/general/UIStatusLevelUpWnd.h"

#include "platform/CodePage.h"
#include "ui/UIButtons.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/general/UIStatusWnd.h"

#include <algorithm>

void UIStatusLevelUpWnd::OnCreate(int, int) {
  auto* b = new UIBitmapButton();
  const char* up = plat::Cp949("유저인터페이스\\basic_interface\\lv_up_off.bmp");
  b->SetBitmapName(up, 0);
  b->SetBitmapName(up, 1);
  b->SetBitmapName(plat::Cp949("유저인터페이스\\basic_interface\\lv_up_on.bmp"), 2);
  b->Create(b->GetUpWidth(), b->GetUpHeight());
  b->SetId(kButton);
  AddChild(b);
}

// The button stands in its corner of the screen's foot, but not over the chat's lines and buttons: where
// the chat window, a sub chat window or their switches cover the corner, the button stands on that
// window's top edge instead, and follows it as it grows, shrinks or moves.
void UIStatusLevelUpWnd::OnProcess() {
  int y = g_windowMgr.GetRendererHeight() - m_h;
  for (bool lifted = true; lifted && y > 0;) {
    lifted = false;
    for (int id : {WID_CHAT, WID_SUB_CHAT, WID_SUB_CHAT_BATTLE, WID_SUB_CHAT_TOGGLE}) {
      const UIWindow* chat = g_windowMgr.FindWindow(id);
      if (!chat || !chat->GetShow()) continue;
      const bool covers = m_x < chat->GetX() + chat->GetWidth() && chat->GetX() < m_x + m_w &&
                          y < chat->GetY() + chat->GetHeight() && chat->GetY() < y + m_h;
      if (covers && chat->GetY() - m_h < y) {
        y = std::max(0, chat->GetY() - m_h);
        lifted = true;
      }
    }
  }
  if (y != m_y) Move(m_x, y);
}

void UIStatusLevelUpWnd::Open() {
  UIWindow* status = g_windowMgr.MakeWindow(WID_STATUS);
  if (!status) return;
  // A status window folded to its title strip unfolds.
  if (status->GetHeight() == 17) status->SendMsg(this, UM_COMMAND, UIStatusWnd::kLayout, 0, 0, 0);
  g_windowMgr.BringToFront(status);
}

void UISkillLevelUpWnd::Open() {
  if (UIWindow* skills = g_windowMgr.MakeWindow(WID_SKILL_LIST)) g_windowMgr.BringToFront(skills);
}

void UIQuestNoticeWnd::Open() {
  // Making the quest list deletes this button.
  if (UIWindow* quests = g_windowMgr.MakeWindow(WID_QUEST)) g_windowMgr.BringToFront(quests);
}

intptr_t UIStatusLevelUpWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2,
                                     intptr_t val3, intptr_t val4) {
  if (message == UM_COMMAND) {
    if (val1 == kButton) Open();
    return 0;
  }
  return UIWindow::SendMsg(sender, message, val1, val2, val3, val4);
}
