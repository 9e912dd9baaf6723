// Records of the account and character servers: server, character, payment and blocked-character entries.
#include "net/LoginRecords.h"

#include "net/PacketReader.h"
#include "session/Session.h"

#include <cstring>
#include <string>

namespace {

// Decodes fixed-layout records from a received packet into host-order structs. Each reader resets
// its output, checks that the whole record fits, and only then reads fields at fixed distances
// from the record's start, so a false return leaves a zeroed record. That size check does not mark
// the PacketReader failed, so the return value, not Ok(), reports a short record. Text goes
// through CopyText, which cuts to capacity - 1 bytes and terminates; capacity must be at least 1,
// or the subtraction wraps.
void CopyText(char* out, size_t capacity, const std::string& text) {
  size_t n = text.size() < capacity - 1 ? text.size() : capacity - 1;
  std::memcpy(out, text.data(), n);
  out[n] = 0;
}

}  // namespace

bool ReadServerInfo(PacketReader& in, size_t o, ServerInfo& out) {
  out = ServerInfo{};
  if (!in.Has(o, ServerInfo::kWireSize)) return false;
  out.ip = in.U32(o);
  out.port = in.U16(o + 4);
  CopyText(out.name, sizeof out.name, in.Text(o + 6, 20));
  out.userCount = in.U16(o + 26);
  out.state = in.U16(o + 28);
  out.isNew = in.U16(o + 30);
  return true;
}

bool ReadCharacterInfo(PacketReader& in, size_t o, CharacterInfo& out) {
  out = CharacterInfo{};
  if (!in.Has(o, CharacterInfo::kWireSize)) return false;
  out.charId = in.U32(o);
  out.baseExp = in.U32(o + 4);
  out.money = in.U32(o + 8);
  out.jobExp = in.U32(o + 12);
  out.jobLevel = in.U32(o + 16);
  out.bodyState = in.U32(o + 20);
  out.healthState = in.U32(o + 24);
  out.effectState = in.U32(o + 28);
  out.reserved32 = in.U32(o + 32);
  out.mannerValue = in.I32(o + 36);
  // The order here is the wire order: entry i is read from o + 40 + 2 * i, so weapon, entry 8,
  // comes from o + 56. The 17 entries end at o + 73, just before the name.
  uint16_t* words[] = {&out.statusPoints, &out.hp,        &out.maxHp,     &out.sp,        &out.maxSp,
                       &out.walkSpeed,    &out.job,       &out.hairStyle, &out.weapon,    &out.baseLevel,
                       &out.skillPoints,  &out.headgear1, &out.shield,    &out.headgear2, &out.headgear3,
                       &out.hairColor,    &out.bodyColor};
  for (size_t i = 0; i < sizeof words / sizeof words[0]; ++i) *words[i] = in.U16(o + 40 + 2 * i);
  CopyText(out.name, sizeof out.name, in.Text(o + 74, 24));
  in.Bytes(o + 98, out.stats, 6);
  out.slot = in.U8(o + 104);
  out.reserved8 = in.U8(o + 105);
  out.renamed = in.U16(o + 106);
  return true;
}

bool ReadPaymentInfo(PacketReader& in, size_t o, PaymentInfo& out) {
  out = PaymentInfo{};
  if (!in.Has(o, 20)) return false;
  // These three fields are big-endian, unlike the other records: bytes 00 00 00 64 give 100.
  out.kind = in.U32BigEndian(o + 1);
  out.time1 = in.U32BigEndian(o + 5);
  out.time2 = in.U32BigEndian(o + 9);
  return true;
}

bool ReadBlockedCharInfo(PacketReader& in, size_t o, BlockedCharInfo& out) {
  out = BlockedCharInfo{};
  if (!in.Has(o, kBlockedCharWireSize)) return false;
  out.m_gid = in.U32(o);
  CopyText(out.m_until, sizeof out.m_until, in.Text(o + 4, 20));
  return true;
}
