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
};

struct NativeWindow;

// Whether a window of the program holds the pointer now: the relative mouse
// (the game's own cursor) or a grab. A dialog of the system cannot be
// clicked while it does.
bool WindowHoldsPointer();

// While alive, a window that holds the pointer lets it go, so that a system
// dialog shown meanwhile takes clicks; it is taken back at the end, and the
// motion and presses made meanwhile (on the dialog) are dropped.
class PointerLetGo {
 public:
  PointerLetGo();
  ~PointerLetGo();
  PointerLetGo(const PointerLetGo&) = delete;
  PointerLetGo& operator=(const PointerLetGo&) = delete;

 private:
  bool m_relative = false;
  uint32_t m_grabbedWindow = 0;  // the grabbing window's id, 0 for none
};

// The system mouse over the window. Null without video.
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
