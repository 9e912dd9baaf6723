// Fuzzes splitting texts at charset tags: tag search, per-run conversion, measuring and drawing.
#include "FuzzBoxes.h"
#include "app/ClientInfo.h"
#include "gfx/DrawSurface.h"
#include "gfx/TextDC.h"

#include <cstdint>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UseQuietBoxes();
  static const int kCodePages[] = {949, 932, 936, 950, 1252, 874};
  g_languageFlag = 1;
  g_codePage = size ? kCodePages[data[0] % 6] : 949;
  // An exact-size heap copy with no terminator, so a read past the end is caught.
  std::unique_ptr<char[]> text(new char[size ? size : 1]);
  if (size) std::memcpy(text.get(), data, size);
  const int n = static_cast<int>(size);
  const int tag = FindCharsetTag(text.get(), n);
  if (tag < 0 || tag > n) __builtin_trap();
  if (tag < n && (text[tag] != '|' || tag + 3 > n)) __builtin_trap();

  static CDibSurface surface(32, 16);
  CTextDC dc(&surface);
  dc.SetFont(0, 12, false);
  TextSize extent;
  dc.GetTextExtent(text.get(), n, &extent);
  if (extent.cx < 0 || extent.cy < 0) __builtin_trap();
  dc.TextOutTagged(-4, 2, text.get(), n);
  g_languageFlag = 0;
  dc.TextOutTagged(0, 0, text.get(), n);
  return 0;
}
