// Monochrome text faces on FreeType and fontconfig: face choice, glyph cache, measuring and drawing into
// 32-bit pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

struct TextExtent {
  int width = 0;
  int height = 0;
};

// Converts bytes of a code page to UTF-32 into out (reused, grown only).
// A byte sequence that is invalid or cut at the end of the text becomes one
// U+FFFD per bad byte; nothing past length is read. Returns the unit count.
size_t DecodeToUtf32(const char* text, size_t length, int codePage, std::vector<char32_t>* out);

// The family name that stands in for a face name of the original platform
// under a charset ("Arial" -> "Liberation Sans", Korean -> "NanumGothic").
// The name is bytes of the code page of the charset.
std::string SubstituteFamily(const std::string& name, int charset);

class FontImpl;

// One face at one pixel size, drawn without anti-aliasing.
class Font {
 public:
  // Opens the face for the family (bytes as SubstituteFamily takes them)
  // and charset: a face registered in memory under that name first, then
  // the system face fontconfig matches, else the charset's default face.
  // height > 0 is the cell height (ascent + descent) in pixels, < 0 the em
  // height. Null when no face can be opened or the height is 0.
  static std::unique_ptr<Font> Open(const std::string& family, int charset, int height, bool bold);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Width is the sum of the advances, height the cell height.
  TextExtent Measure(const char32_t* text, size_t count);
  // Draws with the top of the cell at y; only glyph pixels are written, as
  // 0xFF000000 | rgb. Pixels outside the surface are clipped. Returns the
  // advance width.
  int Draw(uint32_t* bits, int width, int height, int x, int y, const char32_t* text, size_t count,
           uint32_t rgb);

  // The family name of the face actually opened.
  const std::string& GetFamily() const;
  int GetAscent() const;
  int GetCellHeight() const;
  bool IsBold() const;

 private:
  explicit Font(std::unique_ptr<FontImpl> impl);
  std::unique_ptr<FontImpl> m_impl;
};

// Faces kept in memory under a name (embedded fonts under their file names).
// False when FreeType cannot read the bytes as a font; the name is then not
// registered. A name registered again replaces the earlier face for fonts
// opened afterwards.
bool RegisterMemoryFont(const std::string& name, std::vector<uint8_t> fontBytes);
bool HasMemoryFont(const std::string& name);
void ClearMemoryFonts();

}  // namespace plat
