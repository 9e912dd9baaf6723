// A frame window of 20-pixel rows beside a vertical scroll bar between the item windows' side strips: the
// shared body of the chat options and the command list.
#pragma once

#include "ui/UIFrameWnd.h"

class UIScrollBar;

class UIScrollRowsWnd : public UIFrameWnd {
 public:
  static constexpr int kRowHeight = 20;
  static constexpr int kRowsTop = 17;

  void OnWheel(int delta) override;
  // UM_SCROLL by val1 rows, UM_SCROLL_PAGEUP and UM_SCROLL_PAGEDOWN by a page less one row; the rows moved.
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  int GetFirstRow() const { return m_first; }
  int GetVisibleRows() const { return (m_h - 38) / kRowHeight; }
  UIScrollBar* GetScrollBar() const { return m_bar; }

 protected:
  // Rows of the shown list.
  virtual int RowCount() const = 0;
  // The row of a list point under (x, y) counted from the top of the view, -1 outside the rows.
  int ViewRowAt(int x, int y) const;
  void AddScrollBar();
  // Moves the first row within 0 and rows - visible rows; the rows moved.
  int ScrollBy(int rows);
  void UpdateScrollRange();
  // The title bar, the body, the side strips, the line beside the rows and the button bar.
  void DrawFrame(const char* title);

  int m_first = 0;
  UIScrollBar* m_bar = nullptr;  // child, owned by the window tree
};
