// Small text and folder helpers used across the program.
#include "app/Utilities.h"

#include "app/ClientInfo.h"
#include "platform/AsciiCase.h"
#include "platform/HostFolder.h"

#include <climits>
#include <cstring>

// Formats and reads numbers, changes text in place, and lists or removes folders, in functions
// that keep no state between calls. Decimal reading ends in TextToInt, also for typed amounts,
// while hexadecimal text has its own loop. ListFolderFiles reads a host folder and filters its
// entries through MatchPattern. This int form only widens its value for the 64-bit form below.
char* FormatThousands(int value, char* buffer) {
  return FormatThousands(static_cast<int64_t>(value), buffer);
}

char* FormatThousands(int64_t value, char* buffer) {
  // Digits from the right; the magnitude as unsigned so the lowest value is exact.
  uint64_t magnitude = value < 0 ? 0u - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  // The largest magnitude, 9223372036854775808, has 19 digits.
  char digits[20];
  int count = 0;
  // Runs at least once, so that 0 is written as "0".
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude);
  char* out = buffer;
  if (value < 0) *out++ = '-';
  for (int i = count - 1; i >= 0; --i) {
    *out++ = digits[i];
    // Here i digits are still to come, so a comma goes in when that is a multiple of three:
    // 1234567 gets one at i = 6 and i = 3, giving "1,234,567".
    if (i > 0 && i % 3 == 0) *out++ = ',';
  }
  *out = 0;
  return buffer;
}

int TextToInt(const char* text) {
  if (!text) return 0;
  const char* p = text;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  int64_t value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    // Held at one past INT_MAX, so the next multiplication cannot overflow and the lowest int,
    // -2147483648, can still be reached.
    if (value > static_cast<int64_t>(INT_MAX) + 1) value = static_cast<int64_t>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  return static_cast<int>(value);
}

int ParseNumberText(const char* text) {
  if (!text) return 0;
  // Short texts skip the filter and so keep their sign: "-12" gives -12, while "1,234" is filtered
  // to 1234.
  if (std::strlen(text) < 4) return TextToInt(text);
  // Nine digits at most always fit an int; the tenth byte is for the terminator.
  char kept[10];
  size_t n = 0;
  for (const char* p = text; *p && n < 9; ++p)
    if (*p != ',' && *p != '-') kept[n++] = *p;
  kept[n] = 0;
  return TextToInt(kept);
}

uint32_t ParseHexText(const char* text) {
  if (!text) return 0;
  size_t length = std::strlen(text);
  uint32_t value = 0;
  uint32_t weight = 1;
  // Works from the right and stops before the two prefix characters, so a text of two characters
  // or fewer gives 0. An invalid character still takes up a place: "0x1G2" is 256 + 0 + 2 = 258.
  for (size_t i = length; i > 2; --i) {
    char c = text[i - 1];
    uint32_t digit = 0;
    if (c >= '0' && c <= '9')
      digit = static_cast<uint32_t>(c - '0');
    else if (c >= 'A' && c <= 'F')
      digit = static_cast<uint32_t>(c - 'A' + 10);
    else if (c >= 'a' && c <= 'f')
      digit = static_cast<uint32_t>(c - 'a' + 10);
    value += digit * weight;  // wraps past eight digits, as a 32-bit sum does
    weight *= 16;
  }
  return value;
}

void ReplaceFileNameChars(std::string& name) {
  for (char& c : name)
    if (c == '"' || c == '*' || c == '/' || c == ':' || c == '<' || c == '>' || c == '?' || c == '\\' ||
        c == '|')
      c = '_';
}

void LowerCaseText(std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if ((c & 0x80) || c == 0) {
      ++i;  // the next byte is the trail byte of a double-byte character
    } else {
      text[i] = plat::AsciiLower(text[i]);
    }
  }
}

void LowerCaseText(char* text) {
  if (!text) return;
  for (char* p = text; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c & 0x80) {
      if (!p[1]) break;  // a lead byte at the very end has no trail byte
      ++p;
    } else {
      *p = plat::AsciiLower(*p);
    }
  }
}

// As with strrchr, searching for 0 finds the terminator.
const char* StrRChr(const char* text, int c) { return text ? std::strrchr(text, c) : nullptr; }

char* StrRChr(char* text, int c) { return text ? std::strrchr(text, c) : nullptr; }

namespace {

// Wildcard match without backtracking blow-up: "*" any run, "?" one byte.
bool MatchPattern(const std::string& name, const std::string& pattern) {
  // Remembers only the latest "*" and the name position its run has reached. On a mismatch the run
  // grows by one byte and matching resumes after the star: for "abcbc" and "*bc" the first "bc"
  // fails to reach the end, and the run grows until it covers "abc".
  size_t n = 0, p = 0, star = std::string::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() &&
        (pattern[p] == '?' || plat::AsciiLower(pattern[p]) == plat::AsciiLower(name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

// The folder and pattern are joined before being cut at the last slash, so the pattern may carry a
// folder part, and a folder without a closing slash would become part of the mask.
void ListFolderFiles(std::vector<std::string>& names, const std::string& folder, const std::string& pattern) {
  std::string path = folder + pattern;
  size_t slash = path.find_last_of("\\/");
  std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string mask = slash == std::string::npos ? path : path.substr(slash + 1);
  if (mask.empty()) return;
  // The system's search treats "*.*" as every name, also names without a dot.
  if (mask == "*.*") mask = "*";
  std::vector<plat::FolderEntry> entries;
  // No folder part means the current folder.
  if (!plat::ListHostFolder(dir.empty() ? "." : dir, entries)) return;
  for (const plat::FolderEntry& e : entries)
    if (MatchPattern(e.name, mask)) names.push_back(e.name);
}

bool RemoveFolderTree(const std::string& folder) { return plat::RemoveHostTree(folder); }

bool IsSpecialActorId(uint32_t id) {
  if (g_serviceType != 0) return false;
  // 2919553, between the range and the last id, is not included.
  return (id >= 2919549 && id <= 2919552) || id == 2919554;
}
