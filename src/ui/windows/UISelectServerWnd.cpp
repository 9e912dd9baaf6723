// The list window of the login flow: services, sub-services or game servers, with OK, Cancel and Exit.
#include "ui/windows/UISelectServerWnd.h"

#include "app/ClientInfo.h"
#include "app/LoginMessages.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/MsgStr.h"
#include "app/Sound.h"
#include "platform/CodePage.h"
#include "platform/Settings.h"
#include "res/Res.h"
#include "ui/UIButtons.h"
#include "ui/UIListBox.h"
#include "ui/UIWindowMgr.h"

namespace {

// Shows a list of rows and reports the chosen row number to the current mode, under a message
// number that the mode's side supplies. UM_SELECTLIST_SETUP stores that message and the name of
// the settings value holding the last choice. The rows are added with AddRow, and
// UM_LIST_SETCURSEL then selects the remembered one. OK ends in Choose, which reports and saves
// the row, while Cancel and Exit send the mode fixed messages.
constexpr int kExit = 155;

// Without a current mode the message is dropped and the result is 0.
intptr_t ToMode(int message, intptr_t v1 = 0) {
  CMode* mode = g_modeMgr.GetCurMode();
  return mode ? mode->SendMsg(message, v1, 0, 0) : 0;
}

}  // namespace

void UISelectServerWnd::OnCreate(int w, int h) {
  m_list = new UITooltipListBox();
  m_list->Create(w - 24, h - 55);
  m_list->Move(12, 22);
  m_list->SetId(ID_OK);
  m_list->m_backRed = m_list->m_backGreen = m_list->m_backBlue = 240;
  AddChild(m_list);
  const std::string folder = plat::Cp949("유저인터페이스\\");
  AddBitmapButton(this, folder + "btn_ok", 189, h - 24, ID_OK);
  AddBitmapButton(this, folder + "btn_cancel", 234, h - 24, ID_CANCEL);
  // Outside the window until the mode moves it in over Cancel.
  m_exit = AddBitmapButton(this, folder + "login_interface\\btn_exit", 434, h - 24, kExit);
  SetDefaultCommands(ID_OK, 0);
}

void UISelectServerWnd::AddRow(const char* text, const char* balloon) {
  if (!m_list) return;
  m_list->AddRow(text ? text : "");
  // A row without a balloon still gets an empty entry, so that balloon i keeps belonging to row i.
  m_list->m_balloonTexts.push_back(balloon ? balloon : "");
  Invalidate();
}

void UISelectServerWnd::Choose() {
  const int row = m_list ? m_list->m_selected : -1;
  // With no list or no selection row is -1, and OK then does nothing: the window stays open.
  if (row < 0 || row >= m_list->GetCount()) return;
  // Members are still used below, so this relies on the deletion being deferred and not done on
  // the spot.
  g_windowMgr.PostDelete(this);
  ToMode(m_message, row);
  PlayWave(plat::Cp949("버튼소리.wav"), 0, 0, 0, 250, 40, 1.0f);
  m_remembered = row;
  plat::Settings().SetDword(GetProductKey(), m_valueName, static_cast<uint32_t>(row));
}

intptr_t UISelectServerWnd::SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                                    intptr_t v4) {
  switch (message) {
    case UM_SELECTLIST_SETUP: {
      m_message = static_cast<int>(v1);
      m_valueName = v2 ? reinterpret_cast<const char*>(v2) : "";
      // The service type is only the fallback; a value found in the settings replaces it.
      m_remembered = g_serviceType;
      uint32_t value = 0;
      if (plat::Settings().QueryDword(GetProductKey(), m_valueName, value))
        m_remembered = static_cast<int>(value);
      return 0;
    }
    case UM_LIST_SETCURSEL:
      // Needs the setup message first, since that is what fills m_remembered.
      if (m_list) m_list->SendMsg(this, UM_LIST_SELECTROW, m_remembered, 0, 0, 0);
      return 0;
    case UM_MOVE_EXIT_BUTTON:
      // 234 is the x of the Cancel button; the y stays as created.
      if (m_exit) m_exit->Move(234, m_exit->GetY());
      Invalidate();
      return 0;
    case UM_KEY_UP:
    case UM_KEY_DOWN:
      return m_list ? m_list->SendMsg(this, message, v1, v2, v3, v4) : 0;
    case UM_COMMAND:
      if (v1 == ID_OK) {
        Choose();
      } else if (v1 == ID_CANCEL) {
        g_windowMgr.PostDelete(this);
        ToMode(MM_LOGIN_BACK);
      } else if (v1 == kExit && g_windowMgr.ErrorMsg(MsgStr(17), 2, 1) == ID_YES) {
        ToMode(MM_QUIT);
        g_windowMgr.PostDelete(this);
      }
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, v1, v2, v3, v4);
  }
}

void UISelectServerWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  const char* title = plat::Cp949("유저인터페이스\\login_interface\\win_service.bmp");
  const char* philippine = plat::Cp949("유저인터페이스\\login_interface\\win_service_ph.bmp");
  // The title changes only if this bitmap really loads; otherwise the general one is drawn.
  if (g_serviceType == 7 && LoadUIBitmap(philippine)) title = philippine;
  DrawBitmap(0, 0, LoadUIBitmap(title), false);
  DrawBgBitmap(17, nullptr);
  DrawButtonBar(2);
}
