// The number entry box: a prompt, a number field and OK, which hands the number to the current mode.
#include "ui/windows/UINumberInputWnd.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/MsgIds.h"
#include "platform/CodePage.h"
#include "ui/UIButtons.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIStaticText.h"
#include "ui/UIWindowMgr.h"

#include <string>

// Asks for a number and passes it to the current mode under a message chosen by the caller. Open
// builds the box, then configures it through its own messages, which act on the children OnCreate
// made. A command reads the field back through ReadNumber, which skips nothing and stops at the
// first character that is not a digit.
int UINumberInputWnd::ReadNumber(const char* text) {
  int value = 0;
  for (const char* p = text; p && *p >= '0' && *p <= '9'; ++p) {
    // The test comes before the multiplication, so value never passes 999999999 and cannot
    // overflow an int: "1234567890" gives 123456789.
    if (value > 99999999) break;  // more digits than the field holds
    value = value * 10 + (*p - '0');
  }
  return value;
}

UINumberInputWnd* UINumberInputWnd::Open(int x, int y, int modeMsg, const char* prompt, int number) {
  auto* box = new UINumberInputWnd;
  box->Create(kWidth, kHeight);
  box->Move(g_windowMgr.CenterX(x), g_windowMgr.ScaleY(y));
  g_windowMgr.AddWindow(box);
  // These messages follow Create because the text and number handlers do nothing while m_prompt
  // and m_edit are null.
  box->SendMsg(nullptr, UM_SET_MODEMSG, modeMsg, 0, 0, 0);
  box->SendMsg(nullptr, UM_SETTEXT, reinterpret_cast<intptr_t>(prompt), 0, 0, 0);
  box->SendMsg(nullptr, UM_SET_NUMBER, number, 0, 0, 0);
  return box;
}

void UINumberInputWnd::OnCreate(int w, int h) {
  m_prompt = new UIStaticText();
  m_prompt->Create(w - 30, 15);
  m_prompt->Move(15, 6);
  AddChild(m_prompt);
  m_edit = new UIEditCtrl();
  m_edit->m_maxLength = kMaxDigits;
  m_edit->SetBackColor(232, 232, 232);
  m_edit->Create(80, 16);
  m_edit->Move(15, 22);
  AddChild(m_edit);
  AddBitmapButton(this, std::string(plat::Cp949("유저인터페이스\\")) + "btn_ok", w - 55, h - 32, ID_OK);
  SetDefaultCommands(ID_OK, 0);
  g_windowMgr.SetFocus(m_edit);
  m_edit->SelectAll();
}

void UINumberInputWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  DrawSysBoxFrame(0, 0, m_w, m_h);
}

intptr_t UINumberInputWnd::SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                                   intptr_t v4) {
  switch (message) {
    case UM_SET_MODEMSG:
      m_modeMsg = static_cast<int>(v1);
      return 0;
    case UM_SETTEXT:
      if (m_prompt) m_prompt->SetText(reinterpret_cast<const char*>(v1), 0);
      return 0;
    case UM_SET_NUMBER:
      if (m_edit) {
        m_edit->SetText(std::to_string(static_cast<int>(v1)).c_str());
        // Selecting the whole text lets typing replace the starting number.
        m_edit->SelectAll();
      }
      return 0;
    case UM_COMMAND:
      // The number is sent before the box is queued for deletion; any other command, or a zero
      // mode message, just closes it.
      if (v1 == ID_OK && m_modeMsg != 0 && m_edit) {
        if (CMode* mode = g_modeMgr.GetCurMode())
          mode->SendMsg(m_modeMsg, ReadNumber(m_edit->GetText()), 0, 0);
      }
      g_windowMgr.PostDelete(this);
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, v1, v2, v3, v4);
  }
}
