// The Escape menu of a living character and the two death menus: back to character selection, restart,
// quit, cancel.
#include "ui/windows/UIEscMenuWnd.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "platform/CodePage.h"
#include "ui/UIButtons.h"
#include "ui/UIWindowMgr.h"

#include <string>

namespace {

// Mode messages of the menus.
constexpr int kReqRestart = 27;  // with 0: restart here, 1: character selection
constexpr int kEscMenuQuit = 101;
constexpr int kReqRevive = 266;  // revival by the special item

struct MenuButton {
  int window;
  const char* bitmap;
  int id, x, y;
};

constexpr MenuButton kButtons[] = {
    {48, "esc_01", 154, 29, 30},  {48, "esc_03", 155, 29, 61},  {48, "esc_02", 119, 29, 96},
    {19, "esc_04", 154, 29, 22},  {19, "esc_01", 186, 29, 45},  {19, "esc_03", 185, 29, 68},
    {19, "esc_02", 119, 29, 96},  {136, "esc_05", 287, 29, 22}, {136, "esc_04", 154, 29, 45},
    {136, "esc_01", 186, 29, 68}, {136, "esc_03", 185, 29, 91}, {136, "esc_02", 119, 29, 119},
};

void SendModeMsg(int message, intptr_t value) {
  if (CMode* mode = g_modeMgr.GetCurMode()) mode->SendMsg(message, value, 0, 0);
}

}  // namespace

void UIEscMenuWnd::OnCreate(int, int) {
  for (const MenuButton& b : kButtons) {
    if (b.window != m_windowId) continue;
    AddLetteredButton(this, plat::Cp949((std::string("유저인터페이스\\") + b.bitmap).c_str()), b.x, b.y,
                      b.id);
  }
}

void UIEscMenuWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  const char* back = m_windowId == 136 ? "유저인터페이스\\win_msgbox1.bmp" : "유저인터페이스\\win_msgbox.bmp";
  DrawBitmap(0, 0, LoadUIBitmap(plat::Cp949(back)), false);
}

void UIEscMenuWnd::Choose(int controlId) {
  const int window = m_windowId;
  // The window goes first; the message then reaches the mode with the menu closed.
  g_windowMgr.DeleteWindow(window);
  switch (controlId) {
    case 154:
      SendModeMsg(kReqRestart, window == 48 ? 1 : 0);
      break;
    case 186:
      SendModeMsg(kReqRestart, 1);
      break;
    case 155:
    case 185:
      SendModeMsg(kEscMenuQuit, 0);
      break;
    case 287:
      SendModeMsg(kReqRevive, 0);
      break;
    default:
      break;
  }
}

intptr_t UIEscMenuWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                               intptr_t val4) {
  if (message == UM_ENTER) {
    Choose(m_windowId == 48 ? 155 : 186);
    return 0;
  }
  if (message == UM_COMMAND) {
    for (const MenuButton& b : kButtons) {
      if (b.window == m_windowId && b.id == val1) {
        Choose(b.id);
        break;
      }
    }
    return 0;
  }
  return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
}
