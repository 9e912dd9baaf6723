// Window manager: its own message entry, whisper windows and the chat filter options.
#include "app/ClientInfo.h"
#include "app/MsgStr.h"
#include "app/ServerCaps.h"
#include "app/Sound.h"
#include "net/Connection.h"
#include "net/PacketLength.h"
#include "net/PacketWriter.h"
#include "platform/CharStep.h"
#include "platform/CodePage.h"
#include "platform/Settings.h"
#include "res/Res.h"
#include "session/Session.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/social/UIChatWnd.h"
#include "ui/windows/social/UIWhisperWnd.h"

#include <cstring>
#include <string>

// Passes numbered messages on to the chat, chat room, loading and IME windows, and keeps one
// whisper window per partner name. An incoming whisper enters at OnWhisperReceived, which may open
// a window by sending UIWM_WHISPER_OPEN back through SendMsg; that case puts it in m_whispers,
// where the line's delivery then finds it. Opening a window also adds the partner to
// m_whisperTargets. That list and m_whisperTargetPos have to change together: the position is an
// index into the list, or the list's size when it points past the last name.
void UIWindowMgr::ChatLine(const char* text, uint32_t color, int message, intptr_t v3, intptr_t v4) {
  UIWindow* chat = m_members[WID_CHAT];
  if (!chat || !text) return;
  // The placeholder is dropped before NoteShownText, so it is neither noted nor shown. The match
  // is exact: "no msg" in lower case would still go through.
  if (std::strcmp(text, "No Msg") == 0 || std::strcmp(text, "NO MSG") == 0) return;
  NoteShownText(text);
  // Zero stands for "no colour given" and turns white, so a caller cannot ask for black with 0.
  if (color == 0) color = 0xFFFFFF;
  // The text travels as a bare address inside an integer, so it must stay alive until this call
  // returns.
  chat->SendMsg(nullptr, message, reinterpret_cast<intptr_t>(text), static_cast<intptr_t>(color), v3, v4);
}

// What val1 to val4 hold depends on the message; strings come as addresses. The result is 0 except
// when UIWM_WHISPER_OPEN has made a new window, which gives 1.
intptr_t UIWindowMgr::SendMsg(int message, intptr_t val1, intptr_t val2, intptr_t val3, intptr_t val4) {
  switch (message) {
    case UIWM_CHAT_ADDLINE:
      ChatLine(reinterpret_cast<const char*>(val1), static_cast<uint32_t>(val2), UM_CHAT_ADDLINE, val3, val4);
      return 0;
    case UIWM_CHAT_ADDLINE_BATTLE:
      // Battle lines go through the same filter and default colour as normal ones; only the
      // message number handed to the chat window differs.
      ChatLine(reinterpret_cast<const char*>(val1), static_cast<uint32_t>(val2), 115, val3, val4);
      return 0;
    case UIWM_CHAT_PASS_VALUE:
      if (m_members[WID_CHAT]) m_members[WID_CHAT]->SendMsg(nullptr, 15, val1, 0, 0, 0);
      return 0;
    case UIWM_CHAT_SHOW:
      ToggleWindow(WID_CHAT, 1);
      // The member is tested after ToggleWindow, so message 16 goes out only if a chat window
      // exists by then.
      if (m_members[WID_CHAT]) m_members[WID_CHAT]->SendMsg(nullptr, 16, 0, 0, 0, 0);
      return 0;
    case UIWM_LOADING_PERCENT:
      if (m_members[WID_LOADING]) m_members[WID_LOADING]->SendMsg(nullptr, 17, val1, 0, 0, 0);
      return 0;
    case UIWM_CHATROOM_ADDLINE:
      if (m_members[WID_CHAT_ROOM])
        m_members[WID_CHAT_ROOM]->SendMsg(nullptr, UM_CHAT_ADDLINE, val1, val2, 0, 0);
      return 0;
    case UIWM_CHAT_SAVELOG:
      // The cast yields null both for a missing window and for one of another class, so one test
      // covers the two.
      if (auto* chat = dynamic_cast<UIChatWnd*>(m_members[WID_CHAT])) chat->SaveChatLogs();
      return 0;
    case UIWM_CHATROOM_SAVELOG:
      if (m_members[WID_CHAT_ROOM]) m_members[WID_CHAT_ROOM]->SendMsg(nullptr, 7, 0, 0, 0, 0);
      return 0;
    case UIWM_CHATROOM_SAVEREPORT:
      if (m_members[WID_CHAT_ROOM]) m_members[WID_CHAT_ROOM]->SendMsg(nullptr, 18, 0, 0, 0, 0);
      return 0;
    case UIWM_IME_CANDIDATES_OPEN:
    case UIWM_IME_CANDIDATES_CHANGE:
      // Opening and changing are handled alike: the window is asked for through MakeWindow instead
      // of being skipped when it is missing, as the chat room and loading cases do.
      if (UIWindow* w = MakeWindow(WID_IME_CANDIDATE)) w->SendMsg(nullptr, 65, val1, val2, 0, 0);
      return 0;
    case UIWM_IME_CANDIDATES_CLOSE:
      DeleteWindow(WID_IME_CANDIDATE);
      return 0;
    case UIWM_WHISPER_OPEN: {
      const char* name = reinterpret_cast<const char*>(val1);
      if (!name) return 0;
      const std::string key(name);
      // A second window for the same partner is refused, as is one beyond the server's cap.
      // OnWhisperReceived depends on the 0 to stay silent and then deliver into the window already
      // there.
      if (m_whispers.count(key) || m_whispers.size() >= ServerCap(kMaxWhisperWindows)) return 0;
      // Counted before the new window joins the map, so the first one gets a cascade step of 0,
      // the second 17, the third 34.
      const size_t count = m_whispers.size();
      auto* w = new UIWhisperWnd();
      w->Create(280, 120);
      AddWindow(w);
      w->SendMsg(nullptr, UM_SETWNDINFO, reinterpret_cast<intptr_t>(&m_wndInfo[WI_WHISPER]), 0, 0, 0);
      w->SetShow(1);
      w->SetPartner(key, reinterpret_cast<const char*>(val2));
      const int k = 17 * static_cast<int>(count);
      const UIWndInfo& r = m_wndInfo[WI_WHISPER];
      const int W = GetRendererWidth(), H = GetRendererHeight();
      // The saved place shifted by k is used if it stays 17 pixels clear of the right and bottom
      // edges; failing that, (k, k) is tried, and failing both the window is not moved. With a
      // record of (0, 347, 280, 120) and k = 34 on 800x600, the ends 314 and 501 fit, giving (34,
      // 381). On 640x480, 501 is not below 463, so it goes to (34, 34). The qualified call runs
      // the base Move even where the class overrides it.
      if (r.x + k > 0 && r.x + k + r.w < W - 17 && r.y + k > 0 && r.y + k + r.h < H - 17)
        w->UIWindow::Move(r.x + k, r.y + k);
      else if (k > 0 && k + r.w < W - 17 && k + r.h < H - 17)
        w->UIWindow::Move(k, k);
      // From here on GetWhisperWindow can find the window, which is how the first line reaches it.
      m_whispers[key] = w;
      AddWhisperTarget(name);
      return 1;
    }
    default:
      return 0;
  }
}

// The lookup is exact and case-sensitive. The map holds plain pointers, so a window that goes away
// has to be taken out with RemoveWhisperWindow, or this would hand out a dead one.
UIWindow* UIWindowMgr::GetWhisperWindow(const char* name) const {
  if (!name) return nullptr;
  auto it = m_whispers.find(name);
  return it == m_whispers.end() ? nullptr : it->second;
}

// Works in order: open a window if the options ask for it, play a sound if one was opened, then
// deliver the line. Returns 1 only when the line went to a whisper window.
int UIWindowMgr::OnWhisperReceived(const char* name, const char* text, uint32_t color) {
  if (!name) return 0;
  const bool isFriend = IsFriendName(name);
  intptr_t made = 0;
  // Friends and other people have separate switches, and neither stands in for the other: a
  // friend's whisper opens nothing when only m_isShowWhisperWnd is on. A window that is already
  // open still gets its line below.
  if (g_session.m_isShowWhisperWnd && !isFriend) {
    const char* extra = nullptr;
    // A real guild member comes first and is labelled. A name that merely resembles a friend's or
    // a member's adds message 917 or 919 to the chat instead, at most one of them, and the window
    // opens without a label.
    if (g_session.IsGuildMemberName(name)) {
      extra = "GuildMember";
    } else if (g_session.LooksLikeFriendName(name)) {
      SendMsg(UIWM_CHAT_ADDLINE, reinterpret_cast<intptr_t>(MsgStr(917)), 0xFFFF, 0, 0);
    } else if (g_session.LooksLikeGuildMemberName(name)) {
      SendMsg(UIWM_CHAT_ADDLINE, reinterpret_cast<intptr_t>(MsgStr(919)), 0xFFFF, 0, 0);
    }
    made =
        SendMsg(UIWM_WHISPER_OPEN, reinterpret_cast<intptr_t>(name), reinterpret_cast<intptr_t>(extra), 0, 0);
  } else if (g_session.m_isShowWhisperWnd_Friend && isFriend) {
    made = SendMsg(UIWM_WHISPER_OPEN, reinterpret_cast<intptr_t>(name),
                   reinterpret_cast<intptr_t>(MsgStr(102)), 0, 0);
  }
  if (made) {
    // The custom sound file, when present, plays whatever m_isPlayWhisperOpenSound says; that
    // option governs only the built-in sound.
    if (CResMgr::GetInstance().Exists("..\\..\\BGM\\Msg_NewMsg.wav"))
      PlayWave("..\\..\\BGM\\Msg_NewMsg.wav", 0, 0, 0, 250, 40, 1.0f);
    else if (g_session.m_isPlayWhisperOpenSound)
      PlayWave(plat::Cp949("버튼소리.wav"), 0, 0, 0, 250, 40, 1.0f);
  }
  // A line under the player's own name stops here, after any opening and sound, and is not added
  // to a whisper window.
  if (std::strcmp(name, g_session.GetCharName()) == 0) return 0;
  if (g_session.m_isShowWhisperWnd && made) AddWhisperTarget(name);
  UIWindow* w = GetWhisperWindow(name);
  if (!w) return 0;
  w->SendMsg(nullptr, UM_CHAT_ADDLINE, reinterpret_cast<intptr_t>(text), static_cast<intptr_t>(color), 2, 0);
  BringToFront(w);
  return 1;
}

void UIWindowMgr::NotifyWhisperWindow(const char* name) {
  if (UIWindow* w = GetWhisperWindow(name)) w->SendMsg(nullptr, 48, 0, 0, 0, 0);
}

// The first window registered for a name stays; a later one is ignored rather than replacing it.
void UIWindowMgr::AddWhisperWindow(const char* name, UIWindow* window) {
  if (name && window && !m_whispers.count(name)) m_whispers[name] = window;
}

// Takes out the map entry only; the window itself is not touched.
void UIWindowMgr::RemoveWhisperWindow(const char* name) {
  if (name) m_whispers.erase(name);
}

void UIWindowMgr::AddWhisperTarget(const char* name) {
  if (!name || !m_members[WID_CHAT]) return;
  for (const std::string& n : m_whisperTargets)
    if (n == name) return;
  // Makes room before the append, so the list does not grow past the cap. A name already listed
  // has returned above and keeps its old place.
  if (m_whisperTargets.size() >= ServerCap(kMaxWhisperTargets)) DropOldestWhisperTarget();
  // At or after the last name: the position then points past the new one.
  const bool atEnd = m_whisperTargetPos >= static_cast<int>(m_whisperTargets.size()) - 1;
  m_whisperTargets.push_back(name);
  // With three names and position 2, a fourth name moves the position to 4, past the end; with
  // position 0 it stays 0. An empty list also counts as being at the end, because the size is made
  // an int before 1 is taken off and gives -1.
  if (atEnd) m_whisperTargetPos = static_cast<int>(m_whisperTargets.size());
}

// Needs a non-empty list. The name is copied because the removal erases the stored string, and it
// goes through RemoveWhisperTarget so that the position is corrected too.
void UIWindowMgr::DropOldestWhisperTarget() {
  const std::string oldest = m_whisperTargets.front();
  RemoveWhisperTarget(oldest.c_str());
}

void UIWindowMgr::SelectWhisperTarget(const char* name) {
  if (!name || !m_members[WID_CHAT]) return;
  int index = -1;
  for (size_t i = 0; i < m_whisperTargets.size(); ++i)
    if (m_whisperTargets[i] == name) index = static_cast<int>(i);
  // Unlike AddWhisperTarget, a name is made current whether it is new or known. For a new one the
  // index is worked out after the drop, which shifts the remaining names down.
  if (index < 0) {
    if (m_whisperTargets.size() >= ServerCap(kMaxWhisperTargets)) DropOldestWhisperTarget();
    m_whisperTargets.push_back(name);
    index = static_cast<int>(m_whisperTargets.size()) - 1;
  }
  m_whisperTargetPos = index;
  // Sent last, when the list already holds the name at this index.
  if (m_chatName) m_chatName->SendMsg(nullptr, UM_COMBOBOX_SELECTED, index, 0, 0, 0);
}

void UIWindowMgr::RemoveWhisperTarget(const char* name) {
  if (!name) return;
  for (size_t i = 0; i < m_whisperTargets.size(); ++i) {
    if (m_whisperTargets[i] != name) continue;
    m_whisperTargets.erase(m_whisperTargets.begin() + static_cast<ptrdiff_t>(i));
    const int removed = static_cast<int>(i);
    // Keeps the position on the same name: with four names and position 3, removing index 1 gives
    // 2. Removing the current name moves the position past the end instead of onto a neighbour.
    if (m_whisperTargetPos > removed)
      --m_whisperTargetPos;
    else if (m_whisperTargetPos == removed)
      m_whisperTargetPos = static_cast<int>(m_whisperTargets.size());
    return;
  }
}

void UIWindowMgr::ClearWhisperTargets() {
  m_whisperTargets.clear();
  m_whisperTargetPos = 0;
}

void UIWindowMgr::LoadChatOptions() {
  const std::string key = std::string(GetProductKey()) + "\\ChatOption";
  for (int i = 0; i < 13; ++i) {
    uint32_t value = 1;
    // A filter never stored counts as 1. The value is set again on failure, so it does not matter
    // what a failed query left in it. The value names are the plain numbers "0" to "12".
    if (!plat::Settings().QueryDword(key, std::to_string(i), value)) value = 1;
    g_session.m_chatFilters[i] = static_cast<uint8_t>(value & 0xFF);
  }
}

void UIWindowMgr::SendNameRequest0202(const char* name) {
  // The size comes from the packet length table, not from the name. A null name still sends the
  // packet, just without name bytes.
  PacketWriter packet(PACKET_CZ_ADD_FRIENDS, static_cast<size_t>(GetPacketSize(PACKET_CZ_ADD_FRIENDS)));
  // A name is at most 24 bytes and never ends inside a two-byte character.
  if (name) packet.Bytes(2, name, plat::CutAtCharBoundary(g_codePage, name, std::strlen(name), 24));
  CConnection::GetInstance()->Send(static_cast<int>(packet.Size()), packet.Data());
}
