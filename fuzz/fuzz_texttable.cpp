// Fuzzes the text table reader in its three modes over arbitrary bytes.
#include "FuzzBoxes.h"
#include "session/TextTable.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
const char kSeed[] = "501#Sunberry#\r\n//c#x#\r\n#\r\ntail\r\n1#2\n3#";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UseQuietBoxes();
  if (size == 0) {
    data = reinterpret_cast<const uint8_t*>(kSeed);
    size = sizeof kSeed - 1;
  }
  for (int mode = 0; mode < 3; ++mode) {
    std::vector<char> buffer(data, data + size);
    buffer.push_back(0);
    TextTableRows rows;
    CutTextTable(buffer.data(), size, rows, mode);
    for (const char* row : rows) {
      if (!row) continue;
      if (row < buffer.data() || row > buffer.data() + size) std::abort();
      // Every row is terminated inside the buffer.
      if (std::strlen(row) > static_cast<size_t>(buffer.data() + size - row)) std::abort();
    }
  }
  return 0;
}
