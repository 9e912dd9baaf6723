// The forbidden-word list: words from "manner.txt" that texts must not contain.
#include "app/BadWordList.h"

#include "app/ClientInfo.h"
#include "platform/CharStep.h"
#include "session/TextTable.h"

#include <cstring>

CBadWordList g_badWordList;
const char* const kBadWordFile = "manner.txt";

namespace {

// Only the first bytes of a tested text count.
constexpr size_t kMaxTested = 263;

// Lowers the single-byte ASCII capitals, stepping by whole characters so
// that trail bytes of double-byte characters stay as they are.
void LowerAsciiChars(std::string& text) {
  const char* begin = text.c_str();
  const char* end = begin + text.size();
  for (const char* p = begin; p < end;) {
    const char* next = plat::CharNext(g_codePage, p, end);
    if (next == p + 1 && *p >= 'A' && *p <= 'Z')
      text[static_cast<size_t>(p - begin)] = static_cast<char>(*p + 32);
    p = next > p ? next : p + 1;
  }
}

}  // namespace

bool CBadWordList::LoadFile(const char* fileName) {
  TextTableBuffers buffers;
  TextTableRows rows;
  if (!buffers.LoadTextTable(rows, fileName, 1)) return false;
  for (const char* row : rows) {
    if (!row) continue;
    const char* start = row;
    while (*start == ' ' || *start == '\t') ++start;
    size_t length = std::strlen(start);
    while (length > 0 && start[length - 1] == ' ') --length;
    if (length == 0) continue;
    std::string word(start, length);
    LowerAsciiChars(word);
    m_words.push_back(std::move(word));
  }
  return true;
}

bool CBadWordList::HasWord(const char* text) const {
  if (!text || m_words.empty()) return false;
  std::string copy(text, strnlen(text, kMaxTested));
  LowerAsciiChars(copy);
  const char* begin = copy.c_str();
  const char* end = begin + copy.size();
  for (const char* p = begin; p < end;) {
    const size_t left = static_cast<size_t>(end - p);
    for (const std::string& word : m_words)
      if (word.size() <= left && std::memcmp(p, word.data(), word.size()) == 0) return true;
    const char* next = plat::CharNext(g_codePage, p, end);
    p = next > p ? next : p + 1;
  }
  return false;
}
