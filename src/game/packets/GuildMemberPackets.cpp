// Guild membership and relation packets: creation, invitations, leaving, expulsion and disbanding, alliance
// requests and results, hostility results, and the relation list with its changes.
#include "app/MsgIds.h"
#include "app/MsgStr.h"
#include "game/GameMode.h"
#include "game/packets/SocialLines.h"
#include "net/PacketReader.h"
#include "session/GuildInfo.h"
#include "session/Session.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/general/UIExchangeAcceptWnd.h"
#include "world/LocalPlayer.h"

#include <string>
#include <utility>

using social::Line;
using social::Msg;

namespace {

constexpr uint32_t kDoneColor = 0xFFFF00, kWarnColor = 0x00FFFF, kRefusalColor = 0x0000FF;
constexpr int kGuildKind = 4;
// One relation takes 32 bytes: four for the kind, four for the guild id and 24 for the name. The
// offsets read in Zc_GuildRelationList must add up to this.
constexpr size_t kRelationEntry = 32;

// One row ties a result code from the server to the number of its message text and the colour of
// the chat line.
struct ResultLine {
  int result, msg;
  uint32_t color;
};

// The player's guild has ended: the player placed at the next map entry carries no guild.
void ForgetOwnGuild() { g_playerGuildId = g_playerEmblemVersion = 0; }

// The array is taken by reference so that its length is deduced and tables of different sizes
// share this code. The first matching row is printed. A code without a row, such as 4 in
// kCreateResults, prints nothing and does not open the chat either.
template <size_t N>
void ResultNotice(const ResultLine (&table)[N], int result, bool showChat) {
  for (const ResultLine& r : table) {
    if (r.result != result) continue;
    if (showChat) social::ShowChat();
    Line(MsgStr(r.msg), r.color, kGuildKind);
    return;
  }
}

// The message numbers do not run on from the codes (2 gives 376, but 3 gives 405), so each needs
// its own row and cannot be computed.
constexpr ResultLine kCreateResults[] = {
    {0, 374, kDoneColor}, {1, 375, kWarnColor}, {2, 376, kWarnColor}, {3, 405, kWarnColor}};
// The code that gets kDoneColor differs between tables: it is 2 here and in kAllyResults, but 0 in
// kCreateResults and kHostilityResults.
constexpr ResultLine kInviteResults[] = {
    {0, 378, kRefusalColor}, {1, 379, kRefusalColor}, {2, 380, kDoneColor}, {3, 381, kRefusalColor}};
constexpr ResultLine kAllyResults[] = {{0, 394, kWarnColor},
                                       {1, 395, kWarnColor},
                                       {2, 396, kDoneColor},
                                       {3, 397, kWarnColor},
                                       {4, 398, kWarnColor}};
constexpr ResultLine kHostilityResults[] = {
    {0, 495, kDoneColor}, {1, 496, kRefusalColor}, {2, 497, kRefusalColor}};

// The result may be used only when ok comes back true; callers start with false and test it before
// any notice is printed.
uint8_t ReadResult(const uint8_t* packet, size_t length, bool* ok) {
  PacketReader in(packet, length);
  const uint8_t result = in.U8(2);
  *ok = in.Ok();
  return result;
}

}  // namespace

void CGameMode::Zc_GuildCreateResult(const uint8_t* packet, size_t length) {
  bool ok = false;
  const uint8_t result = ReadResult(packet, length, &ok);
  if (ok) ResultNotice(kCreateResults, result, false);
}

void CGameMode::Zc_GuildInviteResult(const uint8_t* packet, size_t length) {
  bool ok = false;
  const uint8_t result = ReadResult(packet, length, &ok);
  // Of the four result handlers, this one alone asks for the chat to be shown before its line is
  // printed.
  if (ok) ResultNotice(kInviteResults, result, true);
}

void CGameMode::Zc_GuildAllyResult(const uint8_t* packet, size_t length) {
  bool ok = false;
  const uint8_t result = ReadResult(packet, length, &ok);
  if (ok) ResultNotice(kAllyResults, result, false);
}

void CGameMode::Zc_GuildHostilityResult(const uint8_t* packet, size_t length) {
  bool ok = false;
  const uint8_t result = ReadResult(packet, length, &ok);
  if (ok) ResultNotice(kHostilityResults, result, false);
}

void CGameMode::Zc_GuildInvitation(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t guildId = in.U32(2);
  const std::string name = in.Text(6, 24);
  if (!in.Ok()) return;
  // The box may be null, in which case the invitation is dropped. The name is passed as a pointer
  // into a local string, valid only until this handler returns.
  if (UIWindow* box = g_windowMgr.MakeWindow(WID_GUILD_JOIN_ACCEPT))
    box->SendMsg(nullptr, UIExchangeAcceptWnd::UM_SET_GUILD_INVITE, guildId,
                 reinterpret_cast<intptr_t>(name.c_str()), 0, 0);
}

void CGameMode::Zc_GuildAllyRequest(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t requester = in.U32(2);
  const std::string name = in.Text(6, 24);
  if (!in.Ok()) return;
  if (UIWindow* box = g_windowMgr.MakeWindow(WID_GUILD_ALLY_ACCEPT))
    box->SendMsg(nullptr, UIGuildAllyAcceptWnd::UM_SET_REQUEST, requester,
                 reinterpret_cast<intptr_t>(name.c_str()), 0, 0);
}

void CGameMode::Zc_GuildMemberLeft(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const std::string name = in.Text(2, 24), reason = in.Text(26, 40);
  if (!in.Ok()) return;
  // The packet names the leaver but has no id, so the own departure is recognised by the character
  // name.
  if (name == g_session.GetCharName()) {
    g_guildInfo.Reset();
    // Resetting g_guildInfo is not enough: the player's guild id and emblem version are kept apart
    // from it, and left alone they would put the old guild on the player at the next map entry.
    ForgetOwnGuild();
    g_windowMgr.DeleteWindow(WID_GUILD_TABS);
    Line(MsgStr(489), kRefusalColor, kGuildKind);
    SendMsg(MM_ACTOR_CELL_CLEAR, 0, 0, 0);
    return;
  }
  // The member list is edited only once its page has been requested; before that there is no
  // loaded list to keep current. The two chat lines appear either way.
  if (g_guildInfo.m_requestedPages[kGuildPageMembers]) g_guildInfo.RemoveMemberByName(name);
  Line(Msg(364, name.c_str()), kWarnColor, kGuildKind);
  Line(Msg(365, reason.c_str()), kWarnColor, kGuildKind);
}

void CGameMode::Zc_GuildMemberExpelled(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const std::string name = in.Text(2, 24), reason = in.Text(26, 40), account = in.Text(66, 24);
  if (!in.Ok()) return;
  if (name == g_session.GetCharName()) {
    // Only the guild id is cleared here, whereas leaving and disbanding reset the whole of
    // g_guildInfo.
    g_guildInfo.m_guildId = 0;
    ForgetOwnGuild();
    g_windowMgr.DeleteWindow(WID_GUILD_TABS);
    Line(MsgStr(490), kRefusalColor, kGuildKind);
    SendMsg(MM_ACTOR_CELL_CLEAR, 0, 0, 0);
    return;
  }
  if (g_guildInfo.m_requestedPages[kGuildPageMembers]) g_guildInfo.RemoveMemberByName(name);
  Line(Msg(370, name.c_str()), kWarnColor, kGuildKind);
  Line(Msg(371, reason.c_str()), kWarnColor, kGuildKind);
  // The packet sends name, reason, account, but the ban record takes name, account, reason, so the
  // last two change places here. The own expulsion has returned above and adds no ban.
  g_guildInfo.AddBan({name, account, reason});
}

void CGameMode::Zc_GuildDisbandResult(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int32_t result = in.I32(2);
  if (!in.Ok()) return;
  // Result 0 alone ends the guild and clears its data. Results 1 and 2 just print a line and leave
  // everything as it was, and other values are ignored.
  switch (result) {
    case 0:
      g_guildInfo.Reset();
      ForgetOwnGuild();
      g_windowMgr.DeleteWindow(WID_GUILD_TABS);
      Line(MsgStr(400), kWarnColor, kGuildKind);
      break;
    case 1:
      Line(MsgStr(401), kWarnColor, 0);
      break;
    case 2:
      Line(MsgStr(402), kWarnColor, kGuildKind);
      break;
    default:
      break;
  }
}

void CGameMode::Zc_GuildDisbandReason(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const std::string reason = in.Text(2, 40);
  if (!in.Ok()) return;
  Line(Msg(367, reason.c_str()), kWarnColor, kGuildKind);
}

void CGameMode::Zc_GuildRelationList(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  g_guildInfo.m_relations.clear();
  // Only whole entries count: a packet of 74 bytes has 70 after its header, which gives two
  // relations and six ignored bytes. The comparison stops a short packet from wrapping the
  // subtraction, and the list then simply ends up empty.
  const size_t n = length > 4 ? (length - 4) / kRelationEntry : 0;
  for (size_t i = 0; i < n; ++i) {
    const size_t at = 4 + i * kRelationEntry;
    GuildRelationInfo relation;
    relation.m_kind = in.I32(at);
    relation.m_guildId = in.I32(at + 4);
    relation.m_guildName = in.Text(at + 8, 24);
    g_guildInfo.AddRelation(relation);
  }
  g_windowMgr.RefreshGuildWnds();
}

void CGameMode::Zc_GuildRelationRemoved(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  // The guild id comes first here and the kind second, the reverse of Zc_GuildRelationAdded. Both
  // are needed to name the relation to remove.
  const int32_t guildId = in.I32(2), kind = in.I32(6);
  if (!in.Ok() || !g_guildInfo.m_requestedPages[kGuildPageInfo]) return;
  g_guildInfo.RemoveRelation(guildId, kind);
}

void CGameMode::Zc_GuildRelationAdded(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  GuildRelationInfo relation;
  relation.m_kind = in.I32(2);
  relation.m_guildId = in.I32(6);
  relation.m_guildName = in.Text(10, 24);
  // A change is applied only after the info page has been requested and the packet has been read
  // in full, so no half-filled relation enters the list.
  if (!in.Ok() || !g_guildInfo.m_requestedPages[kGuildPageInfo]) return;
  g_guildInfo.AddRelation(relation);
  g_windowMgr.RefreshGuildWnds();
}
