// Character stepping in multibyte code pages: lead bytes and next/previous character.
#include "platform/CharStep.h"

#include "platform/CodePage.h"

namespace plat {

bool IsLeadByte(int codePage, uint8_t b) {
  if (codePage == 0) codePage = GetCodePage();
  switch (codePage) {
    case 932:
      return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case 936:
    case 949:
    case 950:
      return b >= 0x81 && b <= 0xFE;
    case 1361:
      return (b >= 0x84 && b <= 0xD3) || (b >= 0xD8 && b <= 0xDE) || (b >= 0xE0 && b <= 0xF9);
    default:
      return false;
  }
}

const char* CharNext(int codePage, const char* p) {
  if (!p || *p == 0) return p;
  if (IsLeadByte(codePage, static_cast<uint8_t>(*p)) && p[1] != 0) return p + 2;
  return p + 1;
}

const char* CharNext(int codePage, const char* p, const char* end) {
  if (!p || p >= end) return p;
  if (IsLeadByte(codePage, static_cast<uint8_t>(*p)) && end - p >= 2) return p + 2;
  return p + 1;
}

const char* CharPrev(int codePage, const char* start, const char* p) {
  if (!start || !p || p <= start) return start;
  // Walk forward from the start: only a forward scan knows whether a byte is
  // a lead byte or the trail byte of the character before it.
  const char* q = start;
  for (;;) {
    const char* next = CharNext(codePage, q, p);
    if (next >= p) return q;
    q = next;
  }
}

size_t CutAtCharBoundary(int codePage, const char* text, size_t length, size_t maxBytes) {
  if (length <= maxBytes) return length;
  const char* end = text + length;
  const char* p = text;
  for (;;) {
    const char* next = CharNext(codePage, p, end);
    if (static_cast<size_t>(next - text) > maxBytes) break;
    p = next;
  }
  return static_cast<size_t>(p - text);
}

}  // namespace plat
