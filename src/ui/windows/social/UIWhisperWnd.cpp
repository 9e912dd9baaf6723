// A one-to-one conversation with one partner: its own lines, its own typing line, its log and report files
// and a context menu.
#include "ui/windows/social/UIWhisperWnd.h"

#include "app/ClientInfo.h"
#include "app/Mouse.h"
#include "app/MsgIds.h"
#include "app/MsgStr.h"
#include "session/Session.h"
#include "ui/TextWatch.h"
#include "ui/UIButtons.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIResizeGrip.h"
#include "ui/UITextList.h"
#include "ui/UIWindowMgr.h"
#include "ui/UIWndInfo.h"
#include "ui/WindowIds.h"
#include "ui/windows/social/ChatWndParts.h"

#include <algorithm>

namespace {

constexpr int kInputMax = 70;
constexpr int kMsgSaveToFile = 312, kMsgAddFriend = 358;
constexpr int kWithX = 9;  // where the title begins
// Chat commands the whisper window keeps for itself: close, save the log, save the report.
constexpr int kCommandClose = 24, kCommandSaveChat = 51, kCommandReport = 115;

int Stepped(int value, int minimum, int maximum, int step) {
  // Capped first, then rounded down to whole steps: a height of 400 becomes 384 and then 120 + 8 *
  // 32 = 376, the tallest the window gets. Anything at or under the minimum gives the minimum.
  value = std::min(value, maximum);
  return value > minimum ? minimum + (value - minimum) / step * step : minimum;
}

}  // namespace

UIWhisperWnd::~UIWhisperWnd() = default;

// Makes the four children and then calls Layout, which uses all of them unchecked, so a new child
// must be made before that call.
void UIWhisperWnd::OnCreate(int width, int height) {
  m_grip = new UIResizeGrip();
  m_grip->SetBitmapName(UIPicture("btn_resize.bmp").c_str());
  m_grip->SetDirection(UIResizeGrip::kBottomRight);
  m_grip->Create(16, 16);
  AddChild(m_grip);
  m_input = new UIChatInputEditCtrl();
  m_input->Create(width - 30, 16);
  m_input->m_maxLength = kInputMax;
  m_input->SetBackColor(242, 242, 242);
  AddChild(m_input);
  m_list = new UIPlainTextList();
  m_list->Init(1, 17, width - 2, height - 38, 0);
  m_list->SetId(kSend);
  AddChild(m_list);
  m_close = AddTitleButton(this, "close", width - 14, 3, kClose, "/q");
  // The kSend command comes back through SendMsg as UM_COMMAND and runs SendTyped.
  SetDefaultCommands(kSend, ID_DEFAULT);
  Layout();
  g_windowMgr.SetFocus(m_input);
}

// Places the children from the window's present size. At 280 by 120 the list covers rows 17 to 98
// and the typing line rows 102 to 117, with the grip's corner at 265, 105.
void UIWhisperWnd::Layout() {
  m_grip->UIWindow::Move(m_w - 15, m_h - 15);
  m_input->Resize(m_w - 30, 16);
  m_input->UIWindow::Move(3, m_h - 18);
  m_list->Resize(m_w - 2, m_h - 38);
  m_list->UIWindow::Move(1, 17);
  m_close->UIWindow::Move(m_w - 14, 3);
}

// The partner stays the bare name, because whispers, the log's file name and the friend check use
// it; the extra text goes into the title alone. "Ann" with "x" gives the title "Ann  (x)  *^_^*".
void UIWhisperWnd::SetPartner(const std::string& name, const char* extra) {
  m_partner = name;
  m_title = extra ? name + "  (" + extra + ")  *^_^*" : name;
  Invalidate();
}

void UIWhisperWnd::GripResize(int width, int height) {
  width = Stepped(width, kMinWidth, kMaxWidth, kStep);
  height = Stepped(height, kMinHeight, kMaxHeight, kStep);
  if (width != m_w || height != m_h) {
    // Resize is not overridden in this class and so does not place these children; Layout has to
    // follow it.
    Resize(width, height);
    Layout();
  }
  // Done even when the snapped size is unchanged, so taking hold of the grip is enough to raise
  // the window.
  g_windowMgr.BringToFront(this);
}

// Besides storing the place, this takes the partner's entry out of the window manager, so it is
// not a plain save to call at any time.
void UIWhisperWnd::StoreInfo() {
  StoreWindowRect(m_record, *this);
  g_windowMgr.RemoveWhisperWindow(m_partner.c_str());
}

void UIWhisperWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  const int top = DrawTitleBar(0, "");
  DrawBgBitmap(top, "");
  DrawButtonBar(0);
  // The title keeps to its bar: a partner's long name and its marks are cut with "..." before the close
  // button, and the line moves up where the service's font is taller than the layout's.
  const int right = TitleRoomRight(kWithX, kTitleStripHeight, m_w);
  const std::string title = FitText(("With  " + m_title).c_str(), right - kWithX, 0, 12, 0);
  // Keeps the line between rows 0 and 2, with one row spared for the white copy below it. A font
  // four rows lower than the strip gives min(2, 3) = 2; one as tall as the strip gives -1, raised
  // to 0.
  const int y = std::max(0, std::min(2, kTitleStripHeight - GetLineHeight(title.c_str(), 0, 12) - 1));
  UITextRoom room(*this, kWithX, 0, right - kWithX, kTitleStripHeight);
  // The white "With" is drawn first and one pixel off, so the black title on top leaves it as a
  // light edge under that word.
  DrawText(kWithX + 1, y + 1, "With", 0, 0, 12, 0xFFFFFF);
  DrawText(kWithX, y, title.c_str(), static_cast<int>(title.size()), 0, 12, 0);
}

void UIWhisperWnd::OnRBtnUp(int, int) { SendMsg(this, UM_CONTEXTMENU, 0, 0, 0, 0); }

bool UIWhisperWnd::SaveLog(bool report) const {
  // A report is filed under the player's own name, the ordinary log under the partner's.
  if (report) return SaveChatLog(*m_list, "Report", LogFileNamePart(g_session.GetCharName()), "", true);
  return SaveChatLog(*m_list, "Whisper", LogFileNamePart(m_partner), "", false);
}

void UIWhisperWnd::SendTyped() {
  // Copied before AddHistory, so whatever that does to the input cannot change the text being
  // sent.
  const std::string text = m_input->GetText();
  m_input->AddHistory();
  g_windowMgr.SetFocus(m_input);
  // The focus is already back on the input here, so an empty or refused line still leaves the
  // player ready to type.
  if (text.empty() || !ChatTextAllowed(text)) return;
  // Plain text goes to the partner. A line starting with "/" is handled as a command, and without
  // a partner every line takes that way.
  if (!m_partner.empty() && text[0] != '/') {
    // The message below carries just the partner's name, so the text must be set beforehand.
    g_windowMgr.SetOutgoingChat(text.c_str());
    SendGameModeMsg(MM_SEND_WHISPER, reinterpret_cast<intptr_t>(m_partner.c_str()), 0, 0);
    return;
  }
  const TypedLine line = ClassifyTypedLine(text);
  switch (line.kind) {
    case kCommandClose:
      // Posted, not deleted on the spot: this method and the SendMsg that called it are still
      // running on the window.
      g_windowMgr.PostDelete(this);
      break;
    case kCommandSaveChat:
      SaveLog(false);
      break;
    case kCommandReport:
      SaveLog(true);
      break;
    // Commands the window does not keep for itself go the common way of typed lines.
    default:
      RunTypedLine(line);
      break;
  }
}

void UIWhisperWnd::OpenMenu() {
  // The rows are built anew each time, as the friend row depends on the partner. The menu answers
  // with a row number that SendMsg looks up in m_menu, so the rows must be added to the menu in
  // the same order.
  m_menu.clear();
  g_windowMgr.DeleteWindow(WID_POPUP_MENU);
  m_menu.push_back({MsgStr(kMsgSaveToFile), kActionSave});
  if (!g_session.IsFriendName(m_partner)) m_menu.push_back({MsgStr(kMsgAddFriend), kActionAddFriend});
  SendGameModeMsg(MM_SET_POPUP_NAME, reinterpret_cast<intptr_t>(m_partner.c_str()), 0, 0);
  UIWindow* menu = g_windowMgr.MakeWindow(WID_POPUP_MENU);
  if (!menu) return;
  for (const MenuEntry& entry : m_menu)
    menu->SendMsg(this, UM_MENU_ADDITEM, reinterpret_cast<intptr_t>(entry.text.c_str()), 0, 0, 0);
  menu->SendMsg(this, UM_MENU_LAYOUT, 0, 0, 0, 0);
  // Placed after the layout message, when the menu's size is settled. On a screen 1024 wide, a
  // menu 100 wide opened at x = 1000 moves back to 924 to stay inside.
  const int x = std::min(g_mouse.GetX() + 1, g_windowMgr.GetRendererWidth() - menu->GetWidth());
  const int y = std::min(g_mouse.GetY() + 1, g_windowMgr.GetRendererHeight() - menu->GetHeight());
  menu->Move(x, y);
}

intptr_t UIWhisperWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                               intptr_t val4) {
  switch (message) {
    case UM_PAGEUP:
    case UM_PAGEDOWN:
      PageList(m_list, message);
      return 0;
    case UM_COMMAND:
      if (val1 == kSend) SendTyped();
      if (val1 == kClose) g_windowMgr.PostDelete(this);
      return 0;
    case UM_RESIZE:
      if (val1 == UIResizeGrip::kBottomRight) GripResize(static_cast<int>(val2), static_cast<int>(val3));
      return 0;
    case UM_SETWNDINFO:
      // Kept for StoreInfo; a null record leaves size and place alone. The recorded size passes
      // through the grip's steps, so a width of 300 opens as 280.
      m_record = reinterpret_cast<UIWndInfo*>(val1);
      if (!m_record) return 0;
      ApplyWndInfo(WI_WHISPER, m_record, g_windowMgr.GetRendererWidth(), g_windowMgr.GetRendererHeight());
      GripResize(m_record->w, m_record->h);
      Move(m_record->x, m_record->y);
      return 0;
    case UM_CHAT_ADDLINE: {
      // Pieces as long as the log is wide, broken at the blanks by their drawn width (a count of bytes
      // lets wide letters run past the edge); the saved log keeps the message on one line.
      m_list->AddWrappedText(reinterpret_cast<const char*>(val1), static_cast<uint32_t>(val2), "");
      return 0;
    }
    case UM_MENU_SELECTED:
      // The row number comes from outside, so both its ends are checked before it is used as an
      // index.
      if (val1 >= 0 && static_cast<size_t>(val1) < m_menu.size() &&
          m_menu[static_cast<size_t>(val1)].action == kActionSave)
        SaveLog(false);
      return 0;
    case UM_CONTEXTMENU:
      OpenMenu();
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}
