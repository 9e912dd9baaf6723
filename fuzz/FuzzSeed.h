// Turns fuzz input into a variant of a valid seed file: a length to cut at and byte patches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Bytes 0-1 give the length to keep (modulo seed size + 1); each following
// pair (offset, value) overwrites one byte of the seed.
inline std::string MutateSeed(const std::string& seed, const uint8_t* data, size_t size) {
  std::string out = seed;
  if (size >= 2) {
    const size_t keep =
        (static_cast<size_t>(data[0]) | static_cast<size_t>(data[1]) << 8) % (seed.size() + 1);
    if (keep != 0) out.resize(keep);
  }
  for (size_t i = 2; i + 1 < size && !out.empty(); i += 2)
    out[data[i] * 7u % out.size()] = static_cast<char>(data[i + 1]);
  return out;
}
