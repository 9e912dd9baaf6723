// The e-mail entry box of a character delete: the confirmation text the character server checks, typed into
// a masked edit and handed to the login mode on OK.
#include "ui/windows/UIEmailInputWnd.h"

#include "app/ClientInfo.h"
#include "app/LoginMessages.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/MsgStr.h"
#include "platform/CodePage.h"
#include "ui/UIButtons.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIWindowMgr.h"

void UIEmailInputWnd::OnCreate(int w, int h) {
  m_edit = new UIEditCtrl();
  m_edit->m_maxLength = kMaxLength;
  m_edit->m_passwordChar = '*';
  m_edit->SetBackColor(232, 232, 232);
  m_edit->Create(w - 77, 16);
  m_edit->Move(15, 22);
  // The text confirmed last time, empty at first.
  CMode* mode = g_modeMgr.GetCurMode();
  if (const char* last =
          mode ? reinterpret_cast<const char*>(mode->SendMsg(MM_LOGIN_GET_DELETE_TEXT, 0, 0, 0)) : nullptr)
    m_edit->SetText(last);
  AddChild(m_edit);
  AddBitmapButton(this, plat::Cp949("유저인터페이스\\btn_ok"), w - 55, h - 32, ID_OK);
  g_windowMgr.SetFocus(m_edit);
  m_edit->SelectAll();
  SetDefaultCommands(ID_OK, m_defCmd2);
}

void UIEmailInputWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  DrawSysBoxFrame(0, 0, 0, 0);
  DrawText(15, 6, GetPrompt(), 0, 0, 12, 0);
}

const char* UIEmailInputWnd::GetPrompt() { return MsgStr(g_serviceType == 0 ? 302 : 299); }

intptr_t UIEmailInputWnd::SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                                  intptr_t v4) {
  if (message != UM_COMMAND) return UIFrameWnd::SendMsg(sender, message, v1, v2, v3, v4);
  if (CMode* mode = g_modeMgr.GetCurMode(); v1 == ID_OK && m_edit && mode)
    mode->SendMsg(MM_LOGIN_SET_DELETE_TEXT, reinterpret_cast<intptr_t>(m_edit->GetText()), 0, 0);
  if (g_windowMgr.GetModalBox() == this) g_windowMgr.SetModalResult(static_cast<int>(v1));
  return 0;
}
