// The base of every item grid: the window's own copy of its items, 32-pixel cells, scrolling, the corner
// resize, the grid hit tests and the base drawing.
#include "ui/windows/items/UIItemListWnd.h"

#include "platform/CodePage.h"
#include "res/BitmapRes.h"
#include "session/Session.h"
#include "ui/SkinMgr.h"
#include "ui/UIResizeGrip.h"
#include "ui/UIScrollBar.h"
#include "ui/UIWindowMgr.h"
#include "ui/windows/GameWndServices.h"

#include <algorithm>

namespace {

// The side border bitmaps are repeated at this vertical distance.
constexpr int kStripStep = 8;
// Distance of the grip and the scroll bar from the right edge, and of the grip from the bottom
// edge.
constexpr int kGripOffset = 15;

// Rounds up for a positive b: 33 items in 8 columns need (33 + 7) / 8 = 5 rows.
int CeilDiv(int a, int b) { return a <= 0 ? 0 : (a + b - 1) / b; }

}  // namespace

// Drawing and hit tests both skip entries through this test. If one of them used another rule,
// clicks would pick a different item than the one drawn.
bool UIItemListWnd::IsHiddenEntry(const ItemInfo& item) {
  return item.m_isDamaged && CSession::IsIdIn9001To9099(item.GetItemId());
}

void UIItemListWnd::OnDropItem(int, int, const void*) { SendCurModeMsg(MM_CANCEL_DRAG); }

// Counts n down over shown entries. For a list of shown, hidden, shown with first 0, n = 1 gives
// list index 2.
int UIItemListWnd::ShownEntryIndex(const std::vector<ItemInfo>& items, size_t first, int n) {
  if (n < 0) return -1;
  for (size_t i = first; i < items.size(); ++i) {
    if (IsHiddenEntry(items[i])) continue;
    if (n-- == 0) return static_cast<int>(i);
  }
  return -1;
}

// The start is a plain list index, so hidden entries scrolled past do count. First row 2 with 7
// columns starts at index 14, the same start DrawItems uses.
int UIItemListWnd::ListIndexOfCell(int cell) const {
  if (cell < 0 || cell >= m_rows * m_columns) return -1;
  return ShownEntryIndex(m_items, static_cast<size_t>(std::max(0, m_firstRow * m_columns)), cell);
}

ItemInfo UIItemListWnd::GetItemAt(int x, int y) const {
  if (x < kGridX || x > m_w - 21 || y < kGridY || y > kGridY + kCell * m_rows - 1) return ItemInfo();
  const int column = (x - kGridX) / kCell, row = (y - kGridY) / kCell;
  // This also covers a grid that has no columns yet, since any column is then out of range.
  if (column >= m_columns) return ItemInfo();
  const int index = ListIndexOfCell(row * m_columns + column);
  return index < 0 ? ItemInfo() : m_items[static_cast<size_t>(index)];
}

int UIItemListWnd::GetItemIndexAt(int x, int y) const {
  if (x < kGridX || y < kGridY || y > kGridY + kCell * m_rows - 1 || m_columns <= 0) return -1;
  // The cap is what makes points right of the grid pick the last cell: with 7 columns, x = 300
  // gives 260 / 32 = 8, lowered to 6.
  const int column = std::min((x - kGridX) / kCell, m_columns - 1), row = (y - kGridY) / kCell;
  return ListIndexOfCell(row * m_columns + column);
}

ItemInfo UIItemListWnd::GetItemByIndex(int n) const {
  return n >= 0 && static_cast<size_t>(n) < m_items.size() ? m_items[static_cast<size_t>(n)] : ItemInfo();
}

// Must run after the list or the grid size changes. With 50 items, 7 columns and 5 rows there are
// 8 rows in total and 3 in excess, so the first row may be 0 to 3.
void UIItemListWnd::UpdateScrollBar() {
  if (!m_scrollBar || m_columns <= 0) return;
  const int total = CeilDiv(static_cast<int>(m_items.size()), m_columns);
  const int excess = total - m_rows;
  if (excess > 0) {
    m_scrollEnabled = 1;
    m_scrollBar->SetRange(excess, m_rows, total);
    // A list that became shorter could otherwise leave the view beyond its last row.
    m_firstRow = std::clamp(m_firstRow, 0, excess);
    m_scrollBar->SetPos(m_firstRow);
  } else {
    m_scrollEnabled = 0;
    m_firstRow = 0;
    m_scrollBar->SetRange(0, m_rows, total);
    m_scrollBar->SetPos(0);
  }
  m_scrollBar->Invalidate();
}

// UpdateScrollBar may limit the request, so the difference is taken afterwards. From row 2 with an
// excess of 3, asking for row 5 ends at 3 and returns 1.
int UIItemListWnd::ScrollTo(int firstRow) {
  const int old = m_firstRow;
  if (firstRow != old) {
    m_firstRow = firstRow;
    UpdateScrollBar();
    Invalidate();
  }
  return m_firstRow - old;
}

bool UIItemListWnd::ResizeGrid(int width, int height) {
  width = std::clamp(width, 232, 320);
  height = std::clamp(height, 102, 240);
  // Snaps to whole cells around 280, and the division rounds toward zero: 300 gives 280, 320 gives
  // 312, and 232 gives -48 / 32 = -1 and so 248.
  const int w = 280 + kCell * ((width - 280) / kCell);
  // A height of 240 gives 202 / 32 = 6 rows and so 38 + 192 = 230.
  const int h = kChrome + kCell * ((height - kChrome) / kCell);
  if (w == m_w && h == m_h) return false;
  Resize(w, h);
  m_columns = (w - kGridX) / kCell;
  m_rows = (h - kChrome) / kCell;
  if (m_grip) m_grip->Move(w - kGripOffset, h - kGripOffset);
  if (m_scrollBar) {
    m_scrollBar->Move(w - kGripOffset, kGridY);
    m_scrollBar->Resize(m_scrollBar->GetWidth(), h - kChrome);
  }
  // The new rows and columns change the scroll range, and the first row may have to move back.
  UpdateScrollBar();
  return true;
}

void UIItemListWnd::OnWheel(int delta) {
  if (!m_scrollEnabled) return;
  // Moving at most one row less than the view keeps a row of the old view visible; a grid of 2
  // rows moves by 1.
  const int step = std::min(m_rows - 1, 3);
  // Sent as a message, so a derived window that overrides SendMsg sees wheel scrolling as well.
  SendMsg(m_scrollBar, UM_SCROLL, delta < 0 ? step : -step, 0, 0, 0);
}

intptr_t UIItemListWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                                intptr_t val4) {
  switch (message) {
    case UM_COMMAND:
    case UM_REFRESHITEM:
      return 0;
    case UM_SCROLL:
      return ScrollTo(m_firstRow + static_cast<int>(val1));
    case UM_SCROLL_PAGEUP:
      // A page is one row less than the view, so one row stays as a point of reference.
      return ScrollTo(m_firstRow - (m_rows - 1));
    case UM_SCROLL_PAGEDOWN:
      return ScrollTo(m_firstRow + (m_rows - 1));
    case UM_RESIZE:
      if (val1 == 7) {
        ResizeGrid(static_cast<int>(val2), static_cast<int>(val3));
        // The size may have changed, so the snap rectangle is registered again.
        g_windowMgr.RegisterSnapRect(this);
      }
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}

// The left border starts where the caller asks, the right one at the grid's top. Both stop around
// the button bar: at height 230 and a start of 17, 192 / 8 = 24 strips are drawn.
void UIItemListWnd::DrawSideBorders(int leftFromY) {
  CBitmapRes* left = LoadUIBitmap(plat::Cp949("유저인터페이스\\basic_interface\\itemwin_left.bmp"));
  CBitmapRes* right = LoadUIBitmap(plat::Cp949("유저인터페이스\\basic_interface\\itemwin_right.bmp"));
  const int leftCount = CeilDiv(m_h - 21 - leftFromY, kStripStep);
  for (int i = 0; i < leftCount; ++i) DrawBitmap(0, leftFromY + kStripStep * i, left, false);
  const int rightX = m_w - (right ? right->GetWidth() : 0);
  const int rightCount = CeilDiv(m_h - kChrome, kStripStep);
  for (int i = 0; i < rightCount; ++i) DrawBitmap(rightX, kGridY + kStripStep * i, right, false);
}

// Fills the strips that whole cells do not cover. OnDraw paints the cells afterwards, so they
// cover the fill where the two overlap.
void UIItemListWnd::DrawGridFills() {
  const uint32_t fill = SkinColorRef(2, 2);
  const int area = m_h - kChrome;
  FillRect(20, kGridY, (m_w - 60) % kCell, area, fill);
  FillRect(20, kGridY + kCell * (area / kCell), m_w - 24, area % kCell, fill);
}

void UIItemListWnd::DrawCells() {
  const int columns = (m_w - kGridX) / kCell, rows = (m_h - kChrome) / kCell;
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column)
      DrawItemSlotBg(kGridX + kCell * column, kGridY + kCell * row);
}

// Walks the list exactly as ListIndexOfCell does, so an icon stands in the cell whose hit test
// returns it.
void UIItemListWnd::DrawItems() {
  const size_t skipped = static_cast<size_t>(std::max(0, m_firstRow * m_columns));
  const int cells = m_rows * m_columns;
  int n = 0;
  for (size_t i = skipped; i < m_items.size() && n < cells; ++i) {
    const ItemInfo& item = m_items[i];
    if (IsHiddenEntry(item)) continue;
    // The icon sits 4 pixels inside its cell. With 7 columns, n = 9 is column 2 of row 1, at x 108
    // and y 53.
    const int x = 44 + kCell * (n % m_columns), y = 21 + kCell * (n / m_columns);
    if (m_drawCounts)
      DrawItemIcon(x, y, item, 0, 0);
    else
      DrawItemIconSmall(x, y, item, 0);
    ++n;
  }
}

void UIItemListWnd::OnDraw() {
  DrawTitleBar(0, "");
  // At this height just the title strip is left, so there is no grid to draw.
  if (m_h == kGridY) return;
  DrawSideBorders(kGridY);
  DrawGridFills();
  DrawButtonBar(m_barVariant ? 2 : 0);
  DrawCells();
  // DrawItems divides by the number of columns.
  if (m_columns > 0) DrawItems();
}
