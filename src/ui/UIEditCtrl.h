// Single-line edit boxes: a view on the language object's edit buffer while focused, their own text
// otherwise.
#pragma once

#include "ui/UIWindow.h"

#include <string>
#include <vector>

class CBitmapRes;

class UIEditCtrl : public UIWindow {
 public:
  UIEditCtrl();
  ~UIEditCtrl() override = default;

  // A read-only box shows its text and takes neither the focus nor typing.
  bool CanGetFocus() const override { return !m_readOnly; }
  void OnDraw() override;
  void OnSetFocus() override;
  void OnKillFocus() override;
  void OnLBtnDown(int x, int y) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;
  virtual void SetText(const char* text);
  virtual void DrawContent();
  // Cuts the own copy to m_maxLength bytes at a character boundary and pads it with spaces to exactly that.
  virtual void LimitText();

  // The text, a composition in progress included, cut to the maximum; never null.
  const char* GetText();
  int GetTextLen() const;
  void SelectAll();
  void SetCaretPos(int position);
  void SetBackColor(int red, int green, int blue);
  void SetForeColor(int red, int green, int blue);
  // A one-pixel frame in that colour around the box (a refused entry is marked so).
  void SetFrameColor(int red, int green, int blue);
  bool HasFrame() const { return m_hasFrame; }
  // Copies the language object's buffer, selection and composition into the control.
  void SyncFromLanguage();

  int GetAnchor() const { return m_anchor; }
  int GetCaret() const { return m_caret; }
  int GetScrollOffset() const { return m_scrollOffset; }
  int GetTextTop() const { return m_textTop; }
  const std::string& GetOwnText() const { return m_text; }

  int m_passwordChar = 0;
  int m_maxLength = 255;
  int m_plainBackground = 1;
  int m_noScroll = 0;
  int m_readOnly = 0;

 protected:
  bool HasFocus() const;
  // Pixel width of the first n bytes (0 for none) in the edit font.
  int Width(const char* text, int n) const;
  int CodePage() const;
  bool CaretVisible() const;
  // The caret is hidden in the main chat boxes while battle mode keeps their line closed.
  bool CaretAllowed() const;
  void FillSelection(int x0, int xs, int xe, int minWidth);
  void PlaceImeWindows(int candidateX, int compositionX);
  // The text's top for a box that puts it at top: higher where the font's cell would pass the lower edge.
  int TextTopWithin(int top) const;
  void LimitOwnText();
  // The history boxes: the entry at an index, or a text of its own at the newest position.
  void ShowHistoryEntry(const std::vector<std::string>& history, int index, const char* atNewest);
  // Up and Down through a history; false for any other message.
  bool BrowseHistory(const std::vector<std::string>& history, int& index, int message, const char* atNewest);

  int m_anchor = 0;
  int m_caret = 0;
  int m_backRed = 255, m_backGreen = 255, m_backBlue = 255;
  int m_textRed = 0, m_textGreen = 0, m_textBlue = 0;
  bool m_hasFrame = false;
  uint32_t m_frameColor = 0;
  int m_scrollOffset = 0;
  int m_textTop = 0;
  std::string m_text;
  std::string m_shown;            // drawing scratch, kept for its capacity
  std::vector<int> m_boundaries;  // scroll search scratch
};

// Enter moves the focus to the next box of the window, wrapping to the first.
class UITabEditCtrl : public UIEditCtrl {
 public:
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;
};

// An edit box drawn on a picture that gives it its size.
class UIBitmapEditCtrl : public UIEditCtrl {
 public:
  void OnDraw() override;
  // Takes the picture's size, and the text colour that reads on it.
  void SetBitmap(const char* name);

 private:
  static bool IsDarkPicture(const CBitmapRes& bitmap);

  std::string m_bitmapName;
};

// Commits its text to the parent on Enter and when the focus leaves.
class UICellEditCtrl : public UIEditCtrl {
 public:
  void SetText(const char* text) override;
  void OnKillFocus() override;
  void OnWheel(int delta) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;
};

// The whisper name box with the names used before (at most 30, no repeats).
class UIWhisperNameEditCtrl : public UIEditCtrl {
 public:
  void SetText(const char* text) override;
  void OnSetFocus() override;
  void OnKillFocus() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;
  void AddHistory();
  const std::vector<std::string>& GetHistory() const { return m_history; }
  int GetHistoryIndex() const { return m_historyIndex; }

 private:
  std::vector<std::string> m_history;
  int m_historyIndex = 0;
};

// The chat line with the lines sent before and the half-typed line kept while browsing them.
class UIChatInputEditCtrl : public UIEditCtrl {
 public:
  UIChatInputEditCtrl() { m_history.reserve(kHistoryLimit); }
  void OnLBtnDown(int x, int y) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;
  void AddHistory();
  const std::vector<std::string>& GetHistory() const { return m_history; }
  int GetHistoryIndex() const { return m_historyIndex; }
  const std::string& GetPending() const { return m_pending; }

  static constexpr int kHistoryLimit = 30;

 private:
  std::vector<std::string> m_history;
  std::string m_pending;
  int m_historyIndex = 0;
};
