// The login screens' first question: a text with OK, which sends the login mode its message, and Cancel,
// which quits.
#include "ui/windows/UILoginYesNoWnd.h"

#include "app/LoginMessages.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/MsgStr.h"
#include "platform/CodePage.h"
#include "ui/UIButtons.h"
#include "ui/UIListBox.h"

namespace {
constexpr int kWrapWidth = 38;
}  // namespace

void UILoginYesNoWnd::OnCreate(int w, int h) {
  AddBitmapButton(this, plat::Cp949("유저인터페이스\\btn_ok"), 189, 96, ID_OK);
  AddBitmapButton(this, plat::Cp949("유저인터페이스\\btn_cancel"), 234, 96, ID_CANCEL);
  SetDefaultCommands(ID_OK, ID_DEFAULT);
  m_textViewer = new UITextViewer();
  m_textViewer->Create(w - 20, h - 55);
  m_textViewer->Move(10, 22);
  AddChild(m_textViewer);
  m_textViewer->Clear();
  m_textViewer->SendMsg(this, UM_SETTEXT, reinterpret_cast<intptr_t>(MsgStr(0)), kWrapWidth, 0, 0);
}

void UILoginYesNoWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  DrawBitmap(0, 0, LoadUIBitmap(plat::Cp949("유저인터페이스\\win_msgbox.bmp")), false);
}

intptr_t UILoginYesNoWnd::SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                                  intptr_t v4) {
  if (message == UM_SET_MODEMSG) {
    m_okMessage = static_cast<int>(v1);
    return 0;
  }
  if (message == UM_COMMAND) {
    CMode* mode = g_modeMgr.GetCurMode();
    if (!mode) return 0;
    // The box stays open after OK: the mode's next sub-state removes every window.
    if (v1 == ID_OK) mode->SendMsg(m_okMessage, 0, ID_OK, 0);
    if (v1 == ID_CANCEL) mode->SendMsg(MM_QUIT, 0, 0, 0);
    return 0;
  }
  return UIFrameWnd::SendMsg(sender, message, v1, v2, v3, v4);
}
