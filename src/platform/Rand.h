// The C runtime's linear congruential generator, used wherever the program calls rand.
#pragma once

#include <cstdint>

namespace plat {

constexpr int kRandMax = 0x7FFF;

// Process-wide generator, seed 1 at start: s = s * 214013 + 2531011, result (s >> 16) & 0x7FFF.
int Rand();
void SRand(uint32_t seed);

}  // namespace plat
