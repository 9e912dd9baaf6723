// Maps and sets keyed by an id that hold at most a set number of entries: for what a server fills by ids of
// its choice, where every packet may name a new one.
#pragma once

#include "app/ServerCaps.h"

#include <cstddef>
#include <iterator>
#include <list>
#include <unordered_map>
#include <utility>

// A map with the members of the standard maps that the lists use, looked up by key: a key put in while the
// map is full pushes out the key put in longest ago. Iteration runs from the oldest key to the newest. The
// cap holds as the server caps' divisor scales it.
// Only the pushed-out entry's references and iterators go stale, as with erase.
template <class K, class V>
class CappedMap {
  using List = std::list<std::pair<K, V>>;

 public:
  using value_type = typename List::value_type;
  using iterator = typename List::iterator;
  using const_iterator = typename List::const_iterator;

  CappedMap() = default;  // a cap of one, until a capped map is assigned
  // A cap of 0 holds one entry: a map that held none would have no oldest entry to push out.
  explicit CappedMap(size_t cap) : m_cap(cap > 0 ? cap : 1) {}
  // A copy indexes its own entries; a move takes the entries and their index along.
  CappedMap(const CappedMap& other) { *this = other; }
  CappedMap& operator=(const CappedMap& other) {
    if (this != &other) {
      m_cap = other.m_cap;
      m_order = other.m_order;
      Reindex();
    }
    return *this;
  }
  CappedMap(CappedMap&&) noexcept = default;
  CappedMap& operator=(CappedMap&&) noexcept = default;

  iterator find(const K& key) {
    auto it = m_index.find(key);
    return it == m_index.end() ? m_order.end() : it->second;
  }
  const_iterator find(const K& key) const {
    auto it = m_index.find(key);
    return it == m_index.end() ? m_order.end() : const_iterator(it->second);
  }
  bool contains(const K& key) const { return m_index.find(key) != m_index.end(); }
  size_t count(const K& key) const { return contains(key) ? 1 : 0; }

  // The key's value, a value-initialised one put in when the key is not there.
  V& operator[](const K& key) {
    auto it = m_index.find(key);
    return it != m_index.end() ? it->second->second : PutNew(key, V{})->second;
  }
  V& insert_or_assign(const K& key, V value) {
    auto it = m_index.find(key);
    if (it != m_index.end()) return it->second->second = std::move(value);
    return PutNew(key, std::move(value))->second;
  }
  size_t erase(const K& key) {
    auto it = m_index.find(key);
    if (it == m_index.end()) return 0;
    m_order.erase(it->second);
    m_index.erase(it);
    return 1;
  }
  iterator erase(const_iterator at) {
    m_index.erase(at->first);
    return m_order.erase(at);
  }
  // Erases the entries for which pred(entry) holds; their number.
  template <class Pred>
  size_t erase_if(Pred pred) {
    size_t erased = 0;
    for (auto it = m_order.begin(); it != m_order.end();) {
      if (pred(*it)) {
        it = erase(it);
        ++erased;
      } else {
        ++it;
      }
    }
    return erased;
  }
  void clear() {
    m_index.clear();
    m_order.clear();
  }
  size_t size() const { return m_order.size(); }
  bool empty() const { return m_order.empty(); }
  size_t capacity() const { return ServerCap(m_cap); }
  iterator begin() { return m_order.begin(); }
  iterator end() { return m_order.end(); }
  const_iterator begin() const { return m_order.begin(); }
  const_iterator end() const { return m_order.end(); }

 private:
  void Reindex() {
    m_index.clear();
    for (auto it = m_order.begin(); it != m_order.end(); ++it) m_index.emplace(it->first, it);
  }
  iterator PutNew(const K& key, V value) {
    if (m_order.size() >= capacity()) {
      m_index.erase(m_order.front().first);
      m_order.pop_front();
    }
    m_order.emplace_back(key, std::move(value));
    const iterator added = std::prev(m_order.end());
    m_index.emplace(key, added);
    return added;
  }

  size_t m_cap = 1;
  List m_order;  // oldest first
  std::unordered_map<K, iterator> m_index;
};

// The keys alone, with the same cap and order.
template <class K>
class CappedSet {
 public:
  explicit CappedSet(size_t cap) { m_keys = CappedMap<K, Present>(cap); }
  bool contains(const K& key) const { return m_keys.contains(key); }
  // True when the key was not there yet.
  bool insert(const K& key) {
    if (m_keys.contains(key)) return false;
    m_keys.insert_or_assign(key, Present{});
    return true;
  }
  size_t erase(const K& key) { return m_keys.erase(key); }
  void clear() { m_keys.clear(); }
  size_t size() const { return m_keys.size(); }
  bool empty() const { return m_keys.empty(); }
  size_t capacity() const { return m_keys.capacity(); }

 private:
  struct Present {};
  CappedMap<K, Present> m_keys;
};

// Whether a plain map may take the key: it holds the key already, or fewer than cap entries. For maps a
// server fills by id that are walked in key order (drawn), where a full map takes no new key. The cap
// holds as the server caps' divisor scales it.
template <class Map>
bool HasRoomFor(const Map& map, const typename Map::key_type& key, size_t cap) {
  return map.size() < ServerCap(cap) || map.find(key) != map.end();
}
