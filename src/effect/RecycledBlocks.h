// Recycled blocks: heap blocks of one size that effects, primitives and their layer states are made in.
// An object that ends gives its block back for the next one, so a steady stream of effects allocates
// nothing; the spare blocks go back to the heap when the world goes (Release).
#pragma once

#include "platform/Prefault.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <new>
#include <vector>

// In the address-sanitizer build blocks go straight to the heap: its quarantine keeps a block that has
// ended from being handed out again at once, so a pointer kept to an ended effect shows as a fault and is
// never taken for the next effect.
#if defined(__SANITIZE_ADDRESS__)
#define QEL_RECYCLE_BLOCKS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QEL_RECYCLE_BLOCKS 0
#endif
#endif
#ifndef QEL_RECYCLE_BLOCKS
#define QEL_RECYCLE_BLOCKS 1
#endif

// Main thread only, like the effects themselves. Blocks are cut from slabs of many blocks, so a pool that
// grows takes one heap block per slab rather than one per object; each new slab holds twice the blocks of
// the one before (up to eight times the first), so a small pool stays small and a large one takes few
// slabs. A slab goes back to the heap once all its blocks are spare again. Without Recycle every block is
// its own heap block.
template <bool Recycle>
class BasicRecycledBlocks {
 public:
  // First slabs of about this many bytes, and at least this many blocks.
  static constexpr size_t kSlabBytes = size_t{64} << 10;
  static constexpr size_t kMinBlocksPerSlab = 32;
  static constexpr size_t kMaxSlabDoublings = 3;

  explicit BasicRecycledBlocks(size_t size)
      : m_size(size),
        m_stride((std::max<size_t>(size, 1) + kAlign - 1) / kAlign * kAlign),
        m_perSlab(std::max(kMinBlocksPerSlab, kSlabBytes / m_stride)) {}
  ~BasicRecycledBlocks() { Release(); }
  BasicRecycledBlocks(const BasicRecycledBlocks&) = delete;
  BasicRecycledBlocks& operator=(const BasicRecycledBlocks&) = delete;

  size_t BlockSize() const { return m_size; }
  size_t SpareCount() const { return m_spare.size(); }
  size_t SlabCount() const { return m_slabs.size(); }
  // The blocks of the first slab.
  size_t BlocksPerSlab() const { return m_perSlab; }
  // The blocks of all slabs.
  size_t BlockCount() const { return m_blocks; }

  void* Take() {
    if (!Recycle) return ::operator new(m_size);
    if (m_spare.empty()) AddSlab();
    void* block = m_spare.back();
    m_spare.pop_back();
    return block;
  }
  // Never allocates: the spare list has room for every block of every slab.
  void Give(void* block) noexcept {
    if (!block) return;
    if (!Recycle) {
      ::operator delete(block);
      return;
    }
    m_spare.push_back(block);
  }
  // The slabs whose blocks are all spare back to the heap; slabs with a block in use stay.
  void Release() noexcept {
    if (m_slabs.empty()) return;
    std::sort(m_spare.begin(), m_spare.end(), std::less<void*>());
    auto keptSlab = m_slabs.begin();
    for (const Slab& slab : m_slabs) {
      const auto first =
          std::lower_bound(m_spare.begin(), m_spare.end(), static_cast<void*>(slab.base), std::less<void*>());
      const auto last = std::lower_bound(
          first, m_spare.end(), static_cast<void*>(slab.base + slab.blocks * m_stride), std::less<void*>());
      if (static_cast<size_t>(last - first) == slab.blocks) {
        std::fill(first, last, nullptr);
        ::operator delete(slab.base);
        m_blocks -= slab.blocks;
      } else {
        *keptSlab++ = slab;
      }
    }
    m_slabs.erase(keptSlab, m_slabs.end());
    size_t kept = 0;
    for (void* block : m_spare)
      if (block) m_spare[kept++] = block;
    m_spare.resize(kept);
    // The spare list's room goes down to what the slabs left need.
    if (m_slabs.empty()) {
      std::vector<void*>().swap(m_spare);
      std::vector<Slab>().swap(m_slabs);
    } else {
      try {
        std::vector<void*> spare;
        spare.reserve(m_blocks);
        spare.assign(m_spare.begin(), m_spare.end());
        m_spare.swap(spare);
        m_slabs.shrink_to_fit();
      } catch (...) {
      }
    }
  }

 private:
  static constexpr size_t kAlign = alignof(std::max_align_t);

  struct Slab {
    char* base;
    size_t blocks;
  };

  void AddSlab() {
    const size_t blocks = m_perSlab << std::min(m_slabs.size(), kMaxSlabDoublings);
    if (m_spare.capacity() < m_blocks + blocks)
      m_spare.reserve(std::max(m_blocks + blocks, 2 * m_spare.capacity()));
    if (m_slabs.size() == m_slabs.capacity()) m_slabs.reserve(std::max<size_t>(8, 2 * m_slabs.capacity()));
    const size_t bytes = blocks * m_stride;
    auto* base = static_cast<char*>(::operator new(bytes));
    plat::PrefaultMemory(base, bytes);
    // Kept sorted by address for Release.
    m_slabs.insert(std::upper_bound(m_slabs.begin(), m_slabs.end(), base,
                                    [](const char* b, const Slab& slab) {
                                      return std::less<const char*>()(b, slab.base);
                                    }),
                   Slab{base, blocks});
    m_blocks += blocks;
    for (size_t i = blocks; i-- > 0;) m_spare.push_back(base + i * m_stride);
  }

  size_t m_size;    // what a block holds
  size_t m_stride;  // from one block of a slab to the next
  size_t m_perSlab;
  size_t m_blocks = 0;
  std::vector<void*> m_spare;
  std::vector<Slab> m_slabs;  // by address
};

using RecycledBlocks = BasicRecycledBlocks<QEL_RECYCLE_BLOCKS != 0>;

// A standard allocator whose room comes from a pair of functions with a recycled pool behind them: a
// container that grows and shrinks every frame then takes no heap block once the pool is warm.
template <class T, void* (*TakeRoom)(size_t), void (*GiveRoom)(void*, size_t) noexcept>
struct RoomAllocator {
  using value_type = T;
  template <class U>
  struct rebind {
    using other = RoomAllocator<U, TakeRoom, GiveRoom>;
  };
  RoomAllocator() = default;
  template <class U>
  RoomAllocator(const RoomAllocator<U, TakeRoom, GiveRoom>&) {}
  T* allocate(size_t n) { return static_cast<T*>(TakeRoom(n * sizeof(T))); }
  void deallocate(T* p, size_t n) noexcept { GiveRoom(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const RoomAllocator<U, TakeRoom, GiveRoom>&) const {
    return true;
  }
};
