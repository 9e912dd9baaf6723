// Little-endian field writers shared by the file writers of the tools.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace lebytes {

inline void Put16(std::string& out, uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}
inline void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
inline void PutI32(std::string& out, int32_t v) { Put32(out, static_cast<uint32_t>(v)); }
inline void PutF32(std::string& out, float f) {
  uint32_t v;
  std::memcpy(&v, &f, 4);
  Put32(out, v);
}
// A fixed-size text field: the text cut to the field, zero-padded.
inline void PutText(std::string& out, std::string_view text, size_t fieldSize) {
  std::string field(text.substr(0, fieldSize));
  field.resize(fieldSize, '\0');
  out += field;
}

}  // namespace lebytes
