// Blocking message boxes: the system's dialog, or stderr and a scripted answer.
#include "platform/MessageBox.h"

#include "platform/BoxKeyboard.h"
#include "platform/CodePage.h"
#include "platform/Events.h"
#include "platform/Log.h"
#include "platform/MouseDevice.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace plat {

namespace {

constexpr auto kWaitStep = std::chrono::milliseconds(10);
bool (*g_waiter)() = nullptr;

// The answer a box of the buttons takes from a key: Return its first button, Escape its last.
BoxAnswer AnswerOfKey(BoxKey key, BoxButtons buttons) {
  const bool escape = key == BoxKey::Escape;
  switch (buttons) {
    case BoxButtons::OkCancel:
      return escape ? BoxAnswer::Cancel : BoxAnswer::Ok;
    case BoxButtons::YesNo:
      return escape ? BoxAnswer::No : BoxAnswer::Yes;
    case BoxButtons::Ok:
      break;
  }
  return BoxAnswer::Ok;
}

// The answer of the first answering key pressed since the last read; false when none came.
bool KeyAnswer(BoxButtons buttons, BoxAnswer& answer) {
  const BoxKey key = TakeBoxKey();
  if (key == BoxKey::None) return false;
  answer = AnswerOfKey(key, buttons);
  return true;
}

// A headless box that somebody acts on waits for its answer from the keyboard (a quit signal closes it as
// Escape does); false when nobody acts on it, or stops acting before a key answered it.
bool WaitForKeyAnswer(BoxButtons buttons, BoxAnswer& answer) {
  for (bool first = true;; first = false) {
    if (!first) std::this_thread::sleep_for(kWaitStep);
    if (!g_waiter || !g_waiter()) return false;
    if (KeyAnswer(buttons, answer)) return true;
    if (QuitSignalPending()) {
      answer = AnswerOfKey(BoxKey::Escape, buttons);
      return true;
    }
  }
}

}  // namespace

BoxAnswer ScriptedMessageBoxes::Show(std::string_view text, std::string_view caption, BoxButtons buttons) {
  shown.push_back({std::string(text), std::string(caption), buttons});
  if (!quiet) {
    std::string t = DisplayTextToUtf8(text), c = DisplayTextToUtf8(caption);
    LogWarning("[%s] %s", c.c_str(), t.c_str());
  }
  if (BoxAnswer fromKeys = BoxAnswer::Ok; WaitForKeyAnswer(buttons, fromKeys)) return fromKeys;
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

namespace {
bool g_boxWaiting = false;
std::string g_waitingText;
}  // namespace

BoxAnswer ShowMessageBox(std::string_view text, std::string_view caption, BoxButtons buttons) {
  NoteMessageBoxShown();
  // The box blocks the frame loop: with the game's relative mouse still on, its buttons could not be
  // clicked and only a key would close it.
  const PointerLetGo letGo;
  // Keys pressed while it waits are the box's: none is delivered to the game once it is gone.
  const KeyboardToBox keys;
  const bool outer = !g_boxWaiting;
  g_boxWaiting = true;
  g_waitingText.assign(text);
  const BoxAnswer answer = MessageBoxes().Show(text, caption, buttons);
  if (outer) {
    g_boxWaiting = false;
    g_waitingText.clear();
  }
  return answer;
}

bool IsBoxWaiting() { return g_boxWaiting; }
const std::string& WaitingBoxText() { return g_waitingText; }

void SetBoxWaiter(bool (*waiter)()) { g_waiter = waiter; }

bool BoxWaitStep(BoxButtons buttons, BoxAnswer& answer) {
  if (g_waiter) g_waiter();
  return KeyAnswer(buttons, answer);
}

}  // namespace plat
