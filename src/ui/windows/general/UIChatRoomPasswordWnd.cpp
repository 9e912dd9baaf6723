// The password of a private chat room the player wants to join, in the count dialog's small box.
#include "ui/windows/general/UIChatRoomPasswordWnd.h"

#include "app/MsgStr.h"
#include "platform/CodePage.h"
#include "ui/UIButtons.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIStaticText.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"

#include <string>

namespace {

constexpr int kMargin = 15;       // the prompt's and the edit box's room from the left edge
constexpr int kOkFromRight = 55;  // where the OK button stands, from the right edge

}  // namespace

void UIChatRoomPasswordWnd::OnCreate(int w, int h) {
  // The box widens to keep its whole prompt on its line, clear of the OK button, in the service's font.
  const int wanted = kMargin + GetTextWidth(MsgStr(15), 0, 0, 12, 0) + 4 + kOkFromRight;
  if (wanted > w) Resize(w = wanted, h);
  m_edit = new UIEditCtrl();
  m_edit->m_maxLength = kMaxPassword;
  m_edit->m_passwordChar = '*';
  m_edit->SetBackColor(232, 232, 232);
  m_edit->Create(90, 16);
  m_edit->Move(kMargin, 22);
  AddChild(m_edit);
  m_name = new UIStaticText();
  m_name->Create(w - 2 * kMargin, 15);
  m_name->Move(kMargin, 6);
  m_name->SetText(MsgStr(15), 0);
  AddChild(m_name);
  AddBitmapButton(this, std::string(plat::Cp949("유저인터페이스\\")) + "btn_ok", w - kOkFromRight, h - 32,
                  ID_OK);
  SetDefaultCommands(ID_OK, ID_DEFAULT);
  g_windowMgr.SetFocus(m_edit);
  m_edit->SelectAll();
}

intptr_t UIChatRoomPasswordWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2,
                                        intptr_t val3, intptr_t val4) {
  switch (message) {
    case kSetRoom:
      m_roomId = static_cast<int32_t>(val1);
      return 0;
    case UM_COMMAND:
      if (val1 == ID_OK) {
        const std::string password = m_edit ? m_edit->GetText() : "";
        SendGameMsg(MM_REQ_ENTER_CHATROOM, m_roomId, reinterpret_cast<intptr_t>(password.c_str()));
        g_windowMgr.DeleteWindow(WID_CHAT_ROOM_PASSWORD);
      }
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}
