// The program's error box and its silent diagnostic trace.
#include "app/ErrorMsg.h"

#include "platform/MessageBox.h"

#include <cstdio>

namespace {
void (*g_prepare)() = nullptr;
}  // namespace

void SetErrorMsgPrepare(void (*prepare)()) { g_prepare = prepare; }

int ErrorMsg(const char* text) {
  if (g_prepare) g_prepare();
  return static_cast<int>(plat::ShowMessageBox(text ? text : "", "Error", plat::BoxButtons::Ok));
}

int ErrorMsgInt(int number) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d\n", number);
  return ErrorMsg(buf);
}

void DebugTrace(const char*, ...) {}
