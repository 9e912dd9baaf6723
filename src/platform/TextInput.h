// Text input at the platform seam: input-method composition, clipboard, modifier keys and host language ids.
#pragma once

#include "platform/Keys.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

union SDL_Event;

namespace plat {

// Window-message numbers, input-method notifications and virtual keys the
// text input speaks, with the values the program knows them by.
constexpr uint32_t kWmKeyDown = 0x0100;
constexpr uint32_t kWmChar = 0x0102;
constexpr uint32_t kWmInputLangChange = 0x0051;
constexpr uint32_t kWmImeStartComposition = 0x010D;
constexpr uint32_t kWmImeEndComposition = 0x010E;
constexpr uint32_t kWmImeComposition = 0x010F;
constexpr uint32_t kWmImeNotify = 0x0282;
constexpr intptr_t kGcsCompStr = 0x0008;
constexpr intptr_t kGcsCursorPos = 0x0080;
constexpr intptr_t kGcsResultStr = 0x0800;
constexpr uintptr_t kImnChangeCandidate = 3;
constexpr uintptr_t kImnCloseCandidate = 4;
constexpr uintptr_t kImnOpenCandidate = 5;
constexpr int kVkBack = 0x08;
constexpr int kVkEnd = 0x23;
constexpr int kVkHome = 0x24;
constexpr int kVkLeft = 0x25;
constexpr int kVkRight = 0x27;
constexpr int kVkInsert = 0x2D;
constexpr int kVkDelete = 0x2E;
constexpr int kVkProcessKey = 0xE5;

using WindowMessage = Message;

// The system input method's state, as the language object reads it: the
// composition being typed and the last result, both UTF-8. Candidate lists
// are drawn by the system input method itself, so none is kept here.
class InputMethod {
 public:
  // Whether the main window takes text input (an input context exists).
  bool HasContext() const { return m_context; }
  void SetContext(bool on);
  bool IsComposing() const { return !m_composition.empty(); }
  const std::string& Composition() const { return m_composition; }
  // The cursor inside the composition, in characters.
  int CursorChars() const { return m_cursor; }
  const std::string& Result() const { return m_result; }
  // A key pressed while the input method composes is the input method's:
  // true (the key is kept for VirtualKey) when it is taken, so that the
  // program sees it as kVkProcessKey with no character of its own.
  bool TakeKeyDown(int vk);
  // The key behind the last key-down the input method took.
  int VirtualKey() const { return m_virtualKey; }
  void SetVirtualKey(int vk) { m_virtualKey = vk; }

  // A composition update (SDL_TEXTEDITING): appends the start, update or end
  // messages it stands for.
  void OnTextEditing(std::string_view utf8, int cursor, std::vector<WindowMessage>& out);
  // Committed text (SDL_TEXTINPUT): the result of a composition, or typed
  // characters, each one WM_CHAR carrying its code-page bytes low byte first.
  void OnTextInput(std::string_view utf8, int codePage, std::vector<WindowMessage>& out);
  // Drops the composition (the program cancelled it).
  void Cancel();

 private:
  bool m_context = false;
  std::string m_composition;
  std::string m_result;
  int m_cursor = 0;
  int m_virtualKey = 0;
};

InputMethod& Ime();

// Feeds an SDL text event to Ime(); false for any other event.
bool TranslateTextEvent(const SDL_Event& event, int codePage, std::vector<WindowMessage>& out);

// The clipboard's text, UTF-8.
class ClipboardBackend {
 public:
  virtual ~ClipboardBackend() = default;
  virtual bool GetText(std::string& utf8) = 0;
  virtual bool SetText(const std::string& utf8) = 0;
};

// An in-memory clipboard for tests; unavailable makes every use fail.
class ScriptedClipboard final : public ClipboardBackend {
 public:
  bool GetText(std::string& utf8) override;
  bool SetText(const std::string& utf8) override;
  std::string text;
  bool hasText = false;
  bool available = true;
};

// The system clipboard (SDL) unless a test installed its own (not owned).
ClipboardBackend& Clipboard();
void SetClipboardBackend(ClipboardBackend* backend);
// Clipboard text in a code page: converted at the edge.
bool GetClipboardText(int codePage, std::string& bytes);
bool SetClipboardText(std::string_view bytes, int codePage);

struct Modifiers {
  bool shift = false;
  bool ctrl = false;
};
// The Shift and Ctrl keys as they are now; a test may pin them (not owned).
Modifiers GetModifiers();
void SetModifierOverride(const Modifiers* mods);

// Language ids (primary language in bits 0-9, sub-language in bits 10-15)
// of the user's locale and of the keyboard, from the host's locale
// settings (LC_ALL, LC_MESSAGES, LANG). A test may pin them.
uint16_t UserLanguageId();
uint16_t KeyboardLanguageId();
uint16_t LanguageIdFromLocale(std::string_view locale);
void SetLanguageIdOverride(uint16_t userLangId, uint16_t keyboardLangId);
void ClearLanguageIdOverride();

}  // namespace plat
