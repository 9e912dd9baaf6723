// The forms that make a chat room (window 27) and change the current one (window 30): title, member limit,
// public or closed by a password.
#include "ui/windows/general/UIChatRoomMakeWnd.h"

#include "app/BadWordList.h"
#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/MsgStr.h"
#include "game/RequestRecords.h"
#include "platform/CodePage.h"
#include "session/Session.h"
#include "ui/UIButtons.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIListBox.h"
#include "ui/UIResizeGrip.h"
#include "ui/UIStaticText.h"
#include "ui/UITitleBalloon.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"

#include <algorithm>
#include <string>

namespace {

// Runs one form for two jobs: the base class asks for a new room, and the derived class changes
// the current one by overriding the window id, the request and the title. The edits hold the title
// and password, while m_limit and m_access hold the choices made in the drop-down list and the
// radio buttons. Commands arrive in SendMsg; OK leads to Submit, which checks the input, sends the
// request to the game mode and closes the form. The change form must also be filled by its own
// message, or it would submit the defaults.
constexpr int ID_LIMIT_LIST = 162, ID_TYPE_LIST = 163, ID_ACCESS = 149;
constexpr int kMakeTitleMsg = 125, kChangeTitleMsg = 126, kPersonsMsg = 131, kRoomTypeMsg = 130;
constexpr int kPublicMsg = 201, kClosedMsg = 200;
constexpr int kNoTitleMsg = 13, kBadWordMsg = 14, kEnglishOnlyMsg = 190, kNoPasswordMsg = 15,
              kShortPasswordMsg = 16, kCannotOpenMsg = 661;
// The status that keeps the player from opening a room.
constexpr int32_t kNoRoomStatus = 29;

// The parent takes the new label as a child; the returned pointer is only for later text changes.
UIStaticText* AddLabel(UIWindow* parent, int x, int y, int w, int h, const std::string& text) {
  auto* label = new UIStaticText();
  label->m_background = 1;
  label->m_backRed = label->m_backGreen = label->m_backBlue = 242;
  label->Create(w, h);
  label->Move(x, y);
  label->SetText(text.c_str(), 0);
  parent->AddChild(label);
  return label;
}

// The limit is given in bytes, so a character that takes two bytes in the code page uses up two of
// them.
UIEditCtrl* AddEdit(UIWindow* parent, int x, int y, int w, int maxBytes) {
  auto* edit = new UIEditCtrl();
  edit->m_maxLength = maxBytes;
  edit->SetBackColor(242, 242, 242);
  edit->Create(w, 16);
  edit->Move(x, y);
  parent->AddChild(edit);
  return edit;
}

UIRadioButton* AddRadio(UIWindow* parent, int x, int y, int w, int captionMsg, int state) {
  auto* radio = new UIRadioButton();
  radio->Create(w, 12);
  radio->Move(x, y);
  radio->SetText(MsgStr(captionMsg));
  radio->SendMsg(nullptr, UM_SETSTATE, state, 0, 0, 0);
  parent->AddChild(radio);
  return radio;
}

}  // namespace

// Does not check the row: callers must pass 0 to kLimitRows - 1. Row 3 gives "10" followed by the
// persons text.
std::string UIChatRoomMakeWnd::LimitRow(int row) {
  return std::to_string(kLimits[row]) + " " + MsgStr(kPersonsMsg);
}

// Submit, OnProcess, OpenList and SendMsg reach the window and its request through these virtuals,
// so a form closes itself and not the other one.
int UIChatRoomMakeWnd::OwnId() const { return WID_CHAT_ROOM_MAKE; }
int UIChatRoomMakeWnd::RequestMessage() const { return MM_REQ_CREATE_CHATROOM; }
const char* UIChatRoomMakeWnd::FormTitle() const { return MsgStr(kMakeTitleMsg); }
int UIChatRoomChangeWnd::OwnId() const { return WID_CHAT_ROOM_CHANGE; }
int UIChatRoomChangeWnd::RequestMessage() const { return MM_REQ_CHANGE_CHATROOM; }
const char* UIChatRoomChangeWnd::FormTitle() const { return MsgStr(kChangeTitleMsg); }

void UIChatRoomMakeWnd::OnCreate(int w, int) {
  m_titleEdit = AddEdit(this, 45, 24, 228, kTitleBytes);
  // The last row is 20, the same as the starting m_limit; the two must change together, or the
  // form would show one limit and send another.
  m_limitText = AddLabel(this, 48, 49, 68, 14, LimitRow(kLimitRows - 1));
  const std::string box = plat::Cp949("유저인터페이스\\basic_interface\\txtbox_btn_");
  AddLetteredButton(this, box, 119, 46, ID_LIMIT_LIST);
  m_typeText = AddLabel(this, 187, 49, 68, 14, MsgStr(kRoomTypeMsg));
  AddLetteredButton(this, box, 256, 46, ID_TYPE_LIST);
  // The starting states match m_access = 0, which is public.
  m_public = AddRadio(this, 44, 70, 40, kPublicMsg, 1);
  m_closed = AddRadio(this, 84, 70, 52, kClosedMsg, 0);
  UIRadioButton* const access[2] = {m_public, m_closed};
  static constexpr int kAccessX[2] = {44, 84};
  PlaceRadioRow(access, kAccessX, 2, 70);
  m_passwordEdit = AddEdit(this, 182, 70, 90, kPasswordBytes);
  const std::string folder = plat::Cp949("유저인터페이스\\");
  AddBitmapButton(this, folder + "btn_ok", 189, 96, ID_OK);
  AddBitmapButton(this, folder + "btn_cancel", 234, 96, ID_CANCEL);
  UIBitmapButton* close = AddOnePictureButton(
      this, plat::Cp949("유저인터페이스\\basic_interface\\sys_close_off.bmp"), w - 14, 3, ID_CLOSE);
  close->SetBitmapName(plat::Cp949("유저인터페이스\\basic_interface\\sys_close_on.bmp"), 1);
  close->SetBitmapName(plat::Cp949("유저인터페이스\\basic_interface\\sys_close_on.bmp"), 2);
  close->SetToolTip("Alt+C");
  SetDefaultCommands(ID_OK, ID_DEFAULT);
  g_windowMgr.SetFocus(m_titleEdit);
  // A player under the status that forbids rooms is told so and the form goes, once it stands in the
  // window list (its first frame).
  m_refused = g_session.HasState(kNoRoomStatus);
}

void UIChatRoomMakeWnd::OnProcess() {
  if (!m_refused) return;
  // Cleared first, so the refusal is told once.
  m_refused = false;
  g_windowMgr.ErrorMsg(MsgStr(kCannotOpenMsg));
  // Comes last, as the form may not outlive it; no member is touched afterwards.
  g_windowMgr.DeleteWindow(OwnId());
}

void UIChatRoomMakeWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  DrawBitmap(0, 0, LoadUIBitmap(plat::Cp949("유저인터페이스\\basic_interface\\titlebar_fix.bmp")), false);
  DrawBitmap(0, 17, LoadUIBitmap(plat::Cp949("유저인터페이스\\basic_interface\\chatwin0_bg.bmp")), false);
  DrawTitleText(8, 3, FormTitle(), kTitleStripHeight, m_w);
}

// Sets the value and both buttons together, so exactly one of them is on when access is 0 or 1.
// Submit reads m_access and not the buttons.
void UIChatRoomMakeWnd::SetAccess(int access) {
  m_access = access;
  m_public->SendMsg(this, UM_SETSTATE, access == 0 ? 1 : 0, 0, 0, 0);
  m_closed->SendMsg(this, UM_SETSTATE, access == 1 ? 1 : 0, 0, 0, 0);
}

// The checks run in order and the first failure decides the message. A refused form stays open
// with its text, so the player can correct it.
void UIChatRoomMakeWnd::Submit() {
  const std::string title = m_titleEdit->GetText();
  const std::string password = m_passwordEdit->GetText();
  int refusal = 0;
  if (title.empty())
    refusal = kNoTitleMsg;
  else if (g_badWordList.HasWord(title.c_str()))
    refusal = kBadWordMsg;
  else if (g_serviceType == 1 &&
           std::any_of(title.begin(), title.end(), [](char c) { return static_cast<uint8_t>(c) >= 128; }))
    refusal = kEnglishOnlyMsg;
  else if (m_access == 1 && password.size() < kMinPassword)
    refusal = password.empty() ? kNoPasswordMsg : kShortPasswordMsg;
  if (refusal) {
    g_windowMgr.ErrorMsg(MsgStr(refusal));
    return;
  }
  // The record lives on the stack and goes out by address, so the receiver must take what it needs
  // during the call.
  ChatRoomInfo room;
  room.title = title.c_str();
  room.password = password.c_str();
  // The flag is the reverse of m_access: public is 0 there and 1 here.
  room.publicFlag = m_access == 0 ? 1 : 0;
  room.memberLimit = m_limit;
  room.roomId = -1;
  if (CMode* mode = g_modeMgr.GetGameMode())
    mode->SendMsg(RequestMessage(), reinterpret_cast<intptr_t>(&room), 0, 0);
  // The form closes even when there was no game mode to take the request.
  g_windowMgr.DeleteWindow(OwnId());
}

// Both fields share one drop-down window, so an open list is deleted first, and m_openList
// remembers which field the coming choice belongs to: 0 for the limit, 1 for the room type.
void UIChatRoomMakeWnd::OpenList(int which) {
  g_windowMgr.DeleteWindow(WID_DROP_DOWN);
  m_openList = which;
  UIWindow* list = g_windowMgr.MakeWindow(WID_DROP_DOWN);
  if (!list) return;
  const int rows = which == 0 ? kLimitRows : 1;
  for (int row = 0; row < rows; ++row) {
    const std::string text = which == 0 ? LimitRow(row) : std::string(MsgStr(kRoomTypeMsg));
    list->SendMsg(this, UM_MENU_ADDITEM, reinterpret_cast<intptr_t>(text.c_str()), 0, 0, 0);
  }
  list->SendMsg(this, UM_LIST_SELECTROW, 0, 0, 0, 0);
  // Up to two rows are shown in full; longer lists get a height of three rows. The six limits
  // would need 96 pixels and get 48, while the single type row gets 16.
  list->Resize(74, 16 * rows <= 32 ? 16 * rows : 48);
  // The owner is given by window id, so the choice comes back to whichever of the two forms opened
  // the list.
  list->SendMsg(this, UM_MENU_SETOWNER, OwnId(), 0, 0, 0);
  // The list stands under its field: x is 44 for the limit and 181 for the type. GetAbsPos then
  // changes both values in place from the form's coordinates.
  int x = 44 + 137 * which, y = 64;
  GetAbsPos(x, y);
  list->Move(x + 1, y);
}

void UIChatRoomMakeWnd::ListChosen(int row) {
  if (m_openList == 0) {
    // The row indexes kLimits, so one outside the table is dropped and the old limit stays.
    if (row < 0 || row >= kLimitRows) return;
    m_limitText->SetText(LimitRow(row).c_str(), 0);
    m_limit = kLimits[row];
  } else {
    // The type list has a single row, and choosing it changes no value that Submit sends.
    if (row != 0) return;
    m_typeText->SetText(MsgStr(kRoomTypeMsg), 0);
  }
  Invalidate();
}

intptr_t UIChatRoomMakeWnd::SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                                    intptr_t v4) {
  if (message == UM_COMBOBOX_SELECTED) {
    ListChosen(static_cast<int>(v1));
    return 0;
  }
  if (message != UM_COMMAND) return UIFrameWnd::SendMsg(sender, message, v1, v2, v3, v4);
  switch (v1) {
    case ID_OK:
      Submit();
      break;
    case ID_CANCEL:
    case ID_CLOSE:
      g_windowMgr.DeleteWindow(OwnId());
      break;
    case ID_ACCESS:
      // Both radio buttons are handled under one command, so the sender tells them apart; any
      // sender but m_closed means public.
      SetAccess(sender == m_closed ? 1 : 0);
      break;
    case ID_LIMIT_LIST:
    case ID_TYPE_LIST:
      OpenList(v1 == ID_LIMIT_LIST ? 0 : 1);
      break;
    default:
      break;
  }
  return 0;
}

intptr_t UIChatRoomChangeWnd::SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                                      intptr_t v4) {
  // Handled before the base class sees the message. The record is only read during the call, and a
  // null pointer leaves the form as it was.
  if (message == UM_CHATROOM_FILL) {
    if (!v1) return 0;
    const auto& room = *reinterpret_cast<const ChatRoomTitleInfo*>(v1);
    // The limit is the room's; the text keeps showing the last row until another row is chosen.
    m_limit = room.memberLimit;
    m_passwordEdit->SetText(room.password.c_str());
    m_titleEdit->SetText(room.title.c_str());
    g_windowMgr.SetFocus(m_titleEdit);
    // With the whole title selected, typing replaces the old one.
    m_titleEdit->SelectAll();
    // The record's type runs opposite to m_access: type 0 is a closed room, which is access 1.
    SetAccess(room.type == 0 ? 1 : 0);
    return 0;
  }
  return UIChatRoomMakeWnd::SendMsg(sender, message, v1, v2, v3, v4);
}
