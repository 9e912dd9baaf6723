// The scrambling: the transform's tables, the key schedule and the block patterns.
#include "res/ArchiveCipher.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Sixteen rounds of the same building blocks must give the published DES
// results; this pins every table the one-round transform uses.
uint64_t FullDes(uint64_t key, uint64_t block) {
  uint64_t keys[16];
  kbf::RoundKeys(key, keys);
  uint64_t x = kbf::InitialPermutation(block);
  uint32_t l = static_cast<uint32_t>(x >> 32), r = static_cast<uint32_t>(x);
  for (int i = 0; i < 16; ++i) {
    // Each DES round keeps the right half as the next left half and mixes the old left half with
    // the round function.
    uint32_t next = l ^ kbf::RoundFunction(r, keys[i]);
    l = r;
    r = next;
  }
  // The halves are joined with r on top, which undoes the swap of the sixteenth round. Joined as l
  // then r, the result would not match DES.
  return kbf::FinalPermutation((static_cast<uint64_t>(r) << 32) | l);
}

TEST(ArchiveCipher, TablesMatchPublishedDes) {
  EXPECT_EQ(FullDes(0x133457799BBCDFF1ull, 0x0123456789ABCDEFull), 0x85E813540F0AB405ull);
  EXPECT_EQ(FullDes(0x0E329232EA6D0D73ull, 0x8787878787878787ull), 0x0000000000000000ull);
}

TEST(ArchiveCipher, TransformUndoesItself) {
  uint64_t key = kbf::EntryRoundKey("data\\texture\\a.bmp");
  uint8_t block[8] = {1, 2, 3, 4, 5, 6, 7, 8}, copy[8];
  std::memcpy(copy, block, 8);
  kbf::TransformBlock(block, key);
  EXPECT_NE(std::memcmp(block, copy, 8), 0);
  kbf::TransformBlock(block, key);
  EXPECT_EQ(std::memcmp(block, copy, 8), 0);
}

TEST(ArchiveCipher, EntryKeyDependsOnLowerCaseBaseNameOnly) {
  EXPECT_EQ(kbf::EntryRoundKey("data\\a\\Hero.spr"), kbf::EntryRoundKey("x/hero.SPR"));
  EXPECT_NE(kbf::EntryRoundKey("data\\hero.spr"), kbf::EntryRoundKey("data\\hera.spr"));
  EXPECT_EQ(kbf::EntryRoundKey("data\\"), kbf::EntryRoundKey(""));  // empty base name: pad bytes
}

TEST(ArchiveCipher, MixedCycleFollowsDigitsOfCompressedSize) {
  // The sizes sit on digit boundaries. One or two digits give 1, three and four give the digit
  // count plus 1, five and six give it plus 9, and the seven- and ten-digit sizes give it plus 15.
  // So 10000 has five digits and gives 14.
  struct Case {
    uint32_t size, cycle;
  } cases[] = {{0, 1},      {99, 1},      {100, 4},      {9999, 5},        {10000, 14},
               {12345, 14}, {999999, 15}, {1000000, 22}, {0xFFFFFFFFu, 25}};
  for (const Case& c : cases) EXPECT_EQ(kbf::MixedCycle(c.size), c.cycle) << c.size;
}

TEST(ArchiveCipher, MixedPatternTransformsKeepsAndRearrangesTheRightBlocks) {
  const size_t blocks = 46;
  std::vector<uint8_t> stored(blocks * 8);
  // The eight bytes of a block all differ, so a block whose bytes were moved cannot pass for a
  // copied one.
  for (size_t i = 0; i < stored.size(); ++i) stored[i] = static_cast<uint8_t>(i * 7 + 1);
  uint64_t key = kbf::EntryRoundKey("x.spr");
  std::vector<uint8_t> plain(stored.size());
  kbf::UndoMixed(stored.data(), plain.data(), stored.size(), 14, key);
  for (size_t b = 0; b < blocks; ++b) {
    uint8_t transformed[8];
    std::memcpy(transformed, &stored[b * 8], 8);
    kbf::TransformBlock(transformed, key);
    bool isTransformed = std::memcmp(&plain[b * 8], transformed, 8) == 0;
    bool isCopied = std::memcmp(&plain[b * 8], &stored[b * 8], 8) == 0;
    // Past the first twenty blocks, the multiples of the cycle 14 are transformed: 28 and 42. They
    // are left out of the count that picks blocks to rearrange. Blocks 20 to 26 are seven copies
    // before 27; after that, six copies lie between one rearranged block and the next, giving 35
    // and 43.
    bool wantTransformed = b < 20 || b == 28 || b == 42;
    bool wantRearranged = b == 27 || b == 35 || b == 43;
    EXPECT_EQ(isTransformed, wantTransformed) << "block " << b;
    EXPECT_EQ(isCopied, !wantTransformed && !wantRearranged) << "block " << b;
  }
  std::vector<uint8_t> again(stored.size());
  kbf::ApplyMixed(plain.data(), again.data(), plain.size(), 14, key);
  EXPECT_EQ(again, stored);
}

TEST(ArchiveCipher, HeaderPatternCoversTwentyBlocksAtMost) {
  std::vector<uint8_t> data(23 * 8, 0x5A), original = data;
  kbf::HeaderScramble(data.data(), data.size(), kbf::EntryRoundKey("a.gnd"));
  for (size_t b = 0; b < 23; ++b)
    EXPECT_EQ(std::memcmp(&data[b * 8], &original[b * 8], 8) == 0, b >= 20) << "block " << b;
}

}  // namespace
