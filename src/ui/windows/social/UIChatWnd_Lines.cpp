// The main chat window's messages: incoming lines sorted into the tabs, typed lines sent, the whisper-name
// and send-target drop-downs, and the chat logs.
#include "app/ClientInfo.h"
#include "app/MsgIds.h"
#include "app/MsgStr.h"
#include "platform/CharStep.h"
#include "session/Session.h"
#include "ui/UIListBox.h"
#include "ui/UITextList.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"
#include "ui/windows/social/ChatWndParts.h"
#include "ui/windows/social/UIChatWnd.h"

#include <algorithm>
#include <cstring>

namespace {

// Turns window messages into chat actions. SendMsg is the way in for buttons, stored placement,
// received lines and drop-down choices. AddLine finds the sender, wraps the text, files the pieces
// in the tab lists by kind and passes the unwrapped text to the sub windows. SendTyped goes the
// other way and hands a typed line to a whisper or to the command handling. Both drop-downs share
// WID_DROP_DOWN, so m_openDropDown has to be set on opening for OnChoice to read the chosen row
// correctly.
constexpr int kMsgToEveryone = 85, kMsgToParty = 86, kMsgToGuild = 437;
constexpr int kMsgNoWhisperNames = 192;
// Row order is shared: the drop-down's captions, g_session.m_chatTarget and kTargetColors use 0
// for everyone, 1 for the party and 2 for the guild.
constexpr int kTargetRows = 3;
constexpr int kRowHeight = 16;
constexpr int kDropDownWidth = 112;
constexpr int kWhisperListMaxHeight = 80;
// The chat input's text colour shows the send target: all, party, guild.
constexpr int kTargetColors[kTargetRows][3] = {{0, 0, 0}, {128, 0, 128}, {0, 128, 128}};

// Lines of these kinds carry the speaker in the text itself, ahead of " :"; for other kinds
// AddLine uses the name it was given.
bool HasSpeakerPrefix(int kind) { return kind == 1 || kind == 3 || kind == 4; }

}  // namespace

// Gives null when the box sits in another kind of parent; SendMsg then leaves the message to the
// base class.
UIChatWnd* UIChatNameEditCtrl::Chat() const { return dynamic_cast<UIChatWnd*>(m_parent); }

intptr_t UIChatNameEditCtrl::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2,
                                     intptr_t val3, intptr_t val4) {
  UIChatWnd* chat = Chat();
  if (chat && (message == UM_KEY_UP || message == UM_KEY_DOWN)) {
    chat->StepWhisperName(message == UM_KEY_UP ? -1 : 1);
    return 0;
  }
  if (chat && message == UM_COMBOBOX_SELECTED) {
    chat->ChooseWhisperName(static_cast<int>(val1));
    return 0;
  }
  return UIWhisperNameEditCtrl::SendMsg(sender, message, val1, val2, val3, val4);
}

intptr_t UIChatWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                            intptr_t val4) {
  switch (message) {
    case UM_CHAT_STEPHEIGHT: {
      if (!g_windowMgr.m_chatStickOn) return 0;
      // Up: 1, 4, 7, 10, 13, then the strip alone; down the other way round from 15.
      int level = m_level;
      // Integer division brings an in-between level back onto the 1, 4, 7 steps: from 5, (5 + 2) /
      // 3 * 3 + 1 is 7. From 13 the result is 16, past kMaxLevel, which the SetLineLevel call
      // below turns into 0.
      if (val1 == 0)
        level = level == 0 ? 1 : (level + 3 - 1) / 3 * 3 + 1;
      else
        level = level == 0 ? kMaxLevel : level == 1 ? 0 : (level - 3 - 1) / 3 * 3 + 1;
      SetLineLevel(level > kMaxLevel ? 0 : level);
      return 0;
    }
    case UM_PAGEUP:
    case UM_PAGEDOWN:
      PageList(m_lists[m_tab], message);
      return 0;
    case UM_COMMAND:
      switch (val1) {
        case kSend:
          SendTyped();
          break;
        case kOptions:
          if (!g_windowMgr.DeleteWindow(WID_CHAT_OPTION)) g_windowMgr.MakeWindow(WID_CHAT_OPTION);
          break;
        case kStep:
          SendMsg(this, UM_CHAT_STEPHEIGHT, 0, 0, 0, 0);
          break;
        case kWhisperList:
          OpenWhisperList();
          break;
        case kTarget:
          OpenTargetList();
          break;
        case kRememberName:
          g_windowMgr.SelectWhisperTarget(reinterpret_cast<const char*>(val2));
          break;
        case kStickOn:
          SetExpanded(true);
          break;
        case kCollapse:
          SetExpanded(false);
          break;
        default:
          break;
      }
      return 0;
    case UM_RESIZE: {
      if (val1 != 2 || !g_windowMgr.m_chatStickOn) return 0;
      const int height = static_cast<int>(val3);
      // A requested height under 72 means level 0; from there each 14 pixels add a level, so 100
      // gives (100 - 72) / 14 + 1 = 3, and 268 or more gives 15. SetLineLevel then works out the
      // final height itself.
      const int level = height >= 72 ? std::min((height - 72) / 14 + 1, kMaxLevel) : 0;
      if (level != m_level) SetLineLevel(level);
      return 0;
    }
    case UM_CHAT_SETLEVEL:
      SetLineLevel(static_cast<int>(val1));
      return 0;
    case UM_CHAT_SHOWLINES:
      if (g_windowMgr.m_chatStickOn && m_level == 0) SetLineLevel(1);
      return 0;
    case UM_SETWNDINFO: {
      int x = g_windowMgr.m_chatWndX, y = g_windowMgr.m_chatWndY;
      const int W = g_windowMgr.GetRendererWidth(), H = g_windowMgr.GetRendererHeight();
      // A stored place that would leave the window partly off the screen, say after a change to a
      // smaller resolution, is replaced by the bottom left corner.
      if (x < 0 || y < 0 || x > W - m_w || y > H - m_h) x = 0, y = H - m_h;
      UIWindow::Move(x, y);
      const int level = g_windowMgr.m_chatWndStatus;
      if (!g_windowMgr.m_chatStickOn && level > 0) {
        // Folded at the last exit: folded again on the unfolded window's bottom edge, to unfold to its level.
        m_savedLevel = level;
        // m_savedLevel has to be set by now: SetExpanded(true) unfolds to it, and StoreInfo writes
        // it out while the window is folded.
        SetLineLevel(0);
        Move(m_x, m_y);
        return 0;
      }
      SetLineLevel(level);
      // SetLineLevel keeps the bottom edge and so shifts the top; this puts the top left corner
      // back at the chosen place.
      Move(x, y);
      return 0;
    }
    case UM_CHAT_ADDLINE:
    case UM_CHAT_ADDBATTLELINE:
      AddLine(reinterpret_cast<const char*>(val1), static_cast<uint32_t>(val2), static_cast<int>(val3),
              reinterpret_cast<const char*>(val4), message == UM_CHAT_ADDBATTLELINE);
      return 0;
    case UM_COMBOBOX_SELECTED:
      OnChoice(static_cast<int>(val1));
      return 0;
    case UM_CHAT_FOCUSINPUT:
      g_windowMgr.SetFocus(m_input);
      return 0;
    case UM_CHAT_REMOVENAME:
      g_windowMgr.RemoveWhisperTarget(reinterpret_cast<const char*>(val1));
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}

void UIChatWnd::AddLine(const char* text, uint32_t color, int kind, const char* name, bool battleOnly) {
  if (!text) return;
  // The sender: the name given, or for chat lines the speaker before " :".
  const char* colon = HasSpeakerPrefix(kind) ? std::strstr(text, " :") : nullptr;
  // Read left to right, "Knight : hello" yields "Knight". A line that starts with " :" has no
  // speaker in front of it and falls back to the name argument.
  if (colon && colon > text) {
    if (g_serviceType == 19 && g_windowMgr.m_rightToLeft)
      m_name.assign(colon);
    else
      m_name.assign(text, static_cast<size_t>(colon - text));
  } else {
    m_name.assign(name ? name : "");
  }
  // This length test has to come before the cut below, which shortens the name; here the whole
  // line is dropped, not just the name's tail.
  if ((g_serviceType == 10 || g_serviceType == 15) && m_name.size() > kNameBytes) return;
  m_name.resize(plat::CutAtCharBoundary(g_codePage, m_name.data(), m_name.size(), kNameBytes));
  // The player's own name is blanked, so the lists and the sub windows receive such a line with no
  // sender.
  if (m_name == g_session.GetCharName()) m_name.clear();

  // m_pieces is reused from line to line, so the returned count, not the vector's size, says how
  // many pieces belong to this text.
  const size_t count = SplitTextLinesInto(text, &m_pieces, 0, static_cast<int>(kPieceBytes));
  const bool toNormal = !battleOnly && kind != 8 && kind != 9;
  // Kind k reads filter k - 1, so the check for 1 to 13 keeps the index within 0 to 12. Kind 0
  // goes to the normal tab alone unless battleOnly is set. Kinds 8 and 9 skip the normal tab, so
  // with their filter off an ordinary line of theirs shows in neither tab.
  const bool toBattle =
      battleOnly || (kind >= 1 && kind <= 13 && g_session.m_chatFilters[static_cast<size_t>(kind - 1)] != 0);
  for (size_t i = 0; i < count; ++i) {
    if (toNormal) m_lists[0]->AddLine(m_pieces[i].c_str(), color, m_name.c_str());
    if (toBattle) m_lists[1]->AddLine(m_pieces[i].c_str(), color, m_name.c_str());
  }
  // The sub windows wrap the whole line to their own width.
  for (int id : {WID_SUB_CHAT, WID_SUB_CHAT_BATTLE}) {
    if (!(id == WID_SUB_CHAT ? toNormal : toBattle)) continue;
    if (UIWindow* sub = g_windowMgr.FindWindow(id))
      sub->SendMsg(this, UM_CHAT_ADDLINE, reinterpret_cast<intptr_t>(text), static_cast<intptr_t>(color),
                   reinterpret_cast<intptr_t>(m_name.c_str()), 0);
  }
}

// The history call and the return of focus come before the checks, so they happen for an empty or
// refused line too. A line starting with "/" is not whispered even when a whisper name is filled
// in.
void UIChatWnd::SendTyped() {
  const std::string text = m_input->GetText();
  m_input->AddHistory();
  g_windowMgr.SetFocus(m_input);
  if (text.empty() || !ChatTextAllowed(text)) return;
  const std::string partner = m_nameEdit->GetText();
  if (!partner.empty() && text[0] != '/') {
    // The whisper message carries only the partner's name, so the text has to be stored first.
    g_windowMgr.SetOutgoingChat(text.c_str());
    SendGameModeMsg(MM_SEND_WHISPER, reinterpret_cast<intptr_t>(partner.c_str()), 0, 0);
    return;
  }
  RunTypedLine(ClassifyTypedLine(text));
}

void UIChatWnd::OpenWhisperList() {
  m_openDropDown = 0;
  g_windowMgr.DeleteWindow(WID_DROP_DOWN);
  const std::vector<std::string>& names = g_windowMgr.GetWhisperTargets();
  if (names.empty()) {
    ShowChatNotice(MsgStr(kMsgNoWhisperNames), kChatRefusalColor);
    return;
  }
  UIWindow* holder = g_windowMgr.MakeWindow(WID_DROP_DOWN);
  if (!holder) return;
  for (const std::string& name : names)
    holder->SendMsg(this, UM_MENU_ADDITEM, reinterpret_cast<intptr_t>(name.c_str()), 0, 0, 0);
  // The closing empty row has the index names.size(), which ChooseWhisperName takes as no partner.
  holder->SendMsg(this, UM_MENU_ADDITEM, reinterpret_cast<intptr_t>(""), 0, 0, 0);
  holder->SendMsg(this, UM_LIST_SELECTROW, g_windowMgr.GetWhisperTargetPos(), 0, 0, 0);
  // Three names and the empty row give 64 pixels; from five names on, the 96 or more is capped at
  // 80.
  const int height = std::min(kRowHeight * (static_cast<int>(names.size()) + 1), kWhisperListMaxHeight);
  holder->Resize(kDropDownWidth, height);
  holder->SendMsg(this, UM_MENU_SETOWNER, WID_CHAT, 0, 0, 0);
  // Subtracting the height keeps the list's foot one pixel below the strip's top, however many
  // names it shows.
  holder->UIWindow::Move(m_x + 1, m_y + StripTop() + 1 - height);
}

void UIChatWnd::OpenTargetList() {
  m_openDropDown = 1;
  g_windowMgr.DeleteWindow(WID_DROP_DOWN);
  UIWindow* holder = g_windowMgr.MakeWindow(WID_DROP_DOWN);
  if (!holder) return;
  for (int id : {kMsgToEveryone, kMsgToParty, kMsgToGuild})
    holder->SendMsg(this, UM_MENU_ADDITEM, reinterpret_cast<intptr_t>(MsgStr(id)), 0, 0, 0);
  holder->SendMsg(this, UM_LIST_SELECTROW, g_session.m_chatTarget, 0, 0, 0);
  // Two pixels taller than the three rows, its foot where it was: a row's text starts two pixels down and
  // the last one's descenders (the "g" of a guild) fell off a list of just the rows' height.
  holder->Resize(kDropDownWidth, kRowHeight * kTargetRows + 2);
  holder->SendMsg(this, UM_MENU_SETOWNER, WID_CHAT, 0, 0, 0);
  // The list is 50 pixels tall, so starting 49 above the strip's top puts its foot one pixel below
  // it, as with the whisper list. The 114 is the width of 112 and a 2 pixel margin on the right.
  holder->UIWindow::Move(m_x + m_w - 114, m_y + StripTop() - 49);
}

void UIChatWnd::OnChoice(int row) {
  if (m_openDropDown == 0) {
    ChooseWhisperName(row);
    return;
  }
  // The range check guards the colour table and also m_chatTarget, which OpenTargetList reads back
  // as the row to select.
  if (row < 0 || row >= kTargetRows) return;
  g_session.m_chatTarget = row;
  m_input->SetForeColor(kTargetColors[row][0], kTargetColors[row][1], kTargetColors[row][2]);
  m_input->Invalidate();
  Invalidate();
}

void UIChatWnd::ChooseWhisperName(int row) {
  const std::vector<std::string>& names = g_windowMgr.GetWhisperTargets();
  const int count = static_cast<int>(names.size());
  if (row < 0 || row > count) return;
  m_nameEdit->SetText(row == count ? "" : names[static_cast<size_t>(row)].c_str());
  m_nameEdit->Invalidate();
  g_windowMgr.SetWhisperTargetPos(row);
  // Focus passes through the name box but has to end on the typing line, so that the next keys go
  // into the message.
  g_windowMgr.SetFocus(m_nameEdit);
  g_windowMgr.SetFocus(m_input);
}

void UIChatWnd::StepWhisperName(int step) {
  const int count = static_cast<int>(g_windowMgr.GetWhisperTargets().size());
  if (count == 0) return;
  // The clamp stops at both ends instead of wrapping. With three names the rows are 0 to 3: Up
  // from the empty row 3 shows name 2, and Down from 3 stays there.
  const int row = std::clamp(g_windowMgr.GetWhisperTargetPos() + step, 0, count);
  const std::vector<std::string>& names = g_windowMgr.GetWhisperTargets();
  m_nameEdit->SetText(row == count ? "" : names[static_cast<size_t>(row)].c_str());
  // The shown name becomes the language object's text while the box has the focus.
  if (g_windowMgr.GetFocus() == m_nameEdit) m_nameEdit->OnSetFocus();
  m_nameEdit->Invalidate();
  g_windowMgr.SetWhisperTargetPos(row);
}

void UIChatWnd::SaveChatLogs() {
  if (!SaveChatLog(*m_lists[0], "Chat", "Chat", "", false)) return;
  SaveChatLog(*m_lists[1], "Chat_BM", "Chat", "_BM", false);
}
