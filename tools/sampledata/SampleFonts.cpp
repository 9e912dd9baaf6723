// Sample data: the nine embedded font files the Korean service loads, made from a system font.
#include "EotWriter.h"
#include "SampleData.h"
#include "gfx/FontMgr.h"

#include <cstdio>
#include <string>

void WriteSampleFonts(const std::filesystem::path& dir) {
  const std::vector<uint8_t> ttf = ReadSystemTestFont();
  if (ttf.empty()) {
    std::fprintf(stderr, "no system font to make the embedded fonts from\n");
    return;
  }
  for (const char* name : kEmbeddedFontFiles) {
    EotOptions o;
    o.xorData = true;
    const std::vector<uint8_t> eot = WriteEot(ttf, o);
    WriteFile(dir / "data" / name, std::string(eot.begin(), eot.end()));
  }
}
