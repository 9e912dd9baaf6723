// Shared helpers of the image fuzzers: quiet message boxes and seeded headers.
#pragma once

#include "FuzzBoxes.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace fuzzimg {

// Message boxes go nowhere and are counted afresh.
inline void QuietBoxes() { UseQuietBoxes(); }

inline void Put32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 255);
}

// A well-formed BMP header whose size and depth come from the input, then
// the rest of the input as palette and rows; reaches the decoder's body.
inline std::string SeededBmp(const uint8_t* data, size_t size) {
  std::string s(54, '\0');
  s[0] = 'B', s[1] = 'M';
  const uint8_t w = size > 0 ? data[0] % 64 : 3, h = size > 1 ? data[1] % 64 : 2;
  const bool eight = size > 2 && (data[2] & 1);
  Put32(s, 10, eight ? 54 + 1024 : 54);
  Put32(s, 14, 40);
  Put32(s, 18, w);
  Put32(s, 22, h);
  s[26] = 1;
  s[28] = eight ? 8 : 24;
  if (size > 3) Put32(s, 46, data[3]);
  if (size > 4) s.append(reinterpret_cast<const char*>(data + 4), size - 4);
  return s;
}

}  // namespace fuzzimg
