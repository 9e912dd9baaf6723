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

constexpr char kFlags[] = "-+ #0";
bool IsFlag(char c) { return c != 0 && std::strchr(kFlags, c); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The longest field: %, each flag once, two width digits, a point and two precision digits, "ll", the
// conversion and the terminator.
constexpr size_t kFieldSize = 1 + (sizeof kFlags - 1) + 2 + 3 + 2 + 1 + 1;

}  // namespace

size_t FormatMsg(char* out, size_t size, const char* format, const MsgArg* args, size_t count) {
  if (!out || size == 0) return 0;
  out[0] = 0;
  size_t length = 0;
  const MsgArg* next = args;
  const MsgArg* const end = args ? args + count : args;
  for (const char* p = format ? format : ""; *p;) {
    if (*p != '%') {
      const char* start = p;
      while (*p && *p != '%') ++p;
      Append(out, size, &length, start, static_cast<size_t>(p - start));
      continue;
    }
    // A field: %, flags, width and precision of at most two digits each, then the conversion. It is copied
    // without its length modifiers and with each flag once (a flag written again means nothing more), so
    // that the copy, the value's length modifier and the conversion always fit kFieldSize.
    const char* start = p++;
    char field[kFieldSize];
    size_t n = 0;
    field[n++] = '%';
    for (; IsFlag(*p); ++p)
      if (!std::memchr(field + 1, *p, n - 1)) field[n++] = *p;
    for (int i = 0; i < 2 && IsDigit(*p); ++i) field[n++] = *p++;
    if (*p == '.') {
      field[n++] = *p++;
      for (int i = 0; i < 2 && IsDigit(*p); ++i) field[n++] = *p++;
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
    const MsgArg* arg = next != end ? next++ : nullptr;
    if (!arg) continue;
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

size_t FormatMsg(char* out, size_t size, const char* format, std::initializer_list<MsgArg> args) {
  return FormatMsg(out, size, format, args.begin(), args.size());
}

std::string FormatMsg(const char* format, std::initializer_list<MsgArg> args) {
  char buffer[1024];
  const size_t n = FormatMsg(buffer, sizeof buffer, format, args);
  return std::string(buffer, n);
}
