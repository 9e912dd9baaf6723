// The language object: the one edit buffer of typed text, input-method composition and localisation lookups.
#include "app/Language.h"

#include "app/ClientInfo.h"
#include "platform/CharStep.h"
#include "platform/CodePage.h"
#include "platform/TextInput.h"
#include "res/File.h"
#include "res/Res.h"
#include "session/TextTable.h"

#include <cstdio>
#include <cstring>

namespace {

// Input-method strings pass through buffers of these sizes; longer ones are
// cut at a character boundary.
constexpr size_t kResultBytes = 255;
constexpr size_t kCompositionBytes = 256;

std::string Converted(const std::string& utf8, int codePage, size_t maxBytes) {
  std::string bytes = plat::FromUtf8(utf8, codePage);
  // A zero byte would end the text early for every reader of the buffer.
  bytes.resize(strnlen(bytes.c_str(), bytes.size()));
  bytes.resize(plat::CutAtCharBoundary(codePage, bytes.data(), bytes.size(), maxBytes));
  return bytes;
}

}  // namespace

uint8_t CharsetFromLangId(uint16_t langId) {
  const int primary = langId & 0x3FF;
  const int sub = langId >> 10;
  switch (primary) {
    case 1:
      return 178;
    case 2:
    case 25:
    case 34:
    case 35:
      return 204;
    // Hong Kong (3) and Macau (5) write traditional characters like Taiwan;
    // Singapore (4) and the mainland simplified ones.
    case 4:
      return sub == 1 || sub == 3 || sub == 5 ? 136 : 134;
    case 8:
      return 161;
    case 5:
    case 14:
    case 21:
    case 24:
    case 26:
    case 27:
    case 36:
    case 47:
      return 238;
    case 13:
      return 177;
    case 17:
      return 128;
    case 18:
      return 129;
    case 30:
      return 222;
    case 31:
      return 162;
    case 37:
    case 38:
    case 39:
      return 186;
    case 42:
      return 163;
    default:
      return 0;
  }
}

int CodePageFromCharset(uint8_t charset) { return plat::CodePageFromCharset(charset); }

namespace {
// Text tables are read through the language folder's copy while a language
// object is in use.
const bool g_localizedTablesHooked = (
    g_textTableLocalizedPath =
        [](const char* name) { return g_language ? g_language->GetLocalizedPath(name) : name; },
    true);
}  // namespace

CLanguage::CLanguage() {
  m_keyboardLangId = plat::KeyboardLanguageId();
  m_codePage = g_languageFlag ? CodePageFromCharset(CharsetFromLangId(m_keyboardLangId)) : g_codePage;
  switch (plat::UserLanguageId() & 0x3FF) {
    case 7:
      m_folder = "german\\", m_userLangId = 7;
      break;
    case 16:
      m_folder = "italian\\", m_userLangId = 16;
      break;
    case 22:
      m_folder = "portuguese\\", m_userLangId = 22;
      break;
    case 31:
      m_folder = "turkish\\", m_userLangId = 31;
      break;
    default:
      m_folder = "english\\", m_userLangId = 9;
      break;
  }
  if (g_serviceType == 15) m_codePage = 1258;
}

CLanguage::~CLanguage() = default;

const char* CLanguage::GetCompositionText() { return m_reading.c_str(); }
int CLanguage::IsComposing() { return 0; }
void CLanguage::OnImeProcessKey(int) {}
void CLanguage::OnStartComposition() {}
void CLanguage::OnEndComposition() {}
void CLanguage::OnCompositionUpdated() {}

const char* CLanguage::CharNext(const char* text, int) { return plat::CharNext(g_codePage, text); }

void CLanguage::ApplyKeyboardLanguage(uint16_t langId) {
  m_keyboardLangId = langId;
  m_codePage = g_languageFlag ? CodePageFromCharset(CharsetFromLangId(langId)) : g_codePage;
}

void CLanguage::SetLanguageFolder(const char* folder, uint16_t userLangId) {
  m_folder = folder ? folder : "";
  m_userLangId = userLangId;
}

const char* CLanguage::GetLocalizedPath(const char* fileName) {
  static std::string result;
  result = fileName ? fileName : "";
  if (g_serviceType == 0 || result.empty()) return result.c_str();
  const std::string localized = m_folder + result;
  const bool isText = result.find(".txt") != std::string::npos || result.find(".xml") != std::string::npos;
  const bool exists =
      isText ? FileExists(localized.c_str()) : CResMgr::GetInstance().Exists(localized.c_str());
  if (exists) result = localized;
  return result.c_str();
}

const char* CLanguage::GetCharsetTag(bool userLanguage) {
  static char tag[8];
  tag[0] = 0;
  if (!g_languageFlag) return tag;
  std::snprintf(tag, sizeof tag, "|%02x", CharsetFromLangId(userLanguage ? m_userLangId : m_keyboardLangId));
  return tag;
}

void CLanguage::ClampCaret() {
  const int len = GetTextLength();
  if (m_caret < 0) m_caret = 0;
  if (m_caret > len) m_caret = len;
  if (m_anchor < 0) m_anchor = 0;
  if (m_anchor > len) m_anchor = len;
}

void CLanguage::StepLeft() {
  if (m_caret == 0) return;
  if (m_caret < 0) {
    m_caret = 0;
    return;
  }
  if (m_caret > GetTextLength()) m_caret = GetTextLength();
  const char* start = m_text.c_str();
  m_caret = static_cast<int>(plat::CharPrev(m_codePage, start, start + m_caret) - start);
}

void CLanguage::StepRight() {
  const int len = GetTextLength();
  if (m_caret >= len) {
    m_caret = len;
    return;
  }
  if (m_caret < 0) m_caret = 0;
  const char* start = m_text.c_str();
  m_caret = static_cast<int>(plat::CharNext(m_codePage, start + m_caret, start + len) - start);
}

void CLanguage::InsertText(const char* text) {
  DeleteSelection();
  ClampCaret();
  const size_t n = text ? std::strlen(text) : 0;
  m_text.insert(static_cast<size_t>(m_caret), text ? text : "", n);
  m_caret += static_cast<int>(n);
  m_anchor = m_caret;
}

void CLanguage::DeleteSelection() {
  ClampCaret();
  if (m_anchor == m_caret) return;
  const int from = m_anchor < m_caret ? m_anchor : m_caret;
  const int to = m_anchor < m_caret ? m_caret : m_anchor;
  m_text.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
  m_caret = m_anchor = from;
}

void CLanguage::CancelComposition() {
  if (plat::Ime().HasContext()) plat::Ime().Cancel();
  m_text.clear();
  m_reading.clear();
  m_composition.clear();
  m_caret = m_anchor = 0;
  m_candidateCount = 0;
}

void CLanguage::GetSelection(int* anchor, int* caret) const {
  if (anchor) *anchor = m_anchor;
  if (caret) *caret = m_caret;
}

void CLanguage::SetSelection(int anchor, int caret) {
  m_anchor = anchor;
  m_caret = caret;
  ClampCaret();
}

void CLanguage::MoveCaretLeft(int bytes) {
  if (m_caret == 0 || bytes < 0) return;
  if (m_caret < 0)
    m_caret = 0;
  else if (m_caret - bytes >= 0)
    m_caret -= bytes;
  if (!plat::GetModifiers().shift) m_anchor = m_caret;
}

void CLanguage::MoveCaretRight(int bytes) {
  const int len = GetTextLength();
  if (m_caret == len || bytes < 0) return;
  if (m_caret > len)
    m_caret = len;
  else if (m_caret + bytes <= len)
    m_caret += bytes;
  if (!plat::GetModifiers().shift) m_anchor = m_caret;
}

void CLanguage::GetTextWithComposition(std::string& out) const {
  out = m_text;
  const size_t at = m_caret < 0                                 ? 0
                    : static_cast<size_t>(m_caret) > out.size() ? out.size()
                                                                : static_cast<size_t>(m_caret);
  out.insert(at, m_composition);
}

bool CLanguage::CopySelection() {
  ClampCaret();
  if (m_anchor == m_caret) return false;
  const int from = m_anchor < m_caret ? m_anchor : m_caret;
  const size_t count = static_cast<size_t>((m_anchor < m_caret ? m_caret : m_anchor) - from);
  const std::string bytes =
      m_password ? std::string(count, '*') : m_text.substr(static_cast<size_t>(from), count);
  return plat::SetClipboardText(bytes, m_codePage);
}

void CLanguage::Paste() {
  std::string bytes;
  if (!plat::GetClipboardText(m_codePage, bytes)) return;
  InsertText(bytes.c_str());
}

void CLanguage::OnKeyDown(int vk, intptr_t) {
  const plat::Modifiers mods = plat::GetModifiers();
  if (mods.shift) {
    switch (vk) {
      case plat::kVkEnd:
        m_caret = GetTextLength();
        break;
      case plat::kVkHome:
        m_caret = 0;
        break;
      case plat::kVkLeft:
        StepLeft();
        break;
      case plat::kVkRight:
        StepRight();
        break;
      case plat::kVkInsert:
        Paste();
        break;
      case plat::kVkDelete:
        // A cut whose copy failed keeps the text rather than lose it.
        if (CopySelection()) DeleteSelection();
        break;
      default:
        break;
    }
    return;
  }
  if (!mods.ctrl) {
    switch (vk) {
      case plat::kVkEnd:
        m_caret = m_anchor = GetTextLength();
        break;
      case plat::kVkHome:
        m_caret = m_anchor = 0;
        break;
      case plat::kVkLeft:
        StepLeft();
        m_anchor = m_caret;
        break;
      case plat::kVkRight:
        StepRight();
        m_anchor = m_caret;
        break;
      case plat::kVkDelete:
        if (m_anchor == m_caret && m_caret != GetTextLength()) StepRight();
        DeleteSelection();
        break;
      default:
        break;
    }
    return;
  }
  switch (vk) {
    case 'C':
      CopySelection();
      break;
    case 'V':
      Paste();
      break;
    case 'X':
      if (CopySelection()) DeleteSelection();
      break;
    default:
      break;
  }
}

void CLanguage::OnChar(uint32_t code, intptr_t) {
  if (code == 8) {
    if (m_anchor == m_caret && m_caret != 0) StepLeft();
    DeleteSelection();
    return;
  }
  if (code < 32) return;
  char bytes[5] = {};
  for (int i = 0; i < 4 && (code >> (8 * i)) & 0xFF; ++i)
    bytes[i] = static_cast<char>((code >> (8 * i)) & 0xFF);
  InsertText(bytes);
}

void CLanguage::UpdateComposition() {
  if (!plat::Ime().HasContext()) {
    m_composition.clear();
    return;
  }
  m_composition = Converted(plat::Ime().Composition(), m_codePage, kCompositionBytes);
}

int CLanguage::OnWindowMessage(void*, uint32_t message, uintptr_t wParam, intptr_t lParam, int* handled) {
  int take = 1;
  switch (message) {
    case plat::kWmInputLangChange:
      ApplyKeyboardLanguage(static_cast<uint16_t>(lParam & 0xFFFF));
      break;
    case plat::kWmImeStartComposition:
      OnStartComposition();
      DeleteSelection();
      break;
    case plat::kWmImeEndComposition:
      OnEndComposition();
      m_composition.clear();
      break;
    case plat::kWmImeComposition: {
      plat::InputMethod& ime = plat::Ime();
      if (lParam & plat::kGcsCompStr) {
        UpdateComposition();
        OnCompositionUpdated();
      }
      if (lParam & plat::kGcsCursorPos) {
        if (ime.HasContext()) {
          // The input method counts characters; the buffer counts bytes.
          std::string utf8 = ime.Composition();
          size_t i = 0;
          for (int n = ime.CursorChars(); n > 0 && i < utf8.size(); --n) {
            ++i;
            while (i < utf8.size() && (static_cast<uint8_t>(utf8[i]) & 0xC0) == 0x80) ++i;
          }
          m_compositionCursor =
              static_cast<int>(Converted(utf8.substr(0, i), m_codePage, kCompositionBytes).size());
        } else {
          m_composition.clear();
        }
      }
      if (lParam & plat::kGcsResultStr) {
        if (!ime.HasContext()) {
          m_composition.clear();
          break;
        }
        const std::string result = Converted(ime.Result(), m_codePage, kResultBytes);
        InsertText(result.c_str());
      }
      break;
    }
    case plat::kWmImeNotify:
      // The system input method draws its own candidate list.
      if (wParam == plat::kImnChangeCandidate || wParam == plat::kImnOpenCandidate ||
          wParam == plat::kImnCloseCandidate)
        m_candidateCount = 0;
      break;
    default:
      take = 0;
      break;
  }
  if (handled) *handled = take;
  return 0;
}

const char* CLanguage::GetCandidateText(int index) {
  // No candidate list is ever read (the count stays 0), so every index is
  // past the count.
  return "";
}

const char* CLanguageThai::CharNext(const char* text, int) { return plat::CharNext(g_codePage, text); }
