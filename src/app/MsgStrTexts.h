// Built-in message texts of the Korean service, by id (UTF-8 here; code page 949 at run time).
#pragma once

#include <cstddef>
#include <cstdint>

struct BuiltinMsg {
  int16_t id;
  const char* text;
};

// In id order.
extern const BuiltinMsg kBuiltinMsgs[];
extern const size_t kBuiltinMsgCount;
