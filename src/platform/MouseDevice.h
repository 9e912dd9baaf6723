// The mouse read as one relative state per frame: SDL-backed or scripted.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>

namespace plat {

struct MouseState {
  int32_t dx = 0, dy = 0, dz = 0;
  uint8_t buttons[4] = {};  // non-zero while held: left, right, middle, extra
};

class MouseDevice {
 public:
  virtual ~MouseDevice() = default;
  // Takes the mouse for the window: relative motion, no system cursor.
  virtual bool Acquire() = 0;
  virtual void Unacquire() = 0;
  // The motion since the last read and the buttons now; false while the
  // device is not acquired.
  virtual bool GetState(MouseState& out) = 0;
  // Whether the system swaps the primary and secondary buttons.
  virtual bool ButtonsSwapped() const { return false; }
};

struct NativeWindow;

// The system mouse over the window. Null without video.
std::unique_ptr<MouseDevice> CreateSystemMouse(NativeWindow* nativeWindow);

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

  std::deque<MouseState> states;
  MouseState last;
  bool acquired = false;
  int acquireCount = 0;
};

}  // namespace plat
