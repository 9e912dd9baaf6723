// zlib inflation: exact and bounded whole-buffer inflation, and streams a piece at a time; and the one-call
// deflation into a bounded buffer.
#include "platform/Inflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace {

// compressBound gives the worst-case size for the buffer; compress then sets size to the bytes
// really written, and the rest is cut off.
std::vector<uint8_t> Packed(const std::string& text) {
  uLongf size = compressBound(text.size());
  std::vector<uint8_t> out(size);
  compress(out.data(), &size, reinterpret_cast<const Bytef*>(text.data()), text.size());
  out.resize(size);
  return out;
}

// Starts "row 0;row 919;row 838;". The numbers repeat after 1000 rows, so the text shrinks well,
// and it is long enough to need many of the 1000-byte pieces in the stream test.
std::string Text() {
  std::string s;
  for (int i = 0; i < 5000; ++i) s += "row " + std::to_string(i * 7919 % 1000) + ";";
  return s;
}

TEST(Deflate, FitsTheBoundOrSaysItDoesNot) {
  const std::string text = Text();
  std::vector<uint8_t> packed(text.size());
  size_t made = 0;
  ASSERT_TRUE(plat::DeflateInto(reinterpret_cast<const uint8_t*>(text.data()), text.size(), packed.data(),
                                packed.size(), &made));
  std::vector<uint8_t> back(text.size());
  // Only the first made bytes of packed belong to the stream, so that count and not the buffer's
  // size goes in.
  ASSERT_TRUE(plat::InflateExact(packed.data(), made, back.data(), back.size()));
  EXPECT_EQ(std::string(back.begin(), back.end()), text);
  // Bytes that do not shrink do not fit a buffer of their own size.
  std::vector<uint8_t> noise(64);
  // As 151 is odd, the 64 byte values all differ and offer no repeats to shorten. The zlib header
  // and checksum then push the result past 64 bytes.
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(i * 151 + 7);
  // The limit is the size passed, not the real size of packed, which is far larger. made still
  // holds the earlier count, so the check for 0 shows that a failure resets it.
  EXPECT_FALSE(plat::DeflateInto(noise.data(), noise.size(), packed.data(), noise.size(), &made));
  EXPECT_EQ(made, 0u);
}

TEST(Inflate, ExactSizeOnlyAndPaddingAfterTheStream) {
  const std::string text = Text();
  std::vector<uint8_t> packed = Packed(text);
  // The spare byte keeps the call that asks for text.size() + 1 within the buffer.
  std::vector<uint8_t> out(text.size() + 1);
  ASSERT_TRUE(plat::InflateExact(packed.data(), packed.size(), out.data(), text.size()));
  EXPECT_EQ(std::string(out.begin(), out.begin() + static_cast<long>(text.size())), text);
  // A size that is one too small or one too large fails: the stream must fill the output exactly.
  EXPECT_FALSE(plat::InflateExact(packed.data(), packed.size(), out.data(), text.size() - 1));
  EXPECT_FALSE(plat::InflateExact(packed.data(), packed.size(), out.data(), text.size() + 1));
  packed.insert(packed.end(), 7, 0xAB);  // scrambled entries are padded to whole blocks
  EXPECT_TRUE(plat::InflateExact(packed.data(), packed.size(), out.data(), text.size()));
  // Stepping back over the 7 padding bytes and one more lands on the last byte of the stream, part
  // of its Adler-32 checksum. The data before it still inflates to the right text, so only the
  // checksum can reveal the change.
  packed[packed.size() - 7 - 1] ^= 1;  // the checksum
  EXPECT_FALSE(plat::InflateExact(packed.data(), packed.size(), out.data(), text.size()));
  EXPECT_FALSE(plat::InflateExact(packed.data(), packed.size() / 2, out.data(), text.size()));
}

TEST(Inflate, UpToACapacity) {
  const std::string text = Text();
  const std::vector<uint8_t> packed = Packed(text);
  std::vector<uint8_t> out(text.size() * 2);
  size_t made = 0;
  ASSERT_TRUE(plat::InflateUpTo(packed.data(), packed.size(), out.data(), out.size(), &made));
  EXPECT_EQ(made, text.size());
  // Unlike InflateExact, a larger buffer is fine here and made tells how much was filled, but one
  // byte too few still fails.
  EXPECT_FALSE(plat::InflateUpTo(packed.data(), packed.size(), out.data(), text.size() - 1, &made));
  const std::string junk = "not a zlib stream";
  EXPECT_FALSE(plat::InflateUpTo(reinterpret_cast<const uint8_t*>(junk.data()), junk.size(), out.data(),
                                 out.size(), &made));
}

TEST(Inflate, StreamsInPiecesAndNoticesAnEarlyEnd) {
  const std::string text = Text();
  const std::vector<uint8_t> packed = Packed(text);
  plat::InflateStream stream(packed.data(), packed.size());
  std::string got;
  uint8_t piece[1000];
  size_t made = 0;
  plat::InflateStream::Result rc;
  while ((rc = stream.Next(piece, sizeof piece, &made)) == plat::InflateStream::Result::kMore)
    got.append(reinterpret_cast<char*>(piece), made);
  ASSERT_EQ(rc, plat::InflateStream::Result::kEnd);
  // The last piece arrives together with kEnd, after the loop has stopped, so it is added here.
  // Without this the end of the text would be lost.
  got.append(reinterpret_cast<char*>(piece), made);
  EXPECT_EQ(got, text);

  plat::InflateStream cut(packed.data(), packed.size() / 2);
  // The output does not matter, only how the loop ends: half a stream may give good pieces first,
  // but must finish with kError and not kEnd.
  while ((rc = cut.Next(piece, sizeof piece, &made)) == plat::InflateStream::Result::kMore) {
  }
  EXPECT_EQ(rc, plat::InflateStream::Result::kError);
}

}  // namespace
