// The away message box: the text answered automatically to whispers while the player is away.
#include "ui/windows/social/UIAutoReplyWnd.h"

#include "app/MsgStr.h"
#include "session/Session.h"
#include "ui/UIButtons.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"
#include "ui/windows/social/ChatWndParts.h"

namespace {

// Edits the session's automatic reply text in a single edit box. Creation fills the box from the
// session, and the OK command writes the text back, prints a chat notice and deletes the window.
// Until OK arrives the session keeps its old text.
constexpr int kMsgPrompt = 944, kMsgAwayOn = 942;
constexpr uint32_t kNoticeColor = 0x64FFFF;

}  // namespace

void UIAutoReplyWnd::OnCreate(int width, int height) {
  m_edit = new UIEditCtrl();
  m_edit->Create(width - 77, 16);
  m_edit->Move(15, 22);
  m_edit->m_maxLength = kMaxText;
  m_edit->SetBackColor(232, 232, 232);
  m_edit->SetText(g_session.m_autoReplyText.c_str());
  AddChild(m_edit);
  AddBitmapButton(this, UIPicture("btn_ok"), width - 55, height - 32, ID_OK);
  SetDefaultCommands(ID_OK, ID_DEFAULT);
  g_windowMgr.SetFocus(m_edit);
  // Selecting the whole old text lets the first typed character replace it.
  m_edit->SelectAll();
}

void UIAutoReplyWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  DrawSysBoxFrame(0, 0, m_w, m_h);
  DrawText(15, 6, MsgStr(kMsgPrompt), 0, 0, 12, 0);
  // The box keeps the keyboard while it is shown.
  if (g_windowMgr.GetFocus() != m_edit) g_windowMgr.SetFocus(m_edit);
}

intptr_t UIAutoReplyWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                                 intptr_t val4) {
  if (message != UM_COMMAND) return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
  if (val1 != ID_OK) return 0;
  // The text is taken before DeleteWindow, because the edit box is a child and goes with the
  // window. An empty text is stored too, and the notice still appears.
  g_session.m_autoReplyText = m_edit->GetText();
  ShowChatNotice(MsgStr(kMsgAwayOn), kNoticeColor);
  g_windowMgr.FocusFirst();
  g_windowMgr.DeleteWindow(WID_AUTO_REPLY);
  return 0;
}
