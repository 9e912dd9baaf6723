// Small rules of the player-character look that its files share: job sets, costume jobs and names.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace pclook {

constexpr size_t kPathSize = 160;

template <size_t N>
bool IsIn(int value, const int (&set)[N]) {
  for (int v : set)
    if (v == value) return true;
  return false;
}
inline bool IsIn(int value, std::initializer_list<int> set) {
  for (int v : set)
    if (v == value) return true;
  return false;
}
inline bool InRange(int value, int lo, int hi) { return value >= lo && value <= hi; }

// The costume job an option word selects, 0 for none; strict ignores the bit-15 exception.
inline int CostumeJob(int option, bool strict) {
  if (option & 0x1000) return 22;
  const bool exempt = !strict && (option & 0x8000);
  if ((option & 0x10000) && !exempt) return 26;
  if ((option & 0x40000) && !exempt) return 27;
  return 0;
}

inline const char* TableEntry(const std::vector<const char*>& table, int index) {
  if (index < 0 || static_cast<size_t>(index) >= table.size()) return "";
  return table[static_cast<size_t>(index)];
}

}  // namespace pclook
