// A frame window of 20-pixel rows beside a vertical scroll bar between the item windows' side strips: the
// shared body of the chat options and the command list.
#include "ui/windows/social/UIScrollRowsWnd.h"

#include "res/BitmapRes.h"
#include "ui/SkinMgr.h"
#include "ui/UIScrollBar.h"
#include "ui/windows/social/ChatWndParts.h"

#include <algorithm>

// Keeps a scrolled view of rows whose number the derived class supplies, and draws the frame
// around them. Wheel and scroll messages all end in ScrollBy, which clamps the first row, and
// UpdateScrollRange then carries that position and the range to the bar. RowCount is already asked
// while the bar is being added, so the derived list must be ready by then.
void UIScrollRowsWnd::AddScrollBar() {
  m_bar = new UIScrollBar();
  m_bar->Init(m_w - 15, 14, 1, m_h - 38);
  AddChild(m_bar);
  UpdateScrollRange();
}

// The result counts from the top of the view, so the first row must be added to get the list row;
// y 57 gives (57 - 17) / 20 = 2.
int UIScrollRowsWnd::ViewRowAt(int x, int y) const {
  if (x < 0 || y < kRowsTop || y >= kRowsTop + kRowHeight * GetVisibleRows()) return -1;
  return (y - kRowsTop) / kRowHeight;
}

void UIScrollRowsWnd::UpdateScrollRange() {
  const int rows = RowCount(), visible = GetVisibleRows();
  // Pulls the view back when the list has shrunk or the window has grown, even before a bar
  // exists.
  m_first = std::clamp(m_first, 0, std::max(rows - visible, 0));
  if (!m_bar) return;
  m_bar->SetRange(std::max(rows - visible, 0), visible, rows);
  m_bar->SetPos(m_first);
  m_bar->Invalidate();
}

int UIScrollRowsWnd::ScrollBy(int rows) {
  const int old = m_first;
  m_first = std::clamp(m_first + rows, 0, std::max(RowCount() - GetVisibleRows(), 0));
  if (m_first != old) {
    UpdateScrollRange();
    Invalidate();
  }
  // The distance really moved: with 10 rows, 4 visible and the first at 5, a request for 3 stops
  // at 6 and returns 1.
  return m_first - old;
}

void UIScrollRowsWnd::OnWheel(int delta) {
  const int visible = GetVisibleRows();
  if (RowCount() <= visible || delta == 0) return;
  // Keeps at least one row of the old view in sight.
  const int step = std::min(visible - 1, 3);
  SendMsg(this, UM_SCROLL, delta < 0 ? step : -step, 0, 0, 0);
}

intptr_t UIScrollRowsWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                                  intptr_t val4) {
  switch (message) {
    case UM_SCROLL:
      return ScrollBy(static_cast<int>(val1));
    case UM_SCROLL_PAGEUP:
      return ScrollBy(-(GetVisibleRows() - 1));
    case UM_SCROLL_PAGEDOWN:
      return ScrollBy(GetVisibleRows() - 1);
    default:
      return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}

void UIScrollRowsWnd::DrawFrame(const char* title) {
  const int top = DrawTitleBar(0, title);
  DrawBgBitmap(top, "");
  CBitmapRes* left = LoadUIBitmap(BasicUIPicture("itemwin_left.bmp").c_str());
  for (int i = 0; i < (m_h - 42) / 8; ++i) DrawBitmap(0, 19 + 8 * i, left, false);
  CBitmapRes* right = LoadUIBitmap(BasicUIPicture("itemwin_right.bmp").c_str());
  const int rightX = right ? m_w - right->GetWidth() : m_w;
  for (int i = 0; i < (m_h - 38) / 8; ++i) DrawBitmap(rightX, 17 + 8 * i, right, false);
  FillRect(18, kRowsTop, 1, m_h - 21, SkinColorRef(14, 6));
  // Drawn last, over the lower end of the line beside the rows.
  DrawButtonBar(0);
}
