// Fuzz target: a received byte stream, delivered in pieces, cut into packets by the connection.
#include "FuzzBoxes.h"
#include "net/Connection.h"
#include "net/PacketLength.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// A few whole packets (fixed, variable, exceptional and unknown ids) that the
// input is laid over, so short inputs reach deep paths.
const uint8_t kSeed[] = {0x73, 0x00, 1,    2,    3, 4, 5, 6, 7, 8, 9,     // 0x0073, 11 bytes
                         0x6b, 0x00, 0x1c, 0x00, 0, 0, 0, 0, 0, 0, 0, 0,  // 0x006b, 28 bytes
                         0,    0,    0,    0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                         0,    0,    0xbf, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 0x02bf, 12 bytes
                         0xc0, 0x02, 0,    0,                                   // 0x02c0, 4 bytes
                         0x63, 0x00};                                           // unknown, 2 bytes

void Run(const uint8_t* data, size_t size, size_t bufferSize) {
  CConnection conn;
  std::vector<uint8_t> buffer(bufferSize);
  size_t pos = 0;
  size_t step = 1;
  while (pos < size) {
    size_t n = step < size - pos ? step : size - pos;
    conn.InjectReceived(data + pos, n);
    pos += n;
    step = step * 3 + 1;
    size_t len = 0;
    while (conn.GetPacket(buffer.data(), buffer.size(), &len)) {
      if (len < 2 || len > buffer.size()) std::abort();
      uint16_t id = GetPacketId(buffer.data());
      int cut = g_packetLengths.CutLength(id);
      if (cut != PacketLengthTable::kVariableLength && static_cast<size_t>(cut) != len) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UseQuietBoxes();
  size_t bufferSize = size > 0 ? 16 + data[0] * 24 : 5000;
  Run(data, size, bufferSize);
  std::vector<uint8_t> mixed(kSeed, kSeed + sizeof kSeed);
  for (size_t i = 0; i < size; ++i) {
    if (i < mixed.size()) {
      mixed[i] ^= data[i];
    } else {
      mixed.push_back(data[i]);
    }
  }
  Run(mixed.data(), mixed.size(), 5000);
  return 0;
}
