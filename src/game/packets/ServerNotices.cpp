// Small notices of the zone server: the forced disconnect with its reason, the player count, the answer to
// a character disconnect, coded notice lines, the encryption notice and the on-screen clock.
#include "app/ClientInfo.h"
#include "app/ErrorMsg.h"
#include "app/MsgFormat.h"
#include "app/MsgStr.h"
#include "game/GameMode.h"
#include "net/Connection.h"
#include "net/PacketReader.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "session/Session.h"
#include "ui/UIWindowMgr.h"
#include "ui/windows/GameWndServices.h"

#include <cstdio>
#include <utility>

namespace {

// A forced-disconnect code with its name (shown to developer accounts) and its message.
struct DisconnectReason {
  int code;
  const char* name;
  int msg;
};
constexpr DisconnectReason kDisconnectReasons[] = {
    {0, "BAN_UNFAIR", 3},        {1, "BAN_SERVER_SHUTDOWN", 4},
    {2, "BAN_ANOTHER_LOGIN", 5}, {3, "BAN_DETECTED_SPEEDHACK", 241},
    {4, "BAN_PC_OVERFLOW", 264}, {5, "BAN_UNDER_AGE", 305},
    {9, "BAN_IP_OVERFLOW", 529}, {10, "BAN_PAY_OUT", 530},
    {15, "BAN_OP_FORCE", 579},
};
constexpr int kUnknownReasonMsg = 3;
// The operator's disconnect shows a box only on this service.
constexpr int kOperatorCode = 15, kOperatorService = 4;

constexpr uint32_t kUserCountColor = 0xffff;
constexpr uint32_t kCharacterAckColor = 0x32ff;
constexpr uint32_t kNoticeLineColor = 0x9b9bff;
constexpr int kStatusNoticeKind = 7;

// Skill and adoption notice codes with their messages.
constexpr std::pair<int, int> kSkillNotices[] = {{21, 889}, {22, 890}, {23, 891}, {24, 892},
                                                 {25, 893}, {28, 894}, {29, 895}, {30, 896},
                                                 {31, 897}, {32, 898}, {40, 915}};
constexpr std::pair<int, int> kAdoptionNotices[] = {{0, 899}, {1, 900}, {2, 916}};

template <size_t N>
int NoticeMsg(const std::pair<int, int> (&table)[N], int code) {
  for (const auto& [c, msg] : table)
    if (c == code) return msg;
  return -1;
}

// The text of a forced-disconnect code: its message, or its name for a developer account.
const char* DisconnectReasonText(int code, bool developer) {
  for (const DisconnectReason& reason : kDisconnectReasons)
    if (reason.code == code) return developer ? reason.name : MsgStr(reason.msg);
  return developer ? plat::Cp949("매치되는 에러코드 없음.") : MsgStr(kUnknownReasonMsg);
}

}  // namespace

void CGameMode::Zc_DisconnectNotice(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int code = in.U8(2);
  if (!in.Ok()) return;
  // The stay ends here: what the same read brought after the notice (another notice, another box) is
  // dropped with the connection.
  CConnection::GetInstance()->Disconnect();
  CConnection::GetInstance()->ClearQueues();
  if (code != kOperatorCode || g_serviceType == kOperatorService) {
    const bool developer = g_serviceType == 0 && IsDeveloperId(g_session.m_accountId);
    g_windowMgr.ErrorMsg(DisconnectReasonText(code, developer), 0, 1, 1, 0);
  }
  SendMsg(MM_RETURN_TO_LOGIN, 0, 0, 0);
}

void CGameMode::Zc_UserCount(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t count = in.U32(2);
  if (!in.Ok()) return;
  char line[256];
  if (g_serviceType != 3 || IsAdminId(g_session.m_accountId))
    FormatMsg(line, sizeof line, MsgStr(178), {static_cast<int>(count)});
  else
    std::snprintf(line, sizeof line, "%s", GetLevelBandMessage(static_cast<int>(count & 0xffff)));
  ShowChatLine(line, kUserCountColor, true);
}

void CGameMode::Zc_DisconnectCharacterAck(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int result = in.U8(2);
  if (!in.Ok()) return;
  ShowChatLine(MsgStr(result == 0 ? 152 : 151), kCharacterAckColor, true);
}

void CGameMode::Zc_SkillNotice(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int32_t code = in.I32(2);
  if (!in.Ok()) return;
  const int msg = NoticeMsg(kSkillNotices, code);
  if (msg >= 0) AddChatLine(MsgStr(msg), kNoticeLineColor, kStatusNoticeKind);
}

void CGameMode::Zc_AdoptionNotice(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int32_t code = in.I32(2);
  if (!in.Ok()) return;
  const int msg = NoticeMsg(kAdoptionNotices, code);
  if (msg >= 0) AddChatLine(MsgStr(msg), kNoticeLineColor);
}

// The box once: a server that sends the notice again and again would otherwise stop the game at each one.
void CGameMode::Zc_NoEncryption(const uint8_t*, size_t) { ErrorMsgOnce("No Packet Encryption !!!"); }

void CGameMode::Zc_Clock(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int mode = in.U8(2);
  const uint32_t value = in.U32(3);
  if (!in.Ok()) return;
  const uint32_t now = plat::TimeMs();
  // The timer display counts up from a start in its kind 1 and down to an end in its kind 2: a count-down
  // (mode 1) is shown in kind 2 and a count-up (mode 2) in kind 1, so that both count the right way.
  switch (mode) {
    case 0:
      g_session.m_countdownKind = 0;
      g_session.m_countdownMs = static_cast<int32_t>(value * 1000);
      break;
    case 1:
      g_session.m_countdownKind = 2;
      g_session.m_countdownMs = static_cast<int32_t>(now + value * 1000);
      break;
    case 2:
      g_session.m_countdownKind = 1;
      g_session.m_countdownMs = static_cast<int32_t>(now - value * 1000);
      break;
    case 3:
      g_session.m_countdownKind = 3;
      g_session.m_countdownMs = static_cast<int32_t>(value * 30 + 29);
      break;
    default:
      break;
  }
  g_session.m_isCountdownShown = 1;
}

void CGameMode::Zc_Ignored01cc(const uint8_t*, size_t) {}
