// Rijndael block cipher with 16-, 24- or 32-byte keys and blocks, in ECB, CBC and CFB modes.
#pragma once

#include <cstddef>
#include <cstdint>

// Errors are returned as false with a reason in LastError(): "Empty key",
// "Incorrect key length", "Incorrect block length", "Object not
// Initialized", "Data not multiple of Block Size". A failed call writes
// nothing.
class CRijndael {
 public:
  enum Mode { kEcb = 0, kCbc = 1, kCfb = 2 };

  CRijndael() = default;
  virtual ~CRijndael();
  CRijndael(const CRijndael&) = delete;
  CRijndael& operator=(const CRijndael&) = delete;

  // The chain (blockLength bytes; null = zeros) becomes the initial and the
  // current chain block.
  bool MakeKey(const uint8_t* key, const uint8_t* chain, int keyLength, int blockLength);
  bool EncryptBlock(const uint8_t* in, uint8_t* out) const;
  bool DecryptBlock(const uint8_t* in, uint8_t* out) const;
  // Length must be a non-zero multiple of the block length. Modes other than
  // CBC and CFB work as ECB. The current chain block carries over between calls.
  bool Encrypt(const uint8_t* in, uint8_t* out, size_t length, int mode);
  bool Decrypt(const uint8_t* in, uint8_t* out, size_t length, int mode);
  // Sets the current chain block back to the initial one.
  void ResetChain();

  int BlockLength() const { return m_blockLength; }
  int Rounds() const { return m_rounds; }
  const char* LastError() const { return m_error; }

 private:
  static constexpr int kMaxRounds = 14;
  static constexpr int kMaxBlock = 32;
  bool Check(size_t length) const;
  void Wipe();

  bool m_initialized = false;
  int m_blockLength = 0;
  int m_rounds = 0;
  uint8_t m_roundKeys[(kMaxRounds + 1) * kMaxBlock] = {};
  uint8_t m_initialChain[kMaxBlock] = {};
  uint8_t m_chain[kMaxBlock] = {};
  mutable const char* m_error = "";
};
