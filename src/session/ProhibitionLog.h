// The chat-prohibition record and the reader and writer of the "ProhibitionLog.pq" file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One chat ban given by a game master.
struct ProhibitionLogRecord {
  uint32_t m_aid = 0;
  uint32_t m_actorId = 0;
  int32_t m_minutes = 0;
  uint32_t m_date = 0;  // year << 16 | month << 8 | day
  uint32_t m_time = 0;  // hour << 16 | minute << 8 | second
  char m_accountName[32] = {};
  char m_characterName[32] = {};
  char m_serverName[32] = {};
};

// Parses a whole log file image. False when it is damaged: a negative count,
// a record cut short, a text length of 0 or past 32 bytes, a text whose
// only zero byte is not its last, or bytes left after the counted records.
bool ParseProhibitionLog(const uint8_t* data, size_t size, std::vector<ProhibitionLogRecord>& records);
// Appends one record in the file layout.
void AppendProhibitionLogRecord(std::string& out, const ProhibitionLogRecord& record);
