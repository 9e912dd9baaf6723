// Quest packets: the quest log's list, details, hunt counts, active flags, additions and removals.
#include "game/GameMode.h"
#include "net/PacketReader.h"
#include "platform/Log.h"
#include "session/Session.h"

#include <algorithm>
#include <cstring>
#include <ctime>

namespace {

// The sizes are the sums of the fields: a list entry is id 4 + flag 1, a monster block id 4 +
// count 2 + name 24, a hunt entry 4 + 4 + 2. A detail entry has 14 bytes before its blocks, so 14
// + 3 x 30 = 104.
constexpr size_t kListEntrySize = 5, kDetailEntrySize = 104, kHuntEntrySize = 10, kMonsterBlockSize = 30;
constexpr size_t kListFirst = 8, kDetailFirst = 8, kHuntFirst = 6;
constexpr int kMaxMonsters = 3;

// Returns the stored entry itself, not a copy, so callers change the log through it; null when the
// id is not in the log.
QuestInfo* FindQuest(int32_t questId) {
  for (QuestInfo& q : g_session.m_quests)
    if (q.m_questId == questId) return &q;
  return nullptr;
}

// The end time (seconds since 1970) as the machine's local calendar; time 0 keeps its date but no clock.
void SetDeadline(QuestInfo& q, uint32_t endTime) {
  const std::time_t t = static_cast<std::time_t>(endTime);
  std::tm local{};
  // When the time cannot be converted, the quest keeps the deadline it had.
  if (!localtime_r(&t, &local)) return;
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become 2024 and 1.
  q.m_year = static_cast<int16_t>(local.tm_year + 1900);
  q.m_month = static_cast<int16_t>(local.tm_mon + 1);
  q.m_day = static_cast<int16_t>(local.tm_mday);
  // Time 0 in local time is the zone's offset, such as 9:00 at UTC+9, so the clock is set to 0 by
  // hand.
  q.m_hour = endTime == 0 ? 0 : static_cast<int16_t>(local.tm_hour);
  q.m_minute = endTime == 0 ? 0 : static_cast<int16_t>(local.tm_min);
}

// The monster count (its low byte is kept) and up to three monster blocks from `at`.
void CopyMonsters(QuestInfo& q, PacketReader& in, size_t countAt, size_t at) {
  // Read as signed, 0xFFFF is -1: it is logged and no block is read, while m_huntCount holds 255.
  // A count of 5 is likewise stored as 5 with three blocks read.
  const int16_t count = static_cast<int16_t>(in.U16(countAt));
  q.m_huntCount = static_cast<uint8_t>(count & 0xFF);
  if (count > kMaxMonsters || count < 0)
    plat::LogDebug("zone: quest %d names %d monsters; at most %d are kept", q.m_questId, count, kMaxMonsters);
  const int n = std::clamp<int>(count, 0, kMaxMonsters);
  // All slots are emptied first, so a quest that now names fewer monsters keeps none of its
  // earlier ones.
  for (int i = 0; i < kMaxMonsters; ++i) {
    q.m_huntIds[i] = 0;
    q.m_huntCounts[i] = 0;
    std::memset(q.m_huntNames[i], 0, sizeof q.m_huntNames[i]);
  }
  for (int i = 0; i < n; ++i) {
    const size_t o = at + static_cast<size_t>(i) * kMonsterBlockSize;
    q.m_huntIds[i] = in.I32(o);
    q.m_huntCounts[i] = static_cast<int16_t>(in.U16(o + 4));
    const std::string name = in.Text(o + 6, 24);
    std::memcpy(q.m_huntNames[i], name.data(), std::min(name.size(), size_t{24}));
  }
}

// Entries of `size` bytes from `first`; a trailing part entry is dropped with a trace.
size_t EntryCount(size_t length, size_t first, size_t size, const char* what) {
  // The sizes are unsigned, so without this check a short packet would wrap to a huge count. A
  // quest list of 19 bytes gives (19 - 8) / 5 = 2 entries, with one byte left over.
  if (length < first) return 0;
  if ((length - first) % size != 0)
    plat::LogDebug("zone: %s of %zu bytes ends in a part entry, dropped", what, length);
  return (length - first) / size;
}

}  // namespace

void CGameMode::Zc_QuestList(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  // The packet replaces the whole log, so one without entries leaves it empty. Entries bring only
  // id and flag; deadlines and monsters come with the details.
  g_session.m_quests.clear();
  const size_t count = EntryCount(length, kListFirst, kListEntrySize, "quest list");
  for (size_t i = 0; i < count; ++i) {
    const size_t o = kListFirst + i * kListEntrySize;
    QuestInfo q;
    q.m_questId = in.I32(o);
    q.m_isActive = in.U8(o + 4);
    if (!in.Ok()) break;
    g_session.UpdateQuest(q);
  }
  g_session.RefreshQuestWindow();
}

void CGameMode::Zc_QuestDetails(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const size_t count = EntryCount(length, kDetailFirst, kDetailEntrySize, "quest details");
  for (size_t i = 0; i < count; ++i) {
    const size_t o = kDetailFirst + i * kDetailEntrySize;
    QuestInfo* q = FindQuest(in.I32(o));
    // Details only fill in quests already in the log; an unknown id is skipped and the entries
    // after it are still read.
    if (!q || !in.Ok()) continue;
    SetDeadline(*q, in.U32(o + 8));
    CopyMonsters(*q, in, o + 12, o + 14);
  }
}

void CGameMode::Zc_QuestAdd(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  QuestInfo q;
  q.m_questId = in.I32(2);
  q.m_isActive = in.U8(6);
  const uint32_t endTime = in.U32(11);
  // A quest already in the log is left as it is, so a repeated addition changes nothing.
  if (!in.Ok() || FindQuest(q.m_questId)) return;
  SetDeadline(q, endTime);
  CopyMonsters(q, in, 15, 17);
  // CopyMonsters has read further, so the reader is checked again while the quest is still a
  // local; a packet cut short adds nothing.
  if (!in.Ok()) return;
  g_session.UpdateQuest(q);
  g_session.RefreshQuestWindow();
}

void CGameMode::Zc_QuestRemove(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int32_t id = in.I32(2);
  if (!in.Ok()) return;
  auto& quests = g_session.m_quests;
  const auto it =
      std::find_if(quests.begin(), quests.end(), [id](const QuestInfo& q) { return q.m_questId == id; });
  if (it != quests.end()) quests.erase(it);
  g_session.RefreshQuestWindow();
}

void CGameMode::Zc_QuestHuntCounts(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const size_t count = EntryCount(length, kHuntFirst, kHuntEntrySize, "quest hunt counts");
  for (size_t i = 0; i < count; ++i) {
    const size_t o = kHuntFirst + i * kHuntEntrySize;
    const int32_t questId = in.I32(o), monster = in.I32(o + 4);
    const int16_t hunted = static_cast<int16_t>(in.U16(o + 8));
    if (!in.Ok()) break;
    for (QuestInfo& q : g_session.m_quests) {
      if (q.m_questId != questId) continue;
      for (int m = 0; m < kMaxMonsters; ++m)
        if (q.m_huntIds[m] == monster) {
          // The count sent is the new total and replaces the old one. The break leaves only the
          // monster loop; the search through the quests goes on.
          q.m_huntCounts[m] = hunted;
          break;
        }
    }
  }
  g_session.RefreshQuestInfoWindow();
}

void CGameMode::Zc_QuestActive(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int32_t id = in.I32(2);
  const uint8_t active = in.U8(6);
  if (!in.Ok()) return;
  if (QuestInfo* q = FindQuest(id)) q->m_isActive = active;
  g_session.RefreshQuestWindow();
}
