// Chat-prohibition records of this run and the log file that keeps every ban across runs.
#include "app/ErrorMsg.h"
#include "platform/Clock.h"
#include "platform/HostPath.h"
#include "platform/LittleEndian.h"
#include "session/NameTables.h"
#include "session/ProhibitionLog.h"
#include "session/Session.h"
#include "session/SessionServices.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr const char* kLogName = "ProhibitionLog.pq";
// Marks a record whose account name is not known yet. CountProhibitionRecords compares against
// this same text, so both uses must share the constant.
constexpr const char* kUnassigned = "not Assigned AccountName";

// Decides how AddProhibitionRecord goes on: Missing starts an empty log, Ok extends the bytes
// read, and Damaged moves the file away first.
enum class LogRead { Missing, Ok, Damaged };

LogRead ReadLog(const std::string& path, std::string& bytes) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return LogRead::Missing;
  char buffer[4096];
  size_t n;
  bytes.clear();
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return LogRead::Damaged;
  std::vector<ProhibitionLogRecord> records;
  // The parsed records are dropped; parsing only proves that the bytes are well formed before a
  // record is appended to them.
  if (!ParseProhibitionLog(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), records))
    return LogRead::Damaged;
  return LogRead::Ok;
}

// Replaces the file through a temporary copy, so a failed write never
// leaves a cut log behind.
bool WriteLog(const std::string& path, const std::string& bytes) {
  std::string temp = path + ".new";
  FILE* file = std::fopen(temp.c_str(), "wb");
  if (!file) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose stands before ok so that the file is closed even after a short write. Its result counts
  // because buffered bytes may fail only at this point.
  ok = std::fclose(file) == 0 && ok;
  if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

// Moves a damaged log aside under a free name, so that a fresh log can start
// and none of the old records is overwritten; false when it cannot be moved.
bool MoveAside(const std::string& path) {
  std::string aside = path + ".damaged";
  // Tries .damaged, then .damaged1 up to .damaged998. A name that opens for reading is taken; the
  // first that does not is used, and a failed rename ends the search.
  for (int n = 1; n < 1000; ++n) {
    if (FILE* taken = std::fopen(aside.c_str(), "rb")) {
      std::fclose(taken);
      aside = path + ".damaged" + std::to_string(n);
      continue;
    }
    if (std::rename(path.c_str(), aside.c_str()) != 0) break;
    ErrorMsg((std::string(kLogName) + " was damaged; it is kept as " + aside + " and a new log is started.")
                 .c_str());
    return true;
  }
  ErrorMsg(
      (std::string(kLogName) + " is damaged and cannot be moved; the new ban is kept in this session only.")
          .c_str());
  return false;
}

void ShowModal(const char* text) {
  if (g_sessionServices.showModalMsg) g_sessionServices.showModalMsg(text);
}

// Overwrites the first four bytes, lowest byte first, so 258 becomes 02 01 00 00. The string must
// already hold four bytes.
void PutCount(std::string& bytes, uint32_t count) {
  for (int i = 0; i < 4; ++i) bytes[static_cast<size_t>(i)] = static_cast<char>((count >> (8 * i)) & 0xff);
}

}  // namespace

bool CSession::GetActorInWorld(uint32_t aid, WorldActorInfo& out) const {
  // Reset first, so a caller does not see old data when no service is set.
  out = WorldActorInfo();
  return g_sessionServices.findActor && g_sessionServices.findActor(aid, out);
}

bool CSession::GetLocalPlayerInWorld(WorldActorInfo& out) const {
  out = WorldActorInfo();
  return g_sessionServices.findLocalPlayer && g_sessionServices.findLocalPlayer(out);
}

// Records a ban in memory and then in the log file. An actor that cannot be found leaves both
// untouched.
void CSession::AddProhibitionRecord(uint32_t aid, int32_t minutes) {
  std::string name = g_sessionServices.lookupName ? g_sessionServices.lookupName(aid) : std::string();
  WorldActorInfo actor;
  if (!GetActorInWorld(aid, actor)) return;
  ProhibitionLogRecord record;
  record.m_aid = aid;
  record.m_actorId = actor.aid;
  record.m_minutes = minutes;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Packed so that later dates compare greater: 9 March 2024 gives 0x07E80309. The time below
  // works alike, 14:05:30 giving 0x0E051E.
  record.m_date =
      static_cast<uint32_t>((local.tm_year + 1900) << 16 | (local.tm_mon + 1) << 8 | local.tm_mday);
  record.m_time = static_cast<uint32_t>(local.tm_hour << 16 | local.tm_min << 8 | local.tm_sec);
  SetText(record.m_accountName, kUnassigned);
  SetText(record.m_characterName, name.c_str());
  SetText(record.m_serverName, m_serverName.c_str());
  // Added before any file work, so the ban counts in this session even if the log cannot be
  // written.
  m_prohibitionRecords.push_back(record);

  std::string path = plat::HostPath(kLogName);
  std::string bytes;
  switch (ReadLog(path, bytes)) {
    case LogRead::Missing:
      DebugTrace("Read Chat Log Failed");
      // Four zero bytes are an empty log: a record count of 0 with nothing after it.
      bytes.assign(4, '\0');
      break;
    case LogRead::Damaged:
      // Rewriting would drop every earlier ban, and refusing would log none
      // again: the damaged file goes aside and a fresh log starts.
      if (!MoveAside(path)) return;
      bytes.assign(4, '\0');
      break;
    case LogRead::Ok:
      break;
  }
  uint32_t count = plat::ReadLe32(reinterpret_cast<const uint8_t*>(bytes.data()));
  // Keeps the stored count at or below 0x7fffffff, the largest signed 32-bit value.
  if (count >= 0x7fffffffu) {
    ErrorMsg("ProhibitionLog.pq is full; the new ban is kept in this session only.");
    return;
  }
  // Count and record change together in memory, and WriteLog then replaces the file as a whole.
  PutCount(bytes, count + 1);
  AppendProhibitionLogRecord(bytes, record);
  if (!WriteLog(path, bytes)) ErrorMsg(kLogName);
}

void CSession::DeleteProhibitionRecord(uint32_t aid, int32_t minutes) {
  // Runs from the newest record back and stops at the first match, so one call removes at most one
  // record. The log file is not touched.
  for (size_t i = m_prohibitionRecords.size(); i-- > 0;) {
    if (m_prohibitionRecords[i].m_aid != aid) continue;
    // Compared as unsigned, so a negative minutes value turns very large and passes: -5 counts as
    // 4294967291.
    if (static_cast<uint32_t>(minutes) < static_cast<uint32_t>(m_prohibitionRecords[i].m_minutes)) {
      ShowModal(Cp949Text("채팅 로그 삭제 안함 : 마이너스 된 시간이 기존의 채팅 금지 시간보다 짧습니다."));
      return;
    }
    m_prohibitionRecords.erase(m_prohibitionRecords.begin() + static_cast<std::ptrdiff_t>(i));
    ShowModal(Cp949Text("채팅 로그 삭제 성공"));
    return;
  }
  ShowModal(Cp949Text("채팅 로그 삭제 실패 : 채팅 금지를 준 기록이 없습니다."));
}

// Returns -1 when the actor is not found, which differs from 0 for an actor without records on
// this server. It may also request an account name, but the count returned does not wait for the
// reply.
int32_t CSession::CountProhibitionRecords(uint32_t aid) {
  WorldActorInfo actor;
  if (!GetActorInWorld(aid, actor)) return -1;
  int32_t count = 0;
  bool named = false;
  for (const ProhibitionLogRecord& r : m_prohibitionRecords) {
    if (m_serverName != r.m_serverName) continue;
    if (r.m_actorId == actor.aid) ++count;
    if (std::strcmp(r.m_accountName, kUnassigned) != 0) named = true;
  }
  if (named) return count;
  // One request per aid: while an entry is pending, repeated calls send nothing more.
  for (const auto& pending : m_pendingAccountNameRequests)
    if (pending.first == aid) return count;
  m_pendingAccountNameRequests.emplace_back(aid, plat::TimeMs());
  if (g_sessionServices.sendModeMsg) g_sessionServices.sendModeMsg(180, static_cast<intptr_t>(aid), 0, 0);
  return count;
}

// Once the entry is gone, CountProhibitionRecords may send a request for this aid again. An aid
// without an entry changes nothing.
void CSession::RemoveAccountNameRequest(uint32_t aid) {
  std::erase_if(m_pendingAccountNameRequests, [aid](const auto& p) { return p.first == aid; });
}
