// The whisper name box and the chat line: edit boxes that browse the names and lines used before.
#include "app/Language.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIWindowMgr.h"

#include <algorithm>

namespace {

// Keeps what was typed into two edit boxes and lets Up and Down step through it. Each box holds a
// list, oldest first, and an index into it; an index equal to the list's size is the newest
// position, where no old entry is shown. SendMsg offers a message to the shared BrowseHistory
// first and passes what that does not take to UIEditCtrl. AddHistory stores the current text and
// moves the index: the name box ends on a newly stored name, the chat line steps past its entry.
constexpr size_t kNameHistoryLimit = 30;

}  // namespace

void UIWhisperNameEditCtrl::SetText(const char* text) {
  UIEditCtrl::SetText(text);
  // An emptied box returns to the newest position, so the next Up brings the latest name.
  if (!text || !*text) m_historyIndex = static_cast<int>(m_history.size());
}

void UIWhisperNameEditCtrl::OnSetFocus() { UIEditCtrl::OnSetFocus(); }

void UIWhisperNameEditCtrl::OnKillFocus() {
  AddHistory();
  SyncFromLanguage();
  Invalidate();
}

void UIWhisperNameEditCtrl::AddHistory() {
  const int count = static_cast<int>(m_history.size());
  if (GetTextLen() == 0) {
    m_historyIndex = count;
    return;
  }
  const std::string current = GetText();
  // A repeated name is neither added again nor moved to the end, and the index stays where it was.
  if (std::find(m_history.begin(), m_history.end(), current) != m_history.end()) return;
  const bool atNewest = m_historyIndex >= count;
  // The limit holds however the name was reached, so the list never grows past it.
  if (m_history.size() >= kNameHistoryLimit) {
    m_history.erase(m_history.begin());
    if (m_historyIndex > 0) --m_historyIndex;
  }
  m_history.push_back(current);
  // With 5 names and index 5 the new name already lands at the index; from index 2 the index has
  // to be moved to it.
  if (!atNewest) m_historyIndex = static_cast<int>(m_history.size()) - 1;
  ShowHistoryEntry(m_history, m_historyIndex, "");
}

intptr_t UIWhisperNameEditCtrl::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2,
                                        intptr_t val3, intptr_t val4) {
  if (BrowseHistory(m_history, m_historyIndex, message, "")) return 0;
  return UIEditCtrl::SendMsg(sender, message, val1, val2, val3, val4);
}

void UIChatInputEditCtrl::OnLBtnDown(int x, int y) {
  g_windowMgr.SetFocus(this);
  // Adding the box's own offset turns the point into the parent's coordinates.
  if (m_parent) m_parent->OnLBtnDown(x + m_x, y + m_y);
}

void UIChatInputEditCtrl::AddHistory() {
  if (GetTextLen() == 0) return;
  const std::string current = GetText();
  const int count = static_cast<int>(m_history.size());
  if (m_historyIndex >= count) {
    if (count >= kHistoryLimit) {
      m_history.erase(m_history.begin());
      // At 30 lines the index drops from 30 to 29 with the erased line, and the increment below
      // returns it to 30, the newest position.
      --m_historyIndex;
    }
    m_history.push_back(current);
  } else {
    // Text stored from index 2 of 5 replaces that entry; the index then becomes 3 and the box
    // shows the entry there.
    m_history[static_cast<size_t>(m_historyIndex)] = current;
  }
  ++m_historyIndex;
  ShowHistoryEntry(m_history, m_historyIndex, "");
}

intptr_t UIChatInputEditCtrl::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2,
                                      intptr_t val3, intptr_t val4) {
  // Leaving the newest position keeps the half-typed line for the way back.
  if (message == UM_KEY_UP && !m_history.empty() && m_historyIndex >= static_cast<int>(m_history.size()))
    m_pending = GetText();
  if (BrowseHistory(m_history, m_historyIndex, message, m_pending.c_str())) return 0;
  return UIEditCtrl::SendMsg(sender, message, val1, val2, val3, val4);
}

void UIEditCtrl::ShowHistoryEntry(const std::vector<std::string>& history, int index, const char* atNewest) {
  const bool newest = index >= static_cast<int>(history.size()) || index < 0;
  SetText(newest ? atNewest : history[static_cast<size_t>(index)].c_str());
}

bool UIEditCtrl::BrowseHistory(const std::vector<std::string>& history, int& index, int message,
                               const char* atNewest) {
  const int count = static_cast<int>(history.size());
  if (message == UM_KEY_UP) {
    // Without a history the key still counts as handled, and the text is left alone.
    if (count == 0) return true;
    if (index > 0) --index;
    ShowHistoryEntry(history, std::min(index, count - 1), atNewest);
  } else if (message == UM_KEY_DOWN) {
    if (count == 0 || index >= count) return true;
    ++index;
    ShowHistoryEntry(history, index, atNewest);
  } else {
    return false;
  }
  // The shown entry becomes the language object's text.
  OnSetFocus();
  return true;
}
