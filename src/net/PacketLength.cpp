// Packet-length table and packet names, both taken from the one packet table.
#include "net/PacketLength.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

// Expands the packet table into a constant array of rows and serves lengths and names from it.
// InitPacketLengthTable must run before table lengths are used, since it copies them into this
// flat array; names are searched in the rows directly and need no setup.
PacketLengthTable g_packetLengths;

namespace {

struct PacketRow {
  uint16_t id;
  int16_t length;
  const char* name;
};

#define QEL_NAMED_ROW(id, length, name) {id, length, "PACKET_" #name},
#define QEL_UNNAMED_ROW(id, length) {id, length, nullptr},
constexpr PacketRow kPackets[] = {QEL_PACKET_TABLE(QEL_NAMED_ROW, QEL_UNNAMED_ROW)};
#undef QEL_NAMED_ROW
#undef QEL_UNNAMED_ROW

// The binary search needs the rows in ascending id order. It stops at the first id not below the
// wanted one, so the equality test rejects ids that fall in a gap.
const PacketRow* FindRow(uint16_t id) {
  auto it = std::lower_bound(std::begin(kPackets), std::end(kPackets), id,
                             [](const PacketRow& row, uint16_t v) { return row.id < v; });
  return it != std::end(kPackets) && it->id == id ? it : nullptr;
}

}  // namespace

void PacketLengthTable::Clear() { std::memset(m_lengths, 0, sizeof m_lengths); }

void InitPacketLengthTable() {
  g_packetLengths.Clear();
  for (const PacketRow& row : kPackets)
    if (row.length != 0) g_packetLengths.Set(row.id, row.length);
}

int GetPacketSize(int id) {
  int len = g_packetLengths.CutLength(static_cast<uint16_t>(id));
  return len < 3 ? 2 : len;
}

const char* GetPacketName(uint16_t id) {
  const PacketRow* row = FindRow(id);
  return row ? row->name : nullptr;
}

std::string PacketLabel(uint16_t id) {
  // Holds "0x", four digits and the terminator, 7 bytes.
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%04x", id);
  const char* name = GetPacketName(id);
  return name ? std::string(name) + " (" + hex + ")" : std::string("packet ") + hex;
}
