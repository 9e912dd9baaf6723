// The longer guild summary, the result of a guild money operation and the partner's name.
#include "app/MsgStr.h"
#include "game/GameMode.h"
#include "game/packets/SocialLines.h"
#include "net/PacketReader.h"
#include "session/GuildInfo.h"
#include "session/Session.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"

namespace {
// Three handlers unpack a packet and act only once it has been accepted or read in full. The guild
// summary refreshes the guild windows, a money result becomes a chat line or a redraw, and the
// partner's name is kept in the mode.
constexpr uint32_t kMoneyColor = 0x2323fa;
}  // namespace

void CGameMode::Zc_GuildInfo2(const uint8_t* packet, size_t length) {
  if (!g_guildInfo.ApplyInfoPacket(packet, length, g_session.GetCharName())) return;
  g_windowMgr.RefreshGuildWnds();
}

void CGameMode::Zc_GuildMoneyResult(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint8_t result = in.U8(2);
  if (!in.Ok()) return;
  // Result 1 prints nothing and redraws the guild window only if it is open; 2, 3 and 4 each have
  // their own line, and other values do nothing.
  switch (result) {
    case 1:
      if (UIWindow* info = g_windowMgr.FindWindow(WID_GUILD_INFO)) info->Invalidate();
      break;
    case 2:
      social::Line(MsgStr(685), kMoneyColor);
      break;
    case 3:
      social::Line(MsgStr(686), kMoneyColor);
      break;
    case 4:
      social::Line(MsgStr(694), kMoneyColor);
      break;
    default:
      break;
  }
}

void CGameMode::Zc_PartnerName(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const std::string name = in.Text(2, 24);
  if (!in.Ok()) return;
  m_partnerName = name;
}
