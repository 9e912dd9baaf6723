// Text drawing on a 2D surface: font choice by service, charset-tagged runs, measuring.
#include "gfx/TextDC.h"

#include "app/ClientInfo.h"
#include "app/Language.h"
#include "gfx/FontMgr.h"
#include "platform/Font.h"
#include "platform/TextInput.h"

#include <cstring>
#include <vector>

namespace {

// The one conversion buffer of every run (main thread only); it only grows.
std::vector<char32_t> g_convertBuffer;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsTagAt(const char* p) { return p[0] == '|' && HexDigit(p[1]) >= 0 && HexDigit(p[2]) >= 0; }

// A length the text really has: never past a terminating zero, never negative.
size_t UsableLength(const char* text, int length) {
  if (!text || length <= 0) return 0;
  return strnlen(text, static_cast<size_t>(length));
}

bool IsTurkishUser() {
  const uint16_t id =
      g_language ? g_language->GetUserLangId() : static_cast<uint16_t>(plat::UserLanguageId() & 0x3FF);
  return id == 31;
}

}  // namespace

int FindCharsetTag(const char* text, int n) {
  if (!g_languageFlag || !text || n <= 0) return n;
  const size_t limit = strnlen(text, static_cast<size_t>(n));
  for (size_t i = 0; i + 3 <= limit; ++i)
    if (IsTagAt(text + i)) return static_cast<int>(i);
  return n;
}

CTextDC::CTextDC(CDrawSurface* surface) : m_surface(surface) {
  if (m_surface && !m_surface->GetDC(&m_dc)) m_dc = {};
}

CTextDC::~CTextDC() {
  if (m_surface && m_dc.bits) m_surface->ReleaseDC(&m_dc);
}

void CTextDC::SetFont(int kind, int size, bool bold) {
  if (kind == 0) {
    switch (g_languageType) {
      case 1:
        if (g_serviceType == 6)
          kind = 8, size += 2;
        else if (g_serviceType == 14)
          kind = 9, size += 3;
        else if (IsTurkishUser())
          kind = 6, size += 3;
        else
          kind = 1, size += 3;
        break;
      case 2:
        kind = 2;
        break;
      case 3:
        kind = 3;
        break;
      case 4:
        kind = 4;
        break;
      case 5:
        kind = 5, size += 3;
        break;
      case 6:
        kind = 7, size += (g_serviceType == 12 || g_serviceType == 18) ? 1 : 3;
        break;
      case 7:
        kind = 10, size += 3;
        break;
      case 11:
        kind = 11, size += 3;
        break;
      default:
        break;
    }
  }
  const FontKindInfo* info = GetFontKindInfo(kind);
  if (info) {
    m_charset = info->charset;
  } else if (kind >= kFirstEmbeddedFontKind && kind <= kLastEmbeddedFontKind) {
    // Embedded faces ship only with the Korean service; elsewhere they keep
    // the text in the service's own code page.
    m_charset = g_languageType == 0 ? 129 : 1;
  } else {
    m_charset = 1;  // the default charset: the configured code page
  }
  m_kind = kind;
  m_size = size;
  m_bold = bold;
}

TextSize CTextDC::Run(int x, int y, const char* bytes, size_t count, int charset, bool draw) {
  TextSize size;
  plat::Font* font = g_fontMgr.GetFont(m_kind, m_size, charset, m_bold);
  if (font) {
    m_selected = font;
  } else {
    // A font that cannot be made is not selected: the one before it draws,
    // and before any, the context's stock font.
    if (!m_selected) m_selected = g_fontMgr.GetStockFont();
    font = m_selected;
  }
  if (!font) return size;
  // An empty run draws nothing but still has the font's height.
  if (count == 0) {
    size.cy = font->GetCellHeight();
    return size;
  }
  const int codePage = charset == 1 ? g_codePage : CodePageFromCharset(static_cast<uint8_t>(charset));
  plat::DecodeToUtf32(bytes, count, codePage, &g_convertBuffer);
  if (draw) {
    const uint32_t rgb = (m_color & 0xFF00) | (m_color & 0xFF) << 16 | ((m_color >> 16) & 0xFF);
    size.cx = font->Draw(m_dc.bits, m_dc.width, m_dc.height, x, y, g_convertBuffer.data(),
                         g_convertBuffer.size(), rgb);
    size.cy = font->GetCellHeight();
  } else {
    const plat::TextExtent e = font->Measure(g_convertBuffer.data(), g_convertBuffer.size());
    size.cx = e.width;
    size.cy = e.height;
  }
  return size;
}

TextSize CTextDC::Tagged(int x, int y, const char* text, int length, bool draw) {
  const size_t n = UsableLength(text, length);
  if (!g_languageFlag) return Run(x, y, text, n, m_charset, draw);
  TextSize total;
  size_t start = 0;
  int charset = m_charset;
  for (;;) {
    // The next tag at or after start.
    size_t tag = start;
    while (tag + 3 <= n && !IsTagAt(text + tag)) ++tag;
    const size_t end = tag + 3 <= n ? tag : n;
    const TextSize s = Run(x + total.cx, y, text + start, end - start, charset, draw);
    total.cx += s.cx;
    if (s.cy > total.cy) total.cy = s.cy;
    if (end == n) break;
    charset = HexDigit(text[tag + 1]) * 16 + HexDigit(text[tag + 2]);
    start = tag + 3;
    if (start == n) break;
  }
  return total;
}

void CTextDC::TextOutTagged(int x, int y, const char* text, int length) {
  if (!m_dc.bits) return;
  Tagged(x, y, text, length, true);
}

void CTextDC::TextOut(int x, int y, const char* text, int length) {
  if (!m_dc.bits) return;
  Run(x, y, text, UsableLength(text, length), m_charset, true);
}

bool CTextDC::GetTextExtent(const char* text, int length, TextSize* out) {
  if (!m_dc.bits || !out) return false;
  *out = Tagged(0, 0, text, length, false);
  return true;
}
