// Tokenizer: splits one line into words, quoted texts and nothing after "//".
#include "res/Tokenizer.h"

#include "app/ErrorMsg.h"

namespace {

bool IsSpace(unsigned char c) { return c < 0x80 && (c == ' ' || (c >= '\t' && c <= '\r')); }

const std::string kNoToken;

}  // namespace

const std::string& CTokenizer::operator[](int index) const {
  if (index >= 0 && index < GetCount()) return m_tokens[static_cast<size_t>(index)];
  // The boxes once per line: a file or a command with the same short line would stop the game again and
  // again. The tokens' boxes count among the few boxes of a stay, so that a long line, or many faulty lines,
  // do not stop it once per token: the tokens past them go to the trace.
  std::string line = "tokenizer index:";
  for (const std::string& token : m_tokens) line += "\n" + token;
  if (!ErrorMsgFew(line, "Error in CTokenizer :: operator []")) return kNoToken;
  for (size_t i = 0; i < m_tokens.size(); ++i)
    ErrorMsgFew(line + "\ntoken " + std::to_string(i), m_tokens[i]);
  return kNoToken;
}

void SplitTokens(CTokenizer& tokenizer, std::string_view text) {
  std::vector<std::string>& tokens = tokenizer.m_tokens;
  tokens.clear();
  if (text.empty()) return;
  enum class State { Word, Quote, Gap } state = State::Word;
  std::string buffer;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (state == State::Gap) {
      if (IsSpace(c)) continue;
      state = State::Word;
    }
    if (state == State::Quote) {
      if (c == '"') {
        tokens.push_back(std::move(buffer));
        buffer.clear();
        state = State::Gap;
      } else {
        buffer.push_back(static_cast<char>(c));
      }
      continue;
    }
    if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') return;  // the rest is a comment
    if (IsSpace(c)) {
      // White space at the very start opens no token.
      if (i != 0) tokens.push_back(std::move(buffer));
      buffer.clear();
      state = State::Gap;
    } else if (c == '"') {
      buffer.clear();
      state = State::Quote;
    } else {
      buffer.push_back(static_cast<char>(c));
    }
  }
  if (state != State::Gap) tokens.push_back(std::move(buffer));
}

bool LineStream::ReadLine(std::string_view& line) {
  if (m_failed) return false;
  if (m_pos >= m_text.size()) {
    m_failed = true;
    return false;
  }
  const size_t start = m_pos;
  while (m_pos < m_text.size() && m_text[m_pos] != '\n' && m_pos - start < kMaxLine) ++m_pos;
  line = m_text.substr(start, m_pos - start);
  if (m_pos < m_text.size() && m_text[m_pos] == '\n') {
    ++m_pos;
  } else if (m_pos < m_text.size()) {
    m_failed = true;  // the line did not fit: it is handled, then reading ends
  }
  return true;
}

void ReadTokenLine(LineStream& stream, CTokenizer& tokenizer) {
  std::string_view line;
  if (!stream.ReadLine(line)) line = {};
  SplitTokens(tokenizer, line);
}
