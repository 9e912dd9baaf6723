// The archive scrambling: a one-round block transform and the two block patterns.
#include "res/ArchiveCipher.h"

#include "platform/AsciiCase.h"
#include "res/ArchiveScheme.h"

#include <cstring>

namespace kbf {

namespace {

// Scrambles and unscrambles 8-byte blocks with a single DES-style round, using tables built once
// on first use. Keys come from an entry's base name or from a running number, and LastRoundKey
// reduces them to the one round key TransformBlock needs. The pattern functions then decide which
// blocks are transformed, rearranged or copied. Because the transform undoes itself, reading and
// writing share the same code except for the rearranged blocks.
constexpr size_t kHeaderBlocks = 20;

// Table entries count bits from 1 at the most significant end, so entry 58 of a 64-bit input is
// fetched with a right shift of 6.
uint64_t Permute(uint64_t in, int inBits, const uint8_t* table, int outBits) {
  uint64_t out = 0;
  for (int i = 0; i < outBits; ++i) out = (out << 1) | ((in >> (inBits - table[i])) & 1u);
  return out;
}

// Byte-indexed tables so that a permutation of 64 bits costs 8 lookups, and
// the S-boxes merged with the round permutation.
struct Tables {
  uint64_t initial[8][256];
  uint64_t final[8][256];
  uint32_t sp[8][64];
  uint8_t subst[256];
  uint8_t inversePerm[8];

  Tables() {
    uint8_t finalPerm[64];
    // Inverts the initial permutation: its first entry is 58, so finalPerm[57] becomes 1 and the
    // bit returns to its place.
    for (int i = 0; i < 64; ++i) finalPerm[kInitialPerm[i] - 1] = static_cast<uint8_t>(i + 1);
    for (int j = 0; j < 8; ++j) {
      for (int v = 0; v < 256; ++v) {
        uint64_t in = static_cast<uint64_t>(v) << (56 - 8 * j);
        initial[j][v] = Permute(in, 64, kInitialPerm, 64);
        final[j][v] = Permute(in, 64, finalPerm, 64);
      }
    }
    for (int j = 0; j < 8; ++j) {
      for (int v = 0; v < 64; ++v) {
        // The outer two of the six bits choose the row and the middle four the column: v = 45
        // (101101) gives row 3, column 6, index 54.
        int row = ((v >> 4) & 2) | (v & 1);
        int col = (v >> 1) & 15;
        uint32_t s = static_cast<uint32_t>(kSBoxes[j][row * 16 + col]) << (28 - 4 * j);
        sp[j][v] = static_cast<uint32_t>(Permute(s, 32, kRoundPerm, 32));
      }
    }
    // Starts as the identity so that bytes outside the pairs stay unchanged; each pair is entered
    // both ways, which makes the table its own inverse.
    for (int v = 0; v < 256; ++v) subst[v] = static_cast<uint8_t>(v);
    for (const auto& pair : kSubstPairs) {
      subst[pair[0]] = pair[1];
      subst[pair[1]] = pair[0];
    }
    for (int i = 0; i < 8; ++i) inversePerm[kBlockPerm[i]] = static_cast<uint8_t>(i);
  }
};

const Tables& T() {
  static const Tables tables;
  return tables;
}

uint64_t ByTable(const uint64_t (&table)[8][256], uint64_t x) {
  uint64_t out = 0;
  // OR is enough to combine the parts, since a permutation sends each input bit to an output bit
  // of its own.
  for (int j = 0; j < 8; ++j) out |= table[j][(x >> (56 - 8 * j)) & 0xFF];
  return out;
}

uint32_t Digits(uint32_t n) {
  uint32_t d = 1;
  while (n >= 10) {
    n /= 10;
    ++d;
  }
  return d;
}

// A block that is neither transformed nor kept: bytes rearranged, last byte
// substituted (reading direction).
void Rearrange(const uint8_t* in, uint8_t* out) {
  const Tables& t = T();
  for (int i = 0; i < 8; ++i) out[i] = in[kBlockPerm[i]];
  out[7] = t.subst[out[7]];
}

void Unrearrange(const uint8_t* in, uint8_t* out) {
  const Tables& t = T();
  uint8_t tmp[8];
  std::memcpy(tmp, in, 8);
  // The substitution came last in Rearrange, so it has to be undone first, before the bytes move
  // back.
  tmp[7] = t.subst[tmp[7]];
  for (int i = 0; i < 8; ++i) out[i] = tmp[t.inversePerm[i]];
}

template <bool kUndo>
void Mixed(const uint8_t* in, uint8_t* out, size_t length, uint32_t cycle, uint64_t roundKey) {
  size_t blocks = length / 8;
  uint32_t counter = 0;
  for (size_t b = 0; b < blocks; ++b) {
    const uint8_t* src = in + b * 8;
    uint8_t* dst = out + b * 8;
    // The first 20 blocks short-circuit the modulo; beyond them cycle must not be zero.
    // Transformed blocks leave counter alone.
    if (b < kHeaderBlocks || b % cycle == 0) {
      std::memcpy(dst, src, 8);
      TransformBlock(dst, roundKey);
    } else if (counter == 7) {
      if (kUndo)
        Rearrange(src, dst);
      else
        Unrearrange(src, dst);
      // Restarting at 1, not 0, means seven copies precede the first rearranged block but only six
      // each later one. With cycle 5, blocks 29 and 38 are the first two rearranged.
      counter = 1;
    } else {
      std::memcpy(dst, src, 8);
      ++counter;
    }
  }
  // A tail shorter than a block is never stored by the writer; copy it as is.
  if (length > blocks * 8) std::memcpy(out + blocks * 8, in + blocks * 8, length - blocks * 8);
}

}  // namespace

uint64_t LoadBlock(const uint8_t* bytes) {
  uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v = (v << 8) | bytes[i];
  return v;
}

void StoreBlock(uint64_t value, uint8_t* bytes) {
  for (int i = 7; i >= 0; --i) {
    bytes[i] = static_cast<uint8_t>(value);
    value >>= 8;
  }
}

uint64_t InitialPermutation(uint64_t block) { return ByTable(T().initial, block); }
uint64_t FinalPermutation(uint64_t block) { return ByTable(T().final, block); }

uint32_t RoundFunction(uint32_t right, uint64_t roundKey48) {
  const Tables& t = T();
  // The expansion takes six bits around every nibble, wrapping at the ends.
  uint64_t doubled = (static_cast<uint64_t>(right) << 32) | right;
  uint32_t out = 0;
  for (int j = 0; j < 8; ++j) {
    // Group 0 starts at bit 32 and runs into bits 1 to 5 of the second copy; group 7 covers bits
    // 28 to 32 and then bit 1.
    int start = j == 0 ? 32 : 4 * j;  // 1-based bit of doubled
    uint32_t chunk = static_cast<uint32_t>(doubled >> (64 - (start + 5))) & 63u;
    chunk ^= static_cast<uint32_t>(roundKey48 >> (42 - 6 * j)) & 63u;
    out |= t.sp[j][chunk];
  }
  return out;
}

void RoundKeys(uint64_t key, uint64_t out[16]) {
  uint64_t cd = Permute(key, 64, kKeyPerm1, 56);
  uint32_t c = static_cast<uint32_t>(cd >> 28) & 0x0FFFFFFF;
  uint32_t d = static_cast<uint32_t>(cd) & 0x0FFFFFFF;
  for (int r = 0; r < 16; ++r) {
    int s = kKeyShifts[r];
    // The mask drops bits shifted above the 28-bit half; left in, they would spill into the other
    // half when the two are joined.
    c = ((c << s) | (c >> (28 - s))) & 0x0FFFFFFF;
    d = ((d << s) | (d >> (28 - s))) & 0x0FFFFFFF;
    out[r] = Permute((static_cast<uint64_t>(c) << 28) | d, 56, kKeyPerm2, 48);
  }
}

uint64_t LastRoundKey(const uint8_t key[8]) {
  uint64_t keys[16];
  RoundKeys(LoadBlock(key), keys);
  return keys[15];
}

void TransformBlock(uint8_t* block, uint64_t roundKey) {
  uint64_t x = InitialPermutation(LoadBlock(block));
  uint32_t left = static_cast<uint32_t>(x >> 32);
  uint32_t right = static_cast<uint32_t>(x);
  // The right half passes through unchanged and the halves are not swapped, so a second call
  // computes the same value and the XOR cancels.
  left ^= RoundFunction(right, roundKey);
  StoreBlock(FinalPermutation((static_cast<uint64_t>(left) << 32) | right), block);
}

// Only the first six characters count, so "sprite1" and "sprite2" share a key, while "ab" is
// repeated as "ababab". A path ending in a slash has an empty base and takes the pad bytes.
uint64_t EntryRoundKey(std::string_view path) {
  size_t slash = path.find_last_of("\\/");
  std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
  uint8_t key[8];
  key[0] = kEntryKeyFirst;
  key[7] = kEntryKeyLast;
  for (size_t i = 0; i < 6; ++i) {
    if (base.empty()) {
      key[1 + i] = kEntryKeyPad[i];
    } else {
      key[1 + i] = static_cast<uint8_t>(plat::AsciiLower(base[i % base.size()]));
    }
  }
  return LastRoundKey(key);
}

NameNumbers::NameNumbers(uint32_t version)
    : m_version(version), m_number(version == 0x101 ? kNameSeq101Start : kNameSeq102Start) {}

// Each call advances the number, so call it exactly once per record, in table order; a skipped
// record would shift every later key. Version 0x101 yields 929, 942, 955 and so on.
uint64_t NameNumbers::NextRoundKey() {
  uint8_t key[8] = {kNameKeyFirst,
                    static_cast<uint8_t>(m_number),
                    static_cast<uint8_t>(m_number >> 8),
                    static_cast<uint8_t>(m_number >> 16),
                    static_cast<uint8_t>(m_number >> 24),
                    kNameKeyMiddle[0],
                    kNameKeyMiddle[1],
                    kNameKeyLast};
  if (m_version == 0x101)
    m_number += kNameSeq101Step;
  else
    m_number = m_number * kNameSeq102Mul + kNameSeq102Add;
  return LastRoundKey(key);
}

// Depends only on the count of decimal digits: 99 gives 1, 1000 gives 5, 12345 gives 14 and
// 1234567 gives 22. The result is at least 1, as Mixed needs for its modulo.
uint32_t MixedCycle(uint32_t compressedSize) {
  uint32_t d = Digits(compressedSize);
  if (d <= 2) return 1;
  if (d <= 4) return d + 1;
  if (d <= 6) return d + 9;
  return d + 15;
}

void UndoMixed(const uint8_t* in, uint8_t* out, size_t length, uint32_t cycle, uint64_t roundKey) {
  Mixed<true>(in, out, length, cycle, roundKey);
}

void ApplyMixed(const uint8_t* in, uint8_t* out, size_t length, uint32_t cycle, uint64_t roundKey) {
  Mixed<false>(in, out, length, cycle, roundKey);
}

void HeaderScramble(uint8_t* data, size_t length, uint64_t roundKey) {
  size_t blocks = length / 8;
  if (blocks > kHeaderBlocks) blocks = kHeaderBlocks;
  for (size_t b = 0; b < blocks; ++b) TransformBlock(data + b * 8, roundKey);
}

// Bytes after the last whole block stay as they are.
void TransformAll(uint8_t* data, size_t length, uint64_t roundKey) {
  for (size_t b = 0; b < length / 8; ++b) TransformBlock(data + b * 8, roundKey);
}

void SwapNibbles(uint8_t* data, size_t length) {
  for (size_t i = 0; i < length; ++i) data[i] = static_cast<uint8_t>((data[i] << 4) | (data[i] >> 4));
}

}  // namespace kbf
