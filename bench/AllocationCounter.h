// Counts heap allocations across the process, so a benchmark can show its steady state allocates nothing.
#pragma once

#include <atomic>
#include <cstdint>

extern std::atomic<uint64_t> g_allocations;
