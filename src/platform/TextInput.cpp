// Text input at the platform seam: input-method composition, clipboard, modifier keys and host language ids.
#include "platform/TextInput.h"

#include "platform/CodePage.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace plat {

namespace {

// Turns SDL text events into window messages and keeps the text behind them. TranslateTextEvent
// feeds the single InputMethod from Ime(), which appends messages to the caller's list while the
// composed text stays in the object for its reader to fetch. Clipboard text is UTF-8 in the
// backends and is converted to or from a code page at the outer functions. Clipboard, modifiers
// and language ids consult a file-level override before the host.
bool VideoReady() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

// Byte length of the first n UTF-8 characters of text.
size_t Utf8Prefix(std::string_view text, int n) {
  // Counts one lead byte plus the 10xxxxxx bytes after it: C3 A9 gives 2. A malformed byte still
  // advances by one, so callers that step through text always finish.
  size_t i = 0;
  while (n-- > 0 && i < text.size()) {
    ++i;
    while (i < text.size() && (static_cast<uint8_t>(text[i]) & 0xC0) == 0x80) ++i;
  }
  return i;
}

class SdlClipboard final : public ClipboardBackend {
 public:
  bool GetText(std::string& utf8) override {
    if (!VideoReady() || !SDL_HasClipboardText()) return false;
    // SDL allocates this string for the caller, so it is copied and then released with SDL_free.
    char* text = SDL_GetClipboardText();
    if (!text) return false;
    utf8 = text;
    SDL_free(text);
    return true;
  }
  bool SetText(const std::string& utf8) override {
    return VideoReady() && SDL_SetClipboardText(utf8.c_str()) == 0;
  }
};

SdlClipboard g_sdlClipboard;
ClipboardBackend* g_clipboard = nullptr;
const Modifiers* g_modifierOverride = nullptr;
bool g_langOverride = false;
uint16_t g_userLang = 0x0409;
uint16_t g_keyboardLang = 0x0409;

}  // namespace

void InputMethod::SetContext(bool on) {
  // Recorded even without video, since TakeKeyDown depends on it; only the SDL calls need the
  // subsystem.
  m_context = on;
  if (!VideoReady()) return;
  if (on)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

bool InputMethod::TakeKeyDown(int vk) {
  if (!m_context || m_composition.empty()) return false;
  m_virtualKey = vk;
  return true;
}

void InputMethod::OnTextEditing(std::string_view utf8, int cursor, std::vector<WindowMessage>& out) {
  if (utf8.empty()) {
    // Without an open composition there is nothing to end, which keeps start and end messages
    // paired.
    if (m_composition.empty()) return;
    m_composition.clear();
    m_cursor = 0;
    out.push_back({kWmImeEndComposition, 0, 0});
    return;
  }
  // An empty m_composition is the only sign that none is open, so this test must come before the
  // assignment below.
  if (m_composition.empty()) out.push_back({kWmImeStartComposition, 0, 0});
  m_composition.assign(utf8);
  m_cursor = cursor < 0 ? 0 : cursor;
  out.push_back({kWmImeComposition, 0, kGcsCompStr | kGcsCursorPos});
}

void InputMethod::OnTextInput(std::string_view utf8, int codePage, std::vector<WindowMessage>& out) {
  if (utf8.empty()) return;
  if (!m_composition.empty()) {
    // Stored before the message is queued, because the message carries only a flag and its reader
    // gets the text from Result().
    m_result.assign(utf8);
    out.push_back({kWmImeComposition, 0, kGcsResultStr});
    m_composition.clear();
    m_cursor = 0;
    out.push_back({kWmImeEndComposition, 0, 0});
    return;
  }
  // Typed characters: one WM_CHAR each, with the character's bytes in the
  // code page packed low byte first.
  size_t i = 0;
  while (i < utf8.size()) {
    size_t n = Utf8Prefix(utf8.substr(i), 1);
    std::string bytes = FromUtf8(utf8.substr(i, n), codePage);
    i += n;
    uintptr_t code = 0;
    // Bytes B0 A1 become 0xA1B0. Four bytes at most, so the shift stays within a 32-bit uintptr_t.
    for (size_t k = 0; k < bytes.size() && k < 4; ++k)
      code |= static_cast<uintptr_t>(static_cast<uint8_t>(bytes[k])) << (8 * k);
    // A character that yields no bytes, or only zero ones, sends no message.
    if (code != 0) out.push_back({kWmChar, code, 1});
  }
}

// Queues no end message, and the last result stays readable.
void InputMethod::Cancel() {
  m_composition.clear();
  m_cursor = 0;
  if (VideoReady()) SDL_ClearComposition();
}

InputMethod& Ime() {
  static InputMethod ime;
  return ime;
}

bool TranslateTextEvent(const SDL_Event& event, int codePage, std::vector<WindowMessage>& out) {
  if (event.type == SDL_TEXTEDITING) {
    // The composition's cursor comes as a character count.
    Ime().OnTextEditing(std::string_view(event.edit.text, strnlen(event.edit.text, sizeof event.edit.text)),
                        event.edit.start, out);
    return true;
  }
  if (event.type == SDL_TEXTEDITING_EXT) {
    std::string_view text = event.editExt.text ? std::string_view(event.editExt.text) : std::string_view();
    Ime().OnTextEditing(text, event.editExt.start, out);
    // The extended event's text is heap memory owned by the receiver; it is freed only after
    // OnTextEditing has copied it.
    SDL_free(event.editExt.text);
    return true;
  }
  if (event.type == SDL_TEXTINPUT) {
    Ime().OnTextInput(std::string_view(event.text.text, strnlen(event.text.text, sizeof event.text.text)),
                      codePage, out);
    return true;
  }
  return false;
}

bool ScriptedClipboard::GetText(std::string& utf8) {
  if (!available || !hasText) return false;
  utf8 = text;
  return true;
}

bool ScriptedClipboard::SetText(const std::string& utf8) {
  if (!available) return false;
  text = utf8;
  hasText = true;
  return true;
}

// A null override means the system clipboard; an installed backend must stay alive until it is
// replaced.
ClipboardBackend& Clipboard() { return g_clipboard ? *g_clipboard : g_sdlClipboard; }
void SetClipboardBackend(ClipboardBackend* backend) { g_clipboard = backend; }

bool GetClipboardText(int codePage, std::string& bytes) {
  std::string utf8;
  if (!Clipboard().GetText(utf8)) return false;
  bytes = FromUtf8(utf8, codePage);
  return true;
}

bool SetClipboardText(std::string_view bytes, int codePage) {
  return Clipboard().SetText(ToUtf8(bytes, codePage));
}

Modifiers GetModifiers() {
  if (g_modifierOverride) return *g_modifierOverride;
  Modifiers m;
  if (!VideoReady()) return m;
  const SDL_Keymod mod = SDL_GetModState();
  m.shift = (mod & KMOD_SHIFT) != 0;
  m.ctrl = (mod & KMOD_CTRL) != 0;
  return m;
}

void SetModifierOverride(const Modifiers* mods) { g_modifierOverride = mods; }

uint16_t LanguageIdFromLocale(std::string_view locale) {
  struct Entry {
    const char* prefix;
    uint16_t id;
  };
  // Longest prefixes first.
  static const Entry kTable[] = {
      {"zh_TW", 0x0404}, {"zh_HK", 0x0C04}, {"zh_SG", 0x1004}, {"zh_MO", 0x1404}, {"zh", 0x0804},
      {"pt_BR", 0x0416}, {"pt", 0x0816},    {"en_GB", 0x0809}, {"en_AU", 0x0C09}, {"ko", 0x0412},
      {"ja", 0x0411},    {"th", 0x041E},    {"ar", 0x0401},    {"ru", 0x0419},    {"vi", 0x042A},
      {"de", 0x0407},    {"fr", 0x040C},    {"it", 0x0410},    {"tr", 0x041F},    {"id", 0x0421},
      {"ms", 0x043E},    {"es", 0x040A},    {"el", 0x0408},    {"he", 0x040D},    {"pl", 0x0415},
      {"cs", 0x0405},    {"uk", 0x0422},    {"bg", 0x0402},    {"tl", 0x0464},    {"hi", 0x0439},
  };
  // The first matching prefix wins, so zh_TW must stand before zh: "zh_TW.UTF-8" gives 0x0404,
  // while "zh_CN.UTF-8" falls through to zh and 0x0804. Unlisted locales, such as "C" or "en_US",
  // get 0x0409.
  for (const Entry& e : kTable)
    if (locale.substr(0, std::strlen(e.prefix)) == e.prefix) return e.id;
  return 0x0409;
}

namespace {
uint16_t HostLocaleId() {
  // Searched in POSIX order of precedence. An empty variable counts as unset, but the first
  // non-empty one decides even when its locale isn't in the table.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return LanguageIdFromLocale(v);
  }
  return 0x0409;
}
}  // namespace

uint16_t UserLanguageId() { return g_langOverride ? g_userLang : HostLocaleId(); }
// Without an override the keyboard's id comes from the same locale variables as the user's, so the
// two are equal.
uint16_t KeyboardLanguageId() { return g_langOverride ? g_keyboardLang : HostLocaleId(); }

void SetLanguageIdOverride(uint16_t userLangId, uint16_t keyboardLangId) {
  g_langOverride = true;
  g_userLang = userLangId;
  g_keyboardLang = keyboardLangId;
}

void ClearLanguageIdOverride() { g_langOverride = false; }

}  // namespace plat
