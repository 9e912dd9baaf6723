// A plain text box with OK and Cancel; either button closes it.
#include "ui/windows/general/UIOkCancelNoticeWnd.h"

#include "platform/CodePage.h"
#include "ui/UIButtons.h"
#include "ui/UIListBox.h"
#include "ui/UIWindowMgr.h"

namespace {
// Shows the text that UM_SETTEXT brings in a viewer child, and closes on either button without
// reporting which one was pressed. OnCreate makes the viewer, so a text can be set only after it.
constexpr int kWrapBytes = 26;  // a line of the 200-pixel box
}  // namespace

void UIOkCancelNoticeWnd::OnCreate(int w, int h) {
  AddBitmapButton(this, plat::Cp949("유저인터페이스\\btn_ok"), w - 91, h - 24, ID_OK);
  AddBitmapButton(this, plat::Cp949("유저인터페이스\\btn_cancel"), w - 46, h - 24, ID_CANCEL);
  SetDefaultCommands(ID_OK, ID_CANCEL);
  m_textViewer = new UITextViewer();
  m_textViewer->Create(w - 20, h - 50);
  m_textViewer->Move(10, 15);
  AddChild(m_textViewer);
}

void UIOkCancelNoticeWnd::OnDraw() { DrawSysBoxFrame(0, 0, m_w, m_h); }

intptr_t UIOkCancelNoticeWnd::SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                                      intptr_t v4) {
  if (message == UM_SETTEXT) {
    // Cleared before the null test, so a null text empties the box.
    m_textViewer->Clear();
    if (v1) m_textViewer->SendMsg(this, UM_SETTEXT, v1, kWrapBytes, 0, 0);
    return 0;
  }
  if (message == UM_COMMAND) {
    // Deletes by pointer, so this very box goes; other commands are swallowed.
    if (v1 == ID_OK || v1 == ID_CANCEL) g_windowMgr.PostDelete(this);
    return 0;
  }
  return UIFrameWnd::SendMsg(sender, message, v1, v2, v3, v4);
}
