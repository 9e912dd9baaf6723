// Writes Embedded OpenType (".eot") files around a TrueType file, for tests, fuzz seeds and sample data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct EotOptions {
  uint32_t version = 0x00020001;  // 0x00010000, 0x00020001 or 0x00020002
  bool xorData = false;           // obfuscate the font data with 0x50
  std::u16string familyName = u"Test";
  std::vector<std::u16string> rootStrings;  // sites the font is bound to
};

// The EOT file image carrying the font (uncompressed).
std::vector<uint8_t> WriteEot(const std::vector<uint8_t>& font, const EotOptions& options);
// A TrueType file of the system to wrap (DejaVu Sans), empty when none is found.
std::vector<uint8_t> ReadSystemTestFont();
