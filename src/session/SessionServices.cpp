// What the session calls on other subsystems, as hooks those subsystems set at start-up.
#include "session/SessionServices.h"

#include "app/MsgStrTexts.h"
#include "platform/CodePage.h"

#include <algorithm>

SessionServices g_sessionServices;

namespace {

// The built-in text of a message id, from the one built-in table, or "NO MSG".
const char* BuiltInMsg(int id) {
  const BuiltinMsg* end = kBuiltinMsgs + kBuiltinMsgCount;
  const BuiltinMsg* at =
      std::lower_bound(kBuiltinMsgs, end, id, [](const BuiltinMsg& m, int wanted) { return m.id < wanted; });
  return at != end && at->id == id ? plat::Cp949(at->text) : "NO MSG";
}

}  // namespace

const char* SessionMsgStr(int id) {
  if (g_sessionServices.msgStr) {
    const char* text = g_sessionServices.msgStr(id);
    if (text) return text;
  }
  return BuiltInMsg(id);
}

void NotifySessionWindow(int windowId, int message) {
  if (g_sessionServices.notifyWindow) g_sessionServices.notifyWindow(windowId, message);
}
