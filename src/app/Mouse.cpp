// The mouse as the frame loop reads it: position, movement, wheel and button states.
#include "app/Mouse.h"

#include "app/ErrorMsg.h"
#include "app/Globals.h"
#include "platform/Clock.h"
#include "platform/MouseDevice.h"
#include "platform/Window.h"

CMouse g_mouse;

CMouse::CMouse() = default;
CMouse::~CMouse() = default;

void CMouse::Init(plat::Window* window) {
  if (!window) {
    ErrorMsg("ErrorMsg :: SetCooperativeLevel(SysMouse)");
    return;
  }
  auto device = plat::CreateSystemMouse(window->NativeHandle());
  if (!device) {
    ErrorMsg("ErrorMsg :: CreateDevice(SysMouse)");
    return;
  }
  Init(std::move(device));
}

void CMouse::Init(std::unique_ptr<plat::MouseDevice> device) {
  m_device = std::move(device);
  if (!m_device) return;
  m_device->Acquire();
  m_x = 320;
  m_y = 240;
  m_down[0] = m_down[1] = 0;
  m_state[0] = m_state[1] = 0;
  m_swap = m_device->ButtonsSwapped() ? 1 : 0;
  TellDrawnPointer();
}

void CMouse::TellDrawnPointer() {
  if (m_device) m_device->SetDrawnPointer(m_x, m_y, m_screenWidth, m_screenHeight);
}

void CMouse::Update() {
  if (!m_device) return;
  int before[2] = {m_down[0], m_down[1]};
  int now[2] = {before[0], before[1]};
  m_dx = m_dy = m_dz = 0;

  plat::MouseState s;
  bool read = m_device->GetState(s);
  if (!read && g_isActive) {
    m_device->Acquire();
    read = m_device->GetState(s);
  }
  if (read) {
    m_dx = s.dx;
    m_dy = s.dy;
    m_dz = s.dz;
    m_x += m_dx;
    m_y += m_dy;
    if (s.placed && s.width > 0 && s.height > 0) {
      // A pointer that reports positions: the drawn pointer goes where the system's is, and the jump
      // counts as this frame's movement.
      const int x = static_cast<int>(int64_t{s.x} * m_screenWidth / s.width);
      const int y = static_cast<int>(int64_t{s.y} * m_screenHeight / s.height);
      m_dx += x - m_x;
      m_dy += y - m_y;
      m_x = x;
      m_y = y;
    }
    now[0] = s.buttons[0] != 0;
    now[1] = s.buttons[1] != 0;
  }
  if (m_x > m_screenWidth - 1) m_x = m_screenWidth - 1;
  if (m_x < 0) m_x = 0;
  if (m_y > m_screenHeight - 1) m_y = m_screenHeight - 1;
  if (m_y < 0) m_y = 0;
  TellDrawnPointer();

  uint32_t t = plat::TimeMs();
  for (int i = 0; i < 2; ++i) {
    // Movement cancels a pending double click.
    if (m_dx != 0 || m_dy != 0) {
      m_lastPress[i] = t - kDoubleClickTime;
      m_pressPending[i] = false;
    }
    if (!now[i]) {
      m_state[i] = before[i] ? kReleased : kUp;
    } else if (before[i]) {
      m_state[i] = kHeld;
    } else if (m_pressPending[i] && t - m_lastPress[i] < kDoubleClickTime) {
      // Compared as elapsed time, so it holds across the clock's wrap; and
      // only after a real first click, so a press soon after start (clock
      // below 500) is not taken for a double click.
      m_state[i] = kDoubleClick;
      m_lastPress[i] = t - kDoubleClickTime;  // a third click starts a new pair
      m_pressPending[i] = false;
    } else {
      m_state[i] = kPressed;
      m_lastPress[i] = t;
      m_pressPending[i] = true;
    }
    m_down[i] = now[i];
  }
}

void CMouse::ResetButtons() {
  for (int i = 0; i < 2; ++i) {
    m_down[i] = 0;
    m_state[i] = 0;
    m_lastPress[i] = 0;
    m_pressPending[i] = false;
  }
}

void CMouse::Unacquire() {
  if (m_device) m_device->Unacquire();
  m_device.reset();
}

int CMouse::SetAcquire(int flag) {
  if (!m_device) return 1;
  if (flag)
    m_device->Acquire();
  else
    m_device->Unacquire();
  return 0;
}

void CMouse::SetScreenSize(int width, int height) {
  m_screenWidth = width > 0 ? width : 1;
  m_screenHeight = height > 0 ? height : 1;
  TellDrawnPointer();
}

void CMouse::SetPos(int x, int y) {
  m_x = x;
  m_y = y;
  TellDrawnPointer();
}

int SetMouseAcquire(int flag) { return g_mouse.SetAcquire(flag); }
