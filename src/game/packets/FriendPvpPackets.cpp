// Friend, family, PvP, ranking and manner-point packets: the friend list and friend requests, family
// information and the divorce notice, PvP ranks over players and the player's PvP record, the job ranking
// tables and point gains, the hunting list, manner points, and the ids whose names show in the marked colour.
#include "app/ClientInfo.h"
#include "app/MsgIds.h"
#include "app/MsgStr.h"
#include "app/Sound.h"
#include "effect/Effect.h"
#include "game/GameMode.h"
#include "game/packets/SocialLines.h"
#include "net/PacketLength.h"
#include "net/PacketReader.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "session/MailAuction.h"
#include "session/Session.h"
#include "session/SocialState.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/general/UIExchangeAcceptWnd.h"
#include "world/ActorMsgIds.h"
#include "world/GameActor.h"
#include "world/LocalPlayer.h"
#include "world/World.h"

#include <algorithm>
#include <string>

using social::Line;
using social::Msg;
using social::ShowChat;

namespace {

constexpr uint32_t kDoneColor = 0xFFFF00, kWarnColor = 0x00FFFF, kRefusalColor = 0x0000FF;
// A friend entry is a 4-byte account id, a 4-byte character id and a 24-byte name: 4 + 4 + 24 =
// 32.
constexpr size_t kFriendEntry = 32;
// The window message of the status window's family page.
constexpr int kFamilyChanged = 35;
constexpr int kRankEffect = 159, kRankEffectNumber = 44;
constexpr int kTopRanks = 10;
// Bits 1, 2 and 6 of the effect state, together 0x46. An actor with at least one of them set gets
// no rank shown.
constexpr uint32_t kHiddenRankStates = (1u << 1) | (1u << 2) | (1u << 6);
constexpr int kAdminRankFeature = 7;
constexpr size_t kHuntingListMax = 5000;

// One ranking table with its point packet.
struct RankTable {
  int job;  // the job id of the job ranking; 0 for the fixed tables
  const char* header;
  uint32_t headerColor, lineColor;
  int pointMsg;
  const char* footer;
};
constexpr const char* kFooter = "===========================================";
constexpr RankTable kBlacksmith{0,      "========== BLACKSMITH RANK ============", 0x9B9B9B, 0xCDCDCD, 901,
                                kFooter};
constexpr RankTable kAlchemist{0,      "=========== ALCHEMIST RANK =============", 0x9BCD9B, 0xCDFFCD, 902,
                               kFooter};
constexpr RankTable kUrfufum{0, "============ URFUFUM RANK =============", 0xCD9B9B, 0xFFCDCD, 926, kFooter};
constexpr RankTable kJobRanks[] = {
    {4050, "============ GOTUSIN RANK ===============", 0x9B9BCD, 0xCDCDFF, 1189, kFooter},
    {4051, "========== OSEMOPIRITO RANK ===========", 0x050505, 0x9B9B9B, 1209, kFooter},
    {4052, "========== COLLECTOR RANK ===========", 0x9BCDCD, 0xCDFFFF, 1264, kFooter},
};
constexpr uint32_t kJobPointColor = 0xFFCDCD;

// The slaughter table's header is Korean text in the configured code page.
RankTable SlaughterTable() {
  // Built by a function because the header goes through a code-page conversion at run time, which
  // the constexpr tables above do not need.
  return {0,        plat::Cp949("=========== 학살자 RANK =============="),
          0x9B9B9B, 0xCDCDCD,
          953,      "======================================"};
}

// Null for a job without a ranking; both ranking handlers then drop the packet without printing.
const RankTable* JobTable(int job) {
  for (const RankTable& t : kJobRanks)
    if (t.job == job) return &t;
  return nullptr;
}

// The fixed table of a ranking or point packet id (null for the job forms).
const RankTable* FixedTable(uint16_t id) {
  // Built on the first call and kept until the program ends, so the pointer returned for it stays
  // valid like those to the constexpr tables.
  static const RankTable slaughter = SlaughterTable();
  switch (id) {
    case PACKET_ZC_BLACKSMITH_RANK:
    case PACKET_ZC_BLACKSMITH_POINT:
      return &kBlacksmith;
    case PACKET_ZC_ALCHEMIST_RANK:
    case PACKET_ZC_ALCHEMIST_POINT:
      return &kAlchemist;
    case PACKET_ZC_URFUFUM_RANK:
    case PACKET_ZC_URFUFUM_POINT:
      return &kUrfufum;
    case PACKET_ZC_SLAUGHTER_RANK:
    case PACKET_ZC_SLAUGHTER_POINT:
      return &slaughter;
    default:
      return nullptr;
  }
}

PartyMemberInfo FriendRecord(uint32_t aid, uint32_t gid, std::string name, int state) {
  PartyMemberInfo f;
  f.m_isValid = 1;
  f.m_aid = aid;
  f.m_gid = gid;
  f.m_characterName = std::move(name);
  f.m_state = state;
  return f;
}

}  // namespace

// The packet is the complete list, so the old one is cleared first and friends missing from it
// disappear. The window is refreshed once at the end instead of after each entry.
void CGameMode::Zc_FriendList(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  g_session.ClearFriendList();
  // The length test comes before the subtraction, because the unsigned result would wrap to a huge
  // count. Division drops a cut-off last entry: 70 bytes give 66 / 32 = 2 friends.
  for (size_t i = 0, n = length > 4 ? (length - 4) / kFriendEntry : 0; i < n; ++i) {
    const size_t at = 4 + i * kFriendEntry;
    // Friends from the list start with state 1, while one just added in Zc_FriendAddResult starts
    // with 0. Zc_FriendState changes the value later.
    g_session.UpdateFriend(FriendRecord(in.U32(at), in.U32(at + 4), in.Text(at + 8, 24), 1));
  }
  g_session.RefreshFriendWindow();
}

void CGameMode::Zc_FriendAddResult(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int result = in.U16(2);
  const uint32_t aid = in.U32(4), gid = in.U32(8);
  const std::string name = in.Text(12, 24);
  if (!in.Ok()) return;
  ShowChat();
  // Only result 0 touches the friend list. The others print a reason, and results 1 and 3 put the
  // other player's name into it.
  switch (result) {
    case 0:
      Line(Msg(821, name.c_str()), kDoneColor);
      g_session.UpdateFriend(FriendRecord(aid, gid, name, 0));
      g_session.RefreshFriendWindow();
      break;
    case 1:
      Line(Msg(822, name.c_str()), kRefusalColor);
      break;
    case 2:
      Line(MsgStr(819), kRefusalColor);
      break;
    case 3:
      Line(Msg(820, name.c_str()), kRefusalColor);
      break;
    default:
      break;
  }
}

void CGameMode::Zc_FriendRequest(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(2), gid = in.U32(6);
  const std::string name = in.Text(10, 24);
  if (!in.Ok()) return;
  // In these two cases the player is not asked: no box opens, and the reply message goes out at
  // once with 0 as its last value. The no-trade setting is the same one that makes
  // ExchangeRequested refuse trades.
  if (IsYellowId(g_session.m_accountId) || g_session.m_isNoTrade) {
    SendMsg(MM_REQ_0208, aid, gid, 0);
    return;
  }
  if (UIWindow* box = g_windowMgr.MakeWindow(WID_FRIEND_ACCEPT))
    box->SendMsg(nullptr, UIFriendAcceptWnd::UM_SET_FRIEND_REQUEST, aid, gid,
                 reinterpret_cast<intptr_t>(name.c_str()), 0);
}

void CGameMode::Zc_FriendRemoved(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t gid = in.U32(6);
  if (!in.Ok()) return;
  // The window is redrawn only if a friend was really removed, so an unknown id costs nothing.
  if (g_session.RemoveFriend(gid)) g_session.RefreshFriendWindow();
}

void CGameMode::Zc_FriendState(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(2), gid = in.U32(6);
  const uint8_t state = in.U8(10);
  if (!in.Ok()) return;
  if (g_session.SetFriendState(aid, gid, state)) g_session.RefreshFriendWindow();
}

// Stores the two family members and a date, then tells the status window if it is open. The date
// comes as two 32-bit halves of a tick count and is kept as eight 16-bit parts.
void CGameMode::Zc_FamilyInfo(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t first = in.U32(2), second = in.U32(6);
  const std::string firstName = in.Text(10, 24), secondName = in.Text(34, 24);
  const uint32_t low = in.U32(58), high = in.U32(62);
  if (!in.Ok()) return;
  g_socialState.m_familyIds[0] = first;
  g_socialState.m_familyIds[1] = second;
  g_session.m_packet021fTexts[0] = firstName;
  g_session.m_packet021fTexts[1] = secondName;
  int16_t* date = g_socialState.m_familyDate;
  if (low == 0) {
    // Entry 1 is the month, which is 1 to 12 for a real date, so a zero there marks that there is
    // none. The other seven entries keep their old values.
    date[1] = 0;
  } else {
    // 100 ns ticks since 1601-01-01 into a calendar date and time (UTC).
    const uint64_t ticks = (static_cast<uint64_t>(high) << 32) | low;
    // Ten million ticks make a second, and 11644473600 seconds lie between 1601-01-01 and
    // 1970-01-01. Dates before 1970 become negative, which the steps below allow for.
    const int64_t seconds = static_cast<int64_t>(ticks / 10000000ull) - 11644473600ll;
    const int64_t ms = static_cast<int64_t>((ticks / 10000ull) % 1000ull);
    // Rounds down for negative values too. One second before 1970 gives (-1 - 86399) / 86400 = -1,
    // leaving 86399 seconds, or 23:59:59 of the day before; plain division would give day 0 and a
    // negative time.
    int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    const int64_t daySeconds = seconds - days * 86400;
    // Sunday counts as 0. Day 0 gives 11 % 7 = 4, a Thursday, and adding 11 keeps the sum positive
    // when the remainder is as low as -6.
    const int64_t weekday = ((days % 7) + 11) % 7;  // 1970-01-01 was a Thursday
    // Civil date from days since 1970-01-01.
    days += 719468;
    // The shift by 719468 counts days from 0000-03-01, so a leap day falls at the end of a counted
    // year. The calendar repeats after 400 years, or 146097 days, and the subtraction rounds down
    // for negative days.
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    // Removes the leap days to get the year within the 400. For 1970-01-01 the day number is
    // 719468, the era 4 and the day of the era 135080, so this gives 134991 / 365 = 369 and the
    // next line gives day 306 of the year.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0, and five of them in a row span 153 days. Day 306 gives 1532 /
    // 153 = 10, then day 306 - 306 + 1 = 1 and month 10 - 9 = 1.
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the counted year that began the March before, so they need
    // one more: 369 + 1600 + 1 = 1970.
    const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    const int64_t parts[8] = {
        year, month, weekday, day, daySeconds / 3600, daySeconds / 60 % 60, daySeconds % 60, ms};
    for (int i = 0; i < 8; ++i) date[i] = static_cast<int16_t>(parts[i]);
  }
  if (UIWindow* status = g_windowMgr.FindWindow(WID_STATUS))
    status->SendMsg(nullptr, kFamilyChanged, 0, 0, 0, 0);
}

void CGameMode::Zc_Divorce(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const std::string partner = in.Text(2, 24);
  if (!in.Ok()) return;
  const std::string line = Msg(836, g_session.GetCharName(), partner.c_str());
  ShowChat();
  Line(line, kDoneColor);
}

// Takes the rank of the player or of someone in sight. The player's rank is stored and announced
// on changes; another player's is sent to the actor and drawn over it.
void CGameMode::Zc_PvpRank(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(2);
  const int32_t rank = in.I32(6), players = in.I32(10);
  if (!in.Ok()) return;
  // The map type's rank switch comes with the map's properties.
  if (!g_mapRules.showPvpRank && !IsPvpMap()) return;
  CLocalPlayer* player = m_world ? m_world->GetPlayer() : nullptr;
  if (aid == g_session.m_accountId && player) {
    const int32_t stored = player->m_pvpRank;
    // The time is taken only on reaching first place, so repeated packets with rank 1 do not
    // restart it. Losing first place resets it to 0.
    if (rank == 1 && rank != stored) g_socialState.m_rank1Time = plat::TimeMs();
    if (rank != 1) g_socialState.m_rank1Time = 0;
    if (rank != stored) {
      // Only crossing the edge of the top ten prints a line: 12 to 9 counts as entering and 10 to
      // 11 as leaving. A move from 5 to 3 just plays the sound.
      const bool entered = stored > kTopRanks && rank <= kTopRanks,
                 left = stored <= kTopRanks && rank > kTopRanks;
      if (entered || left) Line(Msg(entered ? 582 : 583, g_session.GetCharName(), rank), kWarnColor);
      PlayWave("effect\\number_change.wav", player->m_pos.x, player->m_pos.y, player->m_pos.z, 250, 40, 1.0f);
    }
    // Stored after the comparisons above, which need the previous rank.
    player->m_pvpPlayers = players;
    player->m_pvpRank = rank;
    return;
  }
  CGameActor* actor = m_world ? m_world->GetActorByAid(aid) : nullptr;
  if (!actor || (actor->m_effectState & kHiddenRankStates) != 0) return;
  // An administrator's rank is hidden unless the player's own account has the feature that shows
  // it.
  if (IsAdminId(actor->m_aid) && !g_session.IsSpecialAccount(kAdminRankFeature)) return;
  actor->SendMsg(nullptr, AM_PC_114, players, rank, 0);
  // The old number is stopped before a new one starts, so two do not overlap. Someone who drops
  // below tenth place loses the number and gets no other.
  actor->SendMsg(nullptr, AM_EFFECT_STOP_ID, kRankEffect, 0, 0);
  if (rank <= kTopRanks)
    if (CEffect* effect = actor->LaunchEffect(kRankEffect, 0, 0, 0, 0))
      effect->SendMsg(actor, kRankEffectNumber, rank, 0, 0);
}

void CGameMode::Zc_PvpRecord(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int32_t wins = in.I32(10), losses = in.I32(14), points = in.I32(18);
  if (!in.Ok()) return;
  const std::string line = Msg(853, wins, losses, points);
  ShowChat();
  Line(line, kDoneColor);
}

void CGameMode::Zc_MarkedId(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(2);
  const uint32_t flag = in.U32(6);
  if (!in.Ok()) return;
  if (flag == 0)
    m_markedIds.erase(aid);
  else
    m_markedIds.insert(aid);
}

void CGameMode::Zc_Ignored0227(const uint8_t*, size_t) {}

// Ten names of 24 bytes start at 2 and ten 4-byte scores at 242, so the job id of the job form
// sits at 282.
void CGameMode::Zc_RankTable(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint16_t id = in.U16(0);
  // The job id is read only for the job form. The fixed forms are identified by the packet id
  // alone, and reading past their end would make the check below reject them.
  const RankTable* table =
      id == PACKET_ZC_JOB_RANK ? JobTable(static_cast<int16_t>(in.U16(282))) : FixedTable(id);
  if (!in.Ok() || !table) return;
  Line(table->header, table->headerColor);
  for (int i = 0; i < kTopRanks; ++i) {
    const std::string name = in.Text(2 + 24 * static_cast<size_t>(i), 24);
    const int32_t points = in.I32(242 + 4 * static_cast<size_t>(i));
    // The rows for ranks 1 to 9 begin with an extra space, which makes up for the second digit of
    // 10 and keeps the columns in line.
    Line(social::Format(i + 1 < kTopRanks ? " [ %d ] %16s  :  %4d POINT" : "[ %d ] %16s  :  %4d POINT", i + 1,
                        name.c_str(), points),
         table->lineColor);
  }
  Line(table->footer, table->headerColor);
}

void CGameMode::Zc_RankPoint(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint16_t id = in.U16(0);
  const int32_t gained = in.I32(2), total = in.I32(6);
  const bool job = id == PACKET_ZC_JOB_POINT;
  // Works like the table lookup in Zc_RankTable, except that the job id is at 10 here. Gains in a
  // job ranking share one colour, while the fixed rankings use their table's line colour.
  const RankTable* table = job ? JobTable(static_cast<int16_t>(in.U16(10))) : FixedTable(id);
  if (!in.Ok() || !table) return;
  Line(Msg(table->pointMsg, gained, total), job ? kJobPointColor : table->lineColor);
}

void CGameMode::Zc_HuntingList(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  std::string text = in.TextToEnd(4);
  if (!in.Ok()) return;
  // Limits the text to 5000 bytes; a shorter list is printed as it came.
  if (text.size() > kHuntingListMax) text.resize(kHuntingListMax);
  Line("=========== HUNTING LIST =============", 0x9BCD9B);
  Line(text, 0xCDFFCD);
  Line("========================================", 0x9BCD9B);
}

void CGameMode::Zc_MannerPointResult(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int32_t result = in.I32(2);
  if (!in.Ok()) return;
  // The three results exclude each other, so at most one line is printed; other values are ignored
  // without a notice.
  if (result == 0) Line(MsgStr(854), kDoneColor);
  if (result == 3) Line(MsgStr(830), kWarnColor);
  if (result == 4) Line(MsgStr(833), kWarnColor);
}

void CGameMode::Zc_MannerPointGiven(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint8_t kind = in.U8(2);
  const std::string giver = in.Text(3, 24);
  // Only kind 0 has a line, which names the giver. Other kinds are dropped.
  if (!in.Ok() || kind != 0) return;
  Line(Msg(387, giver.c_str()), kDoneColor);
}
