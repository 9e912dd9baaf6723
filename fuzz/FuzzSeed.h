// Turns fuzz input into a variant of a valid seed file: a length to cut at and byte patches.
#pragma once

#include "platform/MessageBox.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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

// One case of a file reader's fuzz target: check runs on the raw input and
// on a mutation of the seed that byte 2 picks, with boxes answered quietly.
template <class Check>
int FuzzReader(const uint8_t* data, size_t size, const std::vector<std::string>& seeds, Check check) {
  static plat::ScriptedMessageBoxes boxes;
  boxes.quiet = true;
  boxes.shown.clear();
  plat::SetMessageBoxBackend(&boxes);
  check(std::string(reinterpret_cast<const char*>(data), size));
  check(MutateSeed(seeds[size > 2 ? data[2] % seeds.size() : seeds.size() - 1], data, size));
  return 0;
}
