// The forbidden-word list: words from "manner.txt" that texts must not contain.
#pragma once

#include <string>
#include <vector>

class CBadWordList {
 public:
  // Appends every word of the table file (trimmed, ASCII capitals lowered);
  // loading a file twice appends its words twice. False when the file
  // cannot be read.
  bool LoadFile(const char* fileName);
  // Whether the text (its first 263 bytes) contains a listed word at a
  // character start, ignoring the case of ASCII letters.
  bool HasWord(const char* text) const;
  // The opposite of HasWord.
  bool IsClean(const char* text) const { return !HasWord(text); }
  void Clear() { m_words.clear(); }
  size_t Count() const { return m_words.size(); }

 private:
  std::vector<std::string> m_words;
};

extern CBadWordList g_badWordList;

// The file the session loads the list from, with the message strings.
extern const char* const kBadWordFile;
