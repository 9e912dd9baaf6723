// Small text rules of the game data: underscores, decimal reading, double-byte stepping.
#include "session/TextRules.h"

#include "platform/CodePage.h"

#include <climits>
#include <cstring>

// Replaces underscores and reads or recognises decimal numbers in zero-terminated strings. The
// replacement asks IsLeadByte, which consults the code page on each call, where double-byte
// characters begin; the number functions compare plain characters.
bool IsLeadByte(unsigned char byte) {
  switch (plat::GetCodePage()) {
    case 932:
      return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case 936:
    case 949:
    case 950:
    case 1361:
      return byte >= 0x81 && byte <= 0xFE;
    default:
      return false;
  }
}

char* UnderscoreToBlank(const char* text, char* dest) {
  if (!dest) return dest;
  if (!text) {
    dest[0] = 0;
    return dest;
  }
  if (text != dest) std::memmove(dest, text, std::strlen(text) + 1);
  for (char* p = dest; *p;) {
    // In code page 932 the bytes 83 5F are one character whose second byte equals '_'. Testing
    // p[1] keeps a lead byte at the end from stepping over the terminator.
    if (IsLeadByte(static_cast<unsigned char>(*p)) && p[1]) {
      p += 2;
      continue;
    }
    if (*p == '_') *p = ' ';
    ++p;
  }
  return dest;
}

int ReadDecimal(const char* text) {
  if (!text) return 0;
  const char* p = text;
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  long long value = 0;
  while (*p >= '0' && *p <= '9') {
    // Digits stop counting once value reaches 2147483648, so the long long cannot overflow:
    // 99999999999 stops at 9999999999 and is clamped to INT_MAX below.
    if (value < static_cast<long long>(INT_MAX) + 1) value = value * 10 + (*p - '0');
    ++p;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

bool IsAllDigits(const char* text) {
  if (!text || !*text) return false;
  for (const char* p = text; *p; ++p) {
    if (*p < '0' || *p > '9') return false;
  }
  return true;
}

// Stricter than ReadDecimal, which reads "12a" as 12; here the trailing letter makes the result
// false.
bool IsNumberText(const char* text) {
  if (!text) return false;
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  if (*p == '+' || *p == '-') ++p;
  if (*p < '0' || *p > '9') return false;
  while (*p >= '0' && *p <= '9') ++p;
  while (*p == ' ' || *p == '\t') ++p;
  return *p == 0;
}
