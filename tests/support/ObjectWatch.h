// Follows world objects across steps by identity: the world hands an ended object's block to the next object
// made (the effects' pools at once, the heap sooner or later), so a pointer kept from earlier may name a
// newcomer. A watched object counts as gone from the moment the world deletes it, whatever takes its place.
#pragma once

#include "world/GameObject.h"
#include "world/World.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace qeltest {

// Holds the world's erase probe for its life: one watcher at a time.
class ObjectWatcher {
 public:
  // A watched object, used as its pointer while it lives.
  template <typename T>
  class Watched {
   public:
    Watched() = default;
    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    operator T*() const { return m_object; }  // NOLINT: stands for the pointer it watches

   private:
    friend class ObjectWatcher;
    Watched(T* object, size_t slot) : m_object(object), m_slot(slot) {}
    T* m_object = nullptr;
    size_t m_slot = 0;
  };

  ObjectWatcher() {
    s_current = this;
    SetObjectEraseProbe(&OnErase);
  }
  ~ObjectWatcher() {
    SetObjectEraseProbe(nullptr);
    s_current = nullptr;
  }
  ObjectWatcher(const ObjectWatcher&) = delete;
  ObjectWatcher& operator=(const ObjectWatcher&) = delete;

  // Starts following a living object (one already followed keeps its watch).
  template <typename T>
  Watched<T> Watch(T* object) {
    const CGameObject* key = object;
    const auto [it, added] = m_living.try_emplace(key, m_gone.size());
    if (added) m_gone.push_back(false);
    return {object, it->second};
  }
  // Whether the world has deleted the watched object.
  template <typename T>
  bool Gone(const Watched<T>& watched) const {
    return m_gone[watched.m_slot];
  }
  // Whether world still holds the watched object (never a newcomer in its block).
  template <typename T>
  bool Alive(const Watched<T>& watched, const CWorld& world) const {
    if (Gone(watched)) return false;
    for (const auto& o : world.GetObjects())
      if (o.get() == watched.get()) return true;
    return false;
  }
  // Whether a watched object that has not gone stands at this address.
  bool Watching(const CGameObject* object) const { return m_living.count(object) != 0; }

 private:
  static void OnErase(const CGameObject& object) {
    if (!s_current) return;
    const auto it = s_current->m_living.find(&object);
    if (it == s_current->m_living.end()) return;
    s_current->m_gone[it->second] = true;
    s_current->m_living.erase(it);
  }

  static inline ObjectWatcher* s_current = nullptr;
  std::unordered_map<const CGameObject*, size_t> m_living;  // address -> slot of the watch there
  std::vector<bool> m_gone;                                 // by slot
};

}  // namespace qeltest
