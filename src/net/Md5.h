// MD5 message digest (RFC 1321).
#pragma once

#include <cstdint>

class CMd5 {
 public:
  CMd5() { Init(); }
  void Init();
  // A count of 0 or less adds nothing.
  void Update(const void* data, int count);
  // Pads, writes the 16-byte digest and clears the state.
  void Final(uint8_t digest[16]);
  void Transform(const uint8_t block[64]);

 private:
  uint32_t m_bitCount[2];  // low half first
  uint32_t m_state[4];
  uint8_t m_buffer[64];
};
