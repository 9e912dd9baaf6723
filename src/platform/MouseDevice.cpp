// The mouse read as one relative state per frame: SDL-backed or scripted.
#include "platform/MouseDevice.h"

#include "platform/Events.h"
#include "platform/InputInject.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace plat {

namespace {

// Where the system pointer is over the window, in window pixels; false when the display cannot say or
// the pointer is elsewhere.
bool QuerySystemPointer(SDL_Window* window, int& x, int& y) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  ::Window root = 0, child = 0;
  int rootX = 0, rootY = 0;
  unsigned mask = 0;
  if (!XQueryPointer(info.info.x11.display, info.info.x11.window, &root, &child, &rootX, &rootY, &x, &y,
                     &mask))
    return false;
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  return x >= 0 && y >= 0 && x < w && y < h;
}

class SdlMouse final : public MouseDevice {
 public:
  explicit SdlMouse(SDL_Window* window) : m_window(window) {}

  bool Acquire() override {
    if (SDL_SetRelativeMouseMode(SDL_TRUE) != 0) return false;
    if (!m_acquired) {
      SDL_GetRelativeMouseState(nullptr, nullptr);  // drop motion from before
      int32_t dx = 0, dy = 0;
      uint8_t held = 0;
      TakeInjectedMouse(dx, dy, held);
      OpenWheel(true);
      m_pointerKnown = QuerySystemPointer(m_window, m_pointerX, m_pointerY);
      m_movedBefore = false;
    }
    m_acquired = true;
    return true;
  }
  void Unacquire() override {
    if (m_acquired) SDL_SetRelativeMouseMode(SDL_FALSE);
    m_acquired = false;
    TakeButtonPresses();  // presses while the mouse is elsewhere are not ours
    OpenWheel(false);
  }
  bool GetState(MouseState& out) override {
    if (!m_acquired) return false;
    // The system pointer is asked first: every motion that moved it before the answer has its event
    // queued before the answer, so the pump below (or the last read's) counts it.
    int px = 0, py = 0;
    const bool pointerKnown = QuerySystemPointer(m_window, px, py);
    SDL_PumpEvents();
    int dx = 0, dy = 0;
    Uint32 b = SDL_GetRelativeMouseState(&dx, &dy);
    // A pointer that reports positions (a tablet, a remote desktop, a virtual machine's pointer, a tool
    // that places it) moves the system pointer without any relative motion: the position is taken then.
    // Motion in this read or the last one explains a change (a mouse's accelerated path differs from its
    // raw motion; the drawn pointer keeps to the raw motion).
    const bool moved = dx != 0 || dy != 0;
    out.placed =
        pointerKnown && m_pointerKnown && (px != m_pointerX || py != m_pointerY) && !moved && !m_movedBefore;
    if (out.placed) {
      out.x = px;
      out.y = py;
      SDL_GetWindowSize(m_window, &out.width, &out.height);
    }
    m_pointerKnown = pointerKnown;
    m_pointerX = px;
    m_pointerY = py;
    m_movedBefore = moved;
    // The input script's motion and buttons come on top of the system's.
    int32_t scriptDx = 0, scriptDy = 0;
    uint8_t scriptHeld = 0;
    TakeInjectedMouse(scriptDx, scriptDy, scriptHeld);
    out.dx = dx + scriptDx;
    out.dy = dy + scriptDy;
    out.dz = TakeWheel();
    // A button pressed since the last read counts as down in this read even
    // when it is already up again: the next read then sees the release, so a
    // click shorter than a frame is never lost.
    const uint8_t presses = TakeButtonPresses();
    const Uint32 masks[4] = {SDL_BUTTON_LMASK, SDL_BUTTON_RMASK, SDL_BUTTON_MMASK, SDL_BUTTON_X1MASK};
    for (int i = 0; i < 4; ++i)
      out.buttons[i] = ((b & masks[i]) || (presses & (1u << i)) || (scriptHeld & (1u << i))) ? 0x80 : 0;
    return true;
  }

 private:
  SDL_Window* m_window;
  bool m_acquired = false;
  bool m_pointerKnown = false;  // the system pointer's place at the last read
  int m_pointerX = 0, m_pointerY = 0;
  bool m_movedBefore = false;  // the last read had relative motion
};

// The pointer left as the system has it: reads place the program's pointer where the system's is.
class SdlPointer final : public MouseDevice {
 public:
  explicit SdlPointer(SDL_Window* window) : m_window(window) {}

  bool Acquire() override {
    if (!m_acquired) {
      TakeButtonPresses();  // presses from before are not ours
      OpenWheel(true);
    }
    m_acquired = true;
    return true;
  }
  void Unacquire() override {
    m_acquired = false;
    TakeButtonPresses();
    OpenWheel(false);
  }
  bool GetState(MouseState& out) override {
    if (!m_acquired) return false;
    SDL_PumpEvents();
    int x = 0, y = 0;
    const Uint32 b = SDL_GetMouseState(&x, &y);
    // The display's own answer is taken when it has one: it knows of a pointer placed a moment ago.
    int px = 0, py = 0;
    if (QuerySystemPointer(m_window, px, py)) x = px, y = py;
    out.placed = true;
    out.x = x;
    out.y = y;
    SDL_GetWindowSize(m_window, &out.width, &out.height);
    int32_t scriptDx = 0, scriptDy = 0;
    uint8_t scriptHeld = 0;
    TakeInjectedMouse(scriptDx, scriptDy, scriptHeld);
    out.dx = out.dy = 0;
    out.dz = TakeWheel();
    const uint8_t presses = TakeButtonPresses();
    const Uint32 masks[4] = {SDL_BUTTON_LMASK, SDL_BUTTON_RMASK, SDL_BUTTON_MMASK, SDL_BUTTON_X1MASK};
    for (int i = 0; i < 4; ++i)
      out.buttons[i] = ((b & masks[i]) || (presses & (1u << i)) || (scriptHeld & (1u << i))) ? 0x80 : 0;
    return true;
  }

 private:
  SDL_Window* m_window;
  bool m_acquired = false;
};

}  // namespace

bool WindowHoldsPointer() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  return SDL_GetRelativeMouseMode() || SDL_GetGrabbedWindow() != nullptr;
}

PointerLetGo::PointerLetGo() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  m_relative = SDL_GetRelativeMouseMode() == SDL_TRUE;
  if (m_relative) SDL_SetRelativeMouseMode(SDL_FALSE);
  if (SDL_Window* grabbed = SDL_GetGrabbedWindow()) {
    m_grabbedWindow = SDL_GetWindowID(grabbed);
    SDL_SetWindowGrab(grabbed, SDL_FALSE);
  }
}

PointerLetGo::~PointerLetGo() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  // Taken by id: a window closed while the dialog waited is not touched.
  if (SDL_Window* window = m_grabbedWindow ? SDL_GetWindowFromID(m_grabbedWindow) : nullptr)
    SDL_SetWindowGrab(window, SDL_TRUE);
  if (!m_relative) return;
  SDL_SetRelativeMouseMode(SDL_TRUE);
  SDL_GetRelativeMouseState(nullptr, nullptr);  // the way to the dialog and back is no motion of ours
  TakeButtonPresses();                          // nor are the clicks on it
}

std::unique_ptr<MouseDevice> CreateSystemMouse(NativeWindow* nativeWindow) {
  if (!nativeWindow || !SDL_WasInit(SDL_INIT_VIDEO)) return nullptr;
  return std::make_unique<SdlMouse>(reinterpret_cast<SDL_Window*>(nativeWindow));
}

std::unique_ptr<MouseDevice> CreateSystemPointer(NativeWindow* nativeWindow) {
  if (!nativeWindow || !SDL_WasInit(SDL_INIT_VIDEO)) return nullptr;
  return std::make_unique<SdlPointer>(reinterpret_cast<SDL_Window*>(nativeWindow));
}

bool ScriptedMouse::GetState(MouseState& out) {
  if (!acquired) return false;
  if (states.empty()) {
    out = last;
    out.dx = out.dy = out.dz = 0;
    out.placed = false;
    return true;
  }
  out = last = states.front();
  states.pop_front();
  return true;
}

void ScriptedMouse::Push(int32_t dx, int32_t dy, bool left, bool right, int32_t dz) {
  MouseState s;
  s.dx = dx;
  s.dy = dy;
  s.dz = dz;
  s.buttons[0] = left ? 0x80 : 0;
  s.buttons[1] = right ? 0x80 : 0;
  states.push_back(s);
}

void ScriptedMouse::PushPlaced(int32_t x, int32_t y, int32_t width, int32_t height, bool left) {
  MouseState s;
  s.placed = true;
  s.x = x;
  s.y = y;
  s.width = width;
  s.height = height;
  s.buttons[0] = left ? 0x80 : 0;
  states.push_back(s);
}

}  // namespace plat
