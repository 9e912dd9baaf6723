// The two-cell switch beside the collapsed chat window that turns the normal and battle sub chat windows on
// and off.
#include "ui/windows/social/UISubChatToggleWnd.h"

#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/social/ChatWndParts.h"
#include "ui/windows/social/UIChatWnd.h"

#include <algorithm>

void UISubChatToggleWnd::OnCreate(int, int) { Resize(2 * kCellSize, kCellSize); }

void UISubChatToggleWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  const bool normal = g_windowMgr.m_normalSubChat != 0, battle = g_windowMgr.m_battleSubChat != 0;
  DrawBitmap(0, 0, LoadUIBitmap(BasicUIPicture(normal ? "st_a.tga" : "st_b.tga").c_str()), true);
  DrawBitmap(kCellSize, 0, LoadUIBitmap(BasicUIPicture(battle ? "bt_a.tga" : "bt_b.tga").c_str()), true);
}

void UISubChatToggleWnd::Flip(int cell) {
  uint8_t& flag = cell == 0 ? g_windowMgr.m_normalSubChat : g_windowMgr.m_battleSubChat;
  flag = flag ? 0 : 1;
  ShowSubWindows();
  Invalidate();
}

void UISubChatToggleWnd::OnLBtnDown(int x, int) { Flip(x >= 1 && x <= kCellSize ? 0 : 1); }

void UISubChatToggleWnd::ShowSubWindows() {
  const bool shown = m_show != 0;
  if (UIWindow* normal = g_windowMgr.FindWindow(WID_SUB_CHAT))
    normal->SetShow(shown && g_windowMgr.m_normalSubChat ? 1 : 0);
  if (UIWindow* battle = g_windowMgr.FindWindow(WID_SUB_CHAT_BATTLE))
    battle->SetShow(shown && g_windowMgr.m_battleSubChat ? 1 : 0);
}

intptr_t UISubChatToggleWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2,
                                     intptr_t val3, intptr_t val4) {
  if (message != UM_COMMAND) return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
  switch (val1) {
    case kFollow: {
      // Beside the collapsed chat window's right end. Where the screen ends there, the switches (the only
      // way back to the log) would lie past its edge: they stand at the screen's edge just above the typing
      // line instead, clear of its buttons.
      const int x = static_cast<int>(val2), bottom = static_cast<int>(val3);
      const int right = g_windowMgr.GetRendererWidth() - m_w;
      if (x <= right)
        UIWindow::Move(x, bottom - kCellSize);
      else
        UIWindow::Move(std::max(0, right), bottom - UIChatWnd::kInputHeight - kCellSize);
      break;
    }
    case kCell:
      Flip(val2 == 0 ? 0 : 1);
      break;
    case kRefresh:
      ShowSubWindows();
      break;
    default:
      break;
  }
  return 0;
}
