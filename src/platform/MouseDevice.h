// The mouse read as one relative state per frame: SDL-backed or scripted.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>

namespace plat {

struct MouseState {
  int32_t dx = 0, dy = 0, dz = 0;
  uint8_t buttons[4] = {};  // non-zero while held: left, right, middle, extra
  // Set when the system pointer was placed at (x, y) of the width x height window without relative
  // motion (a tablet, a remote desktop, a virtual machine's pointer, a tool that places it).
  bool placed = false;
  int32_t x = 0, y = 0, width = 0, height = 0;
};

class MouseDevice {
 public:
  virtual ~MouseDevice() = default;
  // Takes the mouse for the window: relative motion, no system cursor.
  virtual bool Acquire() = 0;
  virtual void Unacquire() = 0;
  // The motion since the last read, the buttons now, and where the system
  // pointer was placed when it moved without motion; false while the device
  // is not acquired.
  virtual bool GetState(MouseState& out) = 0;
  // Whether the system swaps the primary and secondary buttons.
  virtual bool ButtonsSwapped() const { return false; }
  // Where the program draws its own pointer: (x, y) of a width x height picture that fills the window.
  // When the device lets the mouse go (a message box, the focus leaving the window), the system pointer
  // shows there, where the player sees the pointer.
  virtual void SetDrawnPointer(int32_t, int32_t, int32_t, int32_t) {}
};

struct NativeWindow;

// Whether a window of the program holds the pointer now: the relative mouse
// (the game's own cursor) or a grab. A dialog of the system cannot be
// clicked while it does.
bool WindowHoldsPointer();

// While alive, a window that holds the pointer lets it go, so that a system
// dialog shown meanwhile takes clicks: the system pointer shows, where the
// program draws its own when the mouse device holds it. It is taken back at
// the end, and what the pointer did meanwhile (motion, presses and releases,
// wheel turns, on the dialog or beside it) is dropped: the program's pointer
// is where it was.
class PointerLetGo {
 public:
  PointerLetGo();
  ~PointerLetGo();
  PointerLetGo(const PointerLetGo&) = delete;
  PointerLetGo& operator=(const PointerLetGo&) = delete;

 private:
  bool m_relative = false;
  bool m_cursorShown = false;    // the system cursor's state before
  uint32_t m_grabbedWindow = 0;  // the grabbing window's id, 0 for none
};

// Where the system pointer is over the window, in window pixels; false when it
// is elsewhere or the display cannot say.
bool SystemPointerOver(NativeWindow* nativeWindow, int& x, int& y);

// The system mouse over the window. Null without video. Its first read that
// finds the system pointer over the window reports it placed there, so that
// the program's pointer starts where the player's is.
std::unique_ptr<MouseDevice> CreateSystemMouse(NativeWindow* nativeWindow);
// The system pointer over the window as the system draws it: never taken (no relative motion, no grab,
// the system cursor stays), every read reports where it is. For a window that draws no pointer of its own.
// Null without video.
std::unique_ptr<MouseDevice> CreateSystemPointer(NativeWindow* nativeWindow);

// A device whose reads come from a queue; a read with the queue empty
// reports no motion and the buttons of the last state.
class ScriptedMouse final : public MouseDevice {
 public:
  bool Acquire() override {
    ++acquireCount;
    acquired = true;
    return acquired;
  }
  void Unacquire() override { acquired = false; }
  bool GetState(MouseState& out) override;
  void Push(int32_t dx, int32_t dy, bool left = false, bool right = false, int32_t dz = 0);
  // A read that finds the pointer placed at (x, y) of a width x height window.
  void PushPlaced(int32_t x, int32_t y, int32_t width, int32_t height, bool left = false);

  std::deque<MouseState> states;
  MouseState last;
  bool acquired = false;
  int acquireCount = 0;
};

}  // namespace plat
