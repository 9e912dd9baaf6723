// Packet-length table: the length of every packet id of the protocol.
#pragma once

#include "net/PacketTable_Data.h"
#include "platform/LittleEndian.h"

#include <cstdint>
#include <string>

// Lengths by packet id: the fixed total length in bytes, kVariableLength for
// packets that carry their own length in bytes 2-3, 0 for ids without an
// entry. A flat array indexed by the 16-bit id, so cutting never allocates.
// Every named packet id of the table as PACKET_ + its name.
#define QEL_PACKET_ENUM(id, length, name) PACKET_##name = id,
#define QEL_PACKET_NO_ENUM(id, length)
enum PacketId : uint16_t { QEL_PACKET_TABLE(QEL_PACKET_ENUM, QEL_PACKET_NO_ENUM) };
#undef QEL_PACKET_ENUM
#undef QEL_PACKET_NO_ENUM

class PacketLengthTable {
 public:
  static constexpr int kVariableLength = -1;

  int Get(uint16_t id) const { return m_lengths[id]; }
  void Set(uint16_t id, int length) { m_lengths[id] = static_cast<int16_t>(length); }
  void Clear();

  // The length the connection cuts for this id: kVariableLength, or a fixed
  // length of at least 2 (0x02bf is 12 and 0x02c0 is 4 whatever the table says).
  int CutLength(uint16_t id) const {
    if (id == 0x02bf) return 12;
    if (id == 0x02c0) return 4;
    int len = m_lengths[id];
    if (len == kVariableLength) return kVariableLength;
    return len <= 2 ? 2 : len;
  }

 private:
  int16_t m_lengths[65536] = {};
};

extern PacketLengthTable g_packetLengths;

// Fills g_packetLengths with the protocol's table (run by the connection's
// constructor; running it again gives the same table).
void InitPacketLengthTable();

// The fixed length to send for this id: 12 for 0x02bf, 4 for 0x02c0, the
// table length when 3 or more, else 2 (also for variable-length ids).
int GetPacketSize(int id);

// The unsigned 16-bit little-endian id in the first two bytes.
inline uint16_t GetPacketId(const uint8_t* packet) { return plat::ReadLe16(packet); }

// The packet's name ("PACKET_AC_ACCEPT_LOGIN"), or null for an id without one.
const char* GetPacketName(uint16_t id);
// The name and id for traces: "PACKET_AC_ACCEPT_LOGIN (0x0069)", or "packet 0x1234".
std::string PacketLabel(uint16_t id);
