// Window messages from SDL events, quit signals or a test script.
#include "platform/Events.h"

#include "platform/CodePage.h"
#include "platform/TextInput.h"

#include <SDL.h>

#include <csignal>
#include <string>

namespace plat {

namespace {

// Set by the signal handler and cleared by TakeQuitSignal. A volatile sig_atomic_t is the kind of
// object a handler may write, so the handler does nothing beyond setting it.
volatile std::sig_atomic_t g_quitSignal = 0;
// Movement gathered since the last TakeWheel or OpenWheel; wheel and button events end up in these
// counters and not in the message queue.
int32_t g_wheel = 0;
uint8_t g_buttonPresses = 0;
// Wheel movement counts only while the mouse device is acquired.
bool g_wheelOpen = false;
// The source that replaces SDL, or null for SDL. It is not owned here, so it must stay alive until
// another is set.
EventSource* g_source = nullptr;

void OnQuitSignal(int) { g_quitSignal = 1; }

// Puts y in the upper and x in the lower 16 bits: (10, 20) gives 0x0014000A. Masking keeps a
// negative x from spilling into y, and the int32_t step carries the sign of y into a wider
// intptr_t.
intptr_t PackPoint(int x, int y) {
  return static_cast<intptr_t>(
      static_cast<int32_t>((static_cast<uint32_t>(y & 0xFFFF) << 16) | (x & 0xFFFF)));
}

// The extended flag tells apart keys that share a scan code, such as Return and the key pad's
// Enter, both 0x1C, or the left and right Ctrl, both 0x1D.
struct ScanEntry {
  SDL_Scancode sdl;
  uint8_t vk;
  uint8_t scan;
  bool extended;
};

// Keys whose virtual key does not depend on the keyboard layout.
constexpr ScanEntry kKeys[] = {
    {SDL_SCANCODE_RETURN, 0x0D, 0x1C, false},
    {SDL_SCANCODE_ESCAPE, 0x1B, 0x01, false},
    {SDL_SCANCODE_BACKSPACE, 0x08, 0x0E, false},
    {SDL_SCANCODE_TAB, 0x09, 0x0F, false},
    {SDL_SCANCODE_SPACE, 0x20, 0x39, false},
    {SDL_SCANCODE_MINUS, 0xBD, 0x0C, false},
    {SDL_SCANCODE_EQUALS, 0xBB, 0x0D, false},
    {SDL_SCANCODE_LEFTBRACKET, 0xDB, 0x1A, false},
    {SDL_SCANCODE_RIGHTBRACKET, 0xDD, 0x1B, false},
    {SDL_SCANCODE_BACKSLASH, 0xDC, 0x2B, false},
    {SDL_SCANCODE_SEMICOLON, 0xBA, 0x27, false},
    {SDL_SCANCODE_APOSTROPHE, 0xDE, 0x28, false},
    {SDL_SCANCODE_GRAVE, 0xC0, 0x29, false},
    {SDL_SCANCODE_COMMA, 0xBC, 0x33, false},
    {SDL_SCANCODE_PERIOD, 0xBE, 0x34, false},
    {SDL_SCANCODE_SLASH, 0xBF, 0x35, false},
    {SDL_SCANCODE_NONUSBACKSLASH, 0xE2, 0x56, false},
    {SDL_SCANCODE_CAPSLOCK, 0x14, 0x3A, false},
    {SDL_SCANCODE_F11, 0x7A, 0x57, false},
    {SDL_SCANCODE_F12, 0x7B, 0x58, false},
    {SDL_SCANCODE_PRINTSCREEN, 0x2C, 0x37, true},
    {SDL_SCANCODE_SCROLLLOCK, 0x91, 0x46, false},
    {SDL_SCANCODE_PAUSE, 0x13, 0x45, false},
    {SDL_SCANCODE_INSERT, 0x2D, 0x52, true},
    {SDL_SCANCODE_HOME, 0x24, 0x47, true},
    {SDL_SCANCODE_PAGEUP, 0x21, 0x49, true},
    {SDL_SCANCODE_DELETE, 0x2E, 0x53, true},
    {SDL_SCANCODE_END, 0x23, 0x4F, true},
    {SDL_SCANCODE_PAGEDOWN, 0x22, 0x51, true},
    {SDL_SCANCODE_RIGHT, 0x27, 0x4D, true},
    {SDL_SCANCODE_LEFT, 0x25, 0x4B, true},
    {SDL_SCANCODE_DOWN, 0x28, 0x50, true},
    {SDL_SCANCODE_UP, 0x26, 0x48, true},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x90, 0x45, true},
    {SDL_SCANCODE_KP_DIVIDE, 0x6F, 0x35, true},
    {SDL_SCANCODE_KP_MULTIPLY, 0x6A, 0x37, false},
    {SDL_SCANCODE_KP_MINUS, 0x6D, 0x4A, false},
    {SDL_SCANCODE_KP_PLUS, 0x6B, 0x4E, false},
    {SDL_SCANCODE_KP_ENTER, 0x0D, 0x1C, true},
    {SDL_SCANCODE_LCTRL, 0x11, 0x1D, false},
    {SDL_SCANCODE_LSHIFT, 0x10, 0x2A, false},
    {SDL_SCANCODE_LALT, 0x12, 0x38, false},
    {SDL_SCANCODE_LGUI, 0x5B, 0x5B, true},
    {SDL_SCANCODE_RCTRL, 0x11, 0x1D, true},
    {SDL_SCANCODE_RSHIFT, 0x10, 0x36, false},
    {SDL_SCANCODE_RALT, 0x12, 0x38, true},
    {SDL_SCANCODE_RGUI, 0x5C, 0x5C, true},
    {SDL_SCANCODE_APPLICATION, 0x5D, 0x5D, true},
};

// Key pad digits and point: numbers with Num Lock on, moves without.
struct PadEntry {
  // The scan codes are those of the separate move keys: key pad 4 and Left are both 0x4B.
  // TranslateScancode reports pad keys as not extended, which keeps them distinct even when both
  // give the virtual key 0x25.
  SDL_Scancode sdl;
  uint8_t scan;
  uint8_t numVk;
  uint8_t moveVk;
};
constexpr PadEntry kPad[] = {
    {SDL_SCANCODE_KP_0, 0x52, 0x60, 0x2D},      {SDL_SCANCODE_KP_1, 0x4F, 0x61, 0x23},
    {SDL_SCANCODE_KP_2, 0x50, 0x62, 0x28},      {SDL_SCANCODE_KP_3, 0x51, 0x63, 0x22},
    {SDL_SCANCODE_KP_4, 0x4B, 0x64, 0x25},      {SDL_SCANCODE_KP_5, 0x4C, 0x65, 0x0C},
    {SDL_SCANCODE_KP_6, 0x4D, 0x66, 0x27},      {SDL_SCANCODE_KP_7, 0x47, 0x67, 0x24},
    {SDL_SCANCODE_KP_8, 0x48, 0x68, 0x26},      {SDL_SCANCODE_KP_9, 0x49, 0x69, 0x21},
    {SDL_SCANCODE_KP_PERIOD, 0x53, 0x6E, 0x2E},
};

// Indexed by letter, A first, and following the US key positions: Q is entry 16, scan code 0x10.
constexpr uint8_t kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                     0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                     0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// The character a key types by itself (no text event comes for these).
int ControlChar(uint32_t vk, bool ctrl) {
  switch (vk) {
    case 0x0D:
      return 0x0D;
    case 0x08:
      return 0x08;
    case 0x09:
      return 0x09;
    case 0x1B:
      return 0x1B;
  }
  // Ctrl with a letter gives the letter's place in the alphabet, so Ctrl+C gives 3. The result -1
  // means the key types nothing here, and Translate then adds no WM_CHAR.
  if (ctrl && vk >= 'A' && vk <= 'Z') return static_cast<int>(vk - 'A' + 1);
  return -1;
}

}  // namespace

// Works from the key's position alone, so letters come out as on a US keyboard; Translate corrects
// them for the layout afterwards. Returns false and leaves out untouched for a key it does not
// know.
bool TranslateScancode(int sdlScancode, bool numLock, KeyCodes& out) {
  if (sdlScancode <= SDL_SCANCODE_UNKNOWN || sdlScancode >= SDL_NUM_SCANCODES) return false;
  auto sc = static_cast<SDL_Scancode>(sdlScancode);
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
    int i = sc - SDL_SCANCODE_A;
    out = {static_cast<uint32_t>('A' + i), kLetterScan[i], false};
    return true;
  }
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0) {
    int i = sc - SDL_SCANCODE_1;  // 1..9 then 0
    // SDL puts 0 after 9, and so do the scan codes: key 1 is 0x02, key 9 is 0x0A and key 0 is
    // 0x0B. The character '0' comes before '1', so it needs its own case.
    out = {static_cast<uint32_t>(i == 9 ? '0' : '1' + i), static_cast<uint32_t>(0x02 + i), false};
    return true;
  }
  // Stops at F10 because the scan codes run on from 0x3B to 0x44 and then break off; F11 and F12,
  // at 0x57 and 0x58, are in kKeys.
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10) {
    int i = sc - SDL_SCANCODE_F1;
    out = {VK_F1 + i, static_cast<uint32_t>(0x3B + i), false};
    return true;
  }
  for (const auto& k : kKeys) {
    if (k.sdl == sc) {
      out = {k.vk, k.scan, k.extended};
      return true;
    }
  }
  for (const auto& p : kPad) {
    if (p.sdl == sc) {
      out = {numLock ? p.numVk : p.moveVk, p.scan, false};
      return true;
    }
  }
  return false;
}

// Turns one SDL event into zero or more messages at the end of m_pending, which Poll hands out one
// at a time. Mouse buttons and the wheel add no message; they update the state read through
// TakeButtonPresses and TakeWheel.
void SdlEventSource::Translate(const void* raw) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
  switch (e.type) {
    case SDL_QUIT:
      m_pending.push_back({WM_CLOSE, 0, 0});
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          m_pending.push_back({WM_CLOSE, 0, 0});
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          m_pending.push_back({WM_NCACTIVATE, 1, 0});
          m_pending.push_back({WM_ACTIVATE, 1, 0});
          m_pending.push_back({WM_SETFOCUS, 0, 0});
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          m_pending.push_back({WM_NCACTIVATE, 0, 0});
          m_pending.push_back({WM_ACTIVATE, 0, 0});
          m_pending.push_back({WM_KILLFOCUS, 0, 0});
          break;
        case SDL_WINDOWEVENT_MOVED:
          m_pending.push_back({WM_MOVE, 0, PackPoint(e.window.data1, e.window.data2)});
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          m_pending.push_back({WM_PAINT, 0, 0});
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A key's text comes between its press and its release: once a key is released, the Alt or Ctrl of
      // the last press swallows nothing more (a hot key that typed no text must not take the next typed
      // line's).
      if (e.type == SDL_KEYUP) {
        m_textAlt = TextAlt::None;
        m_textCtrl = false;
      }
      KeyCodes k;
      bool numLock = (e.key.keysym.mod & KMOD_NUM) != 0;
      // An unknown key makes no message. The text state has already been cleared by then if this
      // was a release.
      if (!TranslateScancode(e.key.keysym.scancode, numLock, k)) break;
      // Letters follow the keyboard layout, as virtual keys do.
      SDL_Keycode sym = e.key.keysym.sym;
      // Only the virtual key changes. On a French layout the key at the US Q position has the
      // symbol 'a', so it becomes 'A' and keeps scan code 0x10.
      if (sym >= 'a' && sym <= 'z') k.vk = static_cast<uint32_t>(sym - 'a' + 'A');
      // Alt itself is tested too, because the modifier state may no longer include it when it is
      // released; its release is then still a system key message.
      bool alt = (e.key.keysym.mod & KMOD_ALT) != 0 || k.vk == VK_MENU;
      bool ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
      // Remembers what was held at this press for the text event that may follow, which carries no
      // modifiers of its own. A press of Alt is left out, as it types nothing.
      if (e.type == SDL_KEYDOWN && k.vk != VK_MENU) {
        m_textAlt = (e.key.keysym.mod & KMOD_LALT)   ? TextAlt::Left
                    : (e.key.keysym.mod & KMOD_RALT) ? TextAlt::Right
                                                     : TextAlt::None;
        m_textCtrl = ctrl;
        m_textKey = static_cast<uint32_t>(e.key.keysym.sym);
      }
      // F10 counts as a system key even without Alt, as it does in Windows.
      bool system = alt || k.vk == VK_F10;
      bool down = e.type == SDL_KEYDOWN;
      uint32_t msg = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
      // When the input method takes the press, the message carries kVkProcessKey in place of the
      // key, and leaving here also skips the WM_CHAR below. Otherwise a Return that confirms a
      // composition would also reach the program as a typed Return.
      if (down && !system && Ime().TakeKeyDown(static_cast<int>(k.vk))) {
        m_pending.push_back({msg, static_cast<uintptr_t>(kVkProcessKey),
                             MakeKeyLParam(k.scan, k.extended, alt, e.key.repeat != 0, false)});
        break;
      }
      // For a release the fourth argument is true, since the key was down before; for a press it
      // tells whether this is a repeat.
      m_pending.push_back(
          {msg, k.vk, MakeKeyLParam(k.scan, k.extended, alt, down ? e.key.repeat != 0 : true, !down)});
      // The control character follows its key press in the queue. Ordinary characters are not made
      // here but come from SDL_TEXTINPUT, so each is typed once.
      if (down && !system) {
        int c = ControlChar(k.vk, ctrl);
        if (c >= 0)
          m_pending.push_back({WM_CHAR, static_cast<uintptr_t>(c),
                               MakeKeyLParam(k.scan, false, false, e.key.repeat != 0, false)});
      }
      break;
    }
    case SDL_TEXTINPUT:
      // Applies to finished text only; composition events enter below and neither test nor use up
      // the remembered modifiers.
      if (ShortcutSwallowsText(e.text.text)) break;
      [[fallthrough]];
    case SDL_TEXTEDITING:
    case SDL_TEXTEDITING_EXT: {
      // Typed characters and input-method composition, in the code page.
      std::vector<Message> text;
      TranslateTextEvent(e, GetCodePage(), text);
      m_pending.insert(m_pending.end(), text.begin(), text.end());
      break;
    }
    case SDL_MOUSEMOTION:
      m_pending.push_back({WM_MOUSEMOVE, 0, PackPoint(e.motion.x, e.motion.y)});
      break;
    case SDL_MOUSEBUTTONDOWN:
      // The numbers are bit positions in the press mask: left 0, right 1, middle 2, first extra
      // button 3. A left and a middle press together read as 5.
      if (e.button.button == SDL_BUTTON_LEFT) NoteButtonPress(0);
      if (e.button.button == SDL_BUTTON_RIGHT) NoteButtonPress(1);
      if (e.button.button == SDL_BUTTON_MIDDLE) NoteButtonPress(2);
      if (e.button.button == SDL_BUTTON_X1) NoteButtonPress(3);
      break;
    case SDL_MOUSEWHEEL:
      // Each notch counts 120, the Windows wheel unit, so two notches up add 240. A system with
      // reversed scrolling reports the opposite sign, which is turned back here. While the wheel
      // is closed the movement is dropped, not saved.
      if (g_wheelOpen)
        g_wheel += (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y) * 120;
      break;
    default:
      break;
  }
}

// Alt or Ctrl with a key is a shortcut: it gives key messages, never typed
// text (Alt+E or Ctrl+minus must not drop a character into the chat line; the
// system's text input sends the key's character with either held). A right
// Alt that types a character of its own (the layout's AltGr level, which some
// systems report with Ctrl held as well) types it; one that gives the key's
// plain character is the hot-key Alt.
bool SdlEventSource::ShortcutSwallowsText(const char* utf8) {
  // The state is copied and cleared first, so one key press can swallow at most one text event,
  // whatever is decided below.
  const TextAlt alt = m_textAlt;
  const bool ctrl = m_textCtrl;
  m_textAlt = TextAlt::None;
  m_textCtrl = false;
  // With both Alt keys held, Left was recorded, so the text is swallowed without looking at it.
  if (alt == TextAlt::Left) return true;
  // Without Alt, Ctrl alone decides. With the right Alt, Ctrl is ignored, since AltGr may be
  // reported with it.
  if (alt == TextAlt::None) return ctrl;
  const uint8_t c = static_cast<uint8_t>(utf8[0]);
  // Empty text, or an ASCII character followed by more, is not the plain character of one key and
  // is let through.
  if (c == 0 || (c < 0x80 && utf8[1] != 0)) return false;
  if (c >= 0x80) return false;  // beyond ASCII: a layout's own character
  // SDL gives letter keys in lower case, so a capital is lowered before comparing. Right Alt with
  // E that gives "E" is swallowed; right Alt with Q that gives "@" on a German layout is typed.
  const uint32_t lower = c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
  return lower == m_textKey;
}

bool SdlEventSource::Poll(Message& out) {
  // Loops because an event may give no message, such as a mouse button. An event that gives
  // several, such as the three for gaining focus, is handed out over several calls before SDL is
  // asked again.
  while (m_pending.empty()) {
    // Without video there are no window events to fetch. Messages already pending are still handed
    // out, as this is reached only with an empty queue.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    SDL_Event e;
    if (!SDL_PollEvent(&e)) return false;
    Translate(&e);
  }
  out = m_pending.front();
  m_pending.pop_front();
  return true;
}

// Hands out the script's messages in order; false means that none are left at the moment, and more
// may be queued later.
bool ScriptedEvents::Poll(Message& out) {
  if (queue.empty()) return false;
  out = queue.front();
  queue.pop_front();
  return true;
}

// The SDL source is created at the first call and keeps its pending messages while another source
// stands in for it.
EventSource& Events() {
  static SdlEventSource sdl;
  return g_source ? *g_source : sdl;
}

void SetEventSource(EventSource* source) { g_source = source; }

bool PollMessage(Message& out) {
  // Asked before the event source, so a quit signal overtakes queued messages and also works with
  // a scripted source. Signals that arrive before one poll merge into a single WM_CLOSE.
  if (TakeQuitSignal()) {
    out = {WM_CLOSE, 0, 0};
    return true;
  }
  return Events().Poll(out);
}

void InstallQuitSignals() {
  struct sigaction sa = {};
  sa.sa_handler = OnQuitSignal;
  sa.sa_flags = SA_RESTART;  // system calls (the X connection among them) go on
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  // A signal sent before the handlers were in place waits blocked; let it in.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  // Comes after both sigaction calls: a waiting signal is delivered as soon as it is unblocked,
  // and must find the handler and not the default action, which ends the process.
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

// Looks without clearing, so the next PollMessage still reports the close.
bool QuitSignalPending() { return g_quitSignal != 0; }

bool TakeQuitSignal() {
  if (!g_quitSignal) return false;
  g_quitSignal = 0;
  return true;
}

void OpenWheel(bool open) {
  // On a change from closed to open, wheel events from before are thrown away. SDL_FlushEvent
  // removes only what is already in SDL's queue, so the system's waiting events are pumped into it
  // first.
  if (open && !g_wheelOpen && SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_MOUSEWHEEL);
  }
  g_wheelOpen = open;
  // Reset on closing as well as on opening, so no movement carries over from one use to the next.
  g_wheel = 0;
}

// Queues a press, its text and a release in the order a real key gives them, so Translate sets the
// remembered modifiers before the text arrives and clears them after it. Returns false if a step
// fails; events pushed before that stay queued.
bool InjectTypedKey(char key, TypedAlt alt, const char* utf8, bool ctrl) {
  // Takes '!' to '~' without capitals, because SDL names a letter key by its lower-case character.
  if (!SDL_WasInit(SDL_INIT_VIDEO) || key <= ' ' || key > '~' || (key >= 'A' && key <= 'Z')) return false;
  const SDL_Scancode scancode = SDL_GetScancodeFromKey(key);
  if (scancode == SDL_SCANCODE_UNKNOWN) return false;
  SDL_Event e = {};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.scancode = scancode;
  e.key.keysym.sym = key;
  e.key.keysym.mod = static_cast<uint16_t>((alt == TypedAlt::Left    ? KMOD_LALT
                                            : alt == TypedAlt::Right ? KMOD_RALT
                                                                     : KMOD_NONE) |
                                           (ctrl ? KMOD_LCTRL : KMOD_NONE));
  // SDL_PushEvent gives 1 when the event was queued, 0 when a filter dropped it and a negative
  // value on an error, so only 1 counts. The event is copied, which lets e be reused for the
  // release.
  if (SDL_PushEvent(&e) != 1) return false;
  SDL_Event t = {};
  t.type = SDL_TEXTINPUT;
  SDL_strlcpy(t.text.text, utf8, sizeof t.text.text);
  if (SDL_PushEvent(&t) != 1) return false;
  e.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  return SDL_PushEvent(&e) == 1;
}

// Goes through SDL's queue like a real wheel, so it counts only if the wheel is open when
// Translate reaches it. Positive notches add to the count.
bool InjectWheelEvent(int notches) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  SDL_Event e = {};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = notches;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  return SDL_PushEvent(&e) == 1;
}

// Reading resets the count, so each movement is reported once.
int32_t TakeWheel() {
  int32_t w = g_wheel;
  g_wheel = 0;
  return w;
}

void NoteButtonPress(int button) {
  // Sets one bit per button and ignores numbers that do not fit the 8-bit mask. Repeated presses
  // of a button before the mask is taken show as one.
  if (button >= 0 && button < 8) g_buttonPresses = static_cast<uint8_t>(g_buttonPresses | (1u << button));
}

// Reading clears the mask. A press released before this call is still seen, because releases do
// not touch it.
uint8_t TakeButtonPresses() {
  const uint8_t presses = g_buttonPresses;
  g_buttonPresses = 0;
  return presses;
}

}  // namespace plat
