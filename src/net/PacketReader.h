// Bounds-checked little-endian reader over one received packet.
#pragma once

#include "platform/LittleEndian.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

// Every read checks the packet's end: a field that does not fit reads as
// zero (or empty) and marks the reader failed, so a handler can drop the
// whole packet with one test of Ok() instead of guarding each field.
class PacketReader {
 public:
  PacketReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

  size_t Size() const { return m_size; }
  bool Ok() const { return m_ok; }
  bool Has(size_t offset, size_t count) const { return offset <= m_size && count <= m_size - offset; }

  uint8_t U8(size_t offset) {
    if (!Has(offset, 1)) return Fail<uint8_t>();
    return m_data[offset];
  }
  uint16_t U16(size_t offset) {
    if (!Has(offset, 2)) return Fail<uint16_t>();
    return plat::ReadLe16(m_data + offset);
  }
  uint32_t U32(size_t offset) {
    if (!Has(offset, 4)) return Fail<uint32_t>();
    return plat::ReadLe32(m_data + offset);
  }
  int32_t I32(size_t offset) { return static_cast<int32_t>(U32(offset)); }
  uint32_t U32BigEndian(size_t offset) {
    if (!Has(offset, 4)) return Fail<uint32_t>();
    return (static_cast<uint32_t>(m_data[offset]) << 24) | (static_cast<uint32_t>(m_data[offset + 1]) << 16) |
           (static_cast<uint32_t>(m_data[offset + 2]) << 8) | static_cast<uint32_t>(m_data[offset + 3]);
  }
  // Copies count raw bytes; on failure the destination is zeroed.
  bool Bytes(size_t offset, void* out, size_t count) {
    if (!Has(offset, count)) {
      std::memset(out, 0, count);
      m_ok = false;
      return false;
    }
    std::memcpy(out, m_data + offset, count);
    return true;
  }
  // A text field of width bytes: up to its first zero, or all width bytes
  // when the server sent no terminator.
  std::string Text(size_t offset, size_t width) {
    if (!Has(offset, width)) {
      m_ok = false;
      return {};
    }
    const uint8_t* p = m_data + offset;
    const void* zero = std::memchr(p, 0, width);
    size_t n = zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - p) : width;
    return std::string(reinterpret_cast<const char*>(p), n);
  }
  // The text of a variable-length packet: the bytes from offset to its end, up to the first zero; empty
  // (and no failure) when the packet ends at or before offset.
  std::string TextToEnd(size_t offset) {
    if (m_size <= offset) return {};
    return Text(offset, m_size - offset);
  }
  const uint8_t* Data() const { return m_data; }

 private:
  template <typename T>
  T Fail() {
    m_ok = false;
    return T{};
  }
  const uint8_t* m_data;
  size_t m_size;
  bool m_ok = true;
};
