// The multi-line edit box: word-wrapped lines, typed line breaks as CR LF, a scroll bar and caret moves by
// line.
#pragma once

#include "ui/UIEditCtrl.h"

#include <cstdint>
#include <string>
#include <vector>

// Declares a word-wrapped edit box on top of UIEditCtrl, in which drawing, messages, caret moves
// and the scroll bar share one set of line state. Rows are 14 pixels high, so the number of
// visible lines follows from the control's height alone. The scroll bar is held by plain pointer
// and the destructor is defaulted, so this class does not delete the bar itself.
class UISmallScrollBar;

class UIMultiLineEditCtrl : public UIEditCtrl {
 public:
  UIMultiLineEditCtrl();
  ~UIMultiLineEditCtrl() override = default;

  void Resize(int width, int height) override;
  void OnCreate(int width, int height) override;
  void OnDraw() override;
  void OnWheel(int delta) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;
  void DrawContent() override;
  void LimitText() override;
  virtual void UpdateScrollBar();

  // Counts whole rows, since the division drops the rest: a height of 100 gives 7, and a height
  // under 14 gives 0.
  int GetVisibleLines() const { return m_h / m_lineHeight; }
  int GetLineCount() const { return m_lineCount; }
  int GetFirstLine() const { return m_firstLine; }
  // Reads a field this class inherits, so base code that writes m_textTop changes the caret line
  // too.
  int GetCaretLine() const { return m_textTop; }
  int IsScrollShown() const { return m_scrollShown; }
  const std::vector<std::string>& GetLines() const { return m_lines; }
  UISmallScrollBar* GetScrollBar() const { return m_scrollBar; }

 private:
  void MoveUp();
  void MoveDown();
  void FilterKey(int virtualKey);
  int ScrollLines(int delta);
  // Bytes of a line walked toward the caret x (stops before a line break).
  int TargetIn(const std::string& line);
  int LineTextLength(size_t line) const;

  UISmallScrollBar* m_scrollBar = nullptr;
  int m_scrollShown = 0;
  static constexpr int m_lineHeight = 14;
  int m_lineCount = 0;
  int m_caretLineLength = 0;
  int m_caretColumn = 0;
  int m_restOfLine = 0;
  int m_caretX = 0;
  int m_lastMove = 0;
  int m_caretAfterMove = 0;
  int m_firstLine = 0;
  uint8_t m_freeze = 0;
  uint8_t m_movedUp = 0, m_movedDown = 0;
  std::string m_lineAbove, m_lineBelow;
  std::vector<std::string> m_lines;
  std::vector<uint8_t> m_hardBreaks;
  uint8_t m_endAffinity = 0;
};
