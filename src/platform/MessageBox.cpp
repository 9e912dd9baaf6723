// Blocking message boxes: the system's dialog, or stderr and a scripted answer.
#include "platform/MessageBox.h"

#include "platform/CodePage.h"
#include "platform/Log.h"
#include "platform/MouseDevice.h"

#include <atomic>
#include <cstdio>

namespace plat {

BoxAnswer ScriptedMessageBoxes::Show(std::string_view text, std::string_view caption, BoxButtons buttons) {
  shown.push_back({std::string(text), std::string(caption), buttons});
  if (!quiet) {
    std::string t = DisplayTextToUtf8(text), c = DisplayTextToUtf8(caption);
    LogWarning("[%s] %s", c.c_str(), t.c_str());
  }
  if (!answers.empty()) {
    BoxAnswer a = answers.front();
    answers.pop_front();
    return a;
  }
  return buttons == BoxButtons::YesNo ? BoxAnswer::Yes : BoxAnswer::Ok;
}

namespace {
ScriptedMessageBoxes g_headless;
MessageBoxBackend* g_backend = nullptr;
std::atomic<int> g_shown{0};
}  // namespace

int MessageBoxesShown() { return g_shown.load(); }
void NoteMessageBoxShown() { ++g_shown; }

MessageBoxBackend& MessageBoxes() {
  if (g_backend) return *g_backend;
  static MessageBoxBackend* system = SystemMessageBoxes();
  return system ? *system : g_headless;
}

void SetMessageBoxBackend(MessageBoxBackend* backend) { g_backend = backend; }

BoxAnswer ShowMessageBox(std::string_view text, std::string_view caption, BoxButtons buttons) {
  NoteMessageBoxShown();
  // The box blocks the frame loop: with the game's relative mouse still on, its buttons could not be
  // clicked and only a key would close it.
  const PointerLetGo letGo;
  return MessageBoxes().Show(text, caption, buttons);
}

}  // namespace plat
