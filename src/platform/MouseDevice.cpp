// The mouse read as one relative state per frame: SDL-backed or scripted.
#include "platform/MouseDevice.h"

#include "platform/Events.h"
#include "platform/InputInject.h"

#include <SDL.h>

namespace plat {

namespace {

class SdlMouse final : public MouseDevice {
 public:
  bool Acquire() override {
    if (SDL_SetRelativeMouseMode(SDL_TRUE) != 0) return false;
    if (!m_acquired) {
      SDL_GetRelativeMouseState(nullptr, nullptr);  // drop motion from before
      int32_t dx = 0, dy = 0;
      uint8_t held = 0;
      TakeInjectedMouse(dx, dy, held);
      OpenWheel(true);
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
    SDL_PumpEvents();
    int dx = 0, dy = 0;
    Uint32 b = SDL_GetRelativeMouseState(&dx, &dy);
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
  bool m_acquired = false;
};

}  // namespace

std::unique_ptr<MouseDevice> CreateSystemMouse(NativeWindow* nativeWindow) {
  if (!nativeWindow || !SDL_WasInit(SDL_INIT_VIDEO)) return nullptr;
  return std::make_unique<SdlMouse>();
}

bool ScriptedMouse::GetState(MouseState& out) {
  if (!acquired) return false;
  if (states.empty()) {
    out = last;
    out.dx = out.dy = out.dz = 0;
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

}  // namespace plat
