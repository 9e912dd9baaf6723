// ASCII letter-case folding: only A-Z change, so code-page bytes of other scripts stay as they are.
#pragma once

#include <string>
#include <string_view>

namespace plat {

constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char16_t AsciiLower(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

inline void AsciiLowerInPlace(std::string& text) {
  for (char& c : text) c = AsciiLower(c);
}
inline void AsciiLowerInPlace(char* text) {
  for (; *text; ++text) *text = AsciiLower(*text);
}
inline std::string AsciiLowerCopy(std::string_view text) {
  std::string out(text);
  AsciiLowerInPlace(out);
  return out;
}

}  // namespace plat
