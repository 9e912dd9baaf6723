// Companion AI host: the functions a script calls to read the world and to command its companion.
#include "app/ErrorMsg.h"
#include "app/MsgIds.h"
#include "net/PacketLength.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/HostPath.h"
#include "session/Session.h"
#include "session/SkillInfo.h"
#include "world/AiHost.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr uint16_t kReqCompanionMove = 0x0232;
constexpr uint16_t kReqCompanionAttack = 0x0233;
constexpr uint16_t kReqCompanionToOwner = 0x0234;
constexpr int kMaxMoveSteps = 24;

// Ids and cells come from the script as numbers and are truncated; an id keeps its low 32 bits. A number
// that no 64-bit integer holds (NaN, the infinities, 1e300) is no id.
uint32_t ToId(double v) {
  // 2^63 is exact as a double but one past the largest int64, hence the exclusive upper bound. NaN
  // fails both comparisons and gives 0.
  constexpr double kTwoTo63 = 9223372036854775808.0;
  // Going through int64 keeps negative numbers defined: -1 becomes 0xffffffff, where a direct cast
  // from double to unsigned would be undefined.
  return v >= -kTwoTo63 && v < kTwoTo63 ? static_cast<uint32_t>(static_cast<int64_t>(v)) : 0;
}
// Truncates toward zero, so 3.9 gives 3 and -3.9 gives -3. NaN, infinities and magnitudes of 2^31
// or more give 0, because casting them would be undefined.
int32_t ToInt(double v) {
  return std::isfinite(v) && std::fabs(v) < 2147483648.0 ? static_cast<int32_t>(v) : 0;
}

// Writes the low byte first whatever the host's byte order: 0x01020304 is stored as 04 03 02 01.
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// A fixed-length request at the length the packet table gives it.
void SendFixed(AiWorld* world, uint8_t* packet, int fixedLength) {
  const uint16_t id = static_cast<uint16_t>(packet[0] | packet[1] << 8);
  int size = GetPacketSize(id);
  // A table length that cannot hold more than the id, or that exceeds the caller's buffer, is
  // replaced by the buffer's length, so the send never reads past the packet.
  if (size <= 2 || size > fixedLength) size = fixedLength;
  world->SendRequest(packet, static_cast<size_t>(size));
}

bool IsAllowedState(int32_t state) { return state == 0 || state == 1 || state == 4; }

// The trace file sits in the program folder, above "data" when the client
// runs from inside it.
std::string TraceFilePath() {
  std::string folder = plat::CurrentFolder();
  const size_t data = folder.find("/data");
  if (data != std::string::npos) folder.resize(data);
  return folder + "/TraceAI.txt";
}

}  // namespace

// Either companion's id is accepted, whichever kind this host runs. A missing companion has id 0,
// which is why aid 0 is refused before the comparison.
bool CAiHost::IsCompanionInWorld(uint32_t aid, AiActorInfo* info) const {
  if (aid == 0 || !m_world) return false;
  if (aid != static_cast<uint32_t>(g_session.m_homunId) && aid != static_cast<uint32_t>(g_session.m_mercId)) {
    return false;
  }
  return m_world->FindActor(aid, info);
}

bool CAiHost::FindAny(uint32_t aid, AiActorInfo* info) const {
  if (!m_world) return false;
  // The local player is not in the world's actor list, so the account id needs its own lookup.
  if (aid == g_session.m_accountId) return m_world->GetPlayer(info);
  return m_world->FindActor(aid, info);
}

void CAiHost::GetActors(plat::ScriptCall& call) {
  std::vector<uint32_t> ids;
  if (m_world) m_world->GetActorIds(&ids);
  // The player is added last because the world's list leaves it out; without a world the table
  // holds the player alone.
  ids.push_back(g_session.m_accountId);
  std::vector<double> values(ids.begin(), ids.end());
  call.PushNumberTable(values.data(), values.size());
}

void CAiHost::Trace(plat::ScriptCall& call) {
  const std::string text(call.Text(1));
  DebugTrace("AI.lua trace: %s\n", text.c_str());
}

void CAiHost::GetTick(plat::ScriptCall& call) { call.PushNumber(plat::TimeMs()); }

void CAiHost::SkillGround(plat::ScriptCall& call) {
  const uint32_t aid = ToId(call.Number(1));
  // The record takes script arguments 3, 4, 5 and then 2, so its field order differs from the
  // script's.
  SkillPosRecord record{ToInt(call.Number(3)), ToInt(call.Number(4)), ToInt(call.Number(5)),
                        ToInt(call.Number(2))};
  AiActorInfo self;
  // Every argument is read before this test, so one BadArgument call covers them all.
  if (call.BadArgument() || !IsCompanionInWorld(aid, &self) || !IsCompanionSkill(record.skillId)) return;
  if (IsAllowedState(self.state)) {
    m_world->SendModeMsg(MM_REQ_USE_SKILL_POS, reinterpret_cast<intptr_t>(&record), 0, 0);
  }
  // The target is cleared even when the companion's state held the skill back.
  m_world->SendModeMsg(MM_SET_TARGET, 0, 0, 0);
}

// Decides in a fixed order: hidden actors are never monsters, then the monster job range is tried,
// and player jobs count only on PvP or guild war maps. The PvP test comes first, so on a map that
// is both, party membership decides and guilds are not compared.
bool CAiHost::IsMonsterAid(uint32_t aid) const {
  AiActorInfo actor;
  if (!m_world || !m_world->FindActor(aid, &actor)) return false;
  if (IsHiddenOption(actor.option)) return false;
  if (actor.job >= 1001 && actor.job <= 2060 && !actor.isPet) return actor.objectType != 9;
  if (!IsPlayerJobId(actor.job)) return false;
  if (m_world->IsPvpMap()) return !g_session.IsPartyMemberAid(aid);
  if (m_world->IsGuildWarMap()) {
    AiActorInfo player;
    // With no local player the own guild is 0, the same as for a player without a guild. Two
    // guildless players then compare equal and are not monsters to each other.
    const int32_t ownGuild = m_world->GetPlayer(&player) ? player.guildId : 0;
    return actor.guildId != ownGuild;
  }
  return false;
}

void CAiHost::IsMonster(plat::ScriptCall& call) {
  const uint32_t aid = ToId(call.Number(1));
  call.PushNumber(IsMonsterAid(aid) ? 1 : 0);
}

void CAiHost::TraceAI(plat::ScriptCall& call) {
  // One remembered text for every host of the run.
  static std::string s_lastText;
  const std::string text(call.Text(1));
  // Only the last text is remembered: A, A, B, A writes A, B, A.
  if (call.BadArgument() || !g_session.m_isTraceAI || text == s_lastText) return;
  // Remembered before the file is opened, so when opening fails the same text is not tried again
  // on the next call.
  s_lastText = text;
  DebugTrace("%s\n", text.c_str());
  // Binary mode keeps the "\r\n" below as written on every platform.
  FILE* file = std::fopen(TraceFilePath().c_str(), "ab");
  if (!file) {
    DebugTrace("Read Failed\n");
    return;
  }
  const plat::LocalTime t = plat::GetLocalTime();
  // "<year>년 <month>월 <day>일 <hour>시 <minute>분 <second>초 <text>" in the program's code page.
  const int values[6] = {t.year, t.month, t.day, t.hour, t.minute, t.second};
  const char* units[6] = {plat::Cp949("년"), plat::Cp949("월"), plat::Cp949("일"),
                          plat::Cp949("시"), plat::Cp949("분"), plat::Cp949("초")};
  for (int i = 0; i < 6; ++i) std::fprintf(file, "%d%s ", values[i], units[i]);
  std::fprintf(file, "%s\r\n", text.c_str());
  std::fclose(file);
}

void CAiHost::MoveToOwner(plat::ScriptCall& call) {
  const uint32_t aid = ToId(call.Number(1));
  AiActorInfo self;
  if (call.BadArgument() || !IsCompanionInWorld(aid, &self)) return;
  // Two bytes of request id, low byte first, then four of companion id.
  uint8_t packet[6] = {kReqCompanionToOwner & 0xff, kReqCompanionToOwner >> 8};
  Put32(packet + 2, aid);
  SendFixed(m_world, packet, sizeof packet);
}

void CAiHost::Move(plat::ScriptCall& call) {
  const uint32_t aid = ToId(call.Number(1));
  const int32_t x = ToInt(call.Number(2)), y = ToInt(call.Number(3));
  AiActorInfo self;
  if (call.BadArgument() || !IsCompanionInWorld(aid, &self)) return;
  // The distance is the sum of both axes, not a diagonal: from (100, 100), cell (110, 114) is 24
  // steps and is sent, while (110, 115) is 25 and is dropped without an answer to the script. The
  // sum is 64-bit because the script may pass cells near the int32 limits.
  const int64_t steps = std::llabs(int64_t{x} - self.cellX) + std::llabs(int64_t{y} - self.cellY);
  if (steps > kMaxMoveSteps) return;
  uint8_t packet[9] = {kReqCompanionMove & 0xff, kReqCompanionMove >> 8};
  Put32(packet + 2, aid);
  // x in the first 10 bits, y in the next 10, direction 0 in the last 4.
  packet[6] = static_cast<uint8_t>(x >> 2);
  // The mask keeps the high bits of y out of the two low bits of x that share this byte. For x 150
  // and y 200 the three bytes are 25 8c 80 in hex.
  packet[7] = static_cast<uint8_t>((x << 6) | ((y >> 4) & 63));
  packet[8] = static_cast<uint8_t>(y << 4);
  SendFixed(m_world, packet, sizeof packet);
}

// Hands the script the stored command once, as a table whose first number is the command and whose
// length depends on it. GetMsg and GetResMsg differ only in which of the actor's two records they
// read.
void CAiHost::PushCommand(plat::ScriptCall& call, bool reserved) {
  const uint32_t aid = ToId(call.Number(1));
  // A host answers only for its own kind's companion. For any other kind own is 0, and since aid 0
  // is refused below, nothing is ever pushed.
  const int32_t own = m_kind == 1 ? g_session.m_mercId : m_kind == 0 ? g_session.m_homunId : 0;
  AiActorInfo self;
  if (call.BadArgument() || aid == 0 || aid != static_cast<uint32_t>(own) ||
      !m_world->FindActor(aid, &self)) {
    return;
  }
  AiCommand* record = m_world->GetCommand(aid, reserved);
  if (!record) return;
  // Copied before the reset, since the table must still begin with the command number. Only word 0
  // is cleared, so a second read gives a table holding just 0.
  const AiCommand copy = *record;
  record->word[0] = 0;  // the command is consumed
  const int32_t* w = copy.word;
  // Five numbers are the longest form, used by command 8; a longer one needs a larger array.
  double t[5] = {static_cast<double>(w[0])};
  size_t n = 1;
  switch (w[0]) {
    case 1:
    case 4:
    case 5:
      t[n++] = w[1];
      t[n++] = w[2];
      break;
    case 3:
      // Cast to unsigned so that an id of 2^31 or more does not reach the script as a negative
      // number.
      t[n++] = static_cast<uint32_t>(w[5]);
      break;
    case 7:
      t[n++] = w[3];
      t[n++] = w[4];
      t[n++] = static_cast<uint32_t>(w[5]);
      break;
    case 8:
      // The order differs from the record: words {8, 120, 80, 5, 8009, 0} become the table 8, 5,
      // 8009, 120, 80.
      t[n++] = w[3];
      t[n++] = w[4];
      t[n++] = w[1];
      t[n++] = w[2];
      break;
    default:
      break;
  }
  call.PushNumberTable(t, n);
}

void CAiHost::GetMsg(plat::ScriptCall& call) { PushCommand(call, false); }

void CAiHost::GetResMsg(plat::ScriptCall& call) { PushCommand(call, true); }

void CAiHost::SkillObject(plat::ScriptCall& call) {
  const uint32_t aid = ToId(call.Number(1));
  const int32_t level = ToInt(call.Number(2)), skill = ToInt(call.Number(3));
  const uint32_t target = ToId(call.Number(4));
  AiActorInfo self;
  if (call.BadArgument() || !IsCompanionInWorld(aid, &self) || !IsCompanionSkill(skill)) return;
  AiActorInfo other;
  const bool found = FindAny(target, &other);
  // A hidden target ends the call before anything is sent, so the current target stays. A target
  // that is not found still reaches the clearing message below, only without the skill request.
  if (found && IsHiddenOption(other.option)) return;
  if (found && IsAllowedState(self.state)) m_world->SendModeMsg(MM_REQ_USE_SKILL, skill, target, level);
  m_world->SendModeMsg(MM_SET_TARGET, 0, 0, 0);
  // The answer depends on the skill alone and is pushed even when no request was sent; for other
  // skills the script gets no value.
  if (IsPlayerTargetSkill(skill)) call.PushNumber(1);
}

// Answers one question about an actor, chosen by number. The count of pushed values varies: two
// for value 1, none for an unknown value or one this kind does not answer, otherwise one.
void CAiHost::GetV(plat::ScriptCall& call) {
  const int32_t value = ToInt(call.Number(1));
  const double idArg = call.Number(2);
  if (call.BadArgument()) return;
  const uint32_t aid = ToId(idArg);
  const bool isMerc = m_kind == 1;
  const uint32_t player = g_session.m_accountId;
  const uint32_t own = static_cast<uint32_t>(isMerc ? g_session.m_mercId : g_session.m_homunId);
  AiActorInfo actor;
  const bool found = FindAny(aid, &actor);
  switch (value) {
    case 0:
      call.PushNumber(player);
      return;
    case 1:
      // The player may always read its own cell, hidden or not. For other hidden or missing actors
      // both coordinates are -1, so the script still receives a pair.
      if (!found || (aid != player && IsHiddenOption(actor.option))) {
        call.PushNumber(-1);
        call.PushNumber(-1);
      } else {
        call.PushNumber(actor.cellX);
        call.PushNumber(actor.cellY);
      }
      return;
    case 2:
      // The script's own number goes back unchanged, without the truncation ToId applies.
      call.PushNumber(idArg);
      return;
    case 3:
      call.PushNumber(found ? actor.state : -1);
      return;
    case 4: {
      // The range is that of this host's companion, whichever actor was asked about; a range of 0
      // is answered as -1.
      const int32_t range = m_world->GetAttackRange(m_kind);
      call.PushNumber(found && range != 0 ? range : -1);
      return;
    }
    case 5:
      // Both branches are double on purpose: mixed with the unsigned target id, -1 would turn into
      // 4294967295.
      call.PushNumber(!found || (isMerc && actor.state == 3) ? -1.0 : static_cast<double>(actor.targetAid));
      return;
    case 6: {
      const int32_t skill = ToInt(call.Number(3));
      // The third argument is read only for this value, so the earlier check did not cover it.
      if (call.BadArgument()) return;
      const SkillInfo info = isMerc ? g_session.GetMercSkill(skill) : g_session.GetHomunSkill(skill);
      // A skill the session holds no valid entry for gets range 1, not -1.
      call.PushNumber(info.m_isValid ? info.m_range : 1);
      return;
    }
    case 7:
      // Job 6001 gives 1, while a job below 6000 comes back unchanged.
      if (!isMerc) call.PushNumber(found ? actor.job % 6000 : -1);
      return;
    case 8:
    case 9:
    case 10:
    case 11: {
      const int slot = value - 8;  // HP, SP, max HP, max SP
      const int32_t playerValues[4] = {g_session.m_hp, g_session.m_sp, g_session.m_maxHp, g_session.m_maxSp};
      const int32_t homunValues[4] = {g_session.m_homunHp, g_session.m_homunSp, g_session.m_homunMaxHp,
                                      g_session.m_homunMaxSp};
      const int32_t mercValues[4] = {g_session.m_mercHp, g_session.m_mercSp, g_session.m_mercMaxHp,
                                     g_session.m_mercMaxSp};
      // These values come from the session, so they are answered even when the actor is not in the
      // world. The test for own being nonzero keeps id 0 from matching a companion that does not
      // exist.
      if (aid == player) {
        call.PushNumber(playerValues[slot]);
      } else if (own != 0 && aid == own) {
        call.PushNumber(isMerc ? mercValues[slot] : homunValues[slot]);
      } else {
        call.PushNumber(-1);
      }
      return;
    }
    case 12:
      if (!isMerc) return;
      if (!found) {
        call.PushNumber(-1);
      } else {
        // Job 6018 gives 2 and 6047 gives 31; any other job gives 1.
        call.PushNumber(actor.job >= 6018 && actor.job <= 6047 ? actor.job % 6017 + 1 : 1);
      }
      return;
    default:
      return;
  }
}

void CAiHost::Attack(plat::ScriptCall& call) {
  const uint32_t aid = ToId(call.Number(1));
  const uint32_t target = ToId(call.Number(2));
  if (call.BadArgument() || !m_world) return;
  const bool isMerc = m_kind == 1;
  const uint32_t own = static_cast<uint32_t>(isMerc ? g_session.m_mercId : g_session.m_homunId);
  const uint32_t other = static_cast<uint32_t>(isMerc ? g_session.m_homunId : g_session.m_mercId);
  // The player's other companion is refused as a target, but only if there is one.
  if (aid == 0 || aid != own || (other != 0 && target == other)) return;
  AiActorInfo self, victim;
  if (!m_world->FindActor(aid, &self) || !m_world->FindActor(target, &victim)) return;
  if (IsHiddenOption(victim.option)) return;
  const uint32_t now = plat::TimeMs();
  // The flag lets the first attack through, when m_lastAttack holds no real time yet. The unsigned
  // difference stays right when the clock wraps: from 0xffffff00 to 0x100 is 512 ms.
  if (m_hasAttacked && now - m_lastAttack < m_world->GetAttackDelay(m_kind)) return;
  uint8_t packet[11] = {kReqCompanionAttack & 0xff, kReqCompanionAttack >> 8};
  Put32(packet + 2, aid);
  Put32(packet + 6, target);
  packet[10] = 0;
  SendFixed(m_world, packet, sizeof packet);
  // Noted only after sending, so a refused attack does not postpone the next one.
  m_lastAttack = now;
  m_hasAttacked = true;
}
