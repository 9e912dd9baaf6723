// Stand-in for the message formatter until it reaches this branch: %s, %d and %% from typed values.
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>

// Expands a printf-like format from typed arguments taken in order. Text is held by pointer and
// not copied, so the strings must outlive the FormatMsg call.
struct MsgArg {
  MsgArg(int value) : number(value) {}
  MsgArg(const char* value) : text(value ? value : ""), isText(true) {}
  MsgArg(const std::string& value) : text(value.c_str()), isText(true) {}
  int64_t number = 0;
  const char* text = nullptr;
  bool isText = false;
};

inline std::string FormatMsg(const char* format, std::initializer_list<MsgArg> args) {
  std::string out;
  auto next = args.begin();
  for (const char* p = format ? format : ""; *p; ++p) {
    if (*p != '%') {
      out += *p;
      continue;
    }
    // Flags, width and precision are skipped, not applied: "%05d" with 7 gives "7".
    ++p;
    while (*p && std::string("-+ #0123456789.").find(*p) != std::string::npos) ++p;
    if (!*p) break;
    if (*p == '%') {
      out += '%';
      continue;
    }
    // A specifier with no argument left prints nothing, and the rest of the format is still
    // copied.
    if (next == args.end()) continue;
    if (*p == 's')
      out += next->isText ? next->text : std::to_string(next->number);
    else
      out += next->isText ? std::string("0") : std::to_string(next->number);
    ++next;
  }
  return out;
}
