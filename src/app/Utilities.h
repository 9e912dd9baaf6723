// Small text and folder helpers used across the program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes value as decimal text with "," between groups of three digits
// ("-1,234"). The buffer must hold at least 15 bytes. Returns buffer.
char* FormatThousands(int value, char* buffer);
// The same for totals beyond 32 bits; the buffer must hold at least 27 bytes.
char* FormatThousands(int64_t value, char* buffer);

// The value of a typed amount: texts of 4 bytes or more lose every "," and
// "-" and are read from their first 9 remaining bytes.
int ParseNumberText(const char* text);

// Hexadecimal digits after a two-character prefix ("0x1F" is 31); a
// character that is not a digit counts as 0 in its position.
uint32_t ParseHexText(const char* text);

// Lower-cases ASCII capitals in place; the second byte of a double-byte
// character (lead byte with the high bit set) is left alone.
void LowerCaseText(std::string& text);
void LowerCaseText(char* text);

// Turns every byte a file name cannot hold (" * / : < > ? \ |) into "_", byte by byte, also inside
// double-byte characters, so that a name from elsewhere never names another folder.
void ReplaceFileNameChars(std::string& name);

// The last occurrence of c in text, or null.
const char* StrRChr(const char* text, int c);
char* StrRChr(char* text, int c);

// atoi with its overflow made safe: leading blanks, a sign, digits; values
// beyond 32 bits are clamped.
int TextToInt(const char* text);

// Appends the names (without the folder) of the entries of folder + pattern,
// where the pattern's "*" and "?" match as the system's file search does,
// without regard to ASCII letter case. Nothing is appended when nothing
// matches or the folder cannot be read.
void ListFolderFiles(std::vector<std::string>& names, const std::string& folder, const std::string& pattern);

// Deletes a folder with everything in it; symbolic links inside are removed,
// never followed. False when something could not be removed.
bool RemoveFolderTree(const std::string& folder);

// On service type 0, the few actor ids that use the special sprite path.
bool IsSpecialActorId(uint32_t id);
