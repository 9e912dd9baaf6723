// Tests of the MD5 digest against the RFC 1321 suite.
#include "net/Md5.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The buffer holds 32 hex digits and the terminator. Each call writes two digits and a zero at s +
// 2 * i; the next call overwrites that zero, and the last one stays at s[32].
std::string Hex(const uint8_t d[16]) {
  char s[33];
  for (int i = 0; i < 16; ++i) std::snprintf(s + 2 * i, 3, "%02x", d[i]);
  return s;
}

TEST(Md5Test, Rfc1321Suite) {
  const struct {
    const char* in;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  // A new CMd5 for each case keeps one digest's state out of the next. The 62 and 80 character
  // inputs need a second 64-byte block, the first of them only because of the padding and the
  // length.
  for (const auto& c : cases) {
    CMd5 md5;
    md5.Update(c.in, static_cast<int>(std::strlen(c.in)));
    uint8_t d[16];
    md5.Final(d);
    EXPECT_EQ(Hex(d), c.digest) << '"' << c.in << '"';
  }
}

TEST(Md5Test, PiecewiseUpdatesMatchOneUpdateAndNonPositiveCountsAddNothing) {
  std::string text(200, 'q');
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
  CMd5 whole;
  whole.Update(text.data(), static_cast<int>(text.size()));
  uint8_t a[16];
  whole.Final(a);
  CMd5 parts;
  size_t pos = 0;
  // The positive steps add up to 200, the length of the text, and stop at 1, 64, 128, 193 and 200:
  // a block filled in two parts, a whole block at once, then a step across a block boundary.
  for (int step : {1, 63, 0, 64, -5, 65, 7}) {
    if (step > 0) {
      parts.Update(text.data() + pos, step);
      pos += static_cast<size_t>(step);
    } else {
      // pos stays put here: cast to size_t, -5 would wrap around.
      parts.Update(text.data() + pos, step);
    }
  }
  EXPECT_EQ(pos, text.size());
  uint8_t b[16];
  parts.Final(b);
  EXPECT_EQ(Hex(a), Hex(b));
}

}  // namespace
