// Window messages from the system (SDL events, quit signals) or from a test script.
#pragma once

#include "platform/Keys.h"

#include <cstdint>
#include <deque>

namespace plat {

class EventSource {
 public:
  virtual ~EventSource() = default;
  // Takes the next message; false when none is waiting. Never blocks.
  virtual bool Poll(Message& out) = 0;
};

// Translates SDL events into window messages: keys with virtual-key codes
// and set-1 scan codes (Alt+key and F10 as system keys), typed text as
// WM_CHAR bytes in the code page (none for Alt+key or Ctrl+key), focus changes as WM_NCACTIVATE,
// WM_ACTIVATE and WM_SETFOCUS/WM_KILLFOCUS, the close button as WM_CLOSE.
// Wheel movement is kept for the mouse device (TakeWheel).
class SdlEventSource final : public EventSource {
 public:
  bool Poll(Message& out) override;

 private:
  enum class TextAlt { None, Left, Right };
  void Translate(const void* sdlEvent);
  bool ShortcutSwallowsText(const char* utf8);
  std::deque<Message> m_pending;
  // The Alt and Ctrl held at the last key press and that key's own character.
  TextAlt m_textAlt = TextAlt::None;
  bool m_textCtrl = false;
  uint32_t m_textKey = 0;
};

// Messages pushed by a test.
class ScriptedEvents final : public EventSource {
 public:
  bool Poll(Message& out) override;
  void Push(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0) {
    queue.push_back({message, wParam, lParam});
  }
  std::deque<Message> queue;
};

// The source in use: SDL's unless a test installs its own (not owned).
EventSource& Events();
void SetEventSource(EventSource* source);

// Next message for the pump: a pending quit signal first (as WM_CLOSE),
// then the event source.
bool PollMessage(Message& out);

// SIGINT and SIGTERM set a flag that the pump turns into WM_CLOSE, so the
// program shuts down in order. Call once, first thing in main.
void InstallQuitSignals();
bool TakeQuitSignal();
// Whether a quit signal waits for the pump (message boxes give way to it).
bool QuitSignalPending();

// Wheel movement seen since the last call (in wheel notches times 120).
int32_t TakeWheel();
// Button presses seen since the last call, one bit per button (0 left,
// 1 right, 2 middle, 3 extra), so that the mouse device reports a click
// whose release came before the next frame read.
void NoteButtonPress(int button);
uint8_t TakeButtonPresses();
// The mouse device opens the wheel when it is acquired and closes it when it
// is released: turns made while closed (the window inactive) are dropped,
// never added on the first active frame. Either way what was kept goes.
void OpenWheel(bool open);
// Puts the press of a key (its unshifted character: a small letter, a digit,
// "-", ...) with the Alt and Ctrl given, the text it typed and its release
// into the system's event queue (tests).
enum class TypedAlt { None, Left, Right };
bool InjectTypedKey(char key, TypedAlt alt, const char* utf8, bool ctrl = false);
// Puts a wheel turn into the system's event queue (tests).
bool InjectWheelEvent(int notches);

// Virtual-key code, set-1 scan code and extended flag of an SDL scan code;
// false for keys the program does not know. Exposed for tests.
struct KeyCodes {
  uint32_t vk = 0;
  uint32_t scan = 0;
  bool extended = false;
};
bool TranslateScancode(int sdlScancode, bool numLock, KeyCodes& out);

}  // namespace plat
