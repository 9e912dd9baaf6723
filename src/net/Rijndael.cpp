// Rijndael block cipher with 16-, 24- or 32-byte keys and blocks, in ECB, CBC and CFB modes.
#include "net/Rijndael.h"

#include "net/SecureZero.h"

#include <cstring>

namespace {

// Implements Rijndael on a byte state stored column by column, with S-boxes computed once instead
// of listed. MakeKey must succeed first: it expands the key into m_roundKeys and sets the chain
// block. Encrypt and Decrypt then check the length and walk the data block by block through
// EncryptBlock and DecryptBlock. In CBC and CFB both directions advance the same m_chain, so
// ResetChain is needed before decrypting with the object that encrypted, or before starting a new
// message under the same initial chain.
struct Tables {
  uint8_t sbox[256];
  uint8_t inv[256];
  Tables() {
    // The S-box from its definition: multiplicative inverse in GF(2^8),
    // then the affine map.
    uint8_t p = 1, q = 1;
    // Each pass multiplies p by 3 and divides q by 3, so q stays the inverse of p. Powers of 3
    // reach all 255 non-zero values before p returns to 1. The first pass gives p = 3, q = 0xf6
    // and sbox[3] = 0x7b.
    do {
      p = static_cast<uint8_t>(p ^ (p << 1) ^ ((p & 0x80) ? 0x1b : 0));
      q ^= static_cast<uint8_t>(q << 1);
      q ^= static_cast<uint8_t>(q << 2);
      q ^= static_cast<uint8_t>(q << 4);
      if (q & 0x80) q ^= 0x09;
      uint8_t x = static_cast<uint8_t>(q ^ Rotl(q, 1) ^ Rotl(q, 2) ^ Rotl(q, 3) ^ Rotl(q, 4));
      sbox[p] = static_cast<uint8_t>(x ^ 0x63);
    } while (p != 1);
    // Zero has no inverse and is never reached by the loop; its entry is the affine constant
    // alone.
    sbox[0] = 0x63;
    for (int i = 0; i < 256; ++i) inv[sbox[i]] = static_cast<uint8_t>(i);
  }
  static uint8_t Rotl(uint8_t x, int n) { return static_cast<uint8_t>((x << n) | (x >> (8 - n))); }
};

// The tables are built on the first call and shared by all objects afterwards.
const Tables& T() {
  static const Tables tables;
  return tables;
}

// Multiplies by 2 in GF(2^8); a bit shifted out at the top is folded back with 0x1b, so 0x80 gives
// 0x1b.
inline uint8_t XTime(uint8_t x) { return static_cast<uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1b : 0)); }

// Shift-and-add multiplication in GF(2^8), where adding is XOR: Mul(0x80, 3) is 0x80 ^ 0x1b =
// 0x9b.
uint8_t Mul(uint8_t a, uint8_t b) {
  uint8_t r = 0;
  while (b) {
    if (b & 1) r ^= a;
    a = XTime(a);
    b >>= 1;
  }
  return r;
}

// Row shifts by block width in 32-bit columns.
void Shifts(int nb, int s[4]) {
  s[0] = 0;
  s[1] = 1;
  // Only 32-byte blocks, with eight columns, use the wider shifts for rows 2 and 3.
  s[2] = nb == 8 ? 3 : 2;
  s[3] = nb == 8 ? 4 : 3;
}

// XOR undoes itself, so encryption and decryption share this step.
void AddRoundKey(uint8_t* state, const uint8_t* key, int bytes) {
  for (int i = 0; i < bytes; ++i) state[i] ^= key[i];
}

// Row r of column c is at s[r + 4 * c]. Each row is copied first because it is rewritten in place;
// row 0 does not move.
void ShiftRows(uint8_t* s, int nb, bool inverse) {
  int sh[4];
  Shifts(nb, sh);
  uint8_t row[8];
  for (int r = 1; r < 4; ++r) {
    for (int c = 0; c < nb; ++c) row[c] = s[r + 4 * c];
    for (int c = 0; c < nb; ++c) {
      // Adding nb keeps the inverse index from going negative: column 0, shift 3 and four columns
      // give 1.
      int from = inverse ? (c - sh[r] + nb) % nb : (c + sh[r]) % nb;
      s[r + 4 * c] = row[from];
    }
  }
}

void MixColumns(uint8_t* s, int nb, bool inverse) {
  for (int c = 0; c < nb; ++c) {
    uint8_t* col = s + 4 * c;
    // All four bytes are saved first, since each result depends on the whole old column.
    uint8_t a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
    if (!inverse) {
      col[0] = static_cast<uint8_t>(Mul(a0, 2) ^ Mul(a1, 3) ^ a2 ^ a3);
      col[1] = static_cast<uint8_t>(a0 ^ Mul(a1, 2) ^ Mul(a2, 3) ^ a3);
      col[2] = static_cast<uint8_t>(a0 ^ a1 ^ Mul(a2, 2) ^ Mul(a3, 3));
      col[3] = static_cast<uint8_t>(Mul(a0, 3) ^ a1 ^ a2 ^ Mul(a3, 2));
    } else {
      col[0] = static_cast<uint8_t>(Mul(a0, 14) ^ Mul(a1, 11) ^ Mul(a2, 13) ^ Mul(a3, 9));
      col[1] = static_cast<uint8_t>(Mul(a0, 9) ^ Mul(a1, 14) ^ Mul(a2, 11) ^ Mul(a3, 13));
      col[2] = static_cast<uint8_t>(Mul(a0, 13) ^ Mul(a1, 9) ^ Mul(a2, 14) ^ Mul(a3, 11));
      col[3] = static_cast<uint8_t>(Mul(a0, 11) ^ Mul(a1, 13) ^ Mul(a2, 9) ^ Mul(a3, 14));
    }
  }
}

}  // namespace

CRijndael::~CRijndael() { Wipe(); }

void CRijndael::Wipe() {
  SecureZero(m_roundKeys, sizeof m_roundKeys);
  SecureZero(m_initialChain, sizeof m_initialChain);
  SecureZero(m_chain, sizeof m_chain);
}

// All arguments are checked before any member but m_error changes, so a failed call leaves an
// earlier key usable.
bool CRijndael::MakeKey(const uint8_t* key, const uint8_t* chain, int keyLength, int blockLength) {
  if (!key) {
    m_error = "Empty key";
    return false;
  }
  if (keyLength != 16 && keyLength != 24 && keyLength != 32) {
    m_error = "Incorrect key length";
    return false;
  }
  if (blockLength != 16 && blockLength != 24 && blockLength != 32) {
    m_error = "Incorrect block length";
    return false;
  }
  const Tables& t = T();
  int nk = keyLength / 4;
  int nb = blockLength / 4;
  m_blockLength = blockLength;
  // The longer of key and block sets the rounds: 10 when both are 16 bytes, 14 when either is 32.
  m_rounds = (nk > nb ? nk : nb) + 6;
  // One round key for the start and one per round. The largest case, 8 * 15 = 120 words or 480
  // bytes, exactly fills m_roundKeys.
  int words = nb * (m_rounds + 1);
  uint8_t* w = m_roundKeys;
  std::memcpy(w, key, static_cast<size_t>(keyLength));
  uint8_t rcon = 1;
  for (int i = nk; i < words; ++i) {
    uint8_t temp[4];
    std::memcpy(temp, w + 4 * (i - 1), 4);
    if (i % nk == 0) {
      // Rotating by one byte overwrites temp[0] before temp[3] needs it, so the old value is kept.
      uint8_t first = temp[0];
      temp[0] = static_cast<uint8_t>(t.sbox[temp[1]] ^ rcon);
      temp[1] = t.sbox[temp[2]];
      temp[2] = t.sbox[temp[3]];
      temp[3] = t.sbox[first];
      rcon = XTime(rcon);
    } else if (nk > 6 && i % nk == 4) {
      // Only 32-byte keys get this extra substitution, halfway through each group of eight words.
      for (uint8_t& b : temp) b = t.sbox[b];
    }
    for (int j = 0; j < 4; ++j) w[4 * i + j] = static_cast<uint8_t>(w[4 * (i - nk) + j] ^ temp[j]);
  }
  if (chain) {
    std::memcpy(m_initialChain, chain, static_cast<size_t>(blockLength));
  } else {
    std::memset(m_initialChain, 0, sizeof m_initialChain);
  }
  std::memcpy(m_chain, m_initialChain, sizeof m_chain);
  m_initialized = true;
  return true;
}

void CRijndael::ResetChain() { std::memcpy(m_chain, m_initialChain, sizeof m_chain); }

// Works on a local copy, so in and out may be the same buffer. Both must hold BlockLength() bytes.
bool CRijndael::EncryptBlock(const uint8_t* in, uint8_t* out) const {
  if (!m_initialized) {
    m_error = "Object not Initialized";
    return false;
  }
  const Tables& t = T();
  int nb = m_blockLength / 4;
  uint8_t s[kMaxBlock];
  std::memcpy(s, in, static_cast<size_t>(m_blockLength));
  AddRoundKey(s, m_roundKeys, m_blockLength);
  for (int round = 1; round <= m_rounds; ++round) {
    for (int i = 0; i < m_blockLength; ++i) s[i] = t.sbox[s[i]];
    ShiftRows(s, nb, false);
    // The last round leaves out the column mixing, and DecryptBlock relies on that.
    if (round != m_rounds) MixColumns(s, nb, false);
    AddRoundKey(s, m_roundKeys + round * m_blockLength, m_blockLength);
  }
  std::memcpy(out, s, static_cast<size_t>(m_blockLength));
  SecureZero(s, sizeof s);
  return true;
}

bool CRijndael::DecryptBlock(const uint8_t* in, uint8_t* out) const {
  if (!m_initialized) {
    m_error = "Object not Initialized";
    return false;
  }
  const Tables& t = T();
  int nb = m_blockLength / 4;
  uint8_t s[kMaxBlock];
  std::memcpy(s, in, static_cast<size_t>(m_blockLength));
  // Decryption starts with the last round key and walks the key schedule backwards.
  AddRoundKey(s, m_roundKeys + m_rounds * m_blockLength, m_blockLength);
  for (int round = m_rounds - 1; round >= 0; --round) {
    ShiftRows(s, nb, true);
    for (int i = 0; i < m_blockLength; ++i) s[i] = t.inv[s[i]];
    AddRoundKey(s, m_roundKeys + round * m_blockLength, m_blockLength);
    // The key comes off before the columns are unmixed, because encryption mixed first and added
    // the key after. Round 0 removes the initial key, which had no mixing before it.
    if (round != 0) MixColumns(s, nb, true);
  }
  std::memcpy(out, s, static_cast<size_t>(m_blockLength));
  SecureZero(s, sizeof s);
  return true;
}

// An empty input is refused as well as a partial block; no padding is added here.
bool CRijndael::Check(size_t length) const {
  if (!m_initialized) {
    m_error = "Object not Initialized";
    return false;
  }
  if (length == 0 || length % static_cast<size_t>(m_blockLength) != 0) {
    m_error = "Data not multiple of Block Size";
    return false;
  }
  return true;
}

bool CRijndael::Encrypt(const uint8_t* in, uint8_t* out, size_t length, int mode) {
  if (!Check(length)) return false;
  size_t bl = static_cast<size_t>(m_blockLength);
  uint8_t block[kMaxBlock];
  for (size_t off = 0; off < length; off += bl) {
    if (mode == kCbc) {
      for (size_t i = 0; i < bl; ++i) block[i] = static_cast<uint8_t>(in[off + i] ^ m_chain[i]);
      EncryptBlock(block, out + off);
      // The ciphertext just written is chained into the next block, also across calls, so a
      // message may be encrypted in several pieces.
      std::memcpy(m_chain, out + off, bl);
    } else if (mode == kCfb) {
      // CFB encrypts the chain block and XORs the result onto the data, so the data never passes
      // through the cipher itself.
      EncryptBlock(m_chain, block);
      for (size_t i = 0; i < bl; ++i) out[off + i] = static_cast<uint8_t>(in[off + i] ^ block[i]);
      std::memcpy(m_chain, out + off, bl);
    } else {
      EncryptBlock(in + off, out + off);
    }
  }
  SecureZero(block, sizeof block);
  return true;
}

bool CRijndael::Decrypt(const uint8_t* in, uint8_t* out, size_t length, int mode) {
  if (!Check(length)) return false;
  size_t bl = static_cast<size_t>(m_blockLength);
  uint8_t block[kMaxBlock];
  uint8_t cipher[kMaxBlock];
  for (size_t off = 0; off < length; off += bl) {
    std::memcpy(cipher, in + off, bl);  // in and out may be the same buffer
    if (mode == kCbc) {
      DecryptBlock(cipher, block);
      for (size_t i = 0; i < bl; ++i) out[off + i] = static_cast<uint8_t>(block[i] ^ m_chain[i]);
      // The chain needs the ciphertext, which the line above may already have overwritten in the
      // input; hence the saved copy.
      std::memcpy(m_chain, cipher, bl);
    } else if (mode == kCfb) {
      // CFB decryption also uses the forward cipher, because it must rebuild the same XOR mask as
      // Encrypt.
      EncryptBlock(m_chain, block);
      for (size_t i = 0; i < bl; ++i) out[off + i] = static_cast<uint8_t>(cipher[i] ^ block[i]);
      std::memcpy(m_chain, cipher, bl);
    } else {
      DecryptBlock(cipher, out + off);
    }
  }
  // In CBC this held plaintext and in CFB the mask, so it is cleared; cipher held only the input.
  SecureZero(block, sizeof block);
  return true;
}
