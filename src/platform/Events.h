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
// WM_CHAR bytes in the code page, focus changes as WM_NCACTIVATE,
// WM_ACTIVATE and WM_SETFOCUS/WM_KILLFOCUS, the close button as WM_CLOSE.
// Wheel movement is kept for the mouse device (TakeWheel).
class SdlEventSource final : public EventSource {
 public:
  bool Poll(Message& out) override;

 private:
  void Translate(const void* sdlEvent);
  std::deque<Message> m_pending;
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

// Wheel movement seen since the last call (in wheel notches times 120).
int32_t TakeWheel();
// Button presses seen since the last call, one bit per button (0 left,
// 1 right, 2 middle, 3 extra), so that the mouse device reports a click
// whose release came before the next frame read.
void NoteButtonPress(int button);
uint8_t TakeButtonPresses();

// Virtual-key code, set-1 scan code and extended flag of an SDL scan code;
// false for keys the program does not know. Exposed for tests.
struct KeyCodes {
  uint32_t vk = 0;
  uint32_t scan = 0;
  bool extended = false;
};
bool TranslateScancode(int sdlScancode, bool numLock, KeyCodes& out);

}  // namespace plat
