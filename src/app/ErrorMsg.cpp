// The program's error box and its diagnostic trace.
#include "app/ErrorMsg.h"

#include "platform/Log.h"
#include "platform/MessageBox.h"

#include <cstdarg>
#include <cstdio>

int ErrorMsg(const char* text) {
  // The device shows the desktop surface first once it exists; a message
  // box over a running frame is otherwise hidden in full screen.
  return static_cast<int>(plat::ShowMessageBox(text ? text : "", "Error", plat::BoxButtons::Ok));
}

int ErrorMsgInt(int number) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d\n", number);
  return ErrorMsg(buf);
}

void DebugTrace(const char* format, ...) {
  va_list args;
  va_start(args, format);
  plat::LogDebugV(format, args);
  va_end(args);
}
