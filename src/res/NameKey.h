// Name keys: a file name lower-cased and hashed, the key of archives and caches.
#pragma once

#include "platform/AsciiCase.h"
#include "platform/Unprobed.h"

#include <cstdint>
#include <cstring>
#include <string_view>

struct NameKey {
  static constexpr size_t kNameSize = 252;  // at most 251 bytes of text

  uint32_t hash = 5381;
  char name[kNameSize] = {};

  NameKey() = default;
  explicit NameKey(std::string_view text) { Set(text); }

  // Copies (cut at 251 bytes), lower-cases "A" to "Z" only and hashes the
  // result: hash = hash * 33 + byte, bytes taken as signed 8-bit values.
  QEL_UNPROBED void Set(std::string_view text) {
    size_t n = text.size() < kNameSize - 1 ? text.size() : kNameSize - 1;
    if (const void* zero = n ? std::memchr(text.data(), 0, n) : nullptr)  // the name ends at a zero byte
      n = static_cast<size_t>(static_cast<const char*>(zero) - text.data());
    uint32_t h = 5381;
    for (size_t i = 0; i < n; ++i) {
      const char c = plat::AsciiLower(text[i]);
      name[i] = c;
      h = h * 33u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
    }
    std::memset(name + n, 0, kNameSize - n);
    hash = h;
  }
  std::string_view View() const { return std::string_view(name, strnlen(name, kNameSize)); }

  // By hash, then by the names' bytes (a prefix comes first).
  friend bool operator<(const NameKey& a, const NameKey& b) {
    if (a.hash != b.hash) return a.hash < b.hash;
    return std::strcmp(a.name, b.name) < 0;
  }
  friend bool operator==(const NameKey& a, const NameKey& b) {
    return a.hash == b.hash && std::strcmp(a.name, b.name) == 0;
  }
};
