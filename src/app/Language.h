// The language object: the one edit buffer of typed text, input-method composition and localisation lookups.
#pragma once

#include <cstdint>
#include <string>

// GDI charset of a language id (primary language in bits 0-9, sub-language
// in bits 10-15); 0 when the language has none of its own.
uint8_t CharsetFromLangId(uint16_t langId);
// Windows ANSI code page of a charset; 1252 for anything unknown.
int CodePageFromCharset(uint8_t charset);

class CLanguage {
 public:
  CLanguage();
  virtual ~CLanguage();
  CLanguage(const CLanguage&) = delete;
  CLanguage& operator=(const CLanguage&) = delete;

  // The reading text ("" when empty); the base object never fills it.
  virtual const char* GetCompositionText();
  // Length of the reading text; 0 in the base object.
  virtual int IsComposing();
  virtual void OnImeProcessKey(int virtualKey);
  // Input-method and keyboard-language messages. Sets *handled to 1 for the
  // five messages it takes, else 0; returns 0.
  virtual int OnWindowMessage(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam,
                              int* handled);
  // The next character of a zero-terminated text in the configured code page.
  virtual const char* CharNext(const char* text, int unused);
  // Re-reads the composition string from the input method.
  virtual void UpdateComposition();
  virtual void OnStartComposition();
  virtual void OnEndComposition();
  virtual void OnCompositionUpdated();

  // The name inside the language folder when that file exists (not on the
  // Korean service), else the name. The text stays until the next call.
  const char* GetLocalizedPath(const char* fileName);
  // "|xx" with the charset of the user's language (true) or of the keyboard
  // (false) while the language flag is on; "" otherwise. Static text.
  const char* GetCharsetTag(bool userLanguage);

  // Edit buffer.
  void InsertText(const char* text);
  void DeleteSelection();
  void CancelComposition();
  void GetSelection(int* anchor, int* caret) const;
  void SetSelection(int anchor, int caret);
  void MoveCaretLeft(int bytes);
  void MoveCaretRight(int bytes);
  void GetTextWithComposition(std::string& out) const;
  void SetPasswordMode(bool on) { m_password = on; }
  // False when nothing was put on the clipboard.
  bool CopySelection();
  void Paste();

  // Keyboard input from the main window.
  void OnKeyDown(int virtualKey, intptr_t lParam);
  void OnChar(uint32_t code, intptr_t lParam);

  // Candidate lists are shown by the system input method: the count stays 0.
  int GetCandidateCount() const { return m_candidateCount; }
  int GetCandidatePageSize() const { return m_candidatePageSize; }
  int GetSelectedCandidate() const { return m_selectedCandidate; }
  // Candidate index in the object's code page; "" past the count.
  const char* GetCandidateText(int index);

  // Keyboard language change: sets the keyboard language id and the code
  // page (from the language with the language flag on, else the configured
  // one). The configuration calls it once it has chosen the service.
  void ApplyKeyboardLanguage(uint16_t langId);
  // The login flow of one service replaces the folder and user language.
  void SetLanguageFolder(const char* folder, uint16_t userLangId);

  const std::string& GetText() const { return m_text; }
  int GetTextLength() const { return static_cast<int>(m_text.size()); }
  int GetCaret() const { return m_caret; }
  int GetAnchor() const { return m_anchor; }
  const std::string& GetComposition() const { return m_composition; }
  int GetCompositionLength() const { return static_cast<int>(m_composition.size()); }
  int GetCompositionCursor() const { return m_compositionCursor; }
  bool GetPasswordMode() const { return m_password; }
  uint16_t GetKeyboardLangId() const { return m_keyboardLangId; }
  int GetCodePage() const { return m_codePage; }
  const std::string& GetLanguageFolder() const { return m_folder; }
  uint16_t GetUserLangId() const { return m_userLangId; }

 protected:
  void StepLeft();
  void StepRight();
  void ClampCaret();

  int m_candidateCount = 0;
  int m_candidatePageSize = 0;
  int m_selectedCandidate = 0;
  std::string m_text;
  int m_caret = 0;
  int m_anchor = 0;
  std::string m_reading;
  std::string m_composition;
  int m_compositionCursor = 0;
  bool m_password = false;
  uint16_t m_keyboardLangId = 0;
  int m_codePage = 0;
  std::string m_folder;
  uint16_t m_userLangId = 9;
};

// The Thai service's own object: the base rules, with the code page that the
// configuration gives it.
class CLanguageThai : public CLanguage {
 public:
  ~CLanguageThai() override = default;
  const char* CharNext(const char* text, int unused) override;
};

// The Arabic service's own object: the base rules, with the code page that
// the configuration gives it.
class CLanguageArabic : public CLanguage {
 public:
  ~CLanguageArabic() override = default;
};
