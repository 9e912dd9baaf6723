// Small text rules of the game data: underscores, decimal reading, double-byte stepping.
#pragma once

#include <cstddef>

// Whether a byte starts a double-byte character in the configured code page.
bool IsLeadByte(unsigned char byte);
// Copies text into dest (unless they are the same buffer) and turns every
// '_' into a blank, stepping by characters so a trail byte is never changed.
// dest must hold strlen(text) + 1 bytes.
char* UnderscoreToBlank(const char* text, char* dest);
// Decimal value of the leading number (blanks and a sign allowed); 0 when
// there is none or text is null. Saturates instead of overflowing.
int ReadDecimal(const char* text);
// True when text is non-empty and made of the digits 0 to 9 only.
bool IsAllDigits(const char* text);
// True when text is a whole decimal number: blanks, a sign, digits, blanks.
bool IsNumberText(const char* text);
