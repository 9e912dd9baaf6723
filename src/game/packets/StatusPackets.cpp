// The zone packets of the character's status: single values, experience and money, parameter raises and
// their costs, the whole stat block, stats with bonuses, recoveries and the debug dump of the derived values.
#include "app/ErrorMsg.h"
#include "app/MsgFormat.h"
#include "app/MsgStr.h"
#include "app/Sound.h"
#include "game/GameMode.h"
#include "net/PacketReader.h"
#include "platform/Rand.h"
#include "session/Session.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"
#include "world/ActorMsgIds.h"
#include "world/GameActor.h"
#include "world/LocalPlayer.h"
#include "world/World.h"

#include <algorithm>
#include <cstdio>

namespace {

// Status variable ids of the packets.
enum StatusVar : int {
  VAR_SPEED = 0,
  VAR_EXP = 1,
  VAR_JOBEXP = 2,
  VAR_KEPT = 3,  // a value the client has no use for: its packet only refreshes the windows
  VAR_PROHIBIT = 4,
  VAR_HP = 5,
  VAR_MAXHP = 6,
  VAR_SP = 7,
  VAR_MAXSP = 8,
  VAR_POINTS = 9,
  VAR_LEVEL = 11,
  VAR_SKILLPOINTS = 12,
  // The six stats have consecutive ids, 13 to 18, and id minus VAR_STR is the index into the
  // session's arrays.
  VAR_STR = 13,
  VAR_LUK = 18,
  VAR_MONEY = 20,
  VAR_NEXTEXP = 22,
  VAR_NEXTJOBEXP = 23,
  VAR_WEIGHT = 24,
  VAR_MAXWEIGHT = 25,
  // The raise costs run parallel to the stats: cost id 34 belongs to stat id 15.
  VAR_STR_COST = 32,
  VAR_LUK_COST = 37,
  // Ids 41 to 54 are one run of fourteen values, kept in m_statusValues from index 0.
  VAR_ATTPOWER = 41,
  VAR_CRITICAL = 52,
  VAR_PLUSASPD = 54,
  VAR_JOBLEVEL = 55,
  // Only tells the player something; its value is not stored.
  VAR_PROHIBIT_NOTICE = 60,
};

// Red is the lowest byte of these colours, so 0x00ffff is red and green together and 255 is pure
// red.
constexpr uint32_t kNoticeYellow = 0x00ffff;  // COLORREF of the prohibition and debug lines
constexpr uint32_t kWeightWarning = 255;      // red
constexpr uint32_t kWeightRelief = 0xffff00;  // cyan
constexpr int kStatusLineKind = 7;
constexpr int kEmotionProhibited = 34;
// The status window's message that places its raise buttons anew.
constexpr int kPlaceRaiseButtons = 35;
// Pet talk events of the status packets.
constexpr int kPetLowHp = 2, kPetLevelUp = 6;

// Does nothing while the status window is closed. Callers store the new values first, so that the
// window finds them when it places the buttons.
void PlaceRaiseButtons() {
  if (UIWindow* status = g_windowMgr.FindWindow(WID_STATUS))
    status->SendMsg(nullptr, kPlaceRaiseButtons, 0, 0, 0, 0);
}

void StatusLine(const char* text, uint32_t color, int kind = 0) { AddChatLine(text, color, kind); }

// A share in whole percent; the session's amounts are not below 0, and a share past what an int holds counts
// as the largest.
int Percent(int32_t value, int32_t maximum) {
  // The product is taken in 64 bits, since 30,000,000 times 100 no longer fits an int. A maximum
  // below 1 counts as 1, which avoids a division by zero: 5 of 0 gives 500.
  const int64_t p = static_cast<int64_t>(value) * 100 / (maximum < 1 ? 1 : maximum);
  return static_cast<int>(std::min<int64_t>(p, INT32_MAX));
}

// The variable and value of a 0x00b0 or 0x00b1 packet; false when it is too short.
bool ReadVarValue(const uint8_t* packet, size_t length, int* var, int32_t* value) {
  PacketReader in(packet, length);
  *var = in.U16(2);
  *value = static_cast<int32_t>(in.U32(4));
  // Both outputs are written even for a short packet, so callers must test the result before they
  // use them.
  return in.Ok();
}

// The weight notices of a change from (weight, maximum) before to after.
void WeightNotices(int before, int after) {
  auto line = [](int msg, uint32_t color) { ShowChatNotice(MsgStr(msg), color, kStatusLineKind); };
  // Each line marks the crossing of a limit, not the state beyond it: 45 to 92 shows both
  // warnings, 92 to 95 shows none, and 92 to 45 shows both reliefs.
  if (after > before) {
    if (after > 49 && before < 50) line(306, kWeightWarning);
    if (after >= 90 && before <= 89) line(307, kWeightWarning);
  } else if (after < before) {
    if (after < 50 && before > 49) line(308, kWeightRelief);
    if (after <= 89 && before >= 90) line(309, kWeightRelief);
  }
}

}  // namespace

// Null while there is no world, so each caller tests the result.
CGameActor* CGameMode::LocalPlayerActor() const { return m_world ? m_world->GetPlayer() : nullptr; }

void CGameMode::LaunchOnPlayer(int effectId) {
  if (CGameActor* player = LocalPlayerActor()) player->LaunchEffect(effectId, 0, 0, 0, 0);
}

// Silent unless the session has a pet and its actor is in the world.
void CGameMode::PetTalk(int event) {
  if (!m_world || !g_session.m_petId || !m_world->GetActorByAid(static_cast<uint32_t>(g_session.m_petId)))
    return;
  const CSession& s = g_session;
  // Talk and emotion go out as two requests of the same kind. The talk is chosen by the pet's job
  // and the grade of its hunger, the emotion by hunger and intimacy themselves.
  SendMsg(MM_REQ_01A9, s.GetPetTalkId(s.m_petJob, event, CSession::GetPetGrade(s.m_petHunger)), 0, 0);
  SendMsg(MM_REQ_01A9, s.GetPetEmotion(s.m_petHunger, s.m_petIntimacy, event), 0, 0);
}

// Writes the value as given and sets no limits. An id that matches nothing stores nothing but
// still refreshes the windows, which is all that VAR_KEPT needs.
void CGameMode::StoreStatusValue(int var, int32_t value) {
  CSession& s = g_session;
  switch (var) {
    case VAR_PROHIBIT:
      s.m_mannerValue = value;
      break;
    case VAR_POINTS:
      s.m_statusPoints = value;
      break;
    case VAR_LEVEL:
      s.m_baseLevel = value;
      break;
    case VAR_SKILLPOINTS:
      s.m_skillPoints = value;
      break;
    case VAR_JOBLEVEL:
      s.m_jobLevel = value;
      break;
    default:
      // The three ranges do not overlap, so at most one write happens. The range test also guards
      // the index: id 54 lands in m_statusValues[13], id 32 in m_statCosts[0].
      if (var >= VAR_STR && var <= VAR_LUK) s.m_stats[var - VAR_STR] = value;
      if (var >= VAR_STR_COST && var <= VAR_LUK_COST) s.m_statCosts[var - VAR_STR_COST] = value;
      if (var >= VAR_ATTPOWER && var <= VAR_PLUSASPD) s.m_statusValues[var - VAR_ATTPOWER] = value;
      break;
  }
  s.RefreshAllWindows();
}

// Values with a limit are held to it before they are compared with the stored ones, so a packet
// that changes nothing after that refreshes nothing. The other cases go through StoreStatusValue,
// which refreshes every time.
void CGameMode::Zc_StatusValue(const uint8_t* packet, size_t length) {
  int var = 0;
  int32_t value = 0;
  if (!ReadVarValue(packet, length, &var, &value)) return;
  CSession& s = g_session;
  switch (var) {
    case VAR_SPEED:
      value = CSession::HoldWalkSpeed(value);
      if (value != s.m_speed) {
        s.m_speed = value;
        s.RefreshAllWindows();
      }
      return;
    case VAR_PROHIBIT: {
      CGameActor* player = LocalPlayerActor();
      if (value < 0) {
        // The value is widened before its sign is turned, because the lowest 32-bit number has no
        // positive counterpart. A value of -5 shows as 5.
        const std::string line = FormatMsg(MsgStr(664), {-static_cast<int64_t>(value)});
        StatusLine(line.c_str(), kNoticeYellow);
        if (player) player->SendMsg(nullptr, AM_EMOTION, kEmotionProhibited, 0, 0);
      } else {
        StatusLine(MsgStr(665), kNoticeYellow);
        if (player) player->SendMsg(nullptr, AM_EMOTION34_OFF, 0, 0, 0);
      }
      StoreStatusValue(var, value);
      return;
    }
    case VAR_HP: {
      // The pet's test needs the old health, so it comes before the store. With a maximum of 1000,
      // a fall from 250 to 240 goes from 25 to 24 percent and makes the pet talk about half the
      // time; a further fall to 200 does not.
      value = CSession::HoldAmount(value);
      // The pet worries when the owner's health falls under a quarter.
      if (s.m_maxHp > 0 && Percent(s.m_hp, s.m_maxHp) > 24 && Percent(value, s.m_maxHp) < 25 &&
          plat::Rand() % 100 < 50)
        PetTalk(kPetLowHp);
      if (value != s.m_hp) {
        s.m_hp = value;
        s.RefreshBasicInfo();
      }
      return;
    }
    case VAR_MAXHP:
      value = CSession::HoldAmount(value);
      if (value != s.m_maxHp) {
        s.m_maxHp = value;
        s.RefreshBasicInfo();
      }
      // The group window is told even when the maximum stayed the same.
      if (UIWindow* friends = g_windowMgr.FindWindow(WID_MESSENGER_GROUP))
        friends->SendMsg(nullptr, UM_COMMAND, WID_MESSENGER_GROUP, static_cast<intptr_t>(s.m_accountId), 0,
                         0);
      return;
    case VAR_SP:
    case VAR_MAXSP: {
      // The reference lets both ids share the code below; it must be bound before the comparison.
      int32_t& field = var == VAR_SP ? s.m_sp : s.m_maxSp;
      value = CSession::HoldAmount(value);
      if (value != field) {
        field = value;
        s.RefreshBasicInfo();
      }
      return;
    }
    case VAR_POINTS:
      StoreStatusValue(var, value);
      PlaceRaiseButtons();
      return;
    case VAR_LEVEL: {
      // The level is stored first, so what follows already sees the new one. Sound, effect and
      // window come with each such packet, even if the level is unchanged.
      StoreStatusValue(var, value);
      PlayWave("levelup.wav", 0, 0, 0, 250, 40, 1.0f);
      const int32_t job = s.GetSpriteJob();
      const bool third = job == 23 || job == 4045 || job == 4050 || job == 4051 || job == 4052;
      // Job 4045 gets effect 338, job 4047 gets 582, and a job outside both groups gets 371.
      LaunchOnPlayer(third ? 338 : (job >= 4046 && job <= 4049) ? 582 : 371);
      g_windowMgr.MakeWindow(WID_STATUS_LEVEL_UP);
      if (m_world && s.m_petId && m_world->GetActorByAid(static_cast<uint32_t>(s.m_petId)))
        PetTalk(kPetLevelUp);
      return;
    }
    case VAR_SKILLPOINTS:
      StoreStatusValue(var, value);
      s.RefreshSkillWindows();
      return;
    case VAR_WEIGHT:
    case VAR_MAXWEIGHT: {
      // The packet counts in tenths of the stored unit: 24005 is kept as 2400.
      const int32_t stored = CSession::HoldAmount(value / 10);
      const int32_t maxBefore = s.m_maxWeight;
      // The old share and maximum are taken before either field is overwritten; afterwards the
      // crossing could not be told.
      const int before = Percent(s.m_weight, s.m_maxWeight);
      if (var == VAR_WEIGHT)
        s.m_weight = stored;
      else
        s.m_maxWeight = stored;
      s.RefreshAllWindows();
      // A new maximum tells only when it grew from a known one; a weight only against a known maximum.
      if (var == VAR_MAXWEIGHT && (maxBefore == 0 || stored <= maxBefore)) return;
      if (var == VAR_WEIGHT && maxBefore == 0) return;
      WeightNotices(before, Percent(s.m_weight, s.m_maxWeight));
      return;
    }
    case VAR_JOBLEVEL:
      StoreStatusValue(var, value);
      // The effect changes above job level 50: 50 still gives 158, 51 gives 337.
      LaunchOnPlayer(value > 50 ? 337 : 158);
      g_windowMgr.MakeWindow(WID_SKILL_LEVEL_UP);
      return;
    case VAR_PROHIBIT_NOTICE:
      // The limit itself is silent: -60 shows nothing, -61 shows the line.
      if (value < -60) StatusLine(MsgStr(858), kNoticeYellow);
      return;
    default:
      // The raise costs are not taken here; they come through Zc_StatusRaiseCost and
      // Zc_StatusBlock. Other ids are dropped without a refresh.
      if (var == VAR_KEPT || (var >= VAR_STR && var <= VAR_LUK) ||
          (var >= VAR_ATTPOWER && var <= VAR_PLUSASPD))
        StoreStatusValue(var, value);
      return;
  }
}

void CGameMode::Zc_ExpMoneyValue(const uint8_t* packet, size_t length) {
  int var = 0;
  int32_t value = 0;
  if (!ReadVarValue(packet, length, &var, &value)) return;
  // Experience, money and what the next levels need are amounts.
  value = CSession::HoldAmount(value);
  CSession& s = g_session;
  switch (var) {
    case VAR_EXP:
      // This line compares with the old experience, so it must come before the store. From 1000 to
      // 1100 with 5000 needed it shows a gain of 100 and 40 more, counted from the old 1000.
      if (s.IsSpecialAccount(2) && value != 0 && value != s.m_baseExp) {
        const int64_t gain = static_cast<int64_t>(value) - s.m_baseExp;
        const int64_t more = gain != 0 ? (static_cast<int64_t>(s.m_nextBaseExp) - s.m_baseExp) / gain : 0;
        char line[128];
        std::snprintf(line, sizeof line, "%lld : %d/%d More : %lld", static_cast<long long>(gain), value,
                      s.m_nextBaseExp, static_cast<long long>(more));
        StatusLine(line, 0xf51ef5);
      }
      s.m_baseExp = value;
      break;
    case VAR_JOBEXP:
      s.m_jobExp = value;
      break;
    case VAR_MONEY:
      // A money value during an exchange also puts the trade items back. Clearing the flag keeps
      // the next money packet from doing so again.
      if (m_isExchanging) {
        s.RestoreTradeItems();
        m_isExchanging = 0;
      }
      s.m_money = value;
      break;
    case VAR_NEXTEXP:
      s.m_nextBaseExp = value;
      break;
    case VAR_NEXTJOBEXP:
      s.m_nextJobExp = value;
      break;
    default:
      // An unknown id leaves before the refresh, as nothing has changed.
      return;
  }
  s.RefreshAllWindows();
}

void CGameMode::Zc_StatusRaiseResult(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int var = in.U16(2);
  // The new value is a single byte here, so it cannot pass 255.
  const uint8_t success = in.U8(4), value = in.U8(5);
  if (!in.Ok()) return;
  // The answer frees the next raise whatever it says.
  m_statRaisePending = 0;
  // After a refusal the stored values and the buttons stay as they were.
  if (success == 0) return;
  if (var >= VAR_STR && var <= VAR_LUK) {
    StoreStatusValue(var, value);
    PlaceRaiseButtons();
  } else if (var >= VAR_ATTPOWER && var <= VAR_PLUSASPD) {
    if (var == VAR_CRITICAL) DebugTrace("VAR_CRITICALSUCCESSVALUE");
    StoreStatusValue(var, value);
  } else if (var == VAR_JOBLEVEL) {
    StoreStatusValue(var, value);
    g_windowMgr.MakeWindow(WID_SKILL_LEVEL_UP);
  }
}

void CGameMode::Zc_StatusBlock(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  // Reading the field at offset 42 first means that at least 44 bytes must be there before
  // anything is stored.
  in.U16(42);  // the last field: a short block is dropped whole
  if (!in.Ok()) return;
  StoreStatusValue(VAR_POINTS, static_cast<int16_t>(in.U16(2)));
  // Stat and cost alternate byte by byte from offset 4: the third stat is at 8 and its cost at 9.
  for (int k = 0; k < 6; ++k) {
    StoreStatusValue(VAR_STR + k, in.U8(4 + 2 * k));
    StoreStatusValue(VAR_STR_COST + k, in.U8(5 + 2 * k));
  }
  // The signed words follow at offset 16 in the order of the ids: the first goes to id 41, the
  // last, at offset 42, to id 54.
  for (int i = 0; i < 14; ++i)
    StoreStatusValue(VAR_ATTPOWER + i, static_cast<int16_t>(in.U16(16 + 2 * static_cast<size_t>(i))));
  PlaceRaiseButtons();
}

void CGameMode::Zc_StatusRaiseCost(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int var = in.U16(2);
  const uint8_t cost = in.U8(4);
  if (!in.Ok()) return;
  // An id outside the costs stores nothing, but the buttons are still placed anew.
  if (var >= VAR_STR_COST && var <= VAR_LUK_COST) StoreStatusValue(var, cost);
  PlaceRaiseButtons();
}

void CGameMode::Zc_StatWithBonus(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const auto var = static_cast<int32_t>(in.U32(2));
  const auto base = static_cast<int32_t>(in.U32(6)), bonus = static_cast<int32_t>(in.U32(10));
  // The range test is also what keeps the index into m_statBonuses within the six stats.
  if (!in.Ok() || var < VAR_STR || var > VAR_LUK) return;
  StoreStatusValue(var, base);
  g_session.m_statBonuses[var - VAR_STR] = bonus;
  // StoreStatusValue refreshed the windows before the bonus was written, so they need a second
  // refresh to show it.
  g_session.RefreshAllWindows();
}

void CGameMode::Zc_Recovery(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const auto var = static_cast<int16_t>(in.U16(2));
  const auto amount = static_cast<int16_t>(in.U16(4));
  if (!in.Ok()) return;
  DebugTrace("PACKET_ZC_RECOVERY p->varID==%d p->amount==%d", var, amount);
  if (var != VAR_HP && var != VAR_SP) return;
  int32_t& field = var == VAR_HP ? g_session.m_hp : g_session.m_sp;
  const int32_t before = field;
  // The packet brings a difference, not a new total. The sum is taken in 64 bits, so it cannot
  // overflow before it is held to its limits.
  field = CSession::HoldAmount(static_cast<int64_t>(field) + amount);
  if (field != before) g_session.RefreshBasicInfo();
  // Number and effect appear even when the stored value did not move.
  if (CGameActor* player = LocalPlayerActor())
    player->SendMsg(nullptr, AM_NUMBER, amount, var == VAR_HP ? 0xff00ff00 : 0xff0000ff, 114);
  LaunchOnPlayer(var == VAR_HP ? 331 : 332);
}

void CGameMode::Zc_StatusDebug(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  // Reads the last word used below, so a packet under 42 bytes shows no lines at all.
  in.U16(40);
  if (!in.Ok()) return;
  // The helpers take byte offsets into the packet: b reads one unsigned byte, w a signed 16-bit
  // word.
  auto b = [&](size_t o) { return static_cast<int>(in.U8(o)); };
  auto w = [&](size_t o) { return static_cast<int>(static_cast<int16_t>(in.U16(o))); };
  char line[256];
  // Each stat is a pair of bytes, the plain value at the even offset and the standard one after
  // it, so this line takes 2, 4, 6 and the next 3, 5, 7.
  std::snprintf(line, sizeof line,
                "             STR=%3d      AGI=%3d      VIT=%3d      INT=%3d      DEX=%3d      LUK=%d", b(2),
                b(4), b(6), b(8), b(10), b(12));
  StatusLine(line, 0xffff);
  std::snprintf(line, sizeof line,
                "standard STR=%3d      AGI=%3d      VIT=%3d      INT=%3d      DEX=%3d      LUK=%2d", b(3),
                b(5), b(7), b(9), b(11), b(13));
  StatusLine(line, 0xff37);
  // The speed values stand at the end of the packet, so offsets 38 and 40 are fetched out of order
  // here and in the next line.
  std::snprintf(line, sizeof line,
                "    attPower=%3d    refiningPow=%3d    MAXmatPow=%3d    MINmatPower=%3d       ASPD=%3d",
                w(14), w(16), w(18), w(20), w(38));
  StatusLine(line, 0xffff);
  std::snprintf(line, sizeof line,
                "itemdefPow=%3d     plusdefPow=%3d    mdefPower=%3d    plusmdefPow=%3d    plusASPD=%3d",
                w(22), w(24), w(26), w(28), w(40));
  StatusLine(line, 0xff37);
  std::snprintf(line, sizeof line, "hitSuccessVal=%3d    avoidSuccessVal=%3d    plusAvoidSuccessValue=%3d",
                w(30), w(32), w(34));
  StatusLine(line, 0xffff);
}
