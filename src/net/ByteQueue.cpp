// Growable byte queue with read and write positions, used for the connection's buffers.
#include "net/ByteQueue.h"

#include "net/SecureZero.h"

#include <cstring>

// Keeps the unread bytes of one flat array between a read and a write position: appends go to the
// end, and reads and skips move the read position after checking the size. The room before it is
// reclaimed when an append would run past the end.
void CByteQueue::Reset(size_t capacity) {
  if (m_wipe) SecureZero(m_buffer.data(), m_buffer.size());
  m_buffer.resize(capacity);
  m_buffer.shrink_to_fit();
  m_read = 0;
  m_write = 0;
}

void CByteQueue::Append(const void* data, size_t count) {
  if (count == 0) return;
  if (m_write + count > m_buffer.size()) {
    size_t unread = Size();
    size_t capacity = m_buffer.size() ? m_buffer.size() : kDefaultCapacity;
    if (unread + count > capacity) {
      while (unread + count > capacity) capacity *= 2;
      // Resizing may free the old block with its bytes intact, so a wiping queue copies to a new
      // array and zeroes the old one.
      if (m_wipe) {
        std::vector<uint8_t> grown(capacity);
        std::memcpy(grown.data(), m_buffer.data(), m_buffer.size());
        SecureZero(m_buffer.data(), m_buffer.size());
        m_buffer.swap(grown);
      } else {
        m_buffer.resize(capacity);
      }
    }
    if (unread) std::memmove(m_buffer.data(), m_buffer.data() + m_read, unread);
    // With read 60 and write 100, bytes 0 to 39 now hold the unread data and 40 to 99 are zeroed.
    if (m_wipe && m_write > unread) SecureZero(m_buffer.data() + unread, m_write - unread);
    m_read = 0;
    m_write = unread;
  }
  std::memcpy(m_buffer.data() + m_write, data, count);
  m_write += count;
}

void CByteQueue::Consume(size_t count) {
  if (m_wipe) SecureZero(m_buffer.data() + m_read, count);
  m_read += count;
}

bool CByteQueue::Read(void* out, size_t count) {
  if (!Peek(out, count)) return false;
  Consume(count);
  return true;
}

bool CByteQueue::Peek(void* out, size_t count) const {
  if (count > Size()) return false;
  if (count) std::memcpy(out, m_buffer.data() + m_read, count);
  return true;
}

bool CByteQueue::Skip(size_t count) {
  if (count > Size()) return false;
  Consume(count);
  return true;
}
