// Input put into the system's event queue by the input script: keys, typed text, mouse motion and buttons.
#include "platform/InputInject.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <string>

namespace plat {

namespace {

int32_t g_dx = 0, g_dy = 0;
uint8_t g_held = 0;
uint16_t g_mods = KMOD_NONE;

uint16_t ModifierOf(SDL_Scancode sc) {
  switch (sc) {
    case SDL_SCANCODE_LCTRL:
      return KMOD_LCTRL;
    case SDL_SCANCODE_RCTRL:
      return KMOD_RCTRL;
    case SDL_SCANCODE_LSHIFT:
      return KMOD_LSHIFT;
    case SDL_SCANCODE_RSHIFT:
      return KMOD_RSHIFT;
    case SDL_SCANCODE_LALT:
      return KMOD_LALT;
    case SDL_SCANCODE_RALT:
      return KMOD_RALT;
    default:
      return KMOD_NONE;
  }
}

Uint32 WindowId() {
  SDL_Window* w = SDL_GetKeyboardFocus();
  if (!w) w = SDL_GetMouseFocus();
  return w ? SDL_GetWindowID(w) : 0;
}

// The text a key's press gives through the system's text input, as the X11 back end sends it: the key's
// character with Alt or Ctrl held too (the program decides that a shortcut types nothing), none for a
// letter with Ctrl (that is a control character, never text) nor for a key without a character. With
// Shift a letter is upper-cased; another key's shifted character depends on the layout and is left out.
std::string KeyText(SDL_Keycode sym, uint16_t mods) {
  if (sym < 0x20 || sym > 0x7E) return {};
  const bool letter = sym >= 'a' && sym <= 'z';
  if (letter && (mods & KMOD_CTRL)) return {};
  if (mods & KMOD_SHIFT) {
    if (!letter) return {};
    sym = sym - 'a' + 'A';
  }
  return std::string(1, static_cast<char>(sym));
}

}  // namespace

bool InjectKey(std::string_view name, bool down) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  const SDL_Scancode sc = SDL_GetScancodeFromName(std::string(name).c_str());
  if (sc == SDL_SCANCODE_UNKNOWN) return false;
  const uint16_t mod = ModifierOf(sc);
  if (down) g_mods = static_cast<uint16_t>(g_mods | mod);
  SDL_Event e = {};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = WindowId();
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = sc;
  e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
  e.key.keysym.mod = g_mods;
  if (!down) g_mods = static_cast<uint16_t>(g_mods & ~mod);
  if (SDL_PushEvent(&e) != 1) return false;
  const std::string text = down ? KeyText(e.key.keysym.sym, g_mods) : std::string();
  return text.empty() || InjectText(text);
}

bool InjectText(std::string_view utf8) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  SDL_Event e = {};
  if (utf8.size() >= sizeof e.text.text) return false;
  e.type = SDL_TEXTINPUT;
  e.text.windowID = WindowId();
  utf8.copy(e.text.text, utf8.size());
  return SDL_PushEvent(&e) == 1;
}

bool InjectMouseMove(int x, int y, int dx, int dy) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  g_dx += dx;
  g_dy += dy;
  SDL_Event e = {};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = WindowId();
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  return SDL_PushEvent(&e) == 1;
}

bool InjectMouseButton(int button, bool down, int x, int y) {
  static const Uint8 kButtons[3] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
  if (!SDL_WasInit(SDL_INIT_VIDEO) || button < 0 || button > 2) return false;
  const auto bit = static_cast<uint8_t>(1u << button);
  g_held = static_cast<uint8_t>(down ? g_held | bit : g_held & ~bit);
  SDL_Event e = {};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = WindowId();
  e.button.button = kButtons[button];
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  return SDL_PushEvent(&e) == 1;
}

bool PlaceSystemPointer(int x, int y, NativeWindow* window) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  SDL_Window* w = window ? reinterpret_cast<SDL_Window*>(window) : SDL_GetKeyboardFocus();
  if (!w) w = SDL_GetMouseFocus();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!w || !SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* display = XOpenDisplay(DisplayString(info.info.x11.display));
  if (!display) return false;
  XWarpPointer(display, None, info.info.x11.window, 0, 0, 0, 0, x, y);
  XSync(display, False);
  XCloseDisplay(display);
  return true;
}

bool InjectedMotionPending() { return g_dx != 0 || g_dy != 0; }

void TakeInjectedMouse(int32_t& dx, int32_t& dy, uint8_t& held) {
  dx = g_dx;
  dy = g_dy;
  held = g_held;
  g_dx = g_dy = 0;
}

}  // namespace plat
