// Bounds-checked little-endian reads over a file image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Every read fails once it would pass the end, leaving the position where
// it was, so a reader can stop at the first failed field.
class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

  bool U8(uint8_t& v) { return Bytes(&v, 1); }
  bool U16(uint16_t& v) {
    uint8_t b[2];
    if (!Bytes(b, 2)) return false;
    v = static_cast<uint16_t>(b[0] | b[1] << 8);
    return true;
  }
  bool I16(int16_t& v) {
    uint16_t u;
    if (!U16(u)) return false;
    v = static_cast<int16_t>(u);
    return true;
  }
  bool U32(uint32_t& v) {
    uint8_t b[4];
    if (!Bytes(b, 4)) return false;
    v = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
        static_cast<uint32_t>(b[3]) << 24;
    return true;
  }
  bool I32(int32_t& v) {
    uint32_t u;
    if (!U32(u)) return false;
    v = static_cast<int32_t>(u);
    return true;
  }
  bool F32(float& f) {
    uint32_t u;
    if (!U32(u)) return false;
    std::memcpy(&f, &u, 4);
    return true;
  }
  bool Bytes(void* out, size_t count) {
    if (m_size - m_pos < count) return false;
    if (count) std::memcpy(out, m_data + m_pos, count);
    m_pos += count;
    return true;
  }
  bool Skip(size_t count) {
    if (m_size - m_pos < count) return false;
    m_pos += count;
    return true;
  }
  // Borrows count bytes at the cursor; null when they are not all there.
  const uint8_t* Take(size_t count) {
    if (m_size - m_pos < count) return nullptr;
    const uint8_t* p = m_data + m_pos;
    m_pos += count;
    return p;
  }
  // Borrows count records of recordSize bytes, with the product checked for
  // overflow; null when they are not all there.
  const uint8_t* TakeRecords(uint64_t count, size_t recordSize) {
    if (!Fits(count, recordSize)) return nullptr;
    return Take(static_cast<size_t>(count * recordSize));
  }
  // A text field of width bytes into out (out holds at least width + 1
  // bytes): up to its first zero, or all width bytes without one.
  bool Text(char* out, size_t width) {
    if (!Bytes(out, width)) return false;
    out[width] = 0;
    return true;
  }
  // Whether count records of recordSize bytes can still be there; a count
  // that passes this never allocates more than the file holds.
  bool Fits(uint64_t count, size_t recordSize) const {
    return recordSize == 0 || count <= (m_size - m_pos) / recordSize;
  }
  size_t Remaining() const { return m_size - m_pos; }
  size_t Position() const { return m_pos; }

  static uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
  }
  static float LeF32(const uint8_t* p) {
    uint32_t u = Le32(p);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
  }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_pos = 0;
};
