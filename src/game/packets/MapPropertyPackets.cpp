// Map properties, battlefield, skill delays and memorial dungeon packets: the map's kind, type and property
// rules, single cell changes, the battlefield's teams, scores, marks, HP bars and chat, balloon fonts, skill
// delays, the server's progress bar and the memorial dungeon window.
#include "app/ClientInfo.h"
#include "app/ErrorMsg.h"
#include "app/MsgStr.h"
#include "game/GameMode.h"
#include "net/Connection.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "platform/CharStep.h"
#include "platform/Clock.h"
#include "res/3dAttr.h"
#include "session/MailAuction.h"
#include "session/Session.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"
#include "world/ActorMsgIds.h"
#include "world/GameActor.h"
#include "world/LocalPlayer.h"
#include "world/World.h"

#include <algorithm>
#include <string>

namespace {

// A progress bar of more seconds than this is shown as this long (the server's value is not trusted).
constexpr uint32_t kMaxProgressSeconds = 24 * 60 * 60;
constexpr uint32_t kPkAreaColor = 0x9B9BFF, kBattleChatColor = 0x9B00FF, kDungeonColor = 0x64FFFF;
constexpr int kBattleChatKind = 1;
// The battlefield chat text is cut to one byte less than this, 259 bytes.
constexpr size_t kTextBuffer = 260;
constexpr uint16_t kMapPropertiesAck = 0x0447;
// What the modal box answers when the player chose to stay.
constexpr int kBoxStay = 203;
// The map-type flags of the world: PvP with ranking, guild war, team battle, PvP without ranking.
constexpr int kFlagPvp = 0, kFlagGuildWar = 1, kFlagTeam = 2, kFlagPvpNoRank = 3;

// A column of the current map type's row of the map property table.
bool Property(int column) { return g_session.GetMapInfoColumn(column) != 0; }

void DungeonLine(int msgId) { CGameMode::ShowChatLine(MsgStr(msgId), kDungeonColor); }

// The memorial dungeon window is made (opened when closed) and redrawn.
void RefreshDungeonWindow() {
  if (UIWindow* window = g_windowMgr.MakeWindow(WID_MEMORIAL_DUN))
    window->SendMsg(nullptr, UM_REFRESH, 0, 0, 0, 0);
}

// The window follows a new state, a time to enter, or is refreshed while it is shown.
void FollowDungeonState(int32_t state) {
  // Compared before the new state is stored; afterwards the two would be equal and a change could
  // not be seen.
  const bool changed = g_session.m_dungeonState != state;
  g_session.m_dungeonState = state;
  if (changed || g_session.m_dungeonValues[kDungeonEnterEnd] != 0 || g_session.m_dungeonWndState)
    RefreshDungeonWindow();
}

}  // namespace

// The flags are raised here and not lowered, so they add to what the world already has. Kinds 1
// and 5 mark PvP, 2 PvP without ranking, 3 guild war; kind 4 sets no flag and prints a line.
void CGameMode::Zc_MapKind(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint16_t kind = in.U16(2);
  if (!in.Ok()) return;
  // Starts from the player's own option each time, so a reduction forced by an earlier map does
  // not carry over; the tests below can raise it to 1 but not lower it.
  g_session.m_isReducedEffect = g_mapRules.reducedEffectOption;
  if (m_world) {
    MapTypeFlags& flags = m_world->m_mapTypeFlags;
    if (kind == 1 || kind == 5) flags.flag[kFlagPvp] = 1;
    if (kind == 2) flags.flag[kFlagPvpNoRank] = 1;
    if (kind == 3) flags.flag[kFlagGuildWar] = 1;
  }
  if (kind == 3) g_session.m_isReducedEffect = 1;
  if (kind == 4) ShowChatLine(MsgStr(855), kPkAreaColor);
  if (Property(kMapReducedEffect)) g_session.m_isReducedEffect = 1;
  // Must stay after the Property test above, which still needs the table's current row.
  if (g_serviceType != 0) g_session.ClearMapInfoTable();
}

void CGameMode::Zc_MapType(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint16_t type = in.U16(2);
  if (!in.Ok()) return;
  g_session.m_isReducedEffect = g_mapRules.reducedEffectOption;
  // Selects the row that Property reads, so it has to come before the guild war and reduced effect
  // tests below.
  g_session.SelectMapInfoRow(type);
  MapTypeFlags none;
  // Without a world the flags are written to a local that is thrown away, which spares each branch
  // a null test; the session's values are set all the same.
  MapTypeFlags& flags = m_world ? m_world->m_mapTypeFlags : none;
  // The first match wins. Types 5 and 6 become PvP and 11 and 12 get no flag, even if their table
  // row says guild war. Type 19 is a PvP team battle unless its row says guild war, in which case
  // it gets that flag alone.
  if (type == 5 || type == 6) {
    flags.flag[kFlagPvp] = 1;
  } else if (type != 11 && type != 12) {
    if (Property(kMapGuildWar) || type == 8 || type == 18) {
      flags.flag[kFlagGuildWar] = 1;
      g_session.m_isReducedEffect = 1;
    } else if (type == 19) {
      flags.flag[kFlagTeam] = 1;
      flags.flag[kFlagPvp] = 1;
    }
  }
  if (Property(kMapReducedEffect)) g_session.m_isReducedEffect = 1;
  CountMapEntryStep(m_world ? m_world->GetPlayer() : nullptr);
}

// Takes a row of the property table from the server, one signed byte per column from byte 6, then
// applies the rules and acknowledges it. A type outside the table is refused without an
// acknowledgement.
void CGameMode::Zc_MapProperties(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int16_t type = static_cast<int16_t>(in.U16(4));
  if (!in.Ok()) return;
  if (type < 0 || type >= kMapInfoRows) {
    DebugTrace("map properties: type %d outside the table, refused", type);
    return;
  }
  // Relies on the Ok test: the type ends at byte 6, so a shorter packet must have been stopped
  // above or this would wrap. A packet of 16 bytes carries 10 columns.
  size_t count = length - 6;
  if (count > kMapInfoColumns) {
    DebugTrace("map properties: %zu entries cut to %d", count, kMapInfoColumns);
    count = kMapInfoColumns;
  }
  // Zero-filled, so columns the packet does not carry are 0 in the array passed on; the count
  // tells how many were really sent.
  int8_t values[kMapInfoColumns] = {};
  for (size_t i = 0; i < count; ++i) values[i] = static_cast<int8_t>(in.U8(6 + i));
  // Stored before the rules are worked out, because they read the table back through Property
  // rather than from the array.
  g_session.SetMapInfoRow(type, values, static_cast<int>(count));
  const auto set = [](int column) { return Property(column) ? 1 : 0; };
  // Written outright from the table, so unlike in Zc_MapKind and Zc_MapType the player's option
  // has no say here. The world's flags further down are still only raised.
  g_session.m_isReducedEffect = set(kMapReducedEffect);
  g_mapRules.attackAllPlayers = set(kMapAttackPlayers);
  g_mapRules.showPvpRank = set(kMapPvpRank);
  g_session.m_isNoPartyMap = set(kMapNoParty);
  if (m_world) {
    if (set(kMapGuildWar)) m_world->m_mapTypeFlags.flag[kFlagGuildWar] = 1;
    if (set(kMapTeam)) m_world->m_mapTypeFlags.flag[kFlagTeam] = 1;
  }
  SendRequest(MakeRequest(kMapPropertiesAck));
}

void CGameMode::Zc_CellType(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int16_t x = static_cast<int16_t>(in.U16(2)), y = static_cast<int16_t>(in.U16(4));
  const int16_t type = static_cast<int16_t>(in.U16(6));
  if (!in.Ok() || !m_world) return;
  // The world lends its loaded grid read-only; the server's change of a cell is the one write to it.
  auto* attr = const_cast<C3dAttr*>(m_world->GetAttr());
  // Row-major index: on a map 200 cells wide, (5, 3) is 5 + 200 * 3 = 605. Negative coordinates or
  // a missing grid give a meaningless number here, which is why it is not used until the test
  // below has passed.
  const size_t cell =
      static_cast<size_t>(x) + static_cast<size_t>(attr ? attr->m_width : 0) * static_cast<size_t>(y);
  // The last comparison is not redundant: it covers a grid whose cell vector is shorter than width
  // times height.
  if (!attr || x < 0 || y < 0 || x >= attr->m_width || y >= attr->m_height || cell >= attr->m_cells.size()) {
    DebugTrace("cell type: (%d, %d) is outside the map, ignored", x, y);
    return;
  }
  attr->m_cells[cell].type = type;
}

void CGameMode::Zc_BattlefieldChat(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(4);
  // A sender that IsExAid reports is dropped altogether, with no line, balloon or log entry.
  if (!in.Ok() || g_session.IsExAid(aid)) return;
  std::string text = in.TextToEnd(32);
  if (text.size() > kTextBuffer - 1)
    text.resize(plat::CutAtCharBoundary(g_codePage, text.data(), text.size(), kTextBuffer - 1));
  // A sender with a service name color is shown in that color even when the player has muted chat.
  // The two mute marks hold back the chat line of the others, but not the balloon or the saved log
  // below.
  if (const int staff = GetServiceNameColor(aid)) {
    ShowChatLine(text.c_str(), static_cast<uint32_t>(staff));
  } else if (!g_session.m_isNoTalkMsg && !g_session.m_isNoTalkMsg2) {
    AddChatLine(text.c_str(), kBattleChatColor, kBattleChatKind);
  }
  if (CGameActor* actor = m_world ? m_world->GetActorByAid(aid) : nullptr)
    actor->SendMsg(nullptr, AM_SAY, reinterpret_cast<intptr_t>(text.c_str()), 0, 0);
  if (g_session.m_isAutoSaveChat) WriteChatLog(text);
}

// A packet about the player sets the side that others are compared with, and one about someone
// else marks that actor if the sides differ. Markers are not revisited when the player's side
// changes, so the order of the packets matters.
void CGameMode::Zc_BattlefieldTeam(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(2);
  const uint8_t team = in.U8(30);
  if (!in.Ok()) return;
  if (aid == g_session.m_accountId) {
    g_session.m_battleSide = team;
    return;
  }
  CGameActor* actor = m_world ? m_world->GetActorByAid(aid) : nullptr;
  if (!actor) return;
  if (team != g_session.m_battleSide)
    AttachBattlefieldMarker(aid, static_cast<uint32_t>(actor->m_option), &actor->m_markerBalloon);
}

void CGameMode::Zc_BattlefieldScore(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int16_t a = static_cast<int16_t>(in.U16(2)), b = static_cast<int16_t>(in.U16(4));
  if (!in.Ok()) return;
  // Only stored: no window is told from here.
  g_session.m_scoreA = a;
  g_session.m_scoreB = b;
}

void CGameMode::Zc_BattlefieldMemberPos(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(2);
  const int16_t x = static_cast<int16_t>(in.U16(32)), y = static_cast<int16_t>(in.U16(34));
  // The player's own position is skipped, so the marks set here belong to other members.
  if (!in.Ok() || aid == g_session.m_accountId) return;
  SendMsg(MM_MEMBER_MARK_SET, static_cast<intptr_t>(aid), x, y);
}

void CGameMode::Zc_BattlefieldMemberHp(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(2);
  const int16_t hp = static_cast<int16_t>(in.U16(30)), maxHp = static_cast<int16_t>(in.U16(32));
  if (!in.Ok() || !m_world) return;
  // The actor whose id is in m_mercId gets no gauge from this packet. A stored 0 means there is
  // none and excludes nobody.
  if (g_session.m_mercId != 0 && aid == static_cast<uint32_t>(g_session.m_mercId)) return;
  if (CGameActor* actor = m_world->GetActorByAid(aid)) actor->SendMsg(nullptr, AM_HP_GAUGE, hp, maxHp, 0);
}

void CGameMode::Zc_BalloonFont(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(2);
  const uint16_t font = in.U16(6);
  if (!in.Ok()) return;
  if (aid == g_session.m_accountId) {
    // The player's own font goes to the session, cut to its low byte: 0x0102 is kept as 2. Other
    // actors get the 16-bit value on the actor itself, and one not in the world is ignored.
    g_session.m_balloonFont = static_cast<uint8_t>(font & 0xFF);
    return;
  }
  if (CGameActor* actor = m_world ? m_world->GetActorByAid(aid) : nullptr)
    actor->m_balloonStyle = static_cast<int16_t>(font);
}

void CGameMode::Zc_SkillDelay(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint16_t skill = in.U16(2);
  const uint32_t delay = in.U32(4);
  if (!in.Ok()) return;
  // The delay is counted from the local clock at the moment the packet is handled, so no server
  // time is needed.
  g_session.SetSkillDelay(skill, plat::TimeMs(), delay);
}

void CGameMode::Zc_SkillDelayList(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int16_t total = static_cast<int16_t>(in.U16(2));
  if (!in.Ok()) return;
  // The count follows the packet's own length field, never beyond the bytes received.
  const size_t declared = total > 2 ? static_cast<size_t>(total - 2) / 6 : 0;
  // An entry is 6 bytes, a 16-bit skill and a 32-bit delay, after a 4-byte header. For a total of
  // 16, declared is 14 / 6 = 2 and the received bytes give 12 / 6 = 2. A total of 2 or less,
  // negative ones included, declares no entries.
  const size_t count = std::min(declared, (length - 4) / 6);
  for (size_t i = 0; i < count; ++i) {
    const size_t at = 4 + i * 6;
    g_session.SetSkillDelay(in.U16(at), plat::TimeMs(), in.U32(at + 2));
  }
}

void CGameMode::Zc_ProgressBar(const uint8_t* packet, size_t length) { ProgressBar(packet, length, true); }

void CGameMode::Zc_ProgressCancel(const uint8_t* packet, size_t length) {
  ProgressBar(packet, length, false);
}

// Shared by start and cancel. A cancel reads no field, so its packet's length does not matter; it
// ends the cast bar of the player's actor.
void CGameMode::ProgressBar(const uint8_t* packet, size_t length, bool start) {
  PacketReader in(packet, length);
  const uint32_t seconds = start ? in.U32(6) : 0;
  if (!in.Ok() || !m_world) return;
  CGameActor* player = static_cast<CGameActor*>(m_world->GetPlayer());
  if (!player) return;
  if (!start) {
    player->SendMsg(nullptr, AM_CASTBAR_END, 0, 0, 0);
    return;
  }
  // The seconds are limited before the multiplication: 86400 * 1000 = 86,400,000 fits in 32 bits,
  // while an unlimited value could wrap round to a short bar.
  player->SendMsg(nullptr, AM_CASTBAR, static_cast<intptr_t>(std::min(seconds, kMaxProgressSeconds) * 1000u),
                  0, 0);
  g_session.m_isProgressPending = 1;
}

void CGameMode::Zc_MemorialQueue(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  std::string name = in.Text(2, 61);
  const int16_t rank = static_cast<int16_t>(in.U16(63));
  if (!in.Ok()) return;
  g_session.m_dungeonName = std::move(name);
  g_session.m_dungeonValues[kDungeonQueueRank] = rank;
  // State 0 is waiting in the queue; 1 and 2, set further down, tell whether there is still a time
  // to enter.
  g_session.m_dungeonState = 0;
  RefreshDungeonWindow();
}

void CGameMode::Zc_MemorialQueueRank(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int16_t rank = static_cast<int16_t>(in.U16(2));
  if (!in.Ok()) return;
  g_session.m_dungeonValues[kDungeonQueueRank] = rank;
  UIWindow* window = g_windowMgr.MakeWindow(WID_MEMORIAL_DUN);
  if (rank < 0) {
    g_windowMgr.DeleteWindow(WID_MEMORIAL_DUN);
    DungeonLine(1345);
    return;
  }
  g_session.m_dungeonState = 0;
  if (window) window->SendMsg(nullptr, UM_REFRESH, 0, 0, 0, 0);
}

void CGameMode::Zc_MemorialInfo(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  std::string name = in.Text(2, 61);
  const uint32_t missionEnd = in.U32(63), enterEnd = in.U32(67);
  if (!in.Ok()) return;
  g_session.m_dungeonName = std::move(name);
  g_session.m_dungeonValues[kDungeonMissionEnd] = static_cast<int32_t>(missionEnd);
  g_session.m_dungeonValues[kDungeonEnterEnd] = static_cast<int32_t>(enterEnd);
  // The times are stored first, because FollowDungeonState looks at the enter time to decide on a
  // redraw. A nonzero enter time gives state 1, zero gives state 2.
  FollowDungeonState(enterEnd > 0 ? 1 : 2);
}

void CGameMode::Zc_MemorialState(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t result = in.U32(2), enterEnd = in.U32(6);
  if (!in.Ok()) return;
  g_session.m_dungeonValues[kDungeonEnterEnd] = static_cast<int32_t>(enterEnd);
  const int32_t state = enterEnd == 0 ? 2 : 1;
  if (result == 0) {
    FollowDungeonState(state);
    return;
  }
  // The state is set directly here: FollowDungeonState could make the window again just as it is
  // to be closed.
  g_session.m_dungeonState = state;
  g_windowMgr.DeleteWindow(WID_MEMORIAL_DUN);
  if (result >= 1 && result <= 3) DungeonLine(1345 + static_cast<int>(result));
}

void CGameMode::Zc_MemorialError(const uint8_t* packet, size_t length) {
  (void)packet, (void)length;
  // The packet's content is not read. Without an open dungeon window nothing happens, and the
  // connection stays up.
  if (!g_windowMgr.FindWindow(WID_MEMORIAL_DUN)) return;
  g_windowMgr.DeleteWindow(WID_MEMORIAL_DUN);
  CConnection::GetInstance()->Disconnect();
  // The connection ends here: a repeat can come only from what had already arrived with it, and the player's
  // answer to the first box stands (one box a session of play, however often the server sent the pair).
  if (!FirstNoticeOfSession(MsgStr(1349))) return;
  // The box comes after the disconnect, so staying means staying without a connection; an answer
  // other than kBoxStay leads back to the login.
  if (g_windowMgr.ErrorMsg(MsgStr(1349), 0, 1, 1, 0) != kBoxStay) SendMsg(MM_RETURN_TO_LOGIN, 0, 0, 0);
}

// Accepts the packet and changes nothing; the casts merely mark the parameters as unused.
void CGameMode::Zc_Ignored0283(const uint8_t* packet, size_t length) { (void)packet, (void)length; }
