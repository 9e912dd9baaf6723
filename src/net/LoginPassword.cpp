// Password protection of the login requests: the fixed-key cipher and the salted digest.
#include "net/LoginPassword.h"

#include "app/ClientInfo.h"
#include "net/Md5.h"
#include "net/Rijndael.h"
#include "net/SecureZero.h"
#include "platform/Settings.h"

#include <cstring>
#include <string>

namespace {

// The account server must use the same bytes, so they are deployment
// settings: binary values "KeyValue" and "ChainValue" (16 bytes each) under
// the product key's "\Login" subkey. Without them these defaults apply:
//   key   "Ql7#mK2!vR9@xT4$"
//   chain "cH5^nB8&wZ3*pL6("
constexpr char kLoginSubKey[] = "\\Login";
constexpr uint8_t kDefaultKey[16] = {'Q', 'l', '7', '#', 'm', 'K', '2', '!',
                                     'v', 'R', '9', '@', 'x', 'T', '4', '$'};
constexpr uint8_t kDefaultChain[16] = {'c', 'H', '5', '^', 'n', 'B', '8', '&',
                                       'w', 'Z', '3', '*', 'p', 'L', '6', '('};

void ReadValue(const std::string& key, const char* name, const uint8_t* fallback, uint8_t* out) {
  uint8_t buf[16];
  uint32_t size = sizeof buf;
  if (plat::Settings().QueryValue(key, name, buf, size) && size == sizeof buf) {
    std::memcpy(out, buf, 16);
  } else {
    std::memcpy(out, fallback, 16);
  }
  SecureZero(buf, sizeof buf);
}

}  // namespace

void GetLoginKeyStore(uint8_t store[32]) {
  std::string key = std::string(GetProductKey()) + kLoginSubKey;
  ReadValue(key, "KeyValue", kDefaultKey, store);
  ReadValue(key, "ChainValue", kDefaultChain, store + 16);
}

bool EncryptLoginPassword(const uint8_t* buffer, uint8_t* output, int length) {
  if (length != 16 && length != 24 && length != 32) return false;
  // The key is the first length bytes of the store; the chain starts at the
  // chain value and is zero-padded past the store's end (ECB ignores it).
  uint8_t store[64] = {};
  GetLoginKeyStore(store);
  CRijndael cipher;
  bool ok = cipher.MakeKey(store, store + 16, length, length);
  uint8_t work[128] = {};
  if (ok) ok = cipher.Encrypt(buffer, work, static_cast<size_t>(length), CRijndael::kEcb);
  if (ok) std::memcpy(output, work, static_cast<size_t>(length));
  SecureZero(store, sizeof store);
  SecureZero(work, sizeof work);
  return ok;
}

void MakeSaltedDigest(const uint8_t* salt, size_t saltLength, const char* password, size_t passwordLength,
                      bool passwordFirst, uint8_t digest[16]) {
  CMd5 md5;
  if (passwordFirst) {
    md5.Update(password, static_cast<int>(passwordLength));
    md5.Update(salt, static_cast<int>(saltLength));
  } else {
    md5.Update(salt, static_cast<int>(saltLength));
    md5.Update(password, static_cast<int>(passwordLength));
  }
  md5.Final(digest);
}
