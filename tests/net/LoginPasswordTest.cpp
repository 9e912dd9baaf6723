// Tests of the login password cipher under the key store setting, and of the salted digest.
#include "net/LoginPassword.h"
#include "net/Md5.h"
#include "net/Rijndael.h"
#include "platform/Settings.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Checks the login password cipher by deciphering its output with an independently keyed
// CRijndael, and the salted digest by recomputing it with CMd5. The cipher takes its key from the
// process-wide settings, so the fixture empties them around each test and points them at a
// temporary file. A test that sets no key values therefore runs on the default key store.
constexpr const char* kLoginKey = "Software\\Brisken Soft\\Quelmora\\Login";

class LoginPasswordTest : public testing::Test {
 protected:
  void SetUp() override {
    plat::Settings().Clear();
    plat::Settings().SetPath(m_dir.Path() + "/settings.reg");
  }
  // Runs before m_dir is destroyed, so the settings are emptied while their directory still
  // exists.
  void TearDown() override { plat::Settings().Clear(); }
  TempDir m_dir;
};

std::string Decipher(const uint8_t* sealed, const uint8_t key24[24]) {
  CRijndael c;
  EXPECT_TRUE(c.MakeKey(key24, nullptr, 24, 24));
  uint8_t out[25] = {};
  EXPECT_TRUE(c.Decrypt(sealed, out, 24, CRijndael::kEcb));
  // The explicit length keeps the zero padding in the string, so comparisons cover all 24 bytes.
  return std::string(reinterpret_cast<char*>(out), 24);
}

TEST_F(LoginPasswordTest, DefaultStoreEnciphersTheZeroPaddedFieldAsOneBlock) {
  uint8_t store[32];
  // The store holds 16 key bytes, then 16 chain bytes, so its first 24 bytes can go to Decipher
  // unchanged.
  GetLoginKeyStore(store);
  uint8_t field[24] = {};
  std::memcpy(field, "hunter2", 7);
  uint8_t sealed[24];
  ASSERT_TRUE(EncryptLoginPassword(field, sealed, 24));
  EXPECT_NE(std::memcmp(sealed, field, 24), 0);
  // The key is the 16 key bytes followed by the first 8 chain bytes.
  EXPECT_EQ(Decipher(sealed, store), std::string("hunter2") + std::string(17, '\0'));

  // A full 24-character password has no terminator and is enciphered as it is.
  std::memcpy(field, "abcdefghijklmnopqrstuvwx", 24);
  ASSERT_TRUE(EncryptLoginPassword(field, sealed, 24));
  EXPECT_EQ(Decipher(sealed, store), "abcdefghijklmnopqrstuvwx");
  EXPECT_FALSE(EncryptLoginPassword(field, sealed, 20));
}

TEST_F(LoginPasswordTest, KeyStoreComesFromTheSettings) {
  uint8_t field[24] = {'p', 'w'};
  uint8_t before[24], after[24];
  ASSERT_TRUE(EncryptLoginPassword(field, before, 24));
  uint8_t key[16], chain[16];
  for (int i = 0; i < 16; ++i) {
    key[i] = static_cast<uint8_t>(0x40 + i);
    chain[i] = static_cast<uint8_t>(0x80 + i);
  }
  plat::Settings().SetBinary(kLoginKey, "KeyValue", key, 16);
  plat::Settings().SetBinary(kLoginKey, "ChainValue", chain, 16);
  ASSERT_TRUE(EncryptLoginPassword(field, after, 24));
  EXPECT_NE(std::memcmp(before, after, 24), 0);
  uint8_t key24[24];
  std::memcpy(key24, key, 16);
  // The expected key is 0x40 to 0x4F followed by 0x80 to 0x87.
  std::memcpy(key24 + 16, chain, 8);
  EXPECT_EQ(Decipher(after, key24), std::string("pw") + std::string(22, '\0'));

  // A value of the wrong size is ignored in favour of the default.
  plat::Settings().SetBinary(kLoginKey, "KeyValue", key, 15);
  // The chain value must go too, or its first 8 bytes would still alter the key and the result
  // could not match the default one.
  plat::Settings().DeleteValue(kLoginKey, "ChainValue");
  ASSERT_TRUE(EncryptLoginPassword(field, after, 24));
  EXPECT_EQ(std::memcmp(before, after, 24), 0);
}

TEST_F(LoginPasswordTest, SaltedDigestOrderFollowsTheSwitch) {
  // The zero byte inside the salt shows that the length counts, not a terminator.
  const uint8_t salt[] = {'s', 0, 'l', 't'};
  uint8_t saltFirst[16], passwordFirst[16], expected[16];
  MakeSaltedDigest(salt, 4, "secret", 6, false, saltFirst);
  MakeSaltedDigest(salt, 4, "secret", 6, true, passwordFirst);
  EXPECT_NE(std::memcmp(saltFirst, passwordFirst, 16), 0);
  CMd5 md5;
  md5.Update("secret", 6);
  md5.Update(salt, 4);
  md5.Final(expected);
  EXPECT_EQ(std::memcmp(passwordFirst, expected, 16), 0);
}

}  // namespace
