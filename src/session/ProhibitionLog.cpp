// Reads and writes the records of the chat-prohibition log file.
#include "session/ProhibitionLog.h"

#include "platform/LittleEndian.h"

#include <cstring>

namespace {

// Converts between the bytes of a log file and its records: a 32-bit count, then for each record
// three texts and five 32-bit numbers, all little-endian. The readers share one position that
// moves only past bytes already checked against the size, so a false return stops the parse before
// any read beyond the end. The writer appends the same fields in the same order.
bool ReadU32(const uint8_t* data, size_t size, size_t& pos, uint32_t& out) {
  if (pos > size || size - pos < 4) return false;
  out = plat::ReadLe32(data + pos);
  pos += 4;
  return true;
}

bool ReadText(const uint8_t* data, size_t size, size_t& pos, char (&out)[32]) {
  uint32_t length = 0;
  if (!ReadU32(data, size, pos, length)) return false;
  // The stored length counts the zero byte, so "abc" has length 4, and 32 is the most the array
  // holds. ReadU32 left pos at or below size, so the subtraction cannot wrap.
  if (length == 0 || length > sizeof out || size - pos < length) return false;
  // Exactly one zero byte, the last: what the writer makes of a text.
  if (std::memchr(data + pos, 0, length) != data + pos + length - 1) return false;
  std::memset(out, 0, sizeof out);
  std::memcpy(out, data + pos, length);
  pos += length;
  return true;
}

void PutU32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

void PutText(std::string& out, const char (&text)[32]) {
  // At most 31 characters are taken, so a full array without a terminator is written with length
  // 32, which ReadText still accepts.
  size_t length = strnlen(text, sizeof text - 1);
  PutU32(out, static_cast<uint32_t>(length + 1));
  out.append(text, length);
  out.push_back(0);
}

}  // namespace

bool ParseProhibitionLog(const uint8_t* data, size_t size, std::vector<ProhibitionLogRecord>& records) {
  records.clear();
  size_t pos = 0;
  uint32_t count = 0;
  if (!data || !ReadU32(data, size, pos, count)) return false;
  if (static_cast<int32_t>(count) < 0) return false;
  for (uint32_t i = 0; i < count; ++i) {
    ProhibitionLogRecord r;
    uint32_t minutes = 0;
    if (!ReadText(data, size, pos, r.m_accountName) || !ReadText(data, size, pos, r.m_characterName) ||
        !ReadText(data, size, pos, r.m_serverName) || !ReadU32(data, size, pos, r.m_aid) ||
        !ReadU32(data, size, pos, r.m_actorId) || !ReadU32(data, size, pos, minutes) ||
        !ReadU32(data, size, pos, r.m_date) || !ReadU32(data, size, pos, r.m_time)) {
      records.clear();
      return false;
    }
    r.m_minutes = static_cast<int32_t>(minutes);
    records.push_back(r);
  }
  if (pos != size) {
    records.clear();
    return false;
  }
  return true;
}

// Writes no count: the caller has to put it ahead of the first record, where the parser expects
// it.
void AppendProhibitionLogRecord(std::string& out, const ProhibitionLogRecord& record) {
  PutText(out, record.m_accountName);
  PutText(out, record.m_characterName);
  PutText(out, record.m_serverName);
  PutU32(out, record.m_aid);
  PutU32(out, record.m_actorId);
  PutU32(out, static_cast<uint32_t>(record.m_minutes));
  PutU32(out, record.m_date);
  PutU32(out, record.m_time);
}
