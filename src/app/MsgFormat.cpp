// Message texts with printf-style fields filled from typed values: a table text never decides what is read.
#include "app/MsgFormat.h"

#include <cstdio>
#include <cstring>

namespace {

// Appends text to out within size, keeping the terminator.
void Append(char* out, size_t size, size_t* length, const char* text, size_t n) {
  if (*length + 1 >= size) return;
  const size_t room = size - 1 - *length;
  if (n > room) n = room;
  std::memcpy(out + *length, text, n);
  *length += n;
  out[*length] = 0;
}

bool IsFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

size_t FormatMsg(char* out, size_t size, const char* format, std::initializer_list<MsgArg> args) {
  if (!out || size == 0) return 0;
  out[0] = 0;
  size_t length = 0;
  const MsgArg* next = args.begin();
  for (const char* p = format ? format : ""; *p;) {
    if (*p != '%') {
      const char* start = p;
      while (*p && *p != '%') ++p;
      Append(out, size, &length, start, static_cast<size_t>(p - start));
      continue;
    }
    // A field: %, flags, width and precision of at most two digits each, then the conversion.
    const char* start = p++;
    while (IsFlag(*p)) ++p;
    for (int i = 0; i < 2 && IsDigit(*p); ++i) ++p;
    if (*p == '.') {
      ++p;
      for (int i = 0; i < 2 && IsDigit(*p); ++i) ++p;
    }
    while (*p == 'l' || *p == 'h') ++p;
    const char conversion = *p;
    if (conversion == 0) break;
    ++p;
    if (conversion == '%') {
      Append(out, size, &length, "%", 1);
      continue;
    }
    const bool numeric = conversion == 'd' || conversion == 'i' || conversion == 'u' || conversion == 'x' ||
                         conversion == 'X' || conversion == 'c';
    if (!numeric && conversion != 's') {
      // Not a field this formatter fills: shown as it stands.
      Append(out, size, &length, start, static_cast<size_t>(p - start));
      continue;
    }
    const MsgArg* arg = next != args.end() ? next++ : nullptr;
    if (!arg) continue;
    // The field again without length modifiers, with the conversion the value can take.
    char field[16];
    size_t n = 0;
    for (const char* q = start; q < p - 1 && n + 3 < sizeof field; ++q)
      if (*q != 'l' && *q != 'h') field[n++] = *q;
    char piece[512];
    if (conversion == 's') {
      field[n++] = 's';
      field[n] = 0;
      char digits[24];
      if (!arg->isText) std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(arg->number));
      std::snprintf(piece, sizeof piece, field, arg->isText ? arg->text : digits);
    } else {
      const bool isChar = conversion == 'c';
      if (!isChar) field[n++] = 'l', field[n++] = 'l';
      field[n++] = conversion;
      field[n] = 0;
      const long long value = arg->isText ? 0 : static_cast<long long>(arg->number);
      if (isChar)
        std::snprintf(piece, sizeof piece, field, static_cast<int>(value));
      else if (conversion == 'd' || conversion == 'i')
        std::snprintf(piece, sizeof piece, field, value);
      else
        std::snprintf(piece, sizeof piece, field, static_cast<unsigned long long>(value));
    }
    Append(out, size, &length, piece, std::strlen(piece));
  }
  return length;
}

std::string FormatMsg(const char* format, std::initializer_list<MsgArg> args) {
  char buffer[1024];
  const size_t n = FormatMsg(buffer, sizeof buffer, format, args);
  return std::string(buffer, n);
}
