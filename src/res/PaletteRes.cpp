// Palettes "pal": a bare 256-colour table in the device's colour format.
#include "res/PaletteRes.h"

#include "app/ErrorMsg.h"
#include "res/File.h"
#include "res/SprRes.h"

#include <string>

namespace {}  // namespace

void ConvertPaletteColors(uint32_t* dest, const uint8_t* source, int count) {
  for (int i = 0; i < count; ++i) {
    const uint8_t r = source[i * 4], g = source[i * 4 + 1], b = source[i * 4 + 2];
    if (r >= 254 && g <= 3 && b >= 254) {
      dest[i] = 0x0421;
      continue;
    }
    dest[i] = 0x8000u | static_cast<uint32_t>(r >> 3) << 10 | static_cast<uint32_t>(g >> 3) << 5 | (b >> 3);
  }
}

// Sprites drawn with this palette must not keep its colours for a palette made at its address later.
CPaletteRes::~CPaletteRes() { ForgetSpriteData(nullptr, 0, m_pal); }

bool CPaletteRes::Load(const char* path) {
  CFile file;
  if (!file.Open(path, 0)) {
    const std::string text = std::string("CPaletteRes :: Cannot find File : ") + path;
    ErrorMsgFew(text, text);
    return false;
  }
  return Parse(file.GetBuffer(), file.GetLength());
}

bool CPaletteRes::Parse(const uint8_t* buffer, size_t length) {
  // A table shorter than 256 entries is not a palette: refuse it rather than
  // draw with a half-filled table.
  if (length < 1024) return false;
  ForgetSpriteData(nullptr, 0, m_pal);  // refilled in place
  ConvertPaletteColors(m_pal, buffer, 256);
  return true;
}
