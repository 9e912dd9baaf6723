// The context menu of text rows under the mouse: one choice, reported to its owner window or the mode.
#include "ui/windows/social/UIPopupMenuWnd.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "res/BitmapRes.h"
#include "ui/SkinMgr.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/social/ChatWndParts.h"

#include <algorithm>

// Builds a context menu from messages, tracks the half-row under the mouse and, on release over an
// item, reports that item's index and closes. An item is stored as two equal half-rows and a
// separator as one, so hit testing, height, drawing and the index all count in steps of half a row
// height. Rows are added first, then the layout message sizes the window, and only after that can
// Move keep it on the screen, since it reads the width and height.
int UIPopupMenuWnd::HalfRowAt(int x, int y) const {
  if (x < 0 || x >= m_w || y < 0 || y >= m_h || m_rows.empty()) return -1;
  const int row = std::max(y / (m_rowHeight / 2), 0);
  return std::min(row, static_cast<int>(m_rows.size()) - 1);
}

void UIPopupMenuWnd::Layout() {
  int widest = 20;
  for (const std::string& text : m_rows)
    widest = std::max(widest, GetTextWidth(text.c_str(), static_cast<int>(text.size()), 0, 12, 0));
  Resize(widest + 6, static_cast<int>(m_rows.size()) * m_rowHeight / 2);
  Invalidate();
}

// On an 800 pixel wide screen a menu 100 wide asked for at x 750 passes the limit of 700 and opens
// at 648, two pixels clear of the point.
void UIPopupMenuWnd::Move(int x, int y) {
  // Near the right or bottom edge the menu opens to the left of or above the point.
  if (x > g_windowMgr.GetRendererWidth() - m_w) x = x - m_w - 2;
  if (y > g_windowMgr.GetRendererHeight() - m_h) y = y - m_h - 2;
  UIFrameWnd::Move(x, y);
}

void UIPopupMenuWnd::OnDraw() {
  ClearSurface(SkinColorRef(6, 6));
  // The fill stops one pixel short of each edge, which leaves the clear colour as the border.
  FillRect(1, 1, m_w - 2, m_h - 2, SkinColorRef(2, 2));
  static const char* const kCorners[4] = {"sysboxs_lu.bmp", "sysboxs_ld.bmp", "sysboxs_ru.bmp",
                                          "sysboxs_rd.bmp"};
  for (int i = 0; i < 4; ++i) {
    CBitmapRes* b = LoadUIBitmap(BasicUIPicture(kCorners[i]).c_str());
    if (!b) continue;
    DrawBitmap(i < 2 ? 0 : m_w - b->GetWidth(), i % 2 == 0 ? 0 : m_h - b->GetHeight(), b, false);
  }
  const int half = m_rowHeight / 2;
  // Items take two half-rows from their first; separators one.
  for (size_t i = 0; i < m_rows.size();) {
    const int top = half * static_cast<int>(i);
    if (IsSeparator(i)) {
      FillRect(0, top + 2, m_w, 1, SkinColorRef(14, 6));
      ++i;
      continue;
    }
    const int row = static_cast<int>(i);
    // Either half of an item lights the whole item.
    if (m_hoverRow == row || m_hoverRow == row + 1)
      FillRect(3, top + 1, m_w - 6, m_rowHeight - 2, SkinColorRef(6, 2));
    const std::string& text = m_rows[i];
    DrawText(3, top + 1, text.c_str(), static_cast<int>(text.size()), 0, 12, 0);
    i += 2;
  }
}

void UIPopupMenuWnd::OnMouseHover(int x, int y) {
  const int row = HalfRowAt(x, y);
  if (row == m_hoverRow) return;
  m_hoverRow = row;
  Invalidate();
}

void UIPopupMenuWnd::OnLBtnUp(int x, int y) {
  const int row = HalfRowAt(x, y);
  m_hoverRow = row;
  // Every release ends the frame's press: the capture goes back and the menu is opaque again.
  UIFrameWnd::OnLBtnUp(x, y);
  if (row < 0 || IsSeparator(static_cast<size_t>(row))) {
    Invalidate();
    return;
  }
  // Separators above the release take one half-row each and must come off before halving. With an
  // item, a separator and an item, a release at y 30 hits half-row 4, and (4 - 1) / 2 gives index
  // 1.
  int separators = 0;
  for (int i = 0; i < row; ++i) separators += IsSeparator(static_cast<size_t>(i)) ? 1 : 0;
  const int index = (row - separators) / 2;
  if (UIWindow* owner = g_windowMgr.GetWindow(m_ownerId)) {
    owner->SendMsg(nullptr, UM_MENU_SELECTED, index, 0, 0, 0);
  } else if (m_ownerId == kNoOwner) {
    if (CMode* mode = g_modeMgr.GetCurMode()) mode->SendMsg(MM_POPUP_MENU_CHOSEN, index, 0, 0);
  }
  // Closing comes last, after the choice is delivered and with no member read afterwards. It also
  // happens when the owner window no longer exists and the choice goes nowhere.
  g_windowMgr.DeleteWindow(WID_POPUP_MENU);
}

intptr_t UIPopupMenuWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                                 intptr_t val4) {
  switch (message) {
    case UM_MENU_SETOWNER:
      m_ownerId = static_cast<int>(val1);
      return 0;
    case UM_MENU_ADDITEM: {
      const char* text = reinterpret_cast<const char*>(val1);
      m_rows.emplace_back(text ? text : "");
      // The second half-row of the item; the window keeps its old size until the layout message.
      m_rows.push_back(m_rows.back());
      Invalidate();
      return 0;
    }
    case UM_MENU_ADDSEPARATOR:
      m_rows.emplace_back("-");
      Invalidate();
      return 0;
    case UM_MENU_LAYOUT:
      Layout();
      return 0;
    default:
      return UIWindow::SendMsg(sender, message, val1, val2, val3, val4);
  }
}
