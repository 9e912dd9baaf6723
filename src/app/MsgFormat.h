// Message texts with printf-style fields filled from typed values: a table text never decides what is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

// One value for a field: a number or a text.
struct MsgArg {
  MsgArg(int value) : number(value) {}
  MsgArg(unsigned value) : number(value) {}
  MsgArg(long value) : number(value) {}
  MsgArg(unsigned long value) : number(static_cast<int64_t>(value)) {}
  MsgArg(long long value) : number(value) {}
  MsgArg(const char* value) : text(value ? value : ""), isText(true) {}
  MsgArg(const std::string& value) : text(value.c_str()), isText(true) {}

  int64_t number = 0;
  const char* text = nullptr;
  bool isText = false;
};

// Fills the fields %d, %i, %u, %x, %X, %c and %s (with flags, width and precision) and %% from the values
// in order; a number field given a text shows 0, a text field given a number shows its decimal digits, and
// a field without a value shows nothing. Writes at most size - 1 bytes and a terminator; returns the length
// written.
size_t FormatMsg(char* out, size_t size, const char* format, std::initializer_list<MsgArg> args);
// The same with count values in an array.
size_t FormatMsg(char* out, size_t size, const char* format, const MsgArg* args, size_t count);
std::string FormatMsg(const char* format, std::initializer_list<MsgArg> args);
