// Growable byte queue with read and write positions, used for the connection's buffers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CByteQueue {
 public:
  static constexpr size_t kDefaultCapacity = 40960;

  CByteQueue() { Reset(kDefaultCapacity); }

  // Empties the queue and sizes the array to exactly capacity bytes.
  void Reset(size_t capacity = kDefaultCapacity);
  size_t Size() const { return m_write - m_read; }
  size_t Capacity() const { return m_buffer.size(); }
  bool Empty() const { return m_write == m_read; }
  // Grows by doubling when the unread bytes and the new ones do not fit.
  void Append(const void* data, size_t count);
  // All or nothing; Read advances, Peek does not.
  bool Read(void* out, size_t count);
  bool Peek(void* out, size_t count) const;
  bool Skip(size_t count);
  // The unread bytes, valid until the next change.
  const uint8_t* Front() const { return m_buffer.data() + m_read; }

  // With wiping on, bytes that leave the queue (read, skipped, moved, reset
  // or left behind by growth) are overwritten with zeros, so outgoing
  // secrets do not linger in memory.
  void SetWipe(bool wipe) { m_wipe = wipe; }
  // The whole array, for checks of what it still holds.
  const uint8_t* RawData() const { return m_buffer.data(); }

 private:
  void Consume(size_t count);
  std::vector<uint8_t> m_buffer;
  bool m_wipe = false;
  size_t m_read = 0;
  size_t m_write = 0;
};
