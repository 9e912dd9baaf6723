// Little-endian writer that fills a fixed-size outgoing packet in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

// The longest prefix of the text, at most maxBytes long, that does not cut a
// two-byte character of the service's code page.
std::string_view CutToCharBoundary(std::string_view text, size_t maxBytes);

// A zeroed packet of a given size; writes outside it are ignored, so a
// layout mistake shows as a missing field in tests, never as memory damage.
class PacketWriter {
 public:
  PacketWriter(uint16_t id, size_t size) : m_bytes(size < 2 ? 2 : size, 0) { U16(0, id); }

  void U8(size_t offset, uint8_t v) {
    if (Fits(offset, 1)) m_bytes[offset] = v;
  }
  void U16(size_t offset, uint16_t v) {
    if (!Fits(offset, 2)) return;
    m_bytes[offset] = static_cast<uint8_t>(v);
    m_bytes[offset + 1] = static_cast<uint8_t>(v >> 8);
  }
  void U32(size_t offset, uint32_t v) {
    if (!Fits(offset, 4)) return;
    for (int i = 0; i < 4; ++i) m_bytes[offset + i] = static_cast<uint8_t>(v >> (8 * i));
  }
  void Bytes(size_t offset, const void* data, size_t count) {
    if (Fits(offset, count) && count) std::memcpy(&m_bytes[offset], data, count);
  }
  // Text into a field of width bytes, cut to at most maxChars characters;
  // the rest of the field stays zero.
  void Text(size_t offset, size_t width, std::string_view text, size_t maxChars) {
    size_t n = text.size();
    if (n > maxChars) n = maxChars;
    if (n > width) n = width;
    Bytes(offset, text.data(), n);
  }

  // Text typed by the player into a field of width bytes, cut at a character
  // boundary of the service's code page so that no half character reaches
  // the server; the rest of the field stays zero.
  void TextField(size_t offset, size_t width, std::string_view text) {
    Bytes(offset, text.data(), CutToCharBoundary(text, width).size());
  }

  const uint8_t* Data() const { return m_bytes.data(); }
  size_t Size() const { return m_bytes.size(); }
  std::vector<uint8_t>& Buffer() { return m_bytes; }

  // Overwrites every byte with zero (for packets that carried a secret).
  void Wipe();

 private:
  bool Fits(size_t offset, size_t count) const {
    return offset <= m_bytes.size() && count <= m_bytes.size() - offset;
  }
  std::vector<uint8_t> m_bytes;
};
