// Conversion between the configured code page and UTF-8 at the layer's edges.
#pragma once

#include <string>
#include <string_view>

namespace plat {

// The code page that program texts are in (0 = the system default, taken
// as 1252). Set once at start-up from the configuration.
void SetCodePage(int codePage);
int GetCodePage();

// Name of the iconv character set of a Windows code page ("CP949", ...).
std::string CodePageCharset(int codePage);

// The ANSI code page of a character set number (1252 for any other).
int CodePageFromCharset(int charset);

// Converts bytes of the code page to UTF-8. A byte sequence that is not
// valid in the code page is replaced per character with U+FFFD; the rest of
// the text is still converted.
std::string ToUtf8(std::string_view text, int codePage);

// A text the program shows in a system dialog or writes to the log, as UTF-8: text of the configured code
// page, but the data's file names and the program's own Korean texts are code page 949 whatever the
// service, and a text whose only non-ASCII bytes are Hangul of code page 949, a word of two syllables at
// least among them, is read as such under the Western code page (there the same bytes would read as runs
// of accented capitals and signs).
std::string DisplayTextToUtf8(std::string_view text);

// The program's own Korean texts (file names, built-in messages) are written
// in the source as UTF-8; this gives their code page 949 bytes, converted
// once and kept for the whole run.
const char* Cp949(const char* utf8);
std::string FromUtf8(std::string_view utf8, int codePage);

}  // namespace plat
