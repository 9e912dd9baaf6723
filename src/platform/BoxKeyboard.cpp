// The keyboard while a message box waits: the box owns it.
#include "platform/BoxKeyboard.h"

#include <SDL.h>

#include <bitset>
#include <vector>

namespace plat {

namespace {

// Shared by the box's guard and its reads; boxes show on the main thread only.
struct BoxKeys {
  bool active = false;
  std::vector<SDL_Event> kept;             // given back to the queue once the box is gone, in order
  std::bitset<SDL_NUM_SCANCODES> pressed;  // keys pressed while the box waits
};
BoxKeys g_keys;

// The keyboard's events waiting in the system's queue, taken off it in their order.
std::vector<SDL_Event> TakeKeyboardEvents() {
  SDL_PumpEvents();
  std::vector<SDL_Event> events;
  SDL_Event batch[32];
  for (;;) {
    const int n = SDL_PeepEvents(batch, 32, SDL_GETEVENT, SDL_KEYDOWN, SDL_TEXTEDITING_EXT);
    if (n <= 0) break;
    events.insert(events.end(), batch, batch + n);
  }
  return events;
}

bool IsPressedMeanwhile(SDL_Scancode sc) { return sc >= 0 && sc < SDL_NUM_SCANCODES && g_keys.pressed[sc]; }

}  // namespace

KeyboardToBox::KeyboardToBox() {
  if (!SDL_WasInit(SDL_INIT_VIDEO) || g_keys.active) return;
  m_owner = true;
  g_keys.active = true;
  g_keys.pressed.reset();
  // What the keys did before the box came is the program's: kept aside so that no read below takes it.
  g_keys.kept = TakeKeyboardEvents();
}

KeyboardToBox::~KeyboardToBox() {
  if (!m_owner) return;
  TakeBoxKey();  // what came since the last read is dropped too
  if (!g_keys.kept.empty())
    SDL_PeepEvents(g_keys.kept.data(), static_cast<int>(g_keys.kept.size()), SDL_ADDEVENT, 0, 0);
  g_keys.kept.clear();
  g_keys.active = false;
}

BoxKey TakeBoxKey() {
  if (!g_keys.active) return BoxKey::None;
  BoxKey answer = BoxKey::None;
  for (const SDL_Event& e : TakeKeyboardEvents()) {
    const SDL_Scancode sc = e.key.keysym.scancode;
    switch (e.type) {
      case SDL_KEYDOWN:
        // An auto-repeat comes from a key held since before the box: it answers nothing.
        if (e.key.repeat) break;
        if (sc >= 0 && sc < SDL_NUM_SCANCODES) g_keys.pressed.set(sc);
        if (answer != BoxKey::None) break;
        if (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) answer = BoxKey::Return;
        if (sc == SDL_SCANCODE_ESCAPE) answer = BoxKey::Escape;
        break;
      case SDL_KEYUP:
        // The release of a key held since before the box: the program saw its press.
        if (!IsPressedMeanwhile(sc)) g_keys.kept.push_back(e);
        break;
      case SDL_KEYMAPCHANGED:
        g_keys.kept.push_back(e);
        break;
      default:
        break;  // typed text and input-method composition
    }
  }
  return answer;
}

}  // namespace plat
