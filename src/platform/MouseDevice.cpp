// The mouse read as one relative state per frame: SDL-backed or scripted.
#include "platform/MouseDevice.h"

#include "platform/Events.h"
#include "platform/InputInject.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>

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

class SdlMouse;
// The device that holds the relative mouse now, if any: a message box lets go of the mouse through it.
SdlMouse* g_holder = nullptr;

class SdlMouse final : public MouseDevice {
 public:
  explicit SdlMouse(SDL_Window* window) : m_windowId(SDL_GetWindowID(window)) {}
  ~SdlMouse() override {
    if (g_holder == this) g_holder = nullptr;
  }
  SdlMouse(const SdlMouse&) = delete;
  SdlMouse& operator=(const SdlMouse&) = delete;

  bool Acquire() override {
    if (SDL_SetRelativeMouseMode(SDL_TRUE) != 0) return false;
    if (!m_acquired) {
      SDL_GetRelativeMouseState(nullptr, nullptr);  // drop motion from before
      int32_t dx = 0, dy = 0;
      uint8_t held = 0;
      TakeInjectedMouse(dx, dy, held);
      OpenWheel(true);
      ResetPointerWatch();
    }
    m_acquired = true;
    g_holder = this;
    return true;
  }
  void Unacquire() override {
    if (m_acquired) LetGo();
    m_acquired = false;
    if (g_holder == this) g_holder = nullptr;
    TakeButtonPresses();  // presses while the mouse is elsewhere are not ours
    OpenWheel(false);
  }
  void SetDrawnPointer(int32_t x, int32_t y, int32_t width, int32_t height) override {
    m_drawnKnown = width > 0 && height > 0;
    m_drawnX = x, m_drawnY = y, m_drawnWidth = width, m_drawnHeight = height;
  }
  // The relative mouse ends; the system pointer comes up where the program draws its own, not where the
  // library last thought it was (a corner, the window's middle).
  void LetGo() {
    SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_Window* window = Window();
    int w = 0, h = 0;
    if (window) SDL_GetWindowSize(window, &w, &h);
    if (!m_drawnKnown || w <= 0 || h <= 0) return;
    const auto x = static_cast<int>(int64_t{m_drawnX} * w / m_drawnWidth);
    const auto y = static_cast<int>(int64_t{m_drawnY} * h / m_drawnHeight);
    SDL_WarpMouseInWindow(window, std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1));
  }
  // The relative mouse again, after a message box: where the system pointer went meanwhile is no
  // placement of the program's pointer.
  void TakeBack() {
    SDL_SetRelativeMouseMode(SDL_TRUE);
    ResetPointerWatch();
  }
  bool GetState(MouseState& out) override {
    if (!m_acquired) return false;
    // The system pointer is asked first: every motion that moved it before the answer has its event
    // queued before the answer, so the pump below (or the last read's) counts it.
    SDL_Window* window = Window();
    int px = 0, py = 0;
    const bool pointerKnown = QuerySystemPointer(window, px, py);
    SDL_PumpEvents();
    int dx = 0, dy = 0;
    Uint32 b = SDL_GetRelativeMouseState(&dx, &dy);
    // A pointer that reports positions (a tablet, a remote desktop, a virtual machine's pointer, a tool
    // that places it) moves the system pointer without any relative motion: the position is taken then.
    // Motion in this read or the last one explains a change (a mouse's accelerated path differs from its
    // raw motion; the drawn pointer keeps to the raw motion). The first read that finds the pointer over
    // the window takes its place in any case: the program's pointer starts where the player's is.
    const bool moved = dx != 0 || dy != 0;
    out.placed = pointerKnown && (m_placeFirst || (m_pointerKnown && (px != m_pointerX || py != m_pointerY) &&
                                                   !moved && !m_movedBefore));
    if (out.placed) {
      out.x = px;
      out.y = py;
      SDL_GetWindowSize(window, &out.width, &out.height);
      m_placeFirst = false;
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
  void ResetPointerWatch() {
    m_pointerKnown = QuerySystemPointer(Window(), m_pointerX, m_pointerY);
    m_movedBefore = false;
  }

  // Taken by id: a window closed while the device lives is not touched.
  SDL_Window* Window() const { return SDL_GetWindowFromID(m_windowId); }

  Uint32 m_windowId;
  bool m_acquired = false;
  bool m_placeFirst = true;     // no read has found the system pointer over the window yet
  bool m_pointerKnown = false;  // the system pointer's place at the last read
  int m_pointerX = 0, m_pointerY = 0;
  bool m_movedBefore = false;  // the last read had relative motion
  bool m_drawnKnown = false;   // the program's own pointer, as it last said
  int32_t m_drawnX = 0, m_drawnY = 0, m_drawnWidth = 0, m_drawnHeight = 0;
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

bool SystemPointerOver(NativeWindow* nativeWindow, int& x, int& y) {
  if (!nativeWindow || !SDL_WasInit(SDL_INIT_VIDEO)) return false;
  return QuerySystemPointer(reinterpret_cast<SDL_Window*>(nativeWindow), x, y);
}

bool WindowHoldsPointer() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  return SDL_GetRelativeMouseMode() || SDL_GetGrabbedWindow() != nullptr;
}

PointerLetGo::PointerLetGo() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  m_relative = SDL_GetRelativeMouseMode() == SDL_TRUE;
  if (m_relative) {
    if (g_holder)
      g_holder->LetGo();
    else
      SDL_SetRelativeMouseMode(SDL_FALSE);
  }
  if (SDL_Window* grabbed = SDL_GetGrabbedWindow()) {
    m_grabbedWindow = SDL_GetWindowID(grabbed);
    SDL_SetWindowGrab(grabbed, SDL_FALSE);
  }
  // The program hides the system cursor over its window while it draws its own; the dialog's buttons
  // are clicked with the system's.
  m_cursorShown = SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
  SDL_ShowCursor(SDL_ENABLE);
}

PointerLetGo::~PointerLetGo() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  // What the pointer did while the dialog waited is read in now, while the relative mouse is still off
  // (so raw motion does not count), and dropped: the way to the dialog and back, and clicks made on it or
  // beside it, are no input of the program's.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_MOUSEMOTION, SDL_MOUSEWHEEL);
  int32_t dx = 0, dy = 0;
  uint8_t held = 0;
  TakeInjectedMouse(dx, dy, held);
  SDL_ShowCursor(m_cursorShown ? SDL_ENABLE : SDL_DISABLE);
  // Taken by id: a window closed while the dialog waited is not touched.
  if (SDL_Window* window = m_grabbedWindow ? SDL_GetWindowFromID(m_grabbedWindow) : nullptr)
    SDL_SetWindowGrab(window, SDL_TRUE);
  if (m_relative) {
    if (g_holder)
      g_holder->TakeBack();
    else
      SDL_SetRelativeMouseMode(SDL_TRUE);
  }
  SDL_GetRelativeMouseState(nullptr, nullptr);
  TakeButtonPresses();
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
