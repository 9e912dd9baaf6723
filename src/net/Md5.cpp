// MD5 message digest (RFC 1321).
#include "net/Md5.h"

#include "net/SecureZero.h"
#include "platform/LittleEndian.h"

#include <cstring>

namespace {

// Computes an MD5 digest over data that may arrive in pieces. Update counts the bits, collects
// bytes in m_buffer and hands each full 64-byte block to Transform, which folds it into m_state;
// Final pads through Update and writes the state out low byte first. The fill level of m_buffer is
// not stored but derived from m_bitCount, so the two must change together.
inline uint32_t Rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
// One row per round of 16 steps; the step number modulo 4 picks the column.
constexpr int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

}  // namespace

void CMd5::Init() {
  m_bitCount[0] = m_bitCount[1] = 0;
  m_state[0] = 0x67452301;
  m_state[1] = 0xefcdab89;
  m_state[2] = 0x98badcfe;
  m_state[3] = 0x10325476;
  std::memset(m_buffer, 0, sizeof m_buffer);
}

void CMd5::Transform(const uint8_t block[64]) {
  uint32_t x[16];
  for (int i = 0; i < 16; ++i) x[i] = plat::ReadLe32(block + 4 * i);
  uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
  for (int i = 0; i < 64; ++i) {
    uint32_t f;
    int g;
    int round = i / 16;
    switch (round) {
      case 0:
        f = (b & c) | (~b & d);
        g = i;
        break;
      case 1:
        f = (d & b) | (~d & c);
        // Each round visits all 16 words in its own order; step 17, for example, takes x[(85 + 1)
        // & 15], which is x[6].
        g = (5 * i + 1) & 15;
        break;
      case 2:
        f = b ^ c ^ d;
        g = (3 * i + 5) & 15;
        break;
      default:
        f = c ^ (b | ~d);
        g = (7 * i) & 15;
        break;
    }
    // The four registers move one place per step: the old d becomes a, and only b receives a newly
    // computed value.
    uint32_t t = d;
    d = c;
    c = b;
    b = b + Rotl(a + f + kSine[i] + x[g], kShift[round][i & 3]);
    a = t;
  }
  m_state[0] += a;
  m_state[1] += b;
  m_state[2] += c;
  m_state[3] += d;
  // The word copy holds message bytes, so it is cleared like the buffer.
  SecureZero(x, sizeof x);
}

void CMd5::Update(const void* data, int count) {
  if (count <= 0 || !data) return;
  const uint8_t* in = static_cast<const uint8_t*>(data);
  size_t len = static_cast<size_t>(count);
  size_t index = (m_bitCount[0] >> 3) & 63;
  uint32_t addBits = static_cast<uint32_t>(len << 3);
  m_bitCount[0] += addBits;
  // An unsigned sum smaller than its addend has wrapped, so a carry goes to the high half. The
  // line below adds the bits that the shift by 3 pushed out of 32 bits.
  if (m_bitCount[0] < addBits) ++m_bitCount[1];
  m_bitCount[1] += static_cast<uint32_t>(len >> 29);
  size_t partLen = 64 - index;
  size_t i = 0;
  if (len >= partLen) {
    std::memcpy(m_buffer + index, in, partLen);
    Transform(m_buffer);
    // The condition holds while at least 64 bytes remain. With 60 bytes buffered and 70 new ones,
    // 4 complete the buffer, 64 are transformed straight from the input and 2 are kept.
    for (i = partLen; i + 63 < len; i += 64) Transform(in + i);
    index = 0;
  }
  std::memcpy(m_buffer + index, in + i, len - i);
}

void CMd5::Final(uint8_t digest[16]) {
  // The length is saved before padding, because Update counts the padding bytes too.
  uint8_t bits[8];
  for (int i = 0; i < 4; ++i) {
    bits[i] = static_cast<uint8_t>(m_bitCount[0] >> (8 * i));
    bits[4 + i] = static_cast<uint8_t>(m_bitCount[1] >> (8 * i));
  }
  static const uint8_t kPad[64] = {0x80};
  size_t index = (m_bitCount[0] >> 3) & 63;
  // Padding ends at byte 56 of a block so that the 8 length bytes complete it: index 55 needs 1
  // byte, index 56 needs 64.
  size_t padLen = index < 56 ? 56 - index : 120 - index;
  Update(kPad, static_cast<int>(padLen));
  Update(bits, 8);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) digest[4 * i + j] = static_cast<uint8_t>(m_state[i] >> (8 * j));
  // The buffer held the password: nothing of it stays behind.
  SecureZero(m_buffer, sizeof m_buffer);
  // This leaves zeros, not the start values, so Init must run before the object digests another
  // message.
  SecureZero(m_state, sizeof m_state);
  m_bitCount[0] = m_bitCount[1] = 0;
}
