// Tests of the Rijndael cipher: FIPS 197 and known vectors for every block and key size, in ECB, CBC and CFB.
#include "net/Rijndael.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Two lower-case digits per byte, the form in which the vectors are written. b has room for the
// two digits and the terminator.
std::string Hex(const uint8_t* p, size_t n) {
  std::string s;
  char b[3];
  for (size_t i = 0; i < n; ++i) {
    std::snprintf(b, sizeof b, "%02x", p[i]);
    s += b;
  }
  return s;
}

// Key 00 01 02 ..., chain (0xf0 + i % 16) ^ (i / 16), two blocks of plain
// text whose first 16 bytes are 00 11 22 ... ff (the FIPS 197 input), each
// further group of 16 flipped by its index. The first 16 bytes of the three
// 16-byte-block ECB rows are the FIPS 197 appendix C results.
struct Vector {
  // Block and key sizes are in bytes, and the block comes first here, whereas MakeKey takes the
  // key length before the block length.
  int block;
  int key;
  // 0 is ECB, 1 is CBC and 2 is CFB.
  int mode;
  // The expected output for both blocks in hex, so 4 * block digits: 64 for a 16-byte block, 128
  // for a 32-byte one.
  const char* cipher;
};
// One row for each combination of three block sizes, three key sizes and three modes. The chaining
// test below picks rows 0 and 1 by index, so these must stay the 16/16 rows in ECB and CBC.
const Vector kVectors[] = {
    {16, 16, 0, "69c4e0d86a7b0430d8cdb78070b4c55aa9541c06f1c21125e44013531e18f406"},
    {16, 16, 1, "7702fc9b71c63d26a2f09df5c445102a268fe90d58c1fc43171f87c58a0d7c2c"},
    {16, 16, 2, "66b6e5db7007573f1fc874bcffcb4352cf3f62798b02c7b04eebd28f82e6c09f"},
    {16, 24, 0, "dda97ca4864cdfe06eaf70a0ec0d71912338b5561b17d2fbb2b8cccf212107da"},
    {16, 24, 1, "e332288fa5726b29d5e8b9bac5bec7835d160b1cbe64dae0b3d238d310250cda"},
    {16, 24, 2, "2b936a6110a70fe73b409cb93c38460cb5c7ff7260a5fa9ec97241ad10506f90"},
    {16, 32, 0, "8ea2b7ca516745bfeafc49904b49608935885e82c64f7b791d932044771160ca"},
    {16, 32, 1, "f1801e62e61a0b8937d26622c2a5141f5f27df2ba7bd1bf0cbcbb6eaedad3d3d"},
    {16, 32, 2, "9211efbe67c3e6bcd2f04cef8cef8deb890559125711a807f7e1a328966461b5"},
    {24, 16, 0,
     "8309895ce6a97a023b9e0b567fc18d6927ca5fd388006267e1fb7d487ef70841f5946729e5de27b21b982ea35bbe9e7d"},
    {24, 16, 1,
     "5a3946906737b6a4ed48430a2eba579b28fa89210d39235072df6d48db0b371f7475ea1bc7a5bc9de4394b84a2511260"},
    {24, 16, 2,
     "18588a134a5d4fbea5d4b7c4d349b7c03050feb7fe08b4322d761ed2fd252e31e509746fd75a4c9dc23bc64c2d5b1b94"},
    {24, 24, 0,
     "fa52aa843ba6b1edc72f94c81e0e57429b6c082e916b035538210ae6f82e2837277a5d9520bbf065309307cf5d473230"},
    {24, 24, 1,
     "4522d30fdf685b53ae2384607e4d76e8019dfa2103fd994eaf3f27b0d0a5e4742a4d84d12c525e2e2ff4f9fe6340995b"},
    {24, 24, 2,
     "92af4713c403b4e1cb28c53565f591d66db6591a6291c12ad41f8c053fa68c5e5b96eb24e294500b84b687d74ccf061d"},
    {24, 32, 0,
     "96227c4dd0b896cc7d3559ff2654a13b49cb4b74d2aeeab830bcee94b9ef680815d67b17fc81be5874682871ee90e2b1"},
    {24, 32, 1,
     "6f17699ce88aac37fa9240bbe13dca0c73ccc2d5aa7b728bc0138626f0cc909317ef0fa1fc2cc6f43871c8e9e23e555b"},
    {24, 32, 2,
     "df8e9dd2ae6655ed8798b70521e2f4c0f5e728408b2da248520c858cdd88e06eb0f9f2881324d4078feb37cd3a6283d2"},
    {32, 16, 0,
     "cf94a0c5fcf8a91aadb7ef19654ec2d47712d38e6230deb4537dfed5b077253de013025dec27419e4723e1e7ff4c40d9cd5cdc2"
     "22c2cd074c987ed1fdbfc3101"},
    {32, 16, 1,
     "f1f9653461f19507e083d86f2c1d5cd12a9584d555103463b8290a9330e18597598a24c3cb1a315ca951a3bc76a1f3eaac00ed8"
     "4dd3f77645d6f826103d49fa6"},
    {32, 16, 2,
     "b0d365ca0dbbab52a3a26821e757714410eb44ff594846228ea151b2a378f2d25bdf867b4fa1f5adfef5db911b9b3963d72befe"
     "f2c6a97c0bb077bfa3d24fdf0"},
    {32, 24, 0,
     "6fbc9573b6a098a087eaf897c33cdfa06b73dee70c8d6cf219fd513119d4bdb6416fed4b72416c0304f638d3eb8030d638bad5c"
     "878386e514296ee689e7009d0"},
    {32, 24, 1,
     "b38b7a99983f08ff9efa54f3a036b57bbb1515897fcb75266ca9cda7ab8c31536df131e01185573894a53364a9b14b5a9af57ec"
     "44784a6fcebe96e27f02281f5"},
    {32, 24, 2,
     "e5b404431c4545177117a22abb30039d7b637bc45e0276ead574e7e5b90375a62338db904f91e2afd9f018dacad6ab329d8f66d"
     "3a04e0b65c63e745f5d88e079"},
    {32, 32, 0,
     "af94cc32b2354514a7bdc2536ef7969e3aba60ebf269e5713f7befbcb8a859e5014f8785de883a354cc73a2051c5b2d9972faa3"
     "bd9d2ff148c9cb864f7efef8e"},
    {32, 32, 1,
     "3c7f603971bf2e281f988f05b8c732e7ce1c1ee2383ebc33054f8d7a3db364ad15c8d91e6f0dd37ec2b8f1edd0597545632922d"
     "001e3ac66f0b51f161f3d7c78"},
    {32, 32, 2,
     "bb6295cc5b42c567cb04c880f15cc21d13bdaa790d426d2f0d5cb5f17c7e412225afbb26a4e3041bec53479b46622d431242961"
     "36a4bda7e3dc917891434da13"},
};

// Fills the three buffers from the sizes in the row alone. The chain is as long as the block, not
// the key, and the plain text is always two blocks, so that the second block shows whether
// chaining works.
void Inputs(const Vector& v, std::vector<uint8_t>& key, std::vector<uint8_t>& chain,
            std::vector<uint8_t>& plain) {
  key.resize(static_cast<size_t>(v.key));
  for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<uint8_t>(i);
  chain.resize(static_cast<size_t>(v.block));
  // For example chain[1] is 0xf1, while chain[17], which exists only for the longer blocks, is
  // 0xf1 ^ 1 = 0xf0.
  for (size_t i = 0; i < chain.size(); ++i) chain[i] = static_cast<uint8_t>((0xf0 + (i & 15)) ^ (i >> 4));
  plain.resize(static_cast<size_t>(2 * v.block));
  // For example plain[15] is 0x11 * 15 = 0xff and plain[17] is 0x11 ^ 1 = 0x10. The groups are 16
  // bytes long whatever the block size, so with 24-byte blocks the second block starts in the
  // middle of a group.
  for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<uint8_t>((0x11 * (i % 16)) ^ (i / 16));
}

TEST(RijndaelTest, KnownVectorsEncryptAndDecrypt) {
  for (const Vector& v : kVectors) {
    SCOPED_TRACE(testing::Message() << "block " << v.block << " key " << v.key << " mode " << v.mode);
    std::vector<uint8_t> key, chain, plain;
    Inputs(v, key, chain, plain);
    CRijndael enc;
    // The key length goes before the block length. Swapping them would go unnoticed in the rows
    // where both are equal.
    ASSERT_TRUE(enc.MakeKey(key.data(), chain.data(), v.key, v.block));
    std::vector<uint8_t> out(plain.size());
    ASSERT_TRUE(enc.Encrypt(plain.data(), out.data(), out.size(), v.mode));
    EXPECT_EQ(Hex(out.data(), out.size()), v.cipher);

    // Decryption gets an object of its own, keyed afresh, because the chain moves on while
    // encrypting: the second object starts from the same chain as the first did.
    CRijndael dec;
    ASSERT_TRUE(dec.MakeKey(key.data(), chain.data(), v.key, v.block));
    std::vector<uint8_t> back(out.size());
    ASSERT_TRUE(dec.Decrypt(out.data(), back.data(), back.size(), v.mode));
    EXPECT_EQ(back, plain);
  }
}

TEST(RijndaelTest, ChainCarriesOverBetweenCallsAndUnknownModesWorkAsEcb) {
  const Vector& v = kVectors[1];  // 16/16 CBC
  std::vector<uint8_t> key, chain, plain;
  Inputs(v, key, chain, plain);
  CRijndael c;
  ASSERT_TRUE(c.MakeKey(key.data(), chain.data(), 16, 16));
  uint8_t out[32];
  // Two calls of one block each must give what the table has for a single call of two blocks. That
  // holds only if the second call starts from the chain the first one left, not from the chain
  // given to MakeKey.
  ASSERT_TRUE(c.Encrypt(plain.data(), out, 16, CRijndael::kCbc));
  ASSERT_TRUE(c.Encrypt(plain.data() + 16, out + 16, 16, CRijndael::kCbc));
  EXPECT_EQ(Hex(out, 32), v.cipher);

  // Mode 7 is none of the three modes. The chain has moved on by now, yet the result equals the
  // ECB row for the same key and text, since ECB does not use the chain.
  ASSERT_TRUE(c.Encrypt(plain.data(), out, 32, 7));
  EXPECT_EQ(Hex(out, 32), kVectors[0].cipher);
  // Rijndael's round count is the larger of key and block length in 32-bit words, plus 6: here 4 +
  // 6 = 10.
  EXPECT_EQ(c.Rounds(), 10);
}

TEST(RijndaelTest, ErrorsAreReportedAndWriteNothing) {
  uint8_t key[32] = {};
  uint8_t in[48] = {};
  uint8_t out[48];
  CRijndael c;
  // A known fill makes any byte written by a failing call visible in the check at the end.
  std::memset(out, 0xAB, sizeof out);
  // These two calls must come before the first successful MakeKey, as they test an object that has
  // no key yet.
  EXPECT_FALSE(c.Encrypt(in, out, 16, 0));
  EXPECT_STREQ(c.LastError(), "Object not Initialized");
  EXPECT_FALSE(c.EncryptBlock(in, out));
  EXPECT_STREQ(c.LastError(), "Object not Initialized");
  // Each call has one wrong argument: no key at all, then a key of 20 bytes, then a block of 8.
  // The missing chain is not an error, as the successful call below also passes none.
  EXPECT_FALSE(c.MakeKey(nullptr, nullptr, 16, 16));
  EXPECT_STREQ(c.LastError(), "Empty key");
  EXPECT_FALSE(c.MakeKey(key, nullptr, 20, 16));
  EXPECT_STREQ(c.LastError(), "Incorrect key length");
  EXPECT_FALSE(c.MakeKey(key, nullptr, 16, 8));
  EXPECT_STREQ(c.LastError(), "Incorrect block length");
  ASSERT_TRUE(c.MakeKey(key, nullptr, 32, 24));
  // The larger length decides: the 32-byte key has 8 words and the 24-byte block has 6, so 8 + 6 =
  // 14 rounds.
  EXPECT_EQ(c.Rounds(), 14);
  // The block is 24 bytes now. 16 would fit another block size but not this one, and 47 is one
  // byte short of two blocks. 0 is refused with the same message, although it is a multiple.
  for (size_t len : {size_t{0}, size_t{16}, size_t{47}}) {
    EXPECT_FALSE(c.Encrypt(in, out, len, CRijndael::kCbc));
    EXPECT_STREQ(c.LastError(), "Data not multiple of Block Size");
    EXPECT_FALSE(c.Decrypt(in, out, len, CRijndael::kCbc));
  }
  // Covers all the failed calls above at once, as none of them may touch the buffer.
  for (uint8_t b : out) ASSERT_EQ(b, 0xAB);
}

}  // namespace
