// The program's error box and its diagnostic trace.
#include "app/ErrorMsg.h"

#include "platform/CodePage.h"
#include "platform/Log.h"
#include "platform/MessageBox.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace {
void (*g_prepare)() = nullptr;

// The texts ErrorMsgOnce has shown. The readers run on the main thread and
// on the world's model-loading thread; the mutex guards the set only, never
// the box.
std::mutex g_onceMutex;
std::set<std::string>& ShownOnce() {
  static std::set<std::string> shown;
  return shown;
}
}  // namespace

void SetErrorMsgPrepare(void (*prepare)()) { g_prepare = prepare; }

int ErrorMsg(const char* text) {
  if (g_prepare) g_prepare();
  return static_cast<int>(plat::ShowMessageBox(text ? text : "", "Error", plat::BoxButtons::Ok));
}

bool ErrorMsgOnce(const char* text) {
  const std::string key = text ? text : "";
  bool first = false;
  {
    std::lock_guard lock(g_onceMutex);
    first = ShownOnce().insert(key).second;
  }
  if (!first) {
    std::string_view line = key;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    DebugTrace("%s (shown before)", plat::DisplayTextToUtf8(line).c_str());
    return false;
  }
  ErrorMsg(key.c_str());
  return true;
}

void ForgetShownOnce() {
  std::lock_guard lock(g_onceMutex);
  ShownOnce().clear();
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
