// Character stepping in multibyte code pages: lead bytes and next/previous character.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

// Whether the byte starts a two-byte character in the code page (932, 936,
// 949, 950, 1361; every other code page is single-byte). Code page 0 means
// the configured one.
bool IsLeadByte(int codePage, uint8_t byte);

// The next character after p in a zero-terminated text: p itself at the
// terminator, p + 2 over a lead byte followed by a non-zero byte, else p + 1.
const char* CharNext(int codePage, const char* p);
// The same within [p, end): never reads at or past end.
const char* CharNext(int codePage, const char* p, const char* end);
// The start of the character before p in the text starting at start; start
// when p is at or before it. Reads only [start, p).
const char* CharPrev(int codePage, const char* start, const char* p);

// The longest prefix of the text, at most maxBytes long, that does not cut a
// two-byte character.
size_t CutAtCharBoundary(int codePage, const char* text, size_t length, size_t maxBytes);

}  // namespace plat
