// The NPC's menu: one row per choice, answered with the choice's number or, on Cancel, with 255.
#include "ui/windows/general/UIChooseWnd.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/MsgStr.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "session/ItemInfo.h"
#include "session/Session.h"
#include "ui/UIButtons.h"
#include "ui/UIListBox.h"
#include "ui/UIWindowMgr.h"
#include "ui/UIWndInfo.h"
#include "ui/WindowIds.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr char kItemLink[] = "^nItemID^";
constexpr size_t kItemLinkDigits = 11;
// The piece a menu row carries for an item that cannot be worn: the row is left out.
constexpr int kNotEquippableMsg = 666;
constexpr int kListX = 12;
// A row's room beside its text: its left margin, the scroll bar's column and a pixel to spare.
constexpr int kRowRoom = 3 + 16 + 1;

}  // namespace

std::string UIChooseWnd::RowText(const char* piece) {
  const size_t tag = sizeof kItemLink - 1;
  if (std::strncmp(piece, kItemLink, tag) != 0) return piece;
  // The digits after the tag (at most eleven) name an item; id 0 is an empty row.
  int64_t id = 0;
  for (size_t i = 0; i < kItemLinkDigits && piece[tag + i] >= '0' && piece[tag + i] <= '9'; ++i)
    id = id * 10 + (piece[tag + i] - '0');
  if (id <= 0 || id > INT32_MAX) return {};
  ItemInfo item;
  item.SetItemId(static_cast<int32_t>(id));
  std::string name;
  item.GetBaseName(name);
  return name;
}

void UIChooseWnd::OnCreate(int w, int h) {
  m_list = new UIListBox();
  m_list->m_backRed = m_list->m_backGreen = m_list->m_backBlue = 240;
  m_list->Create(std::max(w - 2 * kListX, 20), std::max(h - 55, 30));
  m_list->Move(kListX, 26);
  m_list->SetId(ID_OK);
  AddChild(m_list);
  m_list->Clear();
  const std::string folder = plat::Cp949("유저인터페이스\\");
  m_ok = AddBitmapButton(this, folder + "btn_ok", w - 92, h - 24, ID_OK);
  m_cancel = AddBitmapButton(this, folder + "btn_cancel", w - 46, h - 24, ID_CANCEL);
  SetDefaultCommands(ID_OK, ID_DEFAULT);
}

void UIChooseWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  DrawSysBoxFrame(0, 0, m_w, m_h);
}

void UIChooseWnd::StoreInfo() {
  if (!m_wndInfo) return;
  m_wndInfo->x = m_x, m_wndInfo->y = m_y, m_wndInfo->w = m_w, m_wndInfo->h = m_h;
}

void UIChooseWnd::AddRow(const char* text) {
  if (!text) return;
  // A piece takes its number even when it is not shown.
  ++m_rowCounter;
  if (std::strstr(text, MsgStr(kNotEquippableMsg))) return;
  const std::string row = RowText(text);
  WidenFor(GetTextWidth(row.c_str(), 0, 0, 12, 0));
  // A choice longer than the screen allows is cut with "...".
  m_list->AddRow(FitText(row.c_str(), m_list->GetWidth() - kRowRoom, 0, 12, 0).c_str());
  m_choices.push_back(m_rowCounter);
  Invalidate();
}

void UIChooseWnd::WidenFor(int rowWidth) {
  // The menu widens, as far as the screen allows, to show a choice whole in the service's font.
  const int wanted = std::min(rowWidth + kRowRoom + 2 * kListX, g_windowMgr.GetRendererWidth());
  if (wanted <= m_w) return;
  Resize(wanted, m_h);
  m_list->Resize(wanted - 2 * kListX, m_list->GetHeight());
  if (m_ok) m_ok->Move(wanted - 92, m_ok->GetY());
  if (m_cancel) m_cancel->Move(wanted - 46, m_cancel->GetY());
  Invalidate();
}

void UIChooseWnd::Answer() {
  const uint32_t now = plat::TimeMs();
  if (now - g_session.m_lastDialogClick < CSession::kDialogClickGuardMs) return;
  g_session.m_lastDialogClick = now;
  if (m_choices.empty()) {
    SendMsg(this, UM_COMMAND, ID_CANCEL, 0, 0, 0);
    return;
  }
  const int row = m_list->m_selected;
  if (row < 0 || row >= static_cast<int>(m_choices.size())) return;
  if (CMode* mode = g_modeMgr.GetGameMode())
    mode->SendMsg(MM_REQ_NPC_MENU_SELECT, m_choices[static_cast<size_t>(row)] + 1, m_npcId, 0);
  g_windowMgr.DeleteWindow(WID_CHOOSE);
}

intptr_t UIChooseWnd::SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                              intptr_t v4) {
  switch (message) {
    case UM_CHOOSE_ADD_ROW:
      AddRow(reinterpret_cast<const char*>(v1));
      return 0;
    case UM_SETNAID:
      m_npcId = static_cast<int32_t>(v1);
      return 0;
    case UM_KEY_UP:
    case UM_KEY_DOWN:
      return m_list->SendMsg(this, message, v1, v2, v3, v4);
    case UM_SETWNDINFO:
      m_wndInfo = reinterpret_cast<UIWndInfo*>(v1);
      ApplyWndInfo(WI_CHOOSE, m_wndInfo, g_windowMgr.GetRendererWidth(), g_windowMgr.GetRendererHeight());
      if (m_wndInfo) Move(m_wndInfo->x, m_wndInfo->y);
      return 0;
    case UM_COMMAND:
      if (v1 == ID_OK) {
        Answer();
      } else if (v1 == ID_CANCEL) {
        if (CMode* mode = g_modeMgr.GetGameMode()) {
          mode->SendMsg(MM_REQ_NPC_MENU_SELECT, -1, m_npcId, 0);
          mode->SendMsg(MM_CLOSE_SHOP_WINDOWS, 0, 0, 0);
        }
      }
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, v1, v2, v3, v4);
  }
}
