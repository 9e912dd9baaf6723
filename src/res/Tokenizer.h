// Tokenizer: splits one line into words, quoted texts and nothing after "//".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class CTokenizer {
 public:
  int GetCount() const { return static_cast<int>(m_tokens.size()); }
  // The token at the index; out of range shows the index error and every
  // token of the line, then yields an empty text.
  const std::string& operator[](int index) const;

 private:
  friend void SplitTokens(CTokenizer& tokenizer, std::string_view text);
  std::vector<std::string> m_tokens;
};

// Replaces the tokenizer's tokens by those of the text.
void SplitTokens(CTokenizer& tokenizer, std::string_view text);

// A text read one line at a time, the way a line-reading stream with a
// 1024-byte buffer reads it: a longer line gives its first 1023 bytes and
// fails the stream.
class LineStream {
 public:
  static constexpr size_t kMaxLine = 1023;

  explicit LineStream(std::string_view text) : m_text(text) {}
  bool Ok() const { return !m_failed; }
  // The next line without its line feed; false (and failed) when nothing
  // was left.
  bool ReadLine(std::string_view& line);

 private:
  std::string_view m_text;
  size_t m_pos = 0;
  bool m_failed = false;
};

// Reads one line and splits it.
void ReadTokenLine(LineStream& stream, CTokenizer& tokenizer);
