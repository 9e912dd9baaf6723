// Text drawing on a 2D surface: font choice by service, charset-tagged runs, measuring.
#pragma once

#include "gfx/DrawSurface.h"

#include <cstddef>
#include <cstdint>

namespace plat {
class Font;
}

struct TextSize {
  int32_t cx = 0;
  int32_t cy = 0;
};

// The position of the first charset tag ("|" and two hex digits) lying
// wholly within the first min(n, strlen(text)) bytes; n when there is none
// or the language flag is off. Reads no byte past the limit.
int FindCharsetTag(const char* text, int n);

// One drawing job on a surface: construct, SetFont, SetTextColor, draw or
// measure, destroy. Colours are 0x00BBGGRR.
class CTextDC {
 public:
  explicit CTextDC(CDrawSurface* surface);
  ~CTextDC();
  CTextDC(const CTextDC&) = delete;
  CTextDC& operator=(const CTextDC&) = delete;

  // Kind 0 picks the service's default kind and size.
  void SetFont(int kind, int size, bool bold);
  void SetTextColor(uint32_t colorRef) { m_color = colorRef; }
  // Draws the text split at its charset tags, runs left to right.
  void TextOutTagged(int x, int y, const char* text, int length);
  // Draws the whole text as one run in the context's charset.
  void TextOut(int x, int y, const char* text, int length);
  // Width and height as TextOutTagged would draw; false without a context.
  bool GetTextExtent(const char* text, int length, TextSize* out);

  bool HasDC() const { return m_dc.bits != nullptr; }
  int GetKind() const { return m_kind; }
  int GetSize() const { return m_size; }
  int GetCharset() const { return m_charset; }
  bool IsBold() const { return m_bold; }
  uint32_t GetTextColor() const { return m_color; }

 private:
  // Draws (bits set) or measures one run; the run's extent.
  TextSize Run(int x, int y, const char* bytes, size_t count, int charset, bool draw);
  TextSize Tagged(int x, int y, const char* text, int length, bool draw);

  SurfacePixels m_dc;
  CDrawSurface* m_surface = nullptr;  // borrowed
  int m_kind = 0;
  int m_size = 12;
  int m_charset = 129;
  bool m_bold = false;
  uint32_t m_color = 0;
  // The font last selected; it draws the runs whose font cannot be made.
  plat::Font* m_selected = nullptr;
};
