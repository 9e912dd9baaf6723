// Bringing fresh memory in ahead of use, and keeping freed memory for the next frame.
#pragma once

#include <cstddef>

namespace plat {

// Maps in the whole pages of a block just allocated, in one call, so that its first writes do not each stop
// on a page fault; a pool that grows in the middle of a busy frame pays for one call instead of hundreds of
// faults. Does nothing where the system cannot do it. The block's contents are unchanged.
void PrefaultMemory(void* block, size_t bytes);

// Has the allocator keep what is freed at the top of the heap (up to 64 MB) and serve blocks up to 32 MB
// from the heap, instead of handing them back to the system at once. Buffers made anew every frame (the GL
// driver's vertex stores on every flush) then reuse pages already mapped; otherwise they come back as fresh
// pages, each stopping on a fault, every frame. Once per process; does nothing where the allocator has no
// such settings.
void KeepFreedMemoryMapped();

}  // namespace plat
