// A name that a GL or AL context hands out, kept with the generation of the context that made it.
#pragma once

#include <cstdint>
#include <utility>

namespace plat {

// Move-only base of the platform's GPU and audio wrappers. A moved-from
// handle is empty; a move onto a live handle releases it first through the
// owner's Release(), which checks the generation so that a name of a closed
// context is dropped, never deleted in the next one.
template <class Owner>
class ContextHandle {
 public:
  ContextHandle() = default;
  ContextHandle(ContextHandle&& o) noexcept
      : m_id(std::exchange(o.m_id, 0u)), m_generation(std::exchange(o.m_generation, 0u)) {}
  ContextHandle& operator=(ContextHandle&& o) noexcept {
    if (this != &o) {
      static_cast<Owner*>(this)->Release();
      m_id = std::exchange(o.m_id, 0u);
      m_generation = std::exchange(o.m_generation, 0u);
    }
    return *this;
  }
  ContextHandle(const ContextHandle&) = delete;
  ContextHandle& operator=(const ContextHandle&) = delete;

  unsigned Id() const { return m_id; }

 protected:
  ~ContextHandle() = default;

  unsigned m_id = 0;
  uint64_t m_generation = 0;  // the context the id belongs to
};

}  // namespace plat
