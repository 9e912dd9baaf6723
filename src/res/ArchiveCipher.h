// The archive scrambling: a one-round block transform and the two block patterns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kbf {

// Blocks and keys are 8 bytes read big-endian (the first byte holds bit 1).
uint64_t LoadBlock(const uint8_t* bytes);
void StoreBlock(uint64_t value, uint8_t* bytes);

// Building blocks of the transform, exposed so they can be checked alone.
uint64_t InitialPermutation(uint64_t block);
uint64_t FinalPermutation(uint64_t block);
uint32_t RoundFunction(uint32_t right, uint64_t roundKey48);
void RoundKeys(uint64_t key, uint64_t out[16]);

// The round key the transform uses for an 8-byte key: the last of its 16.
uint64_t LastRoundKey(const uint8_t key[8]);

// One round over one block; applying it twice gives the block back.
void TransformBlock(uint8_t* block, uint64_t roundKey);

// Round key of a data entry, from the base name of its (lower-case) path.
uint64_t EntryRoundKey(std::string_view path);

// Running numbers behind the name keys of table versions 0x101 to 0x103.
class NameNumbers {
 public:
  explicit NameNumbers(uint32_t version);
  // The round key of the next record's name.
  uint64_t NextRoundKey();

 private:
  uint32_t m_version;
  uint32_t m_number;
};

// The cycle of the mixed pattern for an entry's compressed size.
uint32_t MixedCycle(uint32_t compressedSize);

// Mixed pattern over length bytes (a multiple of 8): Undo reads stored
// bytes, Apply makes them. in and out must not overlap.
void UndoMixed(const uint8_t* in, uint8_t* out, size_t length, uint32_t cycle, uint64_t roundKey);
void ApplyMixed(const uint8_t* in, uint8_t* out, size_t length, uint32_t cycle, uint64_t roundKey);

// Header pattern in place: the first 20 whole blocks; undoes itself.
void HeaderScramble(uint8_t* data, size_t length, uint64_t roundKey);
// Every whole block in place (the names of versions 0x101 to 0x103).
void TransformAll(uint8_t* data, size_t length, uint64_t roundKey);

void SwapNibbles(uint8_t* data, size_t length);

}  // namespace kbf
