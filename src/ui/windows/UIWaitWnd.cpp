// The wait box of the login steps: a text and a Cancel button that asks the mode to stop waiting.
#include "ui/windows/UIWaitWnd.h"

#include "app/LoginMessages.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/MsgStr.h"
#include "platform/CodePage.h"
#include "ui/SkinMgr.h"
#include "ui/UIButtons.h"
#include "ui/UIListBox.h"

namespace {
// Builds a message box whose text can be replaced while it is open. Pressing Cancel only notifies
// the current mode; the window does not close itself, so closing is left to others.
constexpr int kWrapWidth = 38;
}  // namespace

void UIWaitWnd::OnCreate(int w, int h) {
  m_cancel = AddBitmapButton(this, plat::Cp949("유저인터페이스\\btn_cancel"), 0, 50, ID_CANCEL);
  // The button's width is known only once it exists, hence the second placement: in a window 280
  // wide, a button of 42 goes to x = 119.
  m_cancel->Move((w - m_cancel->GetWidth()) / 2, 50);
  m_viewer = new UITextViewer();
  m_viewer->Create(w - 20, h - 55);
  m_viewer->Move(10, 22);
  m_viewer->m_transparent = 0;
  m_viewer->SetSkinBackColor(2, 2);
  AddChild(m_viewer);
  SetText(MsgStr(121));
}

void UIWaitWnd::SetText(const char* text) {
  // Text set before OnCreate has made the viewer is dropped.
  if (!m_viewer) return;
  m_viewer->Clear();
  m_viewer->SendMsg(this, UM_SETTEXT, reinterpret_cast<intptr_t>(text ? text : ""), kWrapWidth, 0, 0);
  Invalidate();
}

void UIWaitWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  DrawBitmap(0, 0, LoadUIBitmap(plat::Cp949("유저인터페이스\\win_msgbox.bmp")), false);
}

intptr_t UIWaitWnd::SendMsg(UIWindow*, int message, intptr_t v1, intptr_t, intptr_t, intptr_t) {
  if (message == UM_COMMAND && v1 == ID_CANCEL) {
    if (CMode* mode = g_modeMgr.GetCurMode()) mode->SendMsg(MM_LOGIN_CANCEL_WAIT, 0, 0, 0);
  } else if (message == UM_MOVE_CANCEL_BUTTON && m_cancel) {
    m_cancel->Move((m_w - m_cancel->GetWidth()) / 2, m_h - m_cancel->GetHeight() - 5);
    Invalidate();
  }
  // Messages not handled above end here with 0 and are not passed to the base class.
  return 0;
}
