// Single-line edit boxes: a view on the language object's edit buffer while focused, their own text
// otherwise.
#include "ui/UIEditCtrl.h"

#include "app/ClientInfo.h"
#include "app/Language.h"
#include "app/MsgStr.h"
#include "platform/CharStep.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "res/BitmapRes.h"
#include "res/Res.h"
#include "session/Session.h"
#include "ui/ColorRef.h"
#include "ui/SkinMgr.h"
#include "ui/UIFrameWnd.h"
#include "ui/UIWindowMgr.h"

#include <algorithm>
#include <cstring>

namespace {

// Edits a text that lives in one of two places: in g_language while the box has the focus, in
// m_text otherwise. OnSetFocus hands the text over, and SyncFromLanguage copies text, anchor and
// caret back and works out the scroll offset. GetText and DrawContent sync before they read, and
// OnKillFocus syncs a last time. Positions and lengths are bytes, not characters. The derived
// boxes change the background or what Enter does, and the bitmap box shares DrawContent, which
// needs m_textTop set first.
constexpr int kCandidateWindowId = 51;
constexpr int kCompositionWindowId = 85;

}  // namespace

UIEditCtrl::UIEditCtrl() { m_text.reserve(255); }

// Includes the test for g_language, so code behind HasFocus uses the pointer without a check of
// its own.
bool UIEditCtrl::HasFocus() const { return g_windowMgr.GetFocus() == this && g_language; }

// A length of 0 is answered here because GetTextWidth takes 0 to mean the whole text.
int UIEditCtrl::Width(const char* text, int n) const { return n > 0 ? GetTextWidth(text, n, 0, 12, 0) : 0; }

int UIEditCtrl::CodePage() const { return g_language ? g_language->GetCodePage() : g_codePage; }

// On for half a second, off for the next: 1200 ms gives 2, shown; 1700 ms gives 3, hidden.
bool UIEditCtrl::CaretVisible() const { return (plat::TimeMs() / 500) % 2 == 0; }

bool UIEditCtrl::CaretAllowed() const {
  return !(g_windowMgr.IsChatInputFocused() && g_session.m_isBattleMode && !g_session.m_isBattleChat);
}

// The pointer belongs to m_text and holds only until the text next changes, which a later sync can
// do.
const char* UIEditCtrl::GetText() {
  if (HasFocus()) SyncFromLanguage();
  return m_text.c_str();
}

int UIEditCtrl::GetTextLen() const {
  return HasFocus() ? g_language->GetTextLength() : static_cast<int>(m_text.size());
}

void UIEditCtrl::SelectAll() {
  if (HasFocus()) {
    g_language->SetSelection(0, g_language->GetTextLength());
  } else {
    m_anchor = 0;
    m_caret = static_cast<int>(m_text.size());
  }
}

// Sets the box's own position only; with the focus, the next sync replaces it with the language
// object's.
void UIEditCtrl::SetCaretPos(int position) {
  m_anchor = m_caret = std::min(position, static_cast<int>(m_text.size()));
}

void UIEditCtrl::SetBackColor(int red, int green, int blue) {
  m_backRed = red, m_backGreen = green, m_backBlue = blue;
  Invalidate();
}

void UIEditCtrl::SetForeColor(int red, int green, int blue) {
  m_textRed = red, m_textGreen = green, m_textBlue = blue;
  Invalidate();
}

void UIEditCtrl::SetFrameColor(int red, int green, int blue) {
  m_hasFrame = true;
  m_frameColor = ColorRef(red, green, blue);
  Invalidate();
}

// The limit is in bytes. With a limit of 5, three double-byte characters (6 bytes) are cut to 4
// bytes and one space is added. A negative limit counts as 0.
void UIEditCtrl::LimitOwnText() {
  const size_t max = static_cast<size_t>(std::max(m_maxLength, 0));
  if (m_text.size() <= max) return;
  // Never inside a double-byte character; the padding keeps the length the box was given.
  m_text.resize(plat::CutAtCharBoundary(CodePage(), m_text.data(), m_text.size(), max));
  m_text.append(max - m_text.size(), ' ');
}

void UIEditCtrl::LimitText() { LimitOwnText(); }

void UIEditCtrl::SyncFromLanguage() {
  if (!g_language) return;
  // Kept before GetSelection overwrites it: the direction the caret moved decides which way the
  // view scrolls.
  const int oldCaret = m_caret;
  g_language->GetTextWithComposition(m_text);
  g_language->GetSelection(&m_anchor, &m_caret);
  LimitText();
  const int len = static_cast<int>(m_text.size());
  bool cut = false;
  // Limiting may have shortened the text under the caret. The clamped positions go back to the
  // language object so that both agree, and cut forces the scroll test even though the caret did
  // not move right.
  if (m_caret > len || m_anchor > len) {
    m_caret = std::min(m_caret, len);
    m_anchor = std::min(m_anchor, len);
    g_language->SetSelection(m_anchor, m_caret);
    cut = true;
  }
  if (m_caret <= 0) {
    m_scrollOffset = 0;
    return;
  }
  // A selection as long as the text shows it from its start.
  if (std::abs(g_language->GetAnchor() - g_language->GetCaret()) >= len) m_scrollOffset = 0;
  const char* t = m_text.c_str();
  const int room = m_w - 12;
  if (m_caret > oldCaret || cut) {
    // True when the caret, measured from the first visible byte plus the left margin of 3, passes
    // the room. In a box 100 wide the room is 88, so a caret 90 pixels along an unscrolled text
    // scrolls it.
    if (Width(t, m_caret) + 3 - Width(t, m_scrollOffset) > room) {
      // The first boundary after the first character from which the rest fits; widths add up, so the
      // search runs over prefix widths.
      m_boundaries.clear();
      const char* end = t + len;
      for (const char* p = plat::CharNext(CodePage(), t, end); p < end;) {
        m_boundaries.push_back(static_cast<int>(p - t));
        const char* next = plat::CharNext(CodePage(), p, end);
        // Steps one byte when CharNext does not advance, so the loop ends on malformed text too.
        p = next > p ? next : p + 1;
      }
      // The text's end closes the list, so the search has an answer even when no earlier boundary
      // will do.
      m_boundaries.push_back(len);
      // The rest after boundary p fits in m_w - 15 when the width up to p reaches need. With a box
      // of 100 and 20 characters of 6 pixels, need is 120 + 15 - 100 = 35; the first boundary is 6
      // characters (36), leaving 84 of 85 pixels.
      const int need = Width(t, len) + 15 - m_w;
      size_t lo = 0, hi = m_boundaries.size() - 1;
      // The answer stays within lo..hi, because prefix widths do not shrink as the prefix grows.
      while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (Width(t, m_boundaries[mid]) >= need)
          hi = mid;
        else
          lo = mid + 1;
      }
      const int p = m_boundaries[lo];
      // The view moves no further than the caret did, and no further than keeps as many bytes
      // before the caret as fit at the text's end. Typing the 20th one-byte character above with
      // offset 5 gives min(5 + 1, 20 - 14) = 6; pasting all 20 at once gives min(20, 6) = 6.
      m_scrollOffset = std::min(m_scrollOffset + m_caret - oldCaret, m_caret - (len - p));
    }
  } else if (m_caret < oldCaret) {
    // Moving left scrolls only once the caret passes the first visible byte: with offset 6, a step
    // from 6 to 5 brings the offset to 5.
    if (Width(t, m_caret) + 3 < room && m_scrollOffset > m_caret) m_scrollOffset -= oldCaret - m_caret;
  }
  m_scrollOffset = std::clamp(m_scrollOffset, 0, len);
}

// Null empties the box. Either way the whole new text ends up selected.
void UIEditCtrl::SetText(const char* text) {
  m_text = text ? text : "";
  LimitText();
  if (HasFocus()) {
    g_language->CancelComposition();
    g_language->InsertText(m_text.c_str());
    g_language->SetSelection(0, g_language->GetTextLength());
  } else {
    m_anchor = 0;
    m_caret = static_cast<int>(m_text.size());
  }
  // Children redraw only when they are dirty themselves, so the box is invalidated with its parent.
  Invalidate();
  if (m_parent) m_parent->Invalidate();
}

void UIEditCtrl::OnSetFocus() {
  if (!g_language) return;
  g_language->CancelComposition();
  g_language->InsertText(m_text.c_str());
  // The boxes share one language object, so the mode is set again at every focus and does not
  // carry over from the last box.
  g_language->SetPasswordMode(m_passwordChar != 0);
  if (g_windowMgr.GetFocus() == this) {
    g_language->SetSelection(0, static_cast<int>(m_text.size()));
  } else {
    m_anchor = 0;
    m_caret = static_cast<int>(m_text.size());
  }
}

void UIEditCtrl::OnKillFocus() {
  // Has to run before another box puts its text into the shared buffer. SyncFromLanguage does not
  // ask for the focus, so it works even if the window manager has already moved it.
  SyncFromLanguage();
  Invalidate();
}

void UIEditCtrl::OnLBtnDown(int, int) {
  if (!m_readOnly) g_windowMgr.SetFocus(this);
}

intptr_t UIEditCtrl::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                             intptr_t val4) {
  if (message == UM_ENTER) {
    // The base passes Enter on first, so a receiver can still read the typed text before the
    // composition is cancelled.
    const intptr_t result = UIWindow::SendMsg(sender, message, val1, val2, val3, val4);
    if (g_language) g_language->CancelComposition();
    return result;
  }
  // The window manager empties the chat line this way when battle-mode keys must leave no text behind.
  if (message == UM_SETTEXT) {
    SetText(reinterpret_cast<const char*>(val1));
    return 0;
  }
  return UIWindow::SendMsg(sender, message, val1, val2, val3, val4);
}

// In a box 16 high with a line of 14, a wished top of 5 becomes 2; a line taller than the box
// starts at 0.
int UIEditCtrl::TextTopWithin(int top) const {
  // A box laid out for a shorter font keeps the whole line: the text moves up as far as its cell needs.
  return std::max(0, std::min(top, m_h - GetLineHeight(m_text.c_str(), 0, 12)));
}

void UIEditCtrl::OnDraw() {
  if (m_plainBackground) {
    ClearSurface(ColorRef(m_backRed, m_backGreen, m_backBlue));
    m_textTop = TextTopWithin(2);
  } else {
    m_textTop = TextTopWithin(5);
    static const char* const kLeft = plat::Cp949("유저인터페이스\\type_dialog_l.bmp");
    static const char* const kMid = plat::Cp949("유저인터페이스\\type_dialog_m.bmp");
    static const char* const kRight = plat::Cp949("유저인터페이스\\type_dialog_r.bmp");
    DrawBitmap(0, 0, LoadUIBitmap(kLeft), false);
    // The end pieces take 10 pixels each and the middle is tiled in steps of 24: a width of 140
    // gives 5 tiles, from 10 to 130, and the right end starts at 130.
    const int n = (m_w - 20) / 24;
    CBitmapRes* mid = LoadUIBitmap(kMid);
    for (int i = 0; i < n; ++i) DrawBitmap(10 + 24 * i, 0, mid, false);
    DrawBitmap(10 + 24 * std::max(n, 0), 0, LoadUIBitmap(kRight), false);
  }
  DrawContent();
  if (m_hasFrame) DrawBox(0, 0, m_w, m_h, m_frameColor);
}

// Cuts the part left of the margin off the width as well, so the right end stays put: x0 = -27, xs
// = 20 and xe = 60 start at -7 with width 40, and become 3 with width 30. minWidth keeps an empty
// range visible.
void UIEditCtrl::FillSelection(int x0, int xs, int xe, int minWidth) {
  int bx = x0 + xs, bw = std::max(xe - xs, minWidth);
  if (bx < 3) {
    bw -= 3 - bx;
    bx = 3;
  }
  if (bx >= m_w || bw <= 0) return;
  bw = std::min(bw, m_w - bx);
  FillRect(bx, 0, bw, m_h, SkinColorRef(6, 2));
}

void UIEditCtrl::PlaceImeWindows(int candidateX, int compositionX) {
  const int xs[2] = {candidateX, compositionX};
  const int ids[2] = {kCandidateWindowId, kCompositionWindowId};
  for (int i = 0; i < 2; ++i) {
    UIWindow* w = g_windowMgr.FindWindow(ids[i]);
    if (!w) continue;
    int x = xs[i], y = m_h + 6;
    GetAbsPos(x, y);
    if (x + w->GetWidth() > g_windowMgr.GetRendererWidth())
      x = g_windowMgr.GetRendererWidth() - w->GetWidth();
    // Flips the window above the box, with the same gap of 6. For a box at 580, 20 high, on a
    // screen of 600, a window 40 high moves from 606 to 534 and ends at 574.
    if (y + w->GetHeight() > g_windowMgr.GetRendererHeight()) y -= w->GetHeight() + m_h + 12;
    w->Move(x, y);
  }
}

void UIEditCtrl::DrawContent() {
  const uint32_t color = ColorRef(m_textRed, m_textGreen, m_textBlue);
  const bool focus = HasFocus();
  if (focus) SyncFromLanguage();
  int x0 = 3;
  if (!m_noScroll && m_scrollOffset > 0)
    x0 = 3 - Width(m_text.c_str(), std::min<int>(m_scrollOffset, static_cast<int>(m_text.size())));
  const int len = static_cast<int>(m_text.size());
  // One mask character per byte keeps caret and selection positions valid for the masked text.
  if (m_passwordChar) m_shown.assign(static_cast<size_t>(len), static_cast<char>(m_passwordChar & 0xFF));
  if (!focus) {
    const std::string& shown = m_passwordChar ? m_shown : m_text;
    DrawText(x0, m_textTop, shown.c_str(), static_cast<int>(shown.size()), 0, 12, color);
    if (m_noScroll && m_parent) m_parent->Invalidate();
    return;
  }
  int s = std::min(m_anchor, m_caret), e = std::max(m_anchor, m_caret);
  if (!m_passwordChar) {
    // The charset tag is drawn in front of the text, so both positions shift by its length; the
    // end also takes in the composition. A password box shows neither.
    const char* tag = g_language->GetCharsetTag(false);
    const int tagLen = static_cast<int>(std::strlen(tag));
    m_shown.assign(tag);
    m_shown.append(m_text);
    s += tagLen;
    e += tagLen + g_language->GetCompositionLength();
  }
  const int shownLen = static_cast<int>(m_shown.size());
  s = std::clamp(s, 0, shownLen);
  e = std::clamp(e, 0, shownLen);
  const char* t = m_shown.c_str();
  const int xs = Width(t, s), xe = Width(t, e);
  const bool selection = g_language->GetAnchor() != g_language->GetCaret();
  const bool composing = g_language->GetCompositionLength() > 0 && !m_passwordChar;
  if (selection) {
    // The fill comes before DrawText, or it would cover the characters.
    FillSelection(x0, xs, xe, 0);
  } else if (composing) {
    // Placed on every draw, even in the blink's dark half, so the windows follow the text.
    PlaceImeWindows(xs, xe);
    if (CaretVisible()) FillSelection(x0, xs, xe, 2);
  }
  DrawText(x0, m_textTop, t, shownLen, 0, 12, color);
  if (selection || composing) return;
  // The bar is drawn 2 pixels left of the caret's position.
  if (CaretVisible() && CaretAllowed()) DrawText(x0 + xs - 2, m_textTop, "|", 1, 0, 12, color);
  if (m_noScroll && m_parent) m_parent->Invalidate();
}

intptr_t UITabEditCtrl::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                                intptr_t val4) {
  if (message == UM_ENTER) {
    // The focus moves on before the message is passed up, wrapping from the last box to the first.
    // The message goes to UIWindow directly, past the CancelComposition in UIEditCtrl::SendMsg.
    if (g_windowMgr.IsLastFocusChild(g_windowMgr.GetFocus()))
      g_windowMgr.FocusFirstSibling();
    else
      g_windowMgr.FocusNextChild();
    // The typed text stays: the next box is only a Tab away.
    return UIWindow::SendMsg(sender, message, val1, val2, val3, val4);
  }
  return UIEditCtrl::SendMsg(sender, message, val1, val2, val3, val4);
}

void UIBitmapEditCtrl::SetBitmap(const char* name) {
  m_bitmapName = name ? name : "";
  // A picture that cannot be loaded leaves size and text colour as they were.
  if (CBitmapRes* b = LoadUIBitmap(m_bitmapName.c_str())) {
    m_w = b->GetWidth();
    m_h = b->GetHeight();
    // The text reads on whatever picture the data gives: black on a light one, the login fields' light
    // grey on a dark one.
    if (IsDarkPicture(*b))
      SetForeColor(242, 242, 242);
    else
      SetForeColor(0, 0, 0);
  }
}

// The weights add up to 1, so the mean runs from 0 to 255 and 128 is its middle: pure blue gives
// about 18, dark, and pure green about 182, light. A picture without pixels counts as light.
bool UIBitmapEditCtrl::IsDarkPicture(const CBitmapRes& bitmap) {
  const uint32_t* p = bitmap.GetPixels();
  const size_t n = static_cast<size_t>(std::max(bitmap.GetWidth(), 0)) * std::max(bitmap.GetHeight(), 0);
  if (!p || n == 0) return false;
  // The mean of the channels weighted as the eye sees them (a plain, not a linear, mean: enough to tell a
  // dark picture from a light one).
  double sum = 0;
  for (size_t i = 0; i < n; ++i)
    sum += 0.2126 * (p[i] >> 16 & 0xFF) + 0.7152 * (p[i] >> 8 & 0xFF) + 0.0722 * (p[i] & 0xFF);
  return sum / static_cast<double>(n) < 128.0;
}

void UIBitmapEditCtrl::OnDraw() {
  ClearSurface(0xFFFFFFFF);
  DrawBitmap(0, 0, LoadUIBitmap(m_bitmapName.c_str()), false);
  m_textTop = TextTopWithin(3);
  DrawContent();
}

void UICellEditCtrl::SetText(const char* text) {
  UIEditCtrl::SetText(text);
  Invalidate();
}

// Leaving the cell commits it just as Enter does. The sync comes first, so the parent that is told
// reads the final text.
void UICellEditCtrl::OnKillFocus() {
  SyncFromLanguage();
  Invalidate();
  SendMsg(this, UM_ENTER, 0, 0, 0, 0);
}

void UICellEditCtrl::OnWheel(int delta) {
  if (m_parent) m_parent->OnWheel(delta);
}

// Enter becomes a UM_COMMAND with the cell's id for the parent. Other messages go straight to
// UIWindow, past the handling in UIEditCtrl::SendMsg.
intptr_t UICellEditCtrl::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                                 intptr_t val4) {
  if (message == UM_ENTER) {
    if (m_parent) m_parent->SendMsg(this, UM_COMMAND, m_id, 0, 0, 0);
    return 0;
  }
  return UIWindow::SendMsg(sender, message, val1, val2, val3, val4);
}
