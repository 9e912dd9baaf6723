// Writes Embedded OpenType (".eot") files around a TrueType file, for tests, fuzz seeds and sample data.
#include "EotWriter.h"

#include <fstream>
#include <iterator>

namespace {

void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(v & 255);
  out.push_back(v >> 8);
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back((v >> (8 * i)) & 255);
}
void PutString(std::vector<uint8_t>& out, const std::u16string& s) {
  Put16(out, 0);  // padding
  Put16(out, static_cast<uint16_t>(s.size() * 2));
  for (char16_t c : s) Put16(out, c);
}

}  // namespace

std::vector<uint8_t> WriteEot(const std::vector<uint8_t>& font, const EotOptions& o) {
  std::vector<uint8_t> out;
  Put32(out, 0);  // total size, patched below
  Put32(out, static_cast<uint32_t>(font.size()));
  Put32(out, o.version);
  Put32(out, o.xorData ? 0x10000000u : 0u);
  for (int i = 0; i < 10; ++i) out.push_back(0);          // PANOSE
  out.push_back(1);                                       // charset: default
  out.push_back(0);                                       // italic
  Put32(out, 400);                                        // weight
  Put16(out, 0);                                          // embedding permissions: installable
  Put16(out, 0x504C);                                     // magic number
  for (int i = 0; i < 4 + 2 + 1 + 4; ++i) Put32(out, 0);  // unicode and code-page ranges, checksum, reserved
  PutString(out, o.familyName);
  PutString(out, u"Regular");
  PutString(out, u"Version 1.0");
  PutString(out, o.familyName);
  if (o.version >= 0x00020001) {
    std::u16string roots;
    for (const auto& r : o.rootStrings) roots += r + u'\0';
    PutString(out, roots);
  }
  if (o.version == 0x00020002) {
    Put32(out, 0);        // root string checksum
    Put32(out, 0);        // EUDC code page
    PutString(out, u"");  // signature
    Put32(out, 0);        // EUDC flags
    Put32(out, 0);        // EUDC font size
  }
  for (uint8_t b : font) out.push_back(o.xorData ? b ^ 0x50 : b);
  const uint32_t total = static_cast<uint32_t>(out.size());
  for (int i = 0; i < 4; ++i) out[i] = (total >> (8 * i)) & 255;
  return out;
}

std::vector<uint8_t> ReadSystemTestFont() {
  for (const char* path :
       {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf"}) {
    std::ifstream in(path, std::ios::binary);
    if (in) return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  return {};
}
