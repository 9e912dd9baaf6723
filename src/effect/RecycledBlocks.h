// Recycled blocks: heap blocks of one size that effects, primitives and their layer states are made in.
// An object that ends gives its block back for the next one, so a steady stream of effects allocates
// nothing; the spare blocks go back to the heap when the world goes (Release).
#pragma once

#include <cstddef>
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

// Main thread only, like the effects themselves.
class RecycledBlocks {
 public:
  explicit RecycledBlocks(size_t size) : m_size(size) {}
  ~RecycledBlocks() { Release(); }
  RecycledBlocks(const RecycledBlocks&) = delete;
  RecycledBlocks& operator=(const RecycledBlocks&) = delete;

  size_t BlockSize() const { return m_size; }
  size_t SpareCount() const { return m_spare.size(); }

  void* Take() {
    if (!QEL_RECYCLE_BLOCKS || m_spare.empty()) return ::operator new(m_size);
    void* block = m_spare.back();
    m_spare.pop_back();
    return block;
  }
  void Give(void* block) noexcept {
    if (!block) return;
    if (QEL_RECYCLE_BLOCKS) {
      try {
        m_spare.push_back(block);
        return;
      } catch (...) {
      }
    }
    ::operator delete(block);
  }
  // The spare blocks back to the heap.
  void Release() noexcept {
    for (void* block : m_spare) ::operator delete(block);
    std::vector<void*>().swap(m_spare);
  }

 private:
  size_t m_size;
  std::vector<void*> m_spare;
};
