// The chat bans this client recorded against one account on the current server, and the game master's
// actions on that account: give a ban, lift it with its records, or shorten it.
#include "ui/windows/social/UIChatProhibitListWnd.h"

#include "app/ClientInfo.h"
#include "app/MsgIds.h"
#include "app/MsgStr.h"
#include "platform/CodePage.h"
#include "res/BitmapRes.h"
#include "session/Session.h"
#include "ui/UIButtons.h"
#include "ui/UIListBox.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/UINumberInputWnd.h"
#include "ui/windows/social/ChatWndParts.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Draws the ban records that match one account and the current server, and offers three actions
// through a drop-down list. The account arrives by UM_SET_ACCOUNT and filters each drawing; the
// records themselves stay in the session. The action button opens the list, the list answers with
// UM_COMBOBOX_SELECTED, and RunAction checks the player's rights before it sends a request or
// opens a minute box.
constexpr int kMsgTitle = 714;
constexpr int kMsgGiveBan = 719, kMsgLiftBan = 720, kMsgShortenBan = 721;
constexpr int kMsgLongerPrompt = 390, kMsgShorterPrompt = 389;
// Where the minute boxes open, on the 640 x 480 layout.
constexpr int kBoxX = 200, kBoxY = 200;

// The record's texts are arrays of fixed size, and one that fills its array has no closing zero.
// strnlen stops at the size, so the copy never reads into the next field.
std::string Field(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

}  // namespace

void UIChatProhibitListWnd::OnCreate(int width, int) {
  AddTitleButton(this, "close", width - 14, 3, ID_CLOSE, "Close");
  // This hit area and the picture button below share the id kAction, so a click on either opens
  // the action list.
  auto* area = new UIHitButton();
  area->Create(120, 18);
  area->Move(350, 59);
  area->SetId(kAction);
  AddChild(area);
  UIBitmapButton* action =
      AddPictureButton(this, BasicUIPicture("txtbox_btn_a.bmp"), BasicUIPicture("txtbox_btn_b.bmp"),
                       BasicUIPicture("txtbox_btn_c.bmp"), 0, 44, kAction);
  // The picture's width is known only once the button exists, so it is moved afterwards to end at
  // x = 270.
  action->Move(270 - action->GetWidth(), 44);
  action->SetCaption("Command");
}

void UIChatProhibitListWnd::OnProcess() {
  // Records are added outside this window, so their number is polled; a change in it causes one
  // redraw.
  if (g_session.m_prohibitionRecords.size() == m_seenRecords) return;
  m_seenRecords = g_session.m_prohibitionRecords.size();
  Invalidate();
}

void UIChatProhibitListWnd::OnDraw() {
  const int top = DrawTitleBar(0, MsgStr(kMsgTitle));
  DrawBgBitmap(top, "");
  if (CBitmapRes* left = LoadUIBitmap(UIPicture("sysboxs_ld.bmp").c_str()))
    DrawBitmap(0, m_h - left->GetHeight(), left, false);
  if (CBitmapRes* right = LoadUIBitmap(UIPicture("sysboxs_rd.bmp").c_str()))
    DrawBitmap(m_w - right->GetWidth(), m_h - right->GetHeight(), right, false);
  const std::string& server = g_session.m_serverName;
  int k = 0;
  char line[256];
  for (const ProhibitionLogRecord& r : g_session.m_prohibitionRecords) {
    if (r.m_aid != m_account || Field(r.m_serverName, sizeof r.m_serverName) != server) continue;
    // The heading comes from the first matching record. With no match the window shows neither
    // heading nor rows.
    if (k == 0) {
      std::snprintf(line, sizeof line, "AccountName : %s        CharacterName : %s",
                    Field(r.m_accountName, sizeof r.m_accountName).c_str(),
                    Field(r.m_characterName, sizeof r.m_characterName).c_str());
      DrawText(10, 25, line, 0, 0, 12, 0);
      std::snprintf(line, sizeof line, "ServerName : %s", server.c_str());
      DrawText(10, 41, line, 0, 0, 12, 0);
    }
    // Date and time are packed into integers: the year sits above bit 16 with month and day in the
    // two bytes below, and hour, minute and second take a byte each. A time of 0x0D1E05 reads as
    // 13, 30 and 5.
    std::snprintf(line, sizeof line,
                  plat::Cp949("ProhibitTime : %d분   LogTime : %d년 %d월 %d일   %d시 %d분 %d초"), r.m_minutes,
                  static_cast<int>(r.m_date >> 16), static_cast<int>(r.m_date >> 8 & 0xFF),
                  static_cast<int>(r.m_date & 0xFF), static_cast<int>(r.m_time >> 16 & 0xFF),
                  static_cast<int>(r.m_time >> 8 & 0xFF), static_cast<int>(r.m_time & 0xFF));
    DrawText(10, 65 + 18 * k, line, 0, 0, 12, 0);
    // Only matching records are counted, so rows follow each other without gaps: the third stands
    // at y = 65 + 36 = 101.
    ++k;
  }
}

void UIChatProhibitListWnd::OpenActions() {
  UIWindow* holder = g_windowMgr.MakeWindow(WID_DROP_DOWN);
  if (!holder) return;
  // The order of these items is a contract with RunAction, which receives only the row number: 0
  // gives a ban, 1 lifts it, 2 shortens it.
  for (int id : {kMsgGiveBan, kMsgLiftBan, kMsgShortenBan})
    holder->SendMsg(this, UM_MENU_ADDITEM, reinterpret_cast<intptr_t>(MsgStr(id)), 0, 0, 0);
  holder->SendMsg(this, UM_LIST_SELECTROW, 0, 0, 0, 0);
  holder->Resize(130, 48);
  holder->SendMsg(this, UM_MENU_SETOWNER, WID_CHAT_PROHIBIT_LIST, 0, 0, 0);
  int x = 160, y = 44;
  // The list is a window of its own, so the point inside this window is turned into a screen
  // position before the move.
  GetAbsPos(x, y);
  holder->UIWindow::Move(x, y);
}

// The list offers all three rows to everyone, so rights are checked here, and a row without the
// right does nothing. Giving a ban asks for IsYellowId, the other two for IsAdminId.
void UIChatProhibitListWnd::RunAction(int row) {
  const uint32_t self = g_session.m_accountId;
  switch (row) {
    case 0:
      if (IsYellowId(self))
        UINumberInputWnd::Open(kBoxX, kBoxY, MM_REQ_CHAT_PROHIBIT_1, MsgStr(kMsgLongerPrompt), 1);
      break;
    case 1:
      // Lifting needs no minutes, so it is sent at once. It uses the same request as shortening,
      // and the value kLiftAll sets it apart from a number typed in the box.
      if (IsAdminId(self)) SendGameModeMsg(MM_REQ_CHAT_PROHIBIT_0, kLiftAll, 0, 0);
      break;
    case 2:
      if (IsAdminId(self))
        UINumberInputWnd::Open(kBoxX, kBoxY, MM_REQ_CHAT_PROHIBIT_0, MsgStr(kMsgShorterPrompt), 1);
      break;
    default:
      break;
  }
}

intptr_t UIChatProhibitListWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2,
                                        intptr_t val3, intptr_t val4) {
  switch (message) {
    case UM_SET_ACCOUNT:
      m_account = static_cast<uint32_t>(val1);
      Invalidate();
      return 0;
    case UM_COMMAND:
      if (val1 == ID_CLOSE) g_windowMgr.DeleteWindow(WID_CHAT_PROHIBIT_LIST);
      if (val1 == kAction) OpenActions();
      return 0;
    case UM_COMBOBOX_SELECTED:
      RunAction(static_cast<int>(val1));
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}
