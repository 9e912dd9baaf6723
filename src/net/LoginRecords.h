// Records of the account and character servers: server, character, payment and blocked-character entries.
#pragma once

#include <cstddef>
#include <cstdint>

class PacketReader;
class PacketWriter;

// One server of the account server's list (32 bytes on the wire).
struct ServerInfo {
  static constexpr size_t kWireSize = 32;
  uint32_t ip = 0;  // first octet in the lowest byte
  uint16_t port = 0;
  char name[21] = {};  // 20 bytes on the wire, always terminated here
  uint16_t userCount = 0;
  uint16_t state = 0;  // 0 normal, 1 maintenance, 2 adults only, 3 pay server, 4 free server
  uint16_t isNew = 0;
};

// One character (108 bytes on the wire); also the working record of the
// character being selected, made or deleted.
struct CharacterInfo {
  static constexpr size_t kWireSize = 108;
  uint32_t charId = 0;
  uint32_t baseExp = 0;
  uint32_t money = 0;
  uint32_t jobExp = 0;
  uint32_t jobLevel = 0;
  uint32_t bodyState = 0;
  uint32_t healthState = 0;
  uint32_t effectState = 0;  // option word; 0x20 marks a mount
  uint32_t reserved32 = 0;
  int32_t mannerValue = 0;
  uint16_t statusPoints = 0;
  uint16_t hp = 0;
  uint16_t maxHp = 0;
  uint16_t sp = 0;
  uint16_t maxSp = 0;
  uint16_t walkSpeed = 0;
  uint16_t job = 0;
  uint16_t hairStyle = 0;
  uint16_t weapon = 0;
  uint16_t baseLevel = 0;
  uint16_t skillPoints = 0;
  uint16_t headgear1 = 0;
  uint16_t shield = 0;
  uint16_t headgear2 = 0;
  uint16_t headgear3 = 0;
  uint16_t hairColor = 0;
  uint16_t bodyColor = 0;
  char name[25] = {};     // 24 bytes on the wire, always terminated here
  uint8_t stats[6] = {};  // STR, AGI, VIT, INT, DEX, LUK
  uint8_t slot = 0;
  uint8_t reserved8 = 0;
  uint16_t renamed = 0;
};

// The payment header of a character list (offsets 4 to 23), in host order.
struct PaymentInfo {
  uint32_t kind = 0;   // 100 ... 800
  uint32_t time1 = 0;  // seconds
  uint32_t time2 = 0;
};

// One blocked character on the wire: character id and a 20-byte date text.
// The record itself is the session's.
struct BlockedCharInfo;
constexpr size_t kBlockedCharWireSize = 24;

// Readers take the record at the offset; false (and a zeroed record) when it
// does not fit in the packet.
bool ReadServerInfo(PacketReader& in, size_t offset, ServerInfo& out);
bool ReadCharacterInfo(PacketReader& in, size_t offset, CharacterInfo& out);
bool ReadPaymentInfo(PacketReader& in, size_t offset, PaymentInfo& out);
bool ReadBlockedCharInfo(PacketReader& in, size_t offset, BlockedCharInfo& out);
