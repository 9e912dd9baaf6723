// Row lists with a vertical scroll bar: choice lists, the drop-down list, the text viewer and the server
// list.
#include "ui/UIListBox.h"

#include "app/Mouse.h"
#include "platform/CodePage.h"
#include "res/BitmapRes.h"
#include "ui/ColorRef.h"
#include "ui/SkinMgr.h"
#include "ui/UIButtons.h"
#include "ui/UIFrameWnd.h"
#include "ui/UIScrollBar.h"
#include "ui/UIWindowMgr.h"

#include <algorithm>
#include <cstring>

namespace {

// Keeps text rows in a vector and draws the slice that starts at m_first, shifted sideways by
// m_hOffset. Bars, wheel and keys reach the view through SendMsg, where the scroll messages end in
// ScrollTo or HScrollTo; these clamp the new position and return the distance really moved. Adding
// a row or resizing runs the virtual UpdateScrollBars, which works out whether the rows overflow.
// The derived lists reuse this state: one reports a picked row to an owner window and closes, one
// wraps and colours text, and one shows a balloon for the row under the mouse.
constexpr int kComboWindowId = 26;
constexpr uint32_t kSelectedRowColor = 0x00FBDFCA;

}  // namespace

void UIListBox::Init(int x, int y, int width, int height, int transparent) {
  m_transparent = transparent;
  // On a first Init the bars do not exist yet, so Resize and what it calls must cope with null
  // bars. OnCreate then makes them with the same size.
  Resize(width, height);
  Move(x, y);
  OnCreate(width, height);
  OnCreated(width, height);
}

void UIListBox::AddBars(UIScrollBar* vertical, UIScrollBar* horizontal, int width, int height) {
  m_vBar = vertical;
  // The third argument of the bar's Init is 1 for vertical and 0 for horizontal. With a width of
  // 200 and an inset of 13 the vertical bar starts at x 187 and the horizontal one is 187 long, so
  // the two do not overlap in the corner.
  m_vBar->Init(width - m_barInset, 0, 1, height);
  AddChild(m_vBar);
  m_hBar = horizontal;
  m_hBar->Init(0, height - m_barInset, 0, width - m_barInset);
  AddChild(m_hBar);
}

void UIListBox::PlaceBars(int width, int height) {
  // Each bar keeps its thickness across itself.
  if (m_vBar) {
    m_vBar->Move(width - m_barInset, 0);
    m_vBar->Resize(m_vBar->GetWidth(), height);
  }
  if (m_hBar) {
    m_hBar->Move(0, height - m_barInset);
    m_hBar->Resize(width - m_barInset, m_hBar->GetHeight());
  }
}

void UIListBox::OnCreate(int width, int height) {
  // A bar that is already there, for instance one a derived class passed to AddBars, is kept; a
  // second call adds nothing.
  if (!m_vBar) AddBars(new UIScrollBar, new UIScrollBar, width, height);
}

void UIListBox::Resize(int width, int height) {
  // The base goes first because the number of visible rows is worked out from m_h.
  UIWindow::Resize(width, height);
  PlaceBars(width, height);
  UpdateScrollBars();
}

// Grows but never shrinks; Clear sets it back to 0. HScrollTo takes it as the width of the
// content.
void UIListBox::Widen(const char* text) { m_widest = std::max(m_widest, GetTextWidth(text, 0, 0, 12, 0)); }

void UIListBox::AddRow(const char* text) {
  // A null text becomes an empty row, so row numbers still match the number of calls.
  m_rows.emplace_back(text ? text : "");
  Widen(m_rows.back().c_str());
  UpdateScrollBars();
}

// Also drops m_spareRows, so a caller that wants spare rows sets them again afterwards. The bars
// keep their range until the next AddRow or Resize.
void UIListBox::Clear() {
  m_selected = -1;
  m_first = m_hOffset = m_widest = m_scrollShown = m_spareRows = 0;
  m_rows.clear();
}

// With 10 rows and 4 visible, 6 are over and the bar's range is 6 plus the spare rows. An exact
// fit leaves 0 over and counts as no scrolling. The flag is set even without a bar, since the
// wheel and HScrollTo read it.
void UIListBox::UpdateScrollBars() {
  const int count = GetCount(), visible = GetVisibleRows();
  int over = count - visible;
  if (over < 0) {
    m_scrollShown = 0;
    over = 0;
  } else {
    m_scrollShown = count != visible;
  }
  if (!m_vBar) return;
  m_vBar->SetRange(m_scrollShown ? over + m_spareRows : 0, visible, count);
  m_vBar->Invalidate();
}

// The highest row that may stand at the top: 20 rows, 5 visible and 1 spare give 16. It is never
// negative, which std::clamp in ScrollTo relies on.
int UIListBox::MaxFirst() const { return std::max(GetCount() + m_spareRows - GetVisibleRows(), 0); }

// Returns the rows really moved, which SendMsg hands back to the sender. At row 14 with a limit of
// 16, a request for 3 more stops at 16 and returns 2.
int UIListBox::ScrollTo(int first) {
  const int old = m_first;
  m_first = std::clamp(first, 0, MaxFirst());
  if (m_vBar) {
    // The position is set here as well because a wheel turn or a key moves the view without the
    // bar knowing.
    m_vBar->SetPos(m_first);
    m_vBar->Invalidate();
  }
  Invalidate();
  if (m_parent) m_parent->Invalidate();
  return m_first - old;
}

int UIListBox::HScrollTo(int offset) {
  const int old = m_hOffset;
  if (offset < 0) offset = 0;
  // The 16 pixels make room for the shown vertical bar: a widest row of 300 in a list of 200 may
  // shift by 116. When the rows fit, this limit is negative, so the floor of 0 has to be applied
  // after it.
  offset = std::min(offset, m_widest + 16 * m_scrollShown - m_w);
  m_hOffset = std::max(offset, 0);
  if (m_hBar) m_hBar->SetPos(m_hOffset);
  Invalidate();
  return m_hOffset - old;
}

// Moves the view by one row per call. With 4 visible rows from row 0, a step from row 3 to row 4
// scrolls to row 1 and shows rows 1 to 4.
void UIListBox::FollowSelection() {
  if (m_selected < m_first)
    ScrollTo(m_first - 1);
  else if (m_selected >= m_first + GetVisibleRows())
    ScrollTo(m_first + 1);
}

intptr_t UIListBox::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                            intptr_t val4) {
  const int visible = GetVisibleRows();
  switch (message) {
    case UM_SCROLL:
      return ScrollTo(m_first + static_cast<int>(val1));
    case UM_SCROLL_PAGEUP:
      // A page is one row short of the view, so one row stays in sight as a landmark: 5 visible
      // rows move by 4.
      return ScrollTo(m_first - (visible - 1));
    case UM_SCROLL_PAGEDOWN:
      return ScrollTo(m_first + (visible - 1));
    case UM_HSCROLL:
      return HScrollTo(m_hOffset + static_cast<int>(val1));
    case UM_HSCROLL_PAGELEFT:
      return HScrollTo(m_hOffset - 15);
    case UM_HSCROLL_PAGERIGHT:
      return HScrollTo(m_hOffset + 15);
    case UM_KEY_UP:
      m_selected = std::max(m_selected - 1, 0);
      FollowSelection();
      Invalidate();
      return 0;
    case UM_KEY_DOWN:
      // The outer max matters for an empty list, where the last index is -1: the selection becomes
      // 0 and no row is drawn for it.
      m_selected = std::max(std::min(m_selected + 1, GetCount() - 1), 0);
      FollowSelection();
      Invalidate();
      return 0;
    case UM_LIST_SELECTROW:
      m_selected = std::max(std::min(static_cast<int>(val1), GetCount() - 1), 0);
      FollowSelection();
      Invalidate();
      return 0;
    default:
      return UIWindow::SendMsg(sender, message, val1, val2, val3, val4);
  }
}

void UIListBox::ClearBack() {
  if (m_transparent) {
    ClearSurface(kUIColorKey);
    // The parent shows through the key colour, so it has to be drawn again too.
    if (m_parent) m_parent->Invalidate();
  } else {
    ClearSurface(ColorRef(m_backRed, m_backGreen, m_backBlue));
  }
}

void UIListBox::OnDraw() {
  ClearBack();
  // Spare rows stay blank at the bottom, in step with MaxFirst: 20 rows, 5 visible and 1 spare
  // stop at row 16 and draw rows 16 to 19.
  const int last = std::min(GetCount(), m_first + GetVisibleRows() - m_spareRows);
  // The running colour starts at 0 with the top row in view; colour tags in rows scrolled out
  // above have no effect here.
  uint32_t color = 0;
  for (int row = std::max(m_first, 0); row < last; ++row) {
    const int y = (row - m_first) * m_rowHeight;
    // Filled before the text so that the text lies on top, and one pixel short of the row to leave
    // a gap.
    if (row == m_selected) FillRect(0, y, m_w, m_rowHeight - 1, kSelectedRowColor);
    DrawRow(3 - m_hOffset, y, m_rows[static_cast<size_t>(row)], &color);
  }
}

void UIListBox::DrawRow(int x, int y, const std::string& text, uint32_t* color) {
  if (text.empty()) return;
  const int n = static_cast<int>(text.size());
  // Most rows carry no colour tag: they are drawn in one piece in the colour that runs on.
  if (!std::memchr(text.data(), '^', text.size()))
    DrawText(x, y, text.c_str(), n, 0, 12, *color);
  else
    DrawTextTagged(x, y, text.c_str(), n, color, 0, 12);
}

// With m_first 10 and a row height of 16, y 35 gives 10 + 2 = row 12. The test of the height comes
// before the division.
int UIListBox::RowAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_w || y >= m_h || m_rowHeight <= 0) return -1;
  const int row = m_first + y / m_rowHeight;
  return row < GetCount() ? row : -1;
}

void UIListBox::OnLBtnDown(int x, int y) {
  // A click below the last row gives -1 and so takes the selection away.
  m_selected = RowAt(x, y);
  Invalidate();
}

void UIListBox::OnLBtnDblClk(int, int) {
  // Reports the selected row, not the row under the point, and stays silent when nothing is
  // selected.
  if (m_selected >= 0 && m_parent) m_parent->SendMsg(this, UM_COMMAND, m_id, m_selected, 0, 0);
}

void UIListBox::OnWheel(int delta) {
  // A negative delta moves three rows down, a positive one three up. Passing the message through
  // the virtual SendMsg lets a derived list handle it its own way.
  if (m_scrollShown) SendMsg(m_vBar, UM_SCROLL, delta < 0 ? 3 : -3, 0, 0, 0);
}

void UIComboListBox::Resize(int width, int height) {
  UIListBox::Resize(width, height);
  // Must follow the base call: that runs the overridden UpdateScrollBars, which may move the view
  // to the selection.
  m_first = 0;
  if (m_vBar) m_vBar->SetPos(0);
}

// Unlike the base, this also brings the selection into view over any distance. With 5 visible rows
// from row 0 and row 7 selected, m_first becomes 7 - 5 + 1 = 3. The clamp comes last so that the
// view never runs past the rows.
void UIComboListBox::UpdateScrollBars() {
  UIListBox::UpdateScrollBars();
  const int visible = GetVisibleRows(), over = std::max(GetCount() - visible, 0);
  if (m_selected >= 0 && m_selected < m_first) m_first = m_selected;
  if (m_selected >= m_first + visible) m_first = m_selected - visible + 1;
  m_first = std::clamp(m_first, 0, over);
  if (m_vBar) m_vBar->SetPos(m_first);
}

void UIComboListBox::OnMouseMove(int x, int y) {
  const int row = RowAt(x, y);
  // The selection follows the mouse; without this test every small move within a row would draw
  // the list again.
  if (row == m_selected) return;
  m_selected = row;
  Invalidate();
}

// The owner is looked up by number, since it may be gone by now, and is told before the holder
// closes. The holder is looked up again afterwards because the owner may have closed it while
// handling the message.
void UIComboListBox::Report(int row) {
  if (UIWindow* owner = g_windowMgr.GetWindow(m_ownerWindowId))
    owner->SendMsg(nullptr, UM_COMBOBOX_SELECTED, row, 0, 0, 0);
  // Closing the holder deletes this list: nothing may touch it afterwards.
  if (g_windowMgr.FindWindow(kComboWindowId)) g_windowMgr.DeleteWindow(kComboWindowId);
}

void UIComboListBox::OnLBtnUp(int x, int y) {
  m_selected = RowAt(x, y);
  // A release outside the rows reports -1, and the list closes all the same.
  Report(m_selected);
}

intptr_t UIComboListBox::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                                 intptr_t val4) {
  const int visible = GetVisibleRows();
  switch (message) {
    case UM_ENTER:
      Report(m_selected);
      return 0;
    case UM_KEY_UP:
      m_selected = std::max(m_selected - 1, 0);
      if (m_selected < m_first) ScrollTo(m_selected);
      Invalidate();
      return 0;
    case UM_KEY_DOWN:
      m_selected = std::max(std::min(m_selected + 1, GetCount() - 1), 0);
      if (m_selected >= m_first + visible) ScrollTo(m_selected - visible + 1);
      Invalidate();
      return 0;
    case UM_MENU_ADDITEM:
      AddRow(reinterpret_cast<const char*>(val1));
      Invalidate();
      return 0;
    case UM_LIST_SELECTROW:
      m_selected = std::max(std::min(static_cast<int>(val1), GetCount() - 1), 0);
      // The overridden UpdateScrollBars scrolls straight to the row, however far away it is.
      UpdateScrollBars();
      Invalidate();
      return 0;
    case UM_MENU_SETOWNER:
      m_ownerWindowId = static_cast<int>(val1);
      return 0;
    default:
      return UIListBox::SendMsg(sender, message, val1, val2, val3, val4);
  }
}

void UIComboListBox::OnDraw() {
  static const char* const kCorners[4] = {plat::Cp949("유저인터페이스\\basic_interface\\sysboxs_lu.bmp"),
                                          plat::Cp949("유저인터페이스\\basic_interface\\sysboxs_ld.bmp"),
                                          plat::Cp949("유저인터페이스\\basic_interface\\sysboxs_ru.bmp"),
                                          plat::Cp949("유저인터페이스\\basic_interface\\sysboxs_rd.bmp")};
  FillRect(0, 0, m_w, m_h, SkinColorRef(6, 6));
  // Inset by one pixel, so the first fill remains as a thin frame.
  FillRect(1, 1, m_w - 2, m_h - 2, SkinColorRef(2, 2));
  for (int i = 0; i < 4; ++i) {
    CBitmapRes* b = LoadUIBitmap(kCorners[i]);
    if (!b) continue;
    // The corners come in the order left top, left bottom, right top, right bottom: the first two
    // are on the left, and even indexes are at the top.
    const int x = i < 2 ? 0 : m_w - b->GetWidth();
    const int y = (i % 2 == 0) ? 0 : m_h - b->GetHeight();
    DrawBitmap(x, y, b, false);
  }
  const int last = std::min(GetCount(), m_first + GetVisibleRows());
  for (int row = m_first; row < last; ++row) {
    // The fixed 16 equals the default m_rowHeight, by which RowAt and GetVisibleRows divide. A
    // change to one needs the other, or the mouse would pick a different row from the one drawn.
    const int y = (row - m_first) * 16;
    if (row == m_selected) FillRect(3, y + 1, m_w - 6, 14, SkinColorRef(6, 2));
    const std::string& text = m_rows[static_cast<size_t>(row)];
    DrawText(3 - m_hOffset, y + 2, text.c_str(), static_cast<int>(text.size()), 0, 12, 0);
  }
  // Painted last, to cover text and highlight that run under the scroll bar.
  if (m_scrollShown) FillRect(m_w - 16, 0, 16, m_h, SkinColorRef(2, 2));
}

void UIListBox::SetSkinBackColor(int chipX, int chipY) {
  int r = m_backRed, g = m_backGreen, b = m_backBlue;
  g_skinMgr.GetSkinColor(chipX, chipY, &r, &g, &b);
  m_backRed = r, m_backGreen = g, m_backBlue = b;
}

UITextViewer::UITextViewer() {
  m_rowHeight = 18;
  SetSkinBackColor(18, 2);
}

void UITextViewer::OnDraw() {
  ClearBack();
  const int step = m_rowHeight - m_spareRows;
  // A view of 65 pixels with rows of 18 and no spare rows shows 3 rows.
  const int shown = step != 0 ? m_h / step : m_h;
  // The colour of the rows above the view carries over into it.
  uint32_t color = 0;
  for (int row = 0; row < m_first && row < GetCount(); ++row) {
    const std::string& text = m_rows[static_cast<size_t>(row)];
    // A tag is seven bytes long, so the search goes on behind it. The last tag found sets the
    // colour in which the view begins.
    const char* end = text.data() + text.size();
    for (const char* p = FindColorTag(text.data(), end); p && p < end; p = FindColorTag(p + 7, end))
      ParseColorTag(p, &color);
  }
  const int last = std::min(GetCount(), m_first + shown);
  for (int row = std::max(m_first, 0); row < last; ++row) {
    const std::string& text = m_rows[static_cast<size_t>(row)];
    const int y = (row - m_first) * 18 + 4;
    if (text.empty()) continue;
    // Outlined text bypasses DrawRow, so the running colour does not apply to it.
    if (m_outline)
      DrawTextOutline(kTextLeft, y, text.c_str(), static_cast<int>(text.size()), 0, 0xFFFFFF, 0, 12, 0);
    else
      DrawRow(kTextLeft, y, text, &color);
  }
}

void UITextViewer::AddFittingRows(const std::string& line) {
  // Rows are cut by a count of bytes; letters wider than the count allows for, or a long word such as a
  // file name, would run past the right edge: such a row is wrapped again by its drawn width.
  const int room = m_w - kTextLeft - 2;
  if (room <= 0 || GetTextWidth(line.c_str(), static_cast<int>(line.size()), 0, 12, 0) <= room) {
    AddRow(line.c_str());
    return;
  }
  std::vector<std::string> rows;
  WrapText(line.c_str(), &rows, room);
  for (const std::string& row : rows) AddRow(row.c_str());
}

intptr_t UITextViewer::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                               intptr_t val4) {
  switch (message) {
    // Adds to the rows already there, so callers use Clear first to replace the text. val2 is the
    // row length in bytes, with 0 meaning 35; 138 selects rows of 38 with an outline. A val4 other
    // than 0 wraps by the viewer's pixel width instead. The outline flag holds for the whole
    // viewer, earlier rows included.
    case UM_SETTEXT: {
      const char* text = reinterpret_cast<const char*>(val1);
      std::vector<std::string> pieces;
      if (val2 == 138) {
        SplitTextLinesTagged(text, &pieces, 38, static_cast<int>(val3));
        m_outline = 1;
      } else {
        if (val4)
          WrapText(text, &pieces, m_w - 4);
        else
          SplitTextLinesTagged(text, &pieces, val2 ? static_cast<int>(val2) : 35, static_cast<int>(val3));
        m_outline = 0;
      }
      for (const std::string& piece : pieces) AddFittingRows(piece);
      Invalidate();
      return 0;
    }
    case UM_KEY_UP:
    case UM_KEY_DOWN:
      // The keys scroll the view, as this list has no selection to move.
      if (m_scrollShown) SendMsg(m_vBar, UM_SCROLL, message == UM_KEY_UP ? -1 : 1, 0, 0, 0);
      return 0;
    default:
      return UIListBox::SendMsg(sender, message, val1, val2, val3, val4);
  }
}

// The balloon belongs to the window manager and would outlive the list.
UITooltipListBox::~UITooltipListBox() { DropBalloon(); }

void UITooltipListBox::DropBalloon() {
  // The manager owns the balloon; it may have gone with a reset already.
  if (m_balloon && g_windowMgr.IsInList(m_balloon)) g_windowMgr.PostDelete(m_balloon);
  m_balloon = nullptr;
}

void UITooltipListBox::OnMouseHover(int x, int y) {
  const int row = RowAt(x, y);
  // Texts are matched to rows by index and may be fewer than the rows. Clear leaves them alone, so
  // whoever changes the rows must change the texts too.
  if (row < 0 || row >= static_cast<int>(m_balloonTexts.size()) ||
      m_balloonTexts[static_cast<size_t>(row)].empty()) {
    DropBalloon();
    return;
  }
  DropBalloon();
  auto* balloon = new UIBalloonText;
  balloon->Create(8, 8);
  int sx = 0, sy = 0;
  GetAbsPos(sx, sy);
  // The balloon keeps a fixed distance from the list's left edge but follows the mouse in height.
  balloon->Move(sx + 80, g_mouse.GetY() - 6);
  g_windowMgr.AddWindowToBack(balloon);
  balloon->SetText(m_balloonTexts[static_cast<size_t>(row)].c_str(), 50);
  m_balloon = balloon;
}
