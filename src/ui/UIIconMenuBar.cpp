// A strip of equal cells over one picture, each lit by its own picture under the mouse; a click picks a cell.
#include "ui/UIIconMenuBar.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "ui/UIFrameWnd.h"
#include "ui/UIWindowMgr.h"

#include <cstdio>

namespace {

// Turns mouse positions into cell numbers and reports a released click to an owner window found by
// its id. Setup sizes the per-cell switches that clicks and drawing index, while CellAt both picks
// the cell and stores the cell size OnDraw later uses to place the lit picture.
constexpr int kAuctionMenuWindowId = 122;

}  // namespace

void UIIconMenuBar::Setup(int horizontal, int count, const char* name) {
  m_horizontal = horizontal;
  m_count = count > 0 ? count : 0;
  m_name = name ? name : "";
  m_baseName = m_name + ".bmp";
  // A new set-up clears the shift and disable switches, so they must be sent again; m_hovered
  // stays, and OnDraw checks it against the new count.
  m_shifted.assign(static_cast<size_t>(m_count), 0);
  m_disabled.assign(static_cast<size_t>(m_count), 0);
}

void UIIconMenuBar::Init(int width, int height, int horizontal, int count, const char* name) {
  Setup(horizontal, count, name);
  // CellAt takes the same 3 pixels off again, so the two must change together.
  Resize(width + 3, height + 3);
  OnCreate(width + 3, height + 3);
  OnCreated(width + 3, height + 3);
}

int UIIconMenuBar::CellAt(int x, int y) {
  if (m_count <= 0 || !(x > 0 && x < m_w - 3 && y > 0 && y < m_h - 3)) return -1;
  int size;
  if (m_horizontal)
    size = m_cellWidth = (m_w - 3) / m_count;
  else
    size = m_cellHeight = (m_h - 3) / m_count;
  // More cells than pixels gives size 0, which would divide by zero below.
  if (size <= 0) return -1;
  const int cell = (m_horizontal ? x : y) / size;
  // The division's remainder belongs to the last cell: 100 pixels in 3 cells gives size 33, and x
  // = 99 yields 3, held to 2.
  return cell < m_count ? cell : m_count - 1;
}

void UIIconMenuBar::OnMouseHover(int x, int y) {
  const int cell = CellAt(x, y);
  if (cell == m_hovered) return;
  m_hovered = cell;
  Invalidate();
}

void UIIconMenuBar::OnMouseShape(int, int) {
  if (CMode* mode = g_modeMgr.GetCurMode()) mode->SetCursor(2);
}

void UIIconMenuBar::OnLBtnUp(int x, int y) {
  const int cell = CellAt(x, y);
  if (cell < 0 || m_disabled[static_cast<size_t>(cell)]) return;
  // The cell is sent counted from 0, unlike the shift and disable messages, which count from 1.
  if (UIWindow* owner = g_windowMgr.GetWindow(m_ownerWindowId))
    owner->SendMsg(nullptr, UM_MENU_SELECTED, cell, m_id, 0, 0);
  // The strip usually lives in that window: nothing of it is touched afterwards.
  g_windowMgr.DeleteWindow(kAuctionMenuWindowId);
}

intptr_t UIIconMenuBar::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                                intptr_t val4) {
  // Only the shift and disable cases use this; elsewhere val1 means something else.
  const int cell = static_cast<int>(val1) - 1;
  switch (message) {
    case UM_ICONBAR_SETUP:
      Setup(static_cast<int>(val1), static_cast<int>(val2), reinterpret_cast<const char*>(val3));
      Invalidate();
      return 0;
    case UM_MENU_SETOWNER:
      m_ownerWindowId = static_cast<int>(val1);
      return 0;
    case UM_ICONBAR_SETID:
      m_id = static_cast<int>(val1);
      return 0;
    case UM_ICONBAR_SHIFT:
      if (cell >= 0 && cell < m_count) m_shifted[static_cast<size_t>(cell)] = val2 != 0;
      return 0;
    case UM_ICONBAR_DISABLE:
      if (cell >= 0 && cell < m_count) m_disabled[static_cast<size_t>(cell)] = val2 != 0;
      return 0;
    default:
      return UIWindow::SendMsg(sender, message, val1, val2, val3, val4);
  }
}

void UIIconMenuBar::OnDraw() {
  FillRect(0, 0, m_w, m_h, 0x0099A8AC);
  DrawBitmap(1, 1, LoadUIBitmap(m_baseName.c_str()), false);
  if (m_hovered < 0 || m_hovered >= m_count || m_disabled[static_cast<size_t>(m_hovered)]) return;
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, "_%d.bmp", m_hovered);
  m_cellName.assign(m_name);
  m_cellName.append(suffix);
  const int shift = m_shifted[static_cast<size_t>(m_hovered)] ? 3 : 0;
  CBitmapRes* lit = LoadUIBitmap(m_cellName.c_str());
  // Cell 2 of width 33 is drawn at 67, or at 70 when shifted.
  if (m_horizontal)
    DrawBitmap(m_hovered * m_cellWidth + 1 + shift, 1, lit, false);
  else
    DrawBitmap(1, m_hovered * m_cellHeight + 1 + shift, lit, false);
}
