// Recycled blocks: heap blocks of one size that effects, primitives and their layer states are made in.
// An object that ends gives its block back for the next one, so a steady stream of effects allocates
// nothing; the spare blocks go back to the heap when the world goes (Release).
#pragma once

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
// grows takes one heap block per slab rather than one per object; a slab goes back to the heap once all
// its blocks are spare again. Without Recycle every block is its own heap block.
template <bool Recycle>
class BasicRecycledBlocks {
 public:
  // Slabs of about this many bytes, and at least this many blocks (a slab of large blocks serves a while).
  static constexpr size_t kSlabBytes = size_t{64} << 10;
  static constexpr size_t kMinBlocksPerSlab = 32;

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
  size_t BlocksPerSlab() const { return m_perSlab; }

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
    const size_t slabBytes = m_stride * m_perSlab;
    size_t kept = 0;
    std::vector<char*>::iterator keptSlab = m_slabs.begin();
    for (char* slab : m_slabs) {
      const auto first =
          std::lower_bound(m_spare.begin(), m_spare.end(), static_cast<void*>(slab), std::less<void*>());
      const auto last =
          std::lower_bound(first, m_spare.end(), static_cast<void*>(slab + slabBytes), std::less<void*>());
      if (static_cast<size_t>(last - first) == m_perSlab) {
        std::fill(first, last, nullptr);
        ::operator delete(slab);
      } else {
        *keptSlab++ = slab;
      }
    }
    m_slabs.erase(keptSlab, m_slabs.end());
    for (void* block : m_spare)
      if (block) m_spare[kept++] = block;
    m_spare.resize(kept);
    // The spare list's room goes down to what the slabs left need.
    if (m_slabs.empty()) {
      std::vector<void*>().swap(m_spare);
      std::vector<char*>().swap(m_slabs);
    } else {
      try {
        std::vector<void*> spare;
        spare.reserve(m_slabs.size() * m_perSlab);
        spare.assign(m_spare.begin(), m_spare.end());
        m_spare.swap(spare);
        m_slabs.shrink_to_fit();
      } catch (...) {
      }
    }
  }

 private:
  static constexpr size_t kAlign = alignof(std::max_align_t);

  void AddSlab() {
    const size_t total = (m_slabs.size() + 1) * m_perSlab;
    if (m_spare.capacity() < total) m_spare.reserve(std::max(total, 2 * m_spare.capacity()));
    if (m_slabs.size() == m_slabs.capacity()) m_slabs.reserve(std::max<size_t>(8, 2 * m_slabs.capacity()));
    const size_t slabBytes = m_stride * m_perSlab;
    auto* slab = static_cast<char*>(::operator new(slabBytes));
    // Kept sorted by address for Release.
    m_slabs.insert(std::upper_bound(m_slabs.begin(), m_slabs.end(), slab, std::less<char*>()), slab);
    for (size_t i = m_perSlab; i-- > 0;) m_spare.push_back(slab + i * m_stride);
  }

  size_t m_size;    // what a block holds
  size_t m_stride;  // from one block of a slab to the next
  size_t m_perSlab;
  std::vector<void*> m_spare;
  std::vector<char*> m_slabs;
};

using RecycledBlocks = BasicRecycledBlocks<QEL_RECYCLE_BLOCKS != 0>;
