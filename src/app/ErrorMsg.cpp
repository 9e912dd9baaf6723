// The program's error box and its silent diagnostic trace.
#include "app/ErrorMsg.h"

#include "platform/MessageBox.h"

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

void DebugTrace(const char*, ...) {}
