// The chat room the player is in: its title line, its lines, its members and the input line; the owner's
// menu hands the room over, expels members and changes the room.
#include "ui/windows/general/UIChatRoomWnd.h"

#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/Mouse.h"
#include "app/MsgStr.h"
#include "app/Sound.h"
#include "game/ChatCommand.h"
#include "game/GameMode.h"
#include "platform/CodePage.h"
#include "session/Session.h"
#include "ui/SkinMgr.h"
#include "ui/UIButtons.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIResizeGrip.h"
#include "ui/UIStaticText.h"
#include "ui/UITextList.h"
#include "ui/UIWindowMgr.h"
#include "ui/UIWndInfo.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"
#include "ui/windows/social/ChatWndParts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Shows one room and turns what the player does in it into requests to the game mode. The room's
// state comes in through SendMsg: title record, chat lines, and members joining, leaving or
// changing role. The members are kept twice, in m_members with their roles and as rows of
// m_memberList, and both must change together. The selected row steers SendTyped, which whispers
// to that member, and OpenMenu, whose entries MenuAction later looks up by row. Size changes pass
// through Relayout, and the saved rectangle is borrowed from the sender of UM_CHATROOM_RECT and
// written back by StoreInfo.
constexpr int kMinWidth = 280, kMinHeight = 120, kStep = 32;
constexpr int kInputBytes = 70;
constexpr uint32_t kOwnerColor = 0x808000, kMemberColor = 0x000000, kRefusalColor = 0x0000FF;
constexpr int kPublicMsg = 90, kPrivateMsg = 89, kEnglishOnlyMsg = 190, kNotSupportedMsg = 191;

// The notices of members entering and leaving, after the bracketed name.
constexpr char kEnterMark[] = ")님이 입장 하였습니다.";
constexpr char kLeaveMark[] = ")님이 퇴장 하였습니다.";

// The owner's menu actions and their rows.
enum Action : int { kExpel = 0, kHandOver = 1, kChangeRoom = 2, kInfo = 3, kSaveLog = 11, kAddFriend = 21 };
// Gives the message number of an action's menu text. The default covers kAddFriend, so a new
// action needs its own case or it would show that text.
int ActionText(int action) {
  switch (action) {
    case kExpel:
      return 127;
    case kHandOver:
      return 128;
    case kChangeRoom:
      return 126;
    case kInfo:
      return 129;
    case kSaveLog:
      return 312;
    default:
      return 358;
  }
}

bool HasHighBytes(const std::string& text) {
  // The cast matters where char is signed: a byte such as 0xE9 would be negative and never reach
  // 128.
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<uint8_t>(c) >= 128; });
}

}  // namespace

// Finds the name of the one a line is about, or an empty string when the line has none of the
// known forms. The notices are tried before " :", so a notice is not cut at a colon inside the
// name.
std::string UIChatRoomWnd::SenderOf(const char* line) {
  if (!line) return {};
  const std::string text = line;
  const bool rightToLeft = g_serviceType == 19 && g_windowMgr.m_rightToLeft;
  for (const char* mark : {kEnterMark, kLeaveMark}) {
    const size_t at = text.find(plat::Cp949(mark));
    // The name stands between the opening bracket and the mark: in "(Bob)" plus the notice the
    // mark starts at 4, and substr(1, 3) gives "Bob". In right-to-left layout the name is what
    // follows the mark.
    if (at != std::string::npos && at > 0)
      return rightToLeft ? text.substr(at + std::strlen(plat::Cp949(mark))) : text.substr(1, at - 1);
  }
  const size_t at = text.find(" :");
  if (at == std::string::npos) return {};
  // "Bob : hi" has its " :" at 3 and gives "Bob". In right-to-left layout the name is taken from
  // behind the colon.
  return rightToLeft ? text.substr(at + 2) : text.substr(0, at);
}

// Creates the children at the places Layout gives them later, so a change to an offset here
// belongs there as well. All of them must exist before the first Relayout that changes the size,
// since Layout uses them without a check.
void UIChatRoomWnd::OnCreate(int w, int h) {
  m_title = new UIStaticText();
  m_title->Create(w - 30, 15);
  m_title->Move(9, 2);
  AddChild(m_title);
  m_close = AddOnePictureButton(this, plat::Cp949("유저인터페이스\\basic_interface\\sys_close_off.bmp"),
                                w - 14, 3, ID_CLOSE);
  static_cast<UIBitmapButton*>(m_close)->SetBitmapName(
      plat::Cp949("유저인터페이스\\basic_interface\\sys_close_on.bmp"), 1);
  static_cast<UIBitmapButton*>(m_close)->SetBitmapName(
      plat::Cp949("유저인터페이스\\basic_interface\\sys_close_on.bmp"), 2);
  static_cast<UIBitmapButton*>(m_close)->SetToolTip("/q");
  // The member column takes a fifth of the width: 56 pixels at 280, and 62 at 312 after rounding
  // down.
  const int m = w * 56 / 280;
  m_lines = new UIPlainTextList();
  m_lines->Init(1, 17, w - m - 3, h - 38, 0);
  // The log and the member list carry the OK id, the same command that sends the typed line.
  m_lines->SetId(ID_OK);
  AddChild(m_lines);
  m_memberList = new UIChatRoomMemberList();
  m_memberList->Init(w - m - 1, 17, m, h - 38, 0);
  m_memberList->SetId(ID_OK);
  AddChild(m_memberList);
  m_edit = new UIChatInputEditCtrl();
  m_edit->m_maxLength = kInputBytes;
  m_edit->SetBackColor(242, 242, 242);
  m_edit->Create(w - 30, 16);
  m_edit->Move(3, h - 18);
  AddChild(m_edit);
  m_grip = new UIResizeGrip();
  m_grip->SetDirection(UIResizeGrip::kBottomRight);
  m_grip->SetBitmapName(plat::Cp949("유저인터페이스\\btn_resize.bmp"));
  m_grip->Create(16, 16);
  m_grip->Move(w - 15, h - 15);
  AddChild(m_grip);
  SetDefaultCommands(ID_OK, ID_DEFAULT);
  g_windowMgr.SetFocus(m_edit);
}

void UIChatRoomWnd::Layout(int w, int h) {
  const int m = w * 56 / 280;
  m_title->Resize(w - 30, 15);
  m_close->Move(w - 14, 3);
  m_lines->Move(1, 17);
  // At width 312 the log covers x 1 to 247, the dividing line drawn in OnDraw is at 248, and the
  // member list starts at 249.
  m_lines->Resize(w - m - 3, h - 38);
  m_memberList->Move(w - m - 1, 17);
  m_memberList->Resize(m, h - 38);
  m_edit->Move(3, h - 18);
  m_edit->Resize(w - 30, 16);
  m_grip->Move(w - 15, h - 15);
  // Fits the title again from its full text, not from what was shown, so a title shortened in a
  // narrow window can grow back.
  m_title->FitText(m_title->GetFullText().c_str());
}

// Serves both dragging the grip and restoring a saved size. Any edge but the bottom right is
// ignored.
void UIChatRoomWnd::Relayout(int edge, int width, int height) {
  if (edge != UIResizeGrip::kBottomRight) return;
  width = std::clamp(width, kMinWidth, kMaxWidth);
  height = std::clamp(height, kMinHeight, kMaxHeight);
  // After the clamp, sizes snap down to steps of 32 from the minimum: a width of 330 becomes 280 +
  // 32 = 312, and a height of 200 becomes 120 + 64 = 184. Clamping first keeps the difference from
  // going negative.
  width = kMinWidth + (width - kMinWidth) / kStep * kStep;
  height = kMinHeight + (height - kMinHeight) / kStep * kStep;
  // The children are laid out again only when the snapped size really changed, which spares the
  // work for most small moves of a drag.
  if (width != m_w || height != m_h) {
    Resize(width, height);
    Layout(width, height);
  }
  g_windowMgr.BringToFront(this);
}

void UIChatRoomWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  DrawTitleBar(0, "");
  DrawButtonBar(0);
  const int m = m_w * 56 / 280;
  FillRect(m_w - m - 2, 17, 1, m_h - 38, SkinColorRef(14, 6));
}

void UIChatRoomWnd::StoreInfo() {
  // There is no record to write to until UM_CHATROOM_RECT has brought one.
  if (!m_wndInfo) return;
  m_wndInfo->x = m_x, m_wndInfo->y = m_y, m_wndInfo->w = m_w, m_wndInfo->h = m_h;
}

const std::string& UIChatRoomWnd::GetTitleText() const { return m_title->GetFullText(); }

void UIChatRoomWnd::SetRoom(const ChatRoomTitleInfo& room) {
  // The copy is kept for the log's file name and as the fallback record for the change form.
  m_room = room;
  char counts[32];
  // Gives for example " (3/20)". Two numbers of the longest 32-bit form need 27 bytes with the
  // closing zero, so the buffer holds any counts.
  std::snprintf(counts, sizeof counts, " (%d/%d)", room.memberCount, room.memberLimit);
  m_title->FitText((std::string(MsgStr(room.type ? kPublicMsg : kPrivateMsg)) + room.title + counts).c_str());
  Invalidate();
}

void UIChatRoomWnd::AddLine(const char* text, uint32_t color) {
  if (!text) return;
  std::string name = SenderOf(text);
  // The player's own lines carry no name, so they do not offer the player as a whisper target.
  if (name == g_session.GetCharName()) name.clear();
  // Broken at the blanks by the drawn width: a count of bytes lets wide letters run past the log's edge.
  m_lines->AddWrappedText(text, color, name.c_str());
  Invalidate();
}

// Adds only the visible row; the caller keeps m_members. The owner stands out by color alone.
void UIChatRoomWnd::AddMember(const std::string& name, int role) {
  m_memberList->AddLine(name.c_str(), role == kOwnerRole ? kOwnerColor : kMemberColor, nullptr);
}

// Used when a member leaves or changes role. The rows then follow the order of m_members, which
// may differ from the order of arrival, and the list is cleared first so nobody appears twice.
void UIChatRoomWnd::RebuildMembers() {
  m_memberList->Clear();
  for (const auto& [name, role] : m_members) AddMember(name, role);
  Invalidate();
}

// Returns an empty string when no row is selected or the selection lies past the end, for instance
// after the list has shrunk. Callers take empty as "nobody chosen".
std::string UIChatRoomWnd::SelectedMember() const {
  const int row = m_memberList->m_selected;
  if (row < 0 || row >= m_memberList->GetCount()) return {};
  return m_memberList->m_rows[static_cast<size_t>(row)];
}

// Sends the input line as a whisper, plain room chat or a command. An empty line does nothing.
void UIChatRoomWnd::SendTyped() {
  if (m_edit->GetTextLen() == 0) return;
  const std::string text = m_edit->GetText();
  if (g_serviceType == 1 && HasHighBytes(text)) {
    AddChatLine(MsgStr(kEnglishOnlyMsg), kRefusalColor);
    // Returns before the input is cleared, so the refused text stays for the player to edit.
    return;
  }
  CMode* mode = g_modeMgr.GetGameMode();
  const std::string member = SelectedMember();
  // A selected member makes plain text a whisper. A leading slash still runs as a command, and
  // selecting oneself counts as no selection.
  if (!member.empty() && member != g_session.GetCharName() && text[0] != '/') {
    // The text is handed over before the request, because the whisper message carries only the
    // member's name.
    g_windowMgr.SetOutgoingChat(text.c_str());
    if (mode) mode->SendMsg(MM_SEND_WHISPER, reinterpret_cast<intptr_t>(member.c_str()), 0, 0);
  } else {
    int kind = 0;
    ChatArgs args;
    const int at = ParseChatLine(text.c_str(), kind, args);
    // A result of 0 or more is the offset where the text to send begins; a negative one leaves the
    // outgoing chat as it was.
    if (at >= 0) g_windowMgr.SetOutgoingChat(text.c_str() + at);
    // The room's own forms of plain chat and the two log commands.
    if (kind == 0) kind = 50;
    // The remaps do not chain: kind 0 has become 50 and is not matched again.
    if (kind == 51) kind = 52;
    if (kind == 115) kind = 116;
    if (mode) mode->SendMsg(MM_RUN_CHAT_COMMAND, kind, reinterpret_cast<intptr_t>(&args), 0);
  }
  m_edit->AddHistory();
  m_edit->SetText("");
  g_windowMgr.SetFocus(m_edit);
}

// Builds the menu for the current selection and the player's role. m_menuActions keeps the actions
// in row order, because the menu answers with a row number only.
void UIChatRoomWnd::OpenMenu() {
  m_menuActions.clear();
  g_windowMgr.DeleteWindow(WID_POPUP_MENU);
  const auto own = m_members.find(g_session.GetCharName());
  // Until the player's own entry has arrived the role is unknown, so no menu opens.
  if (own == m_members.end()) return;
  const bool owner = own->second == kOwnerRole;
  const std::string member = SelectedMember();
  if (member.empty()) {
    if (owner) m_menuActions.push_back(kChangeRoom);
    m_menuActions.push_back(kSaveLog);
  } else {
    // The selected row may name someone no longer among the members; then there is nothing to
    // offer.
    if (m_members.find(member) == m_members.end()) return;
    const bool other = member != g_session.GetCharName();
    // An owner who picks another member who is not yet a friend gets expel, hand over, info, add
    // friend and change room, in rows 0 to 4. On the own name only info and change room remain.
    if (owner && other) m_menuActions.insert(m_menuActions.end(), {kExpel, kHandOver});
    m_menuActions.push_back(kInfo);
    if (other && !g_session.IsFriendName(member)) m_menuActions.push_back(kAddFriend);
    if (owner) m_menuActions.push_back(kChangeRoom);
  }
  if (m_menuActions.empty()) return;
  UIWindow* menu = g_windowMgr.MakeWindow(WID_POPUP_MENU);
  if (!menu) return;
  menu->SendMsg(this, UM_MENU_SETOWNER, WID_CHAT_ROOM, 0, 0, 0);
  for (int action : m_menuActions)
    menu->SendMsg(this, UM_MENU_ADDITEM, reinterpret_cast<intptr_t>(MsgStr(ActionText(action))), 0, 0, 0);
  menu->SendMsg(this, UM_MENU_LAYOUT, 0, 0, 0, 0);
  menu->Move(g_mouse.GetX() + 1, g_mouse.GetY() + 1);
}

void UIChatRoomWnd::MenuAction(int row) {
  // Guards the lookup against a row outside the menu built last.
  if (row < 0 || row >= static_cast<int>(m_menuActions.size())) return;
  const std::string member = SelectedMember();
  CMode* mode = g_modeMgr.GetGameMode();
  switch (m_menuActions[static_cast<size_t>(row)]) {
    case kExpel:
      if (mode) mode->SendMsg(MM_REQ_00E2, reinterpret_cast<intptr_t>(member.c_str()), 0, 0);
      break;
    case kHandOver:
      if (mode) mode->SendMsg(MM_REQ_00E0, reinterpret_cast<intptr_t>(member.c_str()), kOwnerRole, 0);
      break;
    case kChangeRoom:
      if (UIWindow* form = g_windowMgr.MakeWindow(WID_CHAT_ROOM_CHANGE)) {
        auto* game = dynamic_cast<CGameMode*>(mode);
        // The game mode's current room is preferred; the window's own copy serves when the mode is
        // not a CGameMode. The local copy stays alive through the call that receives its address.
        const ChatRoomTitleInfo room = game ? game->m_curChatRoom : m_room;
        form->SendMsg(this, UM_CHATROOM_INFO, reinterpret_cast<intptr_t>(&room), 0, 0, 0);
      }
      break;
    case kInfo:
      g_windowMgr.ErrorMsg(MsgStr(kNotSupportedMsg));
      break;
    case kSaveLog:
      SaveLog(false);
      break;
    case kAddFriend:
      g_windowMgr.SendNameRequest0202(member.c_str());
      break;
    default:
      break;
  }
}

void UIChatRoomWnd::SaveLog(bool report) {
  // A report is named after the character, an ordinary log after the room. LogFileNamePart makes
  // the part used in the file name.
  const std::string stem = LogFileNamePart(report ? std::string(g_session.GetCharName()) : m_room.title);
  SaveChatLog(*m_lines, report ? "Report" : "Chat", stem, "", report);
}

intptr_t UIChatRoomWnd::SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                                intptr_t v4) {
  switch (message) {
    case UM_PAGEUP:
    case UM_PAGEDOWN:
      // Paging is passed on only while the log has a scroll bar and shows it.
      if (m_lines->GetVBar() && m_lines->m_scrollShown)
        m_lines->SendMsg(this, message == UM_PAGEUP ? UM_SCROLL_PAGEUP : UM_SCROLL_PAGEDOWN, 0, 0, 0, 0);
      return 0;
    case UM_COMMAND:
      if (v1 == ID_OK) SendTyped();
      if (v1 == ID_CLOSE) {
        // Closing only asks to leave; this handler does not delete the window itself.
        if (CMode* mode = g_modeMgr.GetGameMode()) mode->SendMsg(MM_REQ_LEAVE_CHATROOM, 0, 0, 0);
      }
      if (v1 == UM_TEXTLIST_EXTRA && v2) g_windowMgr.SelectWhisperTarget(reinterpret_cast<const char*>(v2));
      return 0;
    case UM_RESIZE:
      Relayout(static_cast<int>(v1), static_cast<int>(v2), static_cast<int>(v3));
      return 0;
    case UM_CHATROOM_INFO:
      if (v1) SetRoom(*reinterpret_cast<const ChatRoomTitleInfo*>(v1));
      return 0;
    case UM_CHAT_ADDLINE:
      AddLine(reinterpret_cast<const char*>(v1), static_cast<uint32_t>(v2));
      return 0;
    case UM_CHATROOM_CLEARMEMBERS:
      // Map and rows are emptied together, ready for a new series of add messages.
      m_members.clear();
      m_memberList->Clear();
      Invalidate();
      return 0;
    case UM_CHATROOM_ADDMEMBER: {
      if (!v1) return 0;
      const std::string name = reinterpret_cast<const char*>(v1);
      const int role = static_cast<int>(v2);
      m_members[name] = role;
      AddMember(name, role);
      // The owner's entry makes no sound; each other member added does.
      if (role != kOwnerRole) PlayWave(kChatRoomEntrySound, 0, 0, 0, 250, 40, 1.0f);
      Invalidate();
      return 0;
    }
    case UM_CHATROOM_REMOVEMEMBER:
      // A name that was not in the map erases nothing, and the rows are left alone.
      if (v1 && m_members.erase(reinterpret_cast<const char*>(v1))) RebuildMembers();
      return 0;
    case UM_CHATROOM_SETROLE:
      if (!v1) return 0;
      // A name not yet known is added with this role, and the rebuild then gives it a row.
      m_members[reinterpret_cast<const char*>(v1)] = static_cast<int>(v2);
      RebuildMembers();
      return 0;
    case UM_MENU_SELECTED:
      MenuAction(static_cast<int>(v1));
      return 0;
    case UM_MEMBER_MENU:
      OpenMenu();
      return 0;
    case UM_CHATROOM_RECT: {
      // The pointer is kept, not copied, so the record must outlive its use in StoreInfo. A null
      // one leaves the place unchanged and turns storing off.
      m_wndInfo = reinterpret_cast<UIWndInfo*>(v1);
      if (!m_wndInfo) return 0;
      const int W = g_windowMgr.GetRendererWidth(), H = g_windowMgr.GetRendererHeight();
      // A usable saved rectangle is taken as it is; only an invalid one is replaced by the default
      // and then pulled onto the screen.
      if (!WndInfoValid(WI_CHATROOM, *m_wndInfo, W, H)) {
        WndInfoDefault(WI_CHATROOM, m_wndInfo, W, H);
        // The default place is meant for wider screens: on a small one the window, and its close button,
        // would start past the right edge.
        m_wndInfo->x = std::max(0, std::min(m_wndInfo->x, W - m_wndInfo->w));
        // The lower bound is applied last, so a window taller than the screen starts at 0. With H
        // 480 and a height of 120, a y of 500 becomes 360.
        m_wndInfo->y = std::max(0, std::min(m_wndInfo->y, H - m_wndInfo->h));
      }
      // Passes the only edge Relayout accepts, so a stored size gets the same limits and steps as
      // a dragged one.
      Relayout(UIResizeGrip::kBottomRight, m_wndInfo->w, m_wndInfo->h);
      Move(m_wndInfo->x, m_wndInfo->y);
      return 0;
    }
    case UM_SAVE_LOG:
    case UM_SAVE_REPORT:
      SaveLog(message == UM_SAVE_REPORT);
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, v1, v2, v3, v4);
  }
}
