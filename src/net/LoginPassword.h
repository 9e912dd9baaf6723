// Password protection of the login requests: the fixed-key cipher and the salted digest.
#pragma once

#include <cstddef>
#include <cstdint>

// Enciphers length bytes (16, 24 or 32) under the deployment's login key
// store; false for another length.
bool EncryptLoginPassword(const uint8_t* buffer, uint8_t* output, int length);

// The 32-byte key store: 16 key bytes then 16 chain bytes, read from the
// settings store (see LoginPassword.cpp for the key and the defaults).
void GetLoginKeyStore(uint8_t store[32]);

// MD5 over salt + password, or password + salt when passwordFirst is set.
void MakeSaltedDigest(const uint8_t* salt, size_t saltLength, const char* password, size_t passwordLength,
                      bool passwordFirst, uint8_t digest[16]);
