// The mouse as the frame loop reads it: position, movement, wheel and button states.
#pragma once

#include <cstdint>
#include <memory>

namespace plat {
class MouseDevice;
class Window;
}  // namespace plat

class CMouse {
 public:
  // Button states per frame.
  enum { kUp = 0, kPressed = 1, kHeld = 2, kReleased = 3, kDoubleClick = 4 };

  CMouse();
  ~CMouse();
  CMouse(const CMouse&) = delete;
  CMouse& operator=(const CMouse&) = delete;

  // Takes the system mouse over the window; on failure reports it and the
  // program goes on without mouse input.
  void Init(plat::Window* window);
  // Takes a given device (tests pass a scripted one).
  void Init(std::unique_ptr<plat::MouseDevice> device);
  // Reads the device once; called once per frame.
  void Update();
  void ResetButtons();
  // Releases the device (shut-down).
  void Unacquire();
  // Acquires (flag non-zero) or releases the device: 1 when there is none.
  int SetAcquire(int flag);

  // The area the position is kept in: the device's screen size.
  void SetScreenSize(int width, int height);
  // The cursor position from the system while the window is inactive.
  void SetPos(int x, int y);

  int GetX() const { return m_x; }
  int GetY() const { return m_y; }
  int GetDX() const { return m_dx; }
  int GetDY() const { return m_dy; }
  int GetDZ() const { return m_dz; }
  int GetLBtn() const { return m_state[0]; }
  int GetRBtn() const { return m_state[1]; }
  int GetButtonState(int index) const { return m_state[index & 1]; }
  int IsSwapped() const { return m_swap; }
  bool HasDevice() const { return m_device != nullptr; }

 private:
  // The device shows the system pointer where this one is drawn when it lets the mouse go.
  void TellDrawnPointer();

  std::unique_ptr<plat::MouseDevice> m_device;
  int m_dx = 0, m_dy = 0;
  int m_x = 0, m_y = 0;
  int m_dz = 0;
  int m_down[2] = {};
  int m_state[2] = {};
  uint32_t m_lastPress[2] = {};
  bool m_pressPending[2] = {};  // a first click waits for its second
  static constexpr uint32_t kDoubleClickTime = 500;
  int m_swap = 0;
  int m_screenWidth = 640, m_screenHeight = 480;
};

extern CMouse g_mouse;

// Acquires or releases g_mouse's device on activation changes: 1 when there
// is no device, else 0.
int SetMouseAcquire(int flag);
