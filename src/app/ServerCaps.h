// The caps on what a server's packets fill (actors, effects, lists keyed by its ids), read through one place
// so that the fuzz targets can lower them all at once.
#pragma once

#include <algorithm>
#include <cstddef>

// What the caps are divided by: 1 in the client and its tests. The fuzz targets that play a server's packets
// set a larger one at their start, as hardened parsers lower their limits under fuzzing: an input of a few
// hundred bytes then fills every cap, and a cap that went missing shows at once as a list past its bound.
inline size_t g_serverCapDivisor = 1;

inline void SetServerCapDivisor(size_t divisor) { g_serverCapDivisor = divisor > 0 ? divisor : 1; }

// A cap divided, but never below 2 (or the cap itself, when smaller): a full list still keeps an older
// entry beside the one that comes in.
constexpr size_t ScaledCap(size_t cap, size_t divisor) {
  return std::max(cap / (divisor > 0 ? divisor : 1), std::min<size_t>(cap, 2));
}

// The cap in force for a cap of the program.
inline size_t ServerCap(size_t cap) { return ScaledCap(cap, g_serverCapDivisor); }
