// Mode messages that send typed lines as chat, with the client's flood rules.
#include "app/BadWordList.h"
#include "app/ClientInfo.h"
#include "app/Language.h"
#include "app/MsgIds.h"
#include "app/MsgStr.h"
#include "game/GameMode.h"
#include "game/RequestFields.h"
#include "platform/Clock.h"
#include "platform/Rand.h"
#include "res/File.h"
#include "session/GuildInfo.h"
#include "session/Session.h"
#include "ui/UIWindowMgr.h"
#include "ui/windows/GameWndServices.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kChatLineMax = 246;     // a formatted chat line
constexpr size_t kWhisperCopyMax = 222;  // the whisper's copy of the typed text
constexpr int kMsgNotAvailable = 191;    // "not available now": why a group's line was kept back

// Gives an empty string when no language is set, so the result can be joined to a line without a
// test.
const char* CharsetTag() { return g_language ? g_language->GetCharsetTag(false) : ""; }

// "name : <tag>text", cut to the longest chat line.
std::string FormatChat(const std::string& text) {
  // The name, the separator and the tag count toward the limit: a 10-byte name without a tag
  // leaves 233 bytes for the text. The cut falls on a character boundary so that no multi-byte
  // character is split.
  std::string line = std::string(g_session.GetCharName()) + " : " + CharsetTag() + text;
  line.resize(CutToCharBoundary(line, kChatLineMax).size());
  return line;
}

// A variable-length request: id, total length, the text and its NUL.
void SendTextRequest(uint16_t id, std::string_view text) {
  // Four bytes of header, the text and one byte for the NUL: a 10-byte text makes a request of 15.
  PacketWriter p = CGameMode::MakeVariableRequest(id, 4 + text.size() + 1);
  p.Bytes(4, text.data(), text.size());
  CGameMode::SendRequest(p);
}

// The n-th line of a joke file: the text after the n-th carriage return up
// to the next one, without tabs and line breaks.
std::string JokeLine(const uint8_t* data, size_t size, int n) {
  size_t pos = 0;
  // The position moves on once more after the last carriage return, so it ends just behind it.
  // With n at 0 the first line is read; a file with too few lines gives an empty string.
  for (int crs = 0; crs < n; ++pos) {
    if (pos >= size) return {};
    if (data[pos] == '\r') ++crs;
  }
  std::string out;
  for (; pos < size && data[pos] != '\r'; ++pos)
    if (data[pos] != '\t' && data[pos] != '\n') out += static_cast<char>(data[pos]);
  return out;
}

// A joke file named by a caller stays inside the data folder.
bool IsSafeDataName(const char* name) {
  // Refuses empty names, a leading slash of either kind and any colon; the next line refuses two
  // dots in a row anywhere, even inside a name.
  if (!name || !*name || name[0] == '/' || name[0] == '\\' || std::strchr(name, ':')) return false;
  return std::strstr(name, "..") == nullptr;
}

}  // namespace

void CGameMode::ShowChatLine(const char* text, uint32_t color, bool openChat) {
  if (openChat) g_windowMgr.SendMsg(UIWM_CHAT_SHOW, 0, 0, 0, 0);
  AddChatLine(text, color);
}

intptr_t CGameMode::OnChatMsg(int msg, intptr_t v1, intptr_t v2, intptr_t v3) {
  switch (msg) {
    case MM_SEND_CHAT:
      SendPublicChat();
      break;
    case MM_SEND_BROADCAST:
      SendBroadcast(static_cast<int>(v1));
      break;
    case MM_SEND_WHISPER:
      SendWhisper(TextArg(v1));
      break;
    case MM_SEND_PARTY_CHAT:
      // A party or guild line is checked for membership first, and KeepBackGroupChat drops it if
      // there is none. Battle chat below has no such check.
      if (g_session.GetPartyMemberCount() > 0)
        SendGroupChat(0x0108, false);
      else
        KeepBackGroupChat();
      break;
    case MM_SEND_GUILD_CHAT:
      if (g_guildInfo.m_guildId != 0)
        SendGroupChat(0x017e, true);
      else
        KeepBackGroupChat();
      break;
    case MM_SEND_BATTLE_CHAT:
      SendGroupChat(0x02db, false);
      break;
    case MM_REQ_00F3_SHORT: {
      PacketWriter p(0x00f3, 4);
      p.U16(2, 2);
      SendRequest(p);
      break;
    }
    case MM_SAY_SKILL_JOKE:
      SayJoke(v1, static_cast<int>(v2));
      break;
    case MM_REQ_CHAT_PROHIBIT:
      SendProhibit(static_cast<uint32_t>(v1), static_cast<uint8_t>(v2), static_cast<int>(v3));
      break;
    case MM_REQ_CHAT_PROHIBIT_0:
    case MM_REQ_CHAT_PROHIBIT_1:
      // Goes back through this method with the target of the last actor menu; v1 holds the
      // minutes. The session's record is then changed at once, without waiting for an answer.
      SendMsg(MM_REQ_CHAT_PROHIBIT, m_menuTargetAid, msg == MM_REQ_CHAT_PROHIBIT_0 ? 0 : 1, v1);
      if (msg == MM_REQ_CHAT_PROHIBIT_0)
        g_session.DeleteProhibitionRecord(m_menuTargetAid, static_cast<int32_t>(v1));
      else
        g_session.AddProhibitionRecord(m_menuTargetAid, static_cast<int32_t>(v1));
      break;
    default:
      break;
  }
  return 0;
}

// The gate that public, whisper and group chat pass before sending. On true, line holds the text
// and has become the last line. On false the caller must send nothing: forbidden words and repeats
// also clear the pending text, while a muted player's text stays.
bool CGameMode::PassChatRefusals(std::string& line, bool whisper) {
  const std::string& pending = g_windowMgr.GetOutgoingChat();
  if (pending.empty()) return false;
  if (g_session.HasState107()) return false;  // muted
  line = whisper ? std::string(CutToCharBoundary(pending, kWhisperCopyMax)) : pending;
  if (g_badWordList.HasWord(line.c_str())) {
    ShowChatLine(MsgStr(50), kRefusalColour, true);
    g_windowMgr.SetOutgoingChat("");
    return false;
  }
  // Counts equal lines in a row across all chat that comes through here: the first gives 0, the
  // second 1, and the third reaches 2 and is refused. A different line starts again at 0, and
  // automatic replies leave the count alone.
  if (!(whisper && g_session.m_isAutoReplySending))
    m_sameLineCount = line == m_lastChatLine ? m_sameLineCount + 1 : 0;
  const bool mayRepeat = g_serverType == 3 || g_serviceType == 10 || (whisper && g_session.m_isAutoReply);
  if (!mayRepeat && m_sameLineCount >= 2) {
    ShowChatLine(MsgStr(49), kRefusalColour, true);
    g_windowMgr.SetOutgoingChat("");
    return false;
  }
  m_lastChatLine = line;
  return true;
}

// Files the line in a history, judges flooding from it and then sends the line in any case; a
// flood only adds a prohibition request against the player's own account.
void CGameMode::SendPublicChat() {
  std::string line;
  if (!PassChatRefusals(line, false)) return;
  const uint32_t now = plat::TimeMs();
  const size_t n = line.size();
  // Near copies count as repeats too. For "hello!!" the variants are "hello!!!!", "hello!!!",
  // "hello!" and "hello".
  std::string variants[4] = {line, line, line, line};
  // Lines of up to 6 bytes are not compared at all. The inner limits keep a lengthened variant
  // within the 246 bytes of a chat line.
  if (n > 6) {
    if (n <= 243) variants[0] = line + line.substr(n - 2);
    if (n <= 245) {
      variants[1] = line + line.substr(n - 1);
      variants[2] = line.substr(0, n - 1);
      variants[3] = line.substr(0, n - 2);
    }
  }
  // A full history drops its oldest line by moving each slot down one, which frees the last slot
  // for the new line. Texts and times must move together.
  if (m_chatHistoryCount == kChatHistoryFull) {
    for (int k = 0; k < kChatHistoryFull; ++k) {
      m_chatHistory[k] = std::move(m_chatHistory[k + 1]);
      m_chatHistoryTime[k] = m_chatHistoryTime[k + 1];
    }
    m_chatHistory[kChatHistoryFull].clear();
  }
  m_chatHistory[m_chatHistoryCount] = line;
  m_chatHistoryTime[m_chatHistoryCount] = now;
  if (m_chatHistoryCount < kChatHistoryFull) ++m_chatHistoryCount;

  int repeats = 0;
  for (int i = 0; i <= m_chatHistoryCount; ++i) {
    // The speed checks run only once the history is full, and only if the repeat check has not
    // left the loop before. The age of the oldest line then tells how fast the whole history was
    // typed.
    if (i == kChatHistoryFull) {
      const uint32_t d = now - m_chatHistoryTime[0];
      if (d < 10000 && d != 0) {
        SendFloodRequest();
        m_floodHitCount = 0;
        break;
      }
      bool allLong = true;
      // The wider limit of 30 seconds applies only when each of these lines has at least 20 bytes.
      for (int k = 0; k < m_chatHistoryCount; ++k) allLong = allLong && m_chatHistory[k].size() >= 20;
      if (d < 30000 && d != 0 && allLong) {
        ShowChatLine("TOO FAST CHATTING!", 0x6E96FF);
        SendFloodRequest();
        m_floodHitCount = 0;
      }
      CheckAngelCall();
    }
    if (n <= 6) continue;
    const std::string& slot = m_chatHistory[i];
    const bool same = slot == line || slot == variants[0] || slot == variants[1] || slot == variants[2] ||
                      slot == variants[3];
    if (!same || now - m_chatHistoryTime[i] >= 30000 || now == m_chatHistoryTime[0]) continue;
    // The new line is in the history and matches itself, so it takes two earlier matches from the
    // last 30 seconds to make a hit.
    if (++repeats < 3) continue;
    // Keeps the latest hits in three slots: when all are used, the oldest goes and the new time
    // takes the last.
    if (m_floodHitCount == 3) {
      m_floodHitTime[0] = m_floodHitTime[1];
      m_floodHitTime[1] = m_floodHitTime[2];
      m_floodHitCount = 2;
    }
    m_floodHitTime[m_floodHitCount] = now;
    // Three hits in under 90 seconds ask for the prohibition: hits at 0, 40 and 80 seconds do,
    // hits at 0, 40 and 95 do not.
    if (m_floodHitCount >= 2 && m_floodHitTime[2] - m_floodHitTime[0] < 90000) {
      SendFloodRequest();
      m_floodHitCount = 0;
    } else if (m_floodHitCount < 3) {
      ++m_floodHitCount;
    }
    // One sent line adds at most one hit, however many old lines it matches.
    break;
  }
  // The line is built before the pending text is cleared, because it reads that text.
  const std::string out = FormatChat(g_windowMgr.GetOutgoingChat());
  g_windowMgr.SetOutgoingChat("");
  SendTextRequest(0x00f3, out);
}

// Sends its request when the history holds three set lines in slots 7, 8 and 9, in that order, the
// middle one containing the player's own name. The text must match exactly, and only two jobs
// qualify.
void CGameMode::CheckAngelCall() {
  const int job = g_session.GetSpriteJob();
  if (job != 23 && job != 4045) return;
  auto text = [](int id) { return g_serviceType == 0 ? MsgStr(id) : MsgStrRaw(id); };
  const std::string t2 = std::string(text(791)) + " " + g_session.GetCharName() + text(792);
  if (m_chatHistory[7] == text(790) && m_chatHistory[8] == t2 && m_chatHistory[9] == text(793) &&
      GetPlayerStateId() != 3) {
    SendRequest(PacketWriter(0x01ed, 2));
  }
}

// Asks for kind 2 and 10 minutes against the player's own account; admins are exempt.
void CGameMode::SendFloodRequest() {
  if (IsAdminId(g_session.m_accountId) || g_serverType == 3) return;
  SendProhibit(g_session.m_accountId, 2, 10);
}

void CGameMode::SendProhibit(uint32_t aid, uint8_t kind, int minutes) {
  if (g_serverType == 3) return;
  // The limits keep the minutes within the 2-byte field: -5 becomes 0 and 40000 becomes 30000.
  if (minutes < 0) minutes = 0;
  if (minutes > 30000) minutes = 30000;
  SendFields(0x0149, {{4, aid}, {1, kind}, {2, static_cast<uint32_t>(minutes)}});
}

void CGameMode::SendBroadcast(int kind) {
  // A copy, not a reference, because the pending text is cleared before this one is last tested.
  const std::string text = g_windowMgr.GetOutgoingChat();
  if (g_badWordList.HasWord(text.c_str())) {
    ShowChatLine(MsgStr(50), kRefusalColour, true);
    g_windowMgr.SetOutgoingChat("");
    return;
  }
  std::string line;
  // Kinds 0 and 1 carry the name, 4 and 5 the word "blue", 2 and 3 the bare text. Within each pair
  // the even kind goes out as 0x0099 and the odd one as 0x019c.
  if (kind == 0 || kind == 1)
    line = std::string(g_session.GetCharName()) + ": " + text;
  else if (kind == 4 || kind == 5)
    line = "blue" + text;
  else
    line = text;
  line.resize(CutToCharBoundary(line, kChatLineMax).size());
  g_windowMgr.SetOutgoingChat("");
  // Tested after the clearing above, so an empty text or unknown kind sends nothing and leaves
  // nothing pending.
  if (text.empty() || kind < 0 || kind > 5) return;
  SendTextRequest(kind % 2 == 0 ? 0x0099 : 0x019c, line);
}

void CGameMode::SendWhisper(const char* name) {
  std::string line;
  if (!PassChatRefusals(line, true)) return;
  m_lastWhisperName = CutToCharBoundary(name ? name : "", 24);
  // A whisper to oneself is dropped without a message, though the name has already been stored as
  // the last one.
  if (m_lastWhisperName == g_session.GetCharName()) {
    g_windowMgr.SetOutgoingChat("");
    return;
  }
  const std::string& pending = g_windowMgr.GetOutgoingChat();
  const char* tag = CharsetTag();
  // With a tag the text gets a shorter limit, to make room for the tag in front.
  std::string text = *tag ? std::string(tag) + std::string(CutToCharBoundary(pending, 219))
                          : std::string(CutToCharBoundary(pending, 222));
  m_lastWhisperText = text;
  g_windowMgr.SetOutgoingChat("");
  if (text.empty() || text.size() >= 222) return;
  // The text starts at byte 28, after 4 bytes of header and the name field; a 5-byte text makes 34
  // bytes with its NUL.
  PacketWriter p = MakeVariableRequest(0x0096, 28 + text.size() + 1);
  p.TextField(4, kNameField, m_lastWhisperName);
  p.Bytes(28, text.data(), text.size());
  SendRequest(p);
}

void CGameMode::KeepBackGroupChat() {
  // Words meant for a party or guild the player is not in never go out elsewhere: they are dropped, and the
  // player sees that they were.
  if (g_windowMgr.GetOutgoingChat().empty()) return;
  ShowChatLine(MsgStr(kMsgNotAvailable), kRefusalColour, true);
  g_windowMgr.SetOutgoingChat("");
}

void CGameMode::SendGroupChat(uint16_t id, bool guild) {
  std::string line;
  if (!PassChatRefusals(line, false)) return;
  // Uses the whole pending text, so group lines are not held to the 246 bytes of public chat. A
  // guild line that reaches 1020 bytes in total is dropped after the pending text has been
  // cleared.
  std::string out =
      std::string(g_session.GetCharName()) + " : " + CharsetTag() + g_windowMgr.GetOutgoingChat();
  g_windowMgr.SetOutgoingChat("");
  if (guild && out.size() >= 1020) return;
  // The length field is 16 bits: a longer text could not be framed.
  out.resize(CutToCharBoundary(out, 0xFFFF - 5).size());
  SendTextRequest(id, out);
}

// Kinds 0 and 1 choose a fixed file and a random line, replacing the caller's number. Any other
// value is taken as a pointer to a file name, so it must point to valid text.
void CGameMode::SayJoke(intptr_t kind, int lineNumber) {
  std::string name;
  if (kind == 0 || kind == 1) {
    name = g_serviceType == 10 ? "english\\" : "";
    name += kind == 0 ? "BV_afagiv.txt" : "XM_numarafef.txt";
    // Gives 1 to 114 or 1 to 117. JokeLine counts carriage returns, so the text before the first
    // one is never picked.
    lineNumber = plat::Rand() % (kind == 0 ? 114 : 117) + 1;
  } else {
    if (!IsSafeDataName(TextArg(kind))) return;
    name = TextArg(kind);
  }
  CFile file;
  if (!file.Open(name.c_str(), 0)) return;
  std::string text = JokeLine(file.GetBuffer(), file.GetLength(), lineNumber);
  // Scrambled in place before the name is put in front, so the speaker's name stays readable.
  ScrambleText(text.data());
  std::string line = std::string(g_session.GetCharName()) + " : " + text;
  line.resize(CutToCharBoundary(line, kChatLineMax).size());
  g_windowMgr.SetOutgoingChat("");
  SendTextRequest(0x00f3, line);
}
