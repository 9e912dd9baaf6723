// Chat commands that act: player actions, forwarded requests, window toggles and settings with side effects.
#include "app/ClientInfo.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "app/MsgIds.h"
#include "app/MsgStr.h"
#include "game/ChatCommand.h"
#include "game/GameMode.h"
#include "platform/Clock.h"
#include "res/File.h"
#include "session/Session.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"

#include <cstdio>

namespace {

// Actor messages that "/stand" and "/sit" send to the local player.
constexpr int kAmReqSit = 30;
// Command 22 sends this one, command 21 the one above.
constexpr int kAmReqSit2 = 31;

std::string Trim(const std::string& text) {
  const size_t a = text.find_first_not_of(" \t");
  // Text of blanks and tabs alone gives an empty string; without this test substr would throw on
  // the npos start.
  if (a == std::string::npos) return {};
  // For "  on " the first kept index is 2 and the last is 3, so the length is 3 - 2 + 1 = 2.
  return text.substr(a, text.find_last_not_of(" \t") - a + 1);
}

// The program's own folder for the files a command writes: "Chat\" and
// "TraceAI.txt" never leave it.
bool CreateEmpty(const std::string& name) {
  CFile file;
  return file.Open(name.c_str(), 1);
}

}  // namespace

// True means the id belongs here, even if a condition kept the command from doing anything, so the
// dispatcher looks no further.
bool CGameMode::ChatCommandAction(int id, const ChatArgs& args) {
  switch (id) {
    case 15: {
      SendRequest(MakeRequest(0x00d3));
      return true;
    }
    case 16:
    case 17: {
      PacketWriter p = MakeRequest(0x00d0);
      p.U8(2, id == 16 ? 0 : 1);
      SendRequest(p);
      // Command 17 also empties both session lists at once, without waiting for an answer.
      if (id == 17) {
        g_session.ClearExNames();
        g_session.ClearExAids();
      }
      return true;
    }
    case 18:
    case 19: {
      // Remembered before the length test, so a name that is too long still replaces the previous
      // one.
      m_lastBlockName = args.arg[0];
      // The name field is 24 wide and starts at offset 2, which puts the flag at 2 + 24 = 26. A
      // longer name sends no request.
      if (args.arg[0].size() > 24) return true;
      PacketWriter p = MakeRequest(0x00cf);
      p.TextField(2, 24, args.arg[0]);
      p.U8(26, id == 18 ? 0 : 1);
      SendRequest(p);
      return true;
    }
    case 57:
      // The guild chat message carries no text, so the argument is made the outgoing chat first.
      // This skips the channel choice of ChatCommandChat, so the chat target plays no part.
      g_windowMgr.SetOutgoingChat(args.arg[0].c_str());
      SendMsg(MM_SEND_GUILD_CHAT, 0, 0, 0);
      return true;
    case 86:
      ShowChatLine(MsgStr(605), 0xffff64);
      for (int msg : {548, 555, 556, 557, 558, 559, 560, 561, 562, 563, 564, 565, 566, 567, 568, 569,
                      570, 571, 572, 573, 772, 773, 774, 775, 776, 777, 778, 779, 780, 781, 782, 783})
        ShowChatLine(MsgStr(msg), 0xffff64);
      return true;
    case 9: {
      int x = 0, y = 0;
      if (!GetPlayerCell(x, y)) return true;
      // Drops the last four characters, the length of a file extension, for the shown name; the
      // display name is looked up with the full one.
      const std::string map =
          m_worldName.size() >= 4 ? m_worldName.substr(0, m_worldName.size() - 4) : m_worldName;
      const char* display = g_session.GetMapDisplayName(m_worldName.c_str());
      char text[160];
      std::snprintf(text, sizeof text, "%s(%s) : %d, %d", display ? display : "", map.c_str(), x, y);
      ShowChatLine(text, kNoticeColor, true);
      if (g_serviceType != 10) AddBattleLine(text, kNoticeColor);
      return true;
    }
    case 6:
      // Not reached with service type 15, where the dispatcher has already turned 6 into 3.
      SendMsg(MM_REQ_USER_COUNT, 0, 0, 0);
      return true;
    case 141:
      if (IsPvpMap()) {
        PacketWriter p = MakeRequest(0x020f);
        p.U32(2, g_session.m_accountId);
        p.U32(6, g_session.m_charId);
        SendRequest(p);
      }
      return true;
    case 148:
      // Repeats the request that command 48 sends with a typed argument, 32 times with a fixed
      // one.
      for (int i = 0; i < 32; ++i) SendMsg(MM_REQ_013F, reinterpret_cast<intptr_t>("LEVEL"), 0, 0);
      return true;
    case 149:
      for (int i = 0; i < 5; ++i) {
        SendMsg(MM_REQ_013F, reinterpret_cast<intptr_t>("SPPOINT"), 0, 0);
        SendMsg(MM_REQ_013F, reinterpret_cast<intptr_t>("JOBLEVEL"), 0, 0);
      }
      return true;
    case 21:
    case 22:
      SendPlayerMsg(id == 21 ? kAmReqSit : kAmReqSit2, 0, 0, 0);
      return true;
    case 109: {
      // Swings the head between directions 1 and 2: from 1 it goes to 2, from anything else to 1.
      // Only a successful turn counts towards the sequence below.
      if (!TurnPlayer(0, GetPlayerHeadDir() == 1 ? 2 : 1)) return true;
      if (GetPlayerStateId() != 6) return true;
      const uint32_t now = plat::TimeMs();
      // Keeps the times of the last six turns; when all six places are taken, the oldest moves out
      // to make room.
      if (m_doriCount == 6) {
        for (int i = 0; i < 5; ++i) m_doriTimes[i] = m_doriTimes[i + 1];
        m_doriCount = 5;
      }
      m_doriTimes[m_doriCount++] = now;
      // Unsigned subtraction keeps the span right even when the millisecond clock wraps around.
      const uint32_t span = now - m_doriTimes[0];
      // Six turns must span more than 1500 and less than 3000 ms. Turns 400 ms apart span 5 * 400
      // = 2000 and send the request; at 200 ms apart the span is 1000 and nothing is sent.
      if (m_doriCount == 6 && span > 1500 && span < 3000) {
        SendMsg(MM_REQ_01E7, 0, 0, 0);
        // Starting from zero means another request needs six new turns.
        m_doriCount = 0;
      }
      return true;
    }
    case 110:
    case 111:
      TurnPlayer(id == 110 ? 45 : -45, 0);
      return true;
    case 23: {
      // With neither window open the command makes a chat room, with only the shop setup open it
      // opens the store, and with a running shop it shows error 587.
      const bool makeOpen = g_windowMgr.GetWindow(WID_MERCHANT_SHOP_MAKE) != nullptr;
      const bool shopOpen = g_windowMgr.GetWindow(WID_MERCHANT_ITEM_MY_SHOP) != nullptr;
      if (!makeOpen && !shopOpen)
        g_windowMgr.MakeWindow(WID_CHAT_ROOM_MAKE);
      else if (makeOpen && !shopOpen)
        SendMsg(MM_REQ_OPENSTORE, 0, 0, 0);
      else
        g_windowMgr.ErrorMsg(MsgStr(587));
      return true;
    }
    case 24:
      SendMsg(MM_REQ_LEAVE_CHATROOM, 0, 0, 0);
      return true;
    case 27:
      SendMsg(MM_REQ_LEAVE_PARTY, 0, 0, 0);
      return true;
    case 43:
      SendMsg(MM_REQ_MEMO, 0, 0, 0);
      return true;
    case 42:
      // DeleteWindow's result serves as the test for an open window, which makes the command a
      // toggle.
      if (!g_windowMgr.DeleteWindow(WID_TIP_OF_THE_DAY)) g_windowMgr.MakeWindow(WID_TIP_OF_THE_DAY);
      return true;
    case 25:
      for (const auto& [aid, record] : m_actorNames) {
        // Finds the id by exact name and stops at the first match; an unknown name sends nothing.
        if (record.name != args.arg[0] || aid == 0) continue;
        SendMsg(MM_REQ_EXCHANGE, aid, 0, 0);
        break;
      }
      return true;
    case 61:
    case 62:
      SendMsg(MM_REQ_0197, id == 61 ? 0 : 1, 0, 0);
      return true;
    case 49:
      SendMsg(MM_REQ_0140, reinterpret_cast<intptr_t>(args.arg[0].c_str()), ChatArgToInt(args.arg[1]),
              ChatArgToInt(args.arg[2]));
      return true;
    case 63:
      SendMsg(MM_REQ_0198, ChatArgToInt(args.arg[0]), ChatArgToInt(args.arg[1]), ChatArgToInt(args.arg[2]));
      return true;
    case 93:
    case 94:
      // One message serves both directions: an argument of 5 sends 5 for command 93 and -5 for 94.
      SendMsg(168, id == 93 ? ChatArgToInt(args.arg[0]) : -ChatArgToInt(args.arg[0]), 0, 0);
      return true;
    case 44: {
      const std::string v = Trim(args.arg[0]);
      // Only the exact lower-case words count, after blanks around them are trimmed; other text is
      // ignored.
      if (v == "on" || v == "off") SendMsg(MM_NONE, v == "on" ? 1 : 0, 0, 0);
      return true;
    }
    case 88:
      SendMsg(MM_REQ_019D, 64, 0, 0);
      return true;
    case 181:
    case 182: {
      PacketWriter p = MakeRequest(0x02c8);
      p.U8(2, id == 181 ? 0 : 1);
      SendRequest(p);
      return true;
    }
    case 184:
      // Asks for the opposite of the current state but leaves the session's value untouched here.
      SendMsg(MM_REQ_02D8, g_session.m_equipViewSwitch == 0 ? 1 : 0, 0, 0);
      return true;
    case 150: {
      char text[320];
      // The first argument only tells whether a greeting was typed; its text is taken from the
      // outgoing chat. Without one, GreetFriends gets null.
      if (args.arg[0].empty()) {
        g_session.GreetFriends(nullptr);
        std::snprintf(text, sizeof text, "[ To Friends ] : (Hi) *^_^*");
      } else {
        const std::string greeting = g_windowMgr.GetOutgoingChat();
        g_session.GreetFriends(greeting.c_str());
        // The tag is left empty for service type 0 or when no language object exists.
        const char* tag = g_serviceType != 0 && g_language ? g_language->GetCharsetTag(true) : "";
        std::snprintf(text, sizeof text, "[ To Friends ] : (Hi) %s%s", tag, greeting.c_str());
      }
      ShowChatLine(text, 0x1effff);
      return true;
    }
    case 51:
    case 52:
    case 115:
    case 116:
      g_windowMgr.SendMsg(id == 51    ? UIWM_CHAT_SAVELOG
                          : id == 52  ? UIWM_CHATROOM_SAVELOG
                          : id == 115 ? UIWM_CHAT_REPORT
                                      : UIWM_CHATROOM_SAVEREPORT,
                          0, 0, 0, 0);
      return true;
    default:
      return false;
  }
}

bool CGameMode::ChatCommandSetting(int id, const ChatArgs&) {
  switch (id) {
    case 64:
      g_session.m_isGuildEmblemOn = g_session.m_isGuildEmblemOn ? 0 : 1;
      ShowChatLine(g_session.m_isGuildEmblemOn ? "Guild Emblem On" : "Guild Emblem Off", 0xffff);
      return true;
    case 107:
      g_session.m_isShowName = g_session.m_isShowName ? 0 : 1;
      // Both balloon switches follow the one name setting, so they get the same new value.
      SetBalloonSwitches(g_session.m_isShowName, g_session.m_isShowName);
      ShowChatLine(MsgStr(g_session.m_isShowName ? 722 : 723), kNoticeColor);
      return true;
    case 89:
      // Cycles through styles 0 to 3, with 3 going back to 0.
      m_nameplateStyle = (m_nameplateStyle + 1) % 4;
      return true;
    case 92:
      // Leaves the cycle for a plain on and off: any style other than 0 goes to 0, and 0 goes to
      // 1.
      m_nameplateStyle = m_nameplateStyle == 0 ? 1 : 0;
      return true;
    case 180:
      // Other accounts get no message, unlike with command 104, but the id still counts as
      // handled.
      if (!IsAdminId(g_session.m_accountId)) return true;
      m_isNamePickupOn = 1 - m_isNamePickupOn;
      ShowChatLine(m_isNamePickupOn ? "Copy_Name_On!!" : "Copy_Name_Off!!", kNoticeColor);
      return true;
    case 152:
      g_session.m_isAutoReply = g_session.m_isAutoReply ? 0 : 1;
      g_windowMgr.SendMsg(UIWM_CHAT_SHOW, 0, 0, 0, 0);
      // Switching on opens the window, while switching off only prints message 943.
      if (g_session.m_isAutoReply)
        g_windowMgr.MakeWindow(WID_AUTO_REPLY);
      else
        ShowChatLine(MsgStr(943), kNoticeColor);
      return true;
    case 161:
      g_session.m_isTraceAI = 1 - g_session.m_isTraceAI;
      // Done only when tracing is switched on, not when it ends.
      if (g_session.m_isTraceAI) CreateEmpty("TraceAI.txt");
      ShowChatLine(MsgStr(g_session.m_isTraceAI ? 956 : 957), kNoticeColor);
      return true;
    case 104:
      if (!IsAdminId(g_session.m_accountId)) {
        ShowChatLine(MsgStr(95), 0xffff);
        return true;
      }
      g_session.m_isAutoSaveChat = 1 - g_session.m_isAutoSaveChat;
      // Switching off only reports the end; the log is started on the way on.
      if (!g_session.m_isAutoSaveChat) {
        ShowChatLine("Chatting Auto Save END", 0xffff);
        return true;
      }
      StartChatLog("");  // the Chat folder under the working folder, the client's own
      ShowChatLine("Chatting Auto Save Start..", 0xffff);
      return true;
    case 114:
    case 137:
    case 165:
    case 121: {
      // Presets of other command ids. None of them may contain a preset id, or the commands would
      // call each other.
      static constexpr int kSet1[] = {112, 107, 108, 140};
      static constexpr int kSet2[] = {112, 107, 108, 119, 120, 140};
      static constexpr int kSet3[] = {112, 107, 108, 140, 164, 134, 166};
      static constexpr int kQ3[] = {119, 120};
      const int* ids = id == 114 ? kSet1 : id == 137 ? kSet2 : id == 165 ? kSet3 : kQ3;
      // The pointer no longer knows its array's length, so the count is picked by the same tests;
      // the last 2 is the length of kQ3.
      const size_t n = id == 114   ? std::size(kSet1)
                       : id == 137 ? std::size(kSet2)
                       : id == 165 ? std::size(kSet3)
                                   : 2;
      // Each id runs as a command of its own, so it flips its switch instead of forcing it on. A
      // switch that was already on goes off, and running a preset twice restores the start.
      for (size_t i = 0; i < n; ++i) SendMsg(MM_RUN_CHAT_COMMAND, ids[i], 0, 0);
      return true;
    }
    case 3:
      // Also the end of command 6 with service type 15, and the same message that refuses command
      // 104.
      ShowChatLine(MsgStr(95), 0xffff);
      return true;
    default:
      return false;
  }
}
