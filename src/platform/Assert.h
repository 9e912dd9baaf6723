// Assertions for the program's own errors (a wrong argument from our code), with the reason.
#pragma once

namespace plat {
// Logs the failed condition, its reason and place, then aborts.
[[noreturn]] void AssertFailed(const char* condition, const char* why, const char* file, int line);
}  // namespace plat

// Checked in debug builds; release builds keep the caller's tolerant path
// after it. Outside data (files, packets) is validated, never asserted.
#ifdef NDEBUG
#define QEL_ASSERT(condition, why) ((void)0)
#else
#define QEL_ASSERT(condition, why) \
  ((condition) ? (void)0 : ::plat::AssertFailed(#condition, why, __FILE__, __LINE__))
#endif
