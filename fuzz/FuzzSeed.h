// Turns fuzz input into a variant of a valid seed file: a length to cut at and byte patches.
#pragma once

#include "FuzzBoxes.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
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
// on a mutation of the seed that byte 2 picks, with boxes answered quietly (and counted).
template <class Check>
int FuzzReader(const uint8_t* data, size_t size, const std::vector<std::string>& seeds, Check check) {
  UseQuietBoxes();
  check(std::string(reinterpret_cast<const char*>(data), size));
  check(MutateSeed(seeds[size > 2 ? data[2] % seeds.size() : seeds.size() - 1], data, size));
  return 0;
}

// Writes seed files, made by makeSeeds as (name, bytes) pairs, into the first corpus folder named on the
// command line when that folder is empty, so a fresh run starts from valid inputs.
template <class MakeSeeds>
void WriteCorpusSeeds(int argc, char** argv, MakeSeeds makeSeeds) {
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '-') continue;
    std::error_code ec;
    const std::filesystem::path dir(argv[i]);
    if (!std::filesystem::is_directory(dir, ec) || !std::filesystem::is_empty(dir, ec) || ec) return;
    for (const auto& [name, bytes] : makeSeeds()) {
      if (FILE* f = std::fopen((dir / name).c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
      }
    }
    return;
  }
}

// Seeds named seed-0, seed-1, ... in their order.
inline std::vector<std::pair<std::string, std::string>> NumberedSeeds(const std::vector<std::string>& seeds) {
  std::vector<std::pair<std::string, std::string>> named;
  for (size_t n = 0; n < seeds.size(); ++n) named.emplace_back("seed-" + std::to_string(n), seeds[n]);
  return named;
}
