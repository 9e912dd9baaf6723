// Bringing fresh memory in ahead of use.
#pragma once

#include <cstddef>

namespace plat {

// Maps in the whole pages of a block just allocated, in one call, so that its first writes do not each stop
// on a page fault; a pool that grows in the middle of a busy frame pays for one call instead of hundreds of
// faults. Does nothing where the system cannot do it. The block's contents are unchanged.
void PrefaultMemory(void* block, size_t bytes);

}  // namespace plat
