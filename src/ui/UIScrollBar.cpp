// Scroll bars: range, position and thumb; clicks and thumb drags become scroll messages for the parent.
#include "ui/UIScrollBar.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "platform/CodePage.h"
#include "ui/UIFrameWnd.h"
#include "ui/UIWindowMgr.h"

#include <algorithm>

namespace {

// Keeps a range and a position, derives the thumb from them, and reports presses and thumb drags
// to the parent as scroll messages. The bar does not move its own position on input: the parent
// scrolls, answers with the distance it really moved, and sets the position through SetPos. Hit
// tests, drags and drawing share the same thumb functions, so the clicked parts match the drawn
// ones. With a range of 0 the bar shows nothing and hands clicks and moves to the parent, in the
// parent's coordinates.
struct BarPictures {
  const char* first;
  const char* mid;
  const char* second;
  const char* thumbFirst;
  const char* thumbMid;
  const char* thumbSecond;
};

// The names are converted once; drawing runs every frame a bar is dirty.
const BarPictures& Pictures(bool vertical) {
  static const BarPictures kVertical{
      plat::Cp949("유저인터페이스\\scroll0up.bmp"),      plat::Cp949("유저인터페이스\\scroll0mid.bmp"),
      plat::Cp949("유저인터페이스\\scroll0down.bmp"),    plat::Cp949("유저인터페이스\\scroll0bar_up.bmp"),
      plat::Cp949("유저인터페이스\\scroll0bar_mid.bmp"), plat::Cp949("유저인터페이스\\scroll0bar_down.bmp")};
  static const BarPictures kHorizontal{
      plat::Cp949("유저인터페이스\\scroll1left.bmp"),    plat::Cp949("유저인터페이스\\scroll1mid.bmp"),
      plat::Cp949("유저인터페이스\\scroll1right.bmp"),   plat::Cp949("유저인터페이스\\scroll1bar_left.bmp"),
      plat::Cp949("유저인터페이스\\scroll1bar_mid.bmp"), plat::Cp949("유저인터페이스\\scroll1bar_right.bmp")};
  return vertical ? kVertical : kHorizontal;
}

// The index must be 0 to 3: the dialog bar uses 0 and 1, the small bar 2 and 3.
const char* DialogPicture(int which) {
  static const char* const kNames[4] = {plat::Cp949("유저인터페이스\\basic_interface\\dialscr_up.bmp"),
                                        plat::Cp949("유저인터페이스\\basic_interface\\dialscr_down.bmp"),
                                        plat::Cp949("유저인터페이스\\basic_interface\\dialscr_up1.bmp"),
                                        plat::Cp949("유저인터페이스\\basic_interface\\dialscr_down1.bmp")};
  return kNames[which];
}

}  // namespace

void UIScrollBar::Init(int x, int y, int orientation, int length) {
  // Set before Resize, which reads it to decide which side is held at the thickness. Orientation 1
  // with a length of 100 gives 13 x 100.
  m_vertical = orientation;
  int w = length, h = length;
  if (orientation == 0) h = m_thickness;
  if (orientation == 1) w = m_thickness;
  Resize(w, h);
  Move(x, y);
  OnCreate(w, h);
  OnCreated(w, h);
}

void UIScrollBar::Resize(int width, int height) {
  if (m_vertical)
    width = m_thickness;
  else
    height = m_thickness;
  UIWindow::Resize(width, height);
  Invalidate();
}

void UIScrollBar::SetRange(int maximum, int page, int total) {
  m_max = maximum;
  m_page = page;
  m_total = total;
  Invalidate();
  // A shrinking range pulls the position back: at position 40, a new maximum of 30 leaves 30. The
  // parent is not told, and a later SetPos is not cut, so its caller must keep to the range.
  if (m_pos > m_max) m_pos = m_max;
}

int UIScrollBar::GetThumbLength() const {
  const int track = GetTrack();
  // The thumb takes the page's share of the track: a bar 100 long has a track of 74, and a page of
  // 10 out of 40 gives 18. The 64-bit product cannot overflow, and an empty total fills the track.
  int thumb = m_total > 0 ? static_cast<int>(static_cast<int64_t>(track) * m_page / m_total) : track;
  if (m_minThumb && thumb < 8) thumb = 8;
  return thumb;
}

int UIScrollBar::GetThumbOffset() const {
  if (m_max == 0) return 0;
  // Spreads the positions over the room the thumb leaves: with track 74, thumb 18 and maximum 30,
  // position 15 gives 56 * 15 / 30 = 28. At the maximum it gives 56, which puts the thumb against
  // the second button.
  return static_cast<int>(static_cast<int64_t>(GetTrack() - GetThumbLength()) * m_pos / m_max);
}

int UIScrollBar::HitPart(int x, int y) const {
  if (m_max == 0 || x < 0 || y < 0 || x >= m_w || y >= m_h) return -1;
  const int d = m_vertical ? y : x;
  const int offset = GetThumbOffset(), thumb = GetThumbLength();
  // Each test relies on the ones before it having failed. With length 100, offset 28 and thumb 18,
  // the parts start at 0, 13, 41, 59 and 87.
  if (d < m_buttonLen) return 0;
  if (d < m_buttonLen + offset) return 1;
  if (d < m_buttonLen + offset + thumb) return 2;
  if (d < Length() - m_buttonLen) return 3;
  return 4;
}

// A bar with a range answers for itself; one without leaves the answer to its parent, as it does
// with clicks.
bool UIScrollBar::IsScrollTarget() const {
  if (m_max != 0) return false;
  return m_parent ? m_parent->IsScrollTarget() : false;
}

void UIScrollBar::Send(int message, int value) {
  if (m_parent) m_parent->SendMsg(this, message, value, 0, 0, 0);
}

void UIScrollBar::Press(int x, int y) {
  m_pressX = x;
  m_pressY = y;
  // Counts the steps the parent has confirmed in this drag, so it must restart with each press.
  m_dragged = 0;
  switch (HitPart(x, y)) {
    case 0:
      Send(m_vertical ? UM_SCROLL : UM_HSCROLL, -1);
      break;
    case 1:
      Send(m_vertical ? UM_SCROLL_PAGEUP : UM_HSCROLL_PAGELEFT, 0);
      break;
    case 2:
      // Pressing the thumb sends nothing yet; the capture is what lets OnMouseMove treat later
      // moves as a drag.
      g_windowMgr.SetCapture(this);
      break;
    case 3:
      Send(m_vertical ? UM_SCROLL_PAGEDOWN : UM_HSCROLL_PAGERIGHT, 0);
      break;
    case 4:
      Send(m_vertical ? UM_SCROLL : UM_HSCROLL, 1);
      break;
    default:
      break;
  }
}

void UIScrollBar::OnLBtnDown(int x, int y) {
  if (m_max == 0) {
    // Adding the bar's position turns its own coordinates into the parent's, so the parent handles
    // the click as if it had landed there directly.
    if (m_parent) m_parent->OnLBtnDown(x + m_x, y + m_y);
    return;
  }
  Press(x, y);
}

void UIScrollBar::OnLBtnDblClk(int x, int y) {
  if (m_max == 0) {
    if (m_parent) {
      m_parent->OnLBtnDown(x + m_x, y + m_y);
      m_parent->OnLBtnDblClk(x + m_x, y + m_y);
    }
    return;
  }
  // The second click of a quick pair counts as a normal press, so fast clicking on a button
  // scrolls once per click.
  Press(x, y);
}

void UIScrollBar::OnMouseMove(int x, int y) {
  if (m_max == 0) {
    if (m_parent) m_parent->OnMouseMove(x + m_x, y + m_y);
    return;
  }
  const int track = GetTrack(), thumb = GetThumbLength();
  // A thumb that fills the track has no room to move, and the drag below would divide by zero.
  if (track == thumb) return;
  // Maps the first button to 1, the second to 2 and the thumb to 3; the track and the outside give
  // 0. The added 1 makes room for HitPart's -1.
  static constexpr int kHover[6] = {0, 1, 0, 3, 0, 2};  // by hit part + 1
  const int hover = kHover[HitPart(x, y) + 1];
  if (hover != m_hoverPart) {
    m_hoverPart = hover;
    Invalidate();
  }
  if (g_windowMgr.GetCapture() != this) return;
  const int d = m_vertical ? y - m_pressY : x - m_pressX;
  // Turns the whole way from the press point into steps: with track 74, thumb 18 and maximum 30,
  // 28 pixels give 28 * 31 / 56 = 15. Because of the + 1 the thirtieth step comes at 55 of the 56
  // free pixels, not just at the very end.
  const int target = static_cast<int>(static_cast<int64_t>(d) * (m_max + 1) / (track - thumb));
  // Just the part not yet confirmed is sent: with 15 wanted and 10 done, it asks for 5. If the
  // parent moves 3, the count becomes 13 and the next move asks for the rest again.
  const int distance = target - m_dragged;
  if (distance == 0 || !m_parent) return;
  // The parent's answer, not the request: a list that stops at its end keeps the thumb with it.
  m_dragged +=
      static_cast<int>(m_parent->SendMsg(this, m_vertical ? UM_SCROLL : UM_HSCROLL, distance, 0, 0, 0));
}

void UIScrollBar::OnMouseShape(int x, int y) {
  if (m_max == 0) {
    UIWindow::OnMouseShape(x, y);
    return;
  }
  if (CMode* mode = g_modeMgr.GetCurMode()) mode->SetCursor(2);
}

void UIScrollBar::OnLBtnUp(int x, int y) {
  if (m_max != 0) {
    if (g_windowMgr.GetCapture() == this) g_windowMgr.ReleaseCapture();
    return;
  }
  if (m_parent) m_parent->OnLBtnUp(x + m_x, y + m_y);
}

void UIScrollBar::OnRBtnUp(int x, int y) {
  if (m_max == 0 && m_parent) m_parent->OnRBtnUp(x + m_x, y + m_y);
}

void UIScrollBar::OnWheel(int delta) {
  // Passed on whether or not there is a range, so the wheel also works with the pointer over the
  // bar.
  if (m_parent) m_parent->OnWheel(delta);
}

void UIScrollBar::OnDraw() {
  ClearSurface(kUIColorKey);
  if (m_max == 0) return;
  const BarPictures& p = Pictures(m_vertical != 0);
  const int len = Length(), b = m_buttonLen;
  // Places a picture at an offset along the bar.
  auto put = [&](int along, const char* name, bool transparent) {
    if (m_vertical)
      DrawBitmap(0, along, LoadUIBitmap(name), transparent);
    else
      DrawBitmap(along, 0, LoadUIBitmap(name), transparent);
  };
  put(1, p.first, false);
  // Rounds up so that the tiles cover the track: at length 100 there are 6, starting at 13 to 78.
  // They can run into the second button's area, which is why the last 13 pixels are filled with
  // the colour key before that button is drawn.
  const int n = (len - 27 + 12) / 13;
  for (int i = 0; i < n; ++i) put(13 + 13 * i, p.mid, false);
  put(len - 26, p.mid, false);
  if (m_vertical)
    FillRect(0, len - 13, m_w, 13, kUIColorKey);
  else
    FillRect(len - 13, 0, 13, m_h, kUIColorKey);
  put(len - 14, p.second, true);
  const int offset = GetThumbOffset(), thumb = GetThumbLength();
  put(b + offset, p.thumbFirst, true);
  // Fills the thumb between its two 4-pixel ends: from 41 with a length of 18, the middle pieces
  // go to 45, 49 and 53. The end piece at 55 is drawn last and covers the overrun. At the minimum
  // length of 8 the loop draws nothing.
  for (int at = b + offset + 4; at < b + offset + thumb - 4; at += 4) put(at, p.thumbMid, true);
  put(b + offset + thumb - 4, p.thumbSecond, true);
}

void UIDialogScrollBar::OnDraw() {
  ClearSurface(kUIColorKey);
  if (m_max == 0 || !m_vertical) return;
  FillRect(0, 11, 10, m_h - 21, 0);
  DrawBitmap(0, 0, LoadUIBitmap(DialogPicture(0)), false);
  // The thumb starts one pixel late and is one shorter, so its end stays in place and a dark line
  // remains before it.
  FillRect(0, 10 + GetThumbOffset() + 1, 10, GetThumbLength() - 1, 0x00AFAAA5);
  DrawBitmap(0, m_h - 11, LoadUIBitmap(DialogPicture(1)), false);
}

void UISmallScrollBar::OnDraw() {
  ClearSurface(kUIColorKey);
  if (m_max == 0 || !m_vertical) return;
  FillRect(0, 10, 9, m_h - 20, 0x00F1F1F1);
  DrawBitmap(0, 0, LoadUIBitmap(DialogPicture(2)), false);
  const int thumb = GetThumbLength();
  // A thumb longer than m_h - 20 is drawn with height 0: at height 100 the track is 82, so a thumb
  // that fills it does not appear. One of 40 at offset 0 covers 10 to 48.
  FillRect(0, 9 + GetThumbOffset() + 1, 9, m_h - 20 < thumb ? 0 : thumb - 1, 0x00E9E9E9);
  DrawBitmap(0, m_h - 9, LoadUIBitmap(DialogPicture(3)), false);
  // From the second drawing on the thumb may be shorter than 8 pixels.
  m_minThumb = 0;
}
