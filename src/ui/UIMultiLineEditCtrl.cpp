// The multi-line edit box: word-wrapped lines, typed line breaks as CR LF, a scroll bar and caret moves by
// line.
#include "ui/UIMultiLineEditCtrl.h"

#include "app/ClientInfo.h"
#include "app/Language.h"
#include "platform/CharStep.h"
#include "platform/TextInput.h"
#include "ui/ColorRef.h"
#include "ui/SkinMgr.h"
#include "ui/UIScrollBar.h"
#include "ui/UIWindowMgr.h"

#include <algorithm>
#include <cstring>

namespace {

// Edits text that lives in the language object while the box has focus. Each draw copies it over,
// wraps it into m_lines and derives the caret's line, column and x together with copies of the
// neighbouring lines. MoveUp, MoveDown and FilterKey work from those values of the last draw, move
// the caret in the language object and ask for a new draw. m_freeze decides whether the view
// follows the caret or stays where the user scrolled it.
constexpr int kKeyTaken = 3;  // the window procedure then keeps the key from the language object

// True only where a CR stands at this index with its LF behind it: in "ab\r\n" that is index 2.
// Negative indexes are allowed, so callers may pass the caret minus 2 unchecked.
bool LineBreakAt(const std::string& text, int at) {
  return at >= 0 && static_cast<size_t>(at) + 1 < text.size() + 0 && text[static_cast<size_t>(at)] == '\r' &&
         text[static_cast<size_t>(at) + 1] == '\n';
}

}  // namespace

UIMultiLineEditCtrl::UIMultiLineEditCtrl() {
  // The lines wrap instead of scrolling sideways.
  m_noScroll = 1;
}

void UIMultiLineEditCtrl::OnCreate(int width, int height) {
  // The scroll bar is made once, even if this is called again.
  if (m_scrollBar) return;
  m_scrollBar = new UISmallScrollBar;
  m_scrollBar->Init(width - 10, 0, 1, height);
  AddChild(m_scrollBar);
}

void UIMultiLineEditCtrl::Resize(int width, int height) {
  UIWindow::Resize(width, height);
  if (m_scrollBar) {
    m_scrollBar->Move(width - 10, 0);
    m_scrollBar->Resize(m_scrollBar->GetWidth(), height);
  }
  UpdateScrollBar();
}

void UIMultiLineEditCtrl::OnWheel(int delta) {
  if (m_scrollShown) SendMsg(m_scrollBar, UM_SCROLL, delta < 0 ? 3 : -3, 0, 0, 0);
}

int UIMultiLineEditCtrl::ScrollLines(int delta) {
  // Keeps the next draw from pulling the view back to the caret. A key press or a change in the
  // caret line's length lifts it.
  m_freeze = 1;
  const int old = m_firstLine;
  // The floor of 0 is applied last, since the upper limit is negative when the lines fit.
  m_firstLine = std::max(std::min(m_firstLine + delta, m_lineCount - GetVisibleLines()), 0);
  if (m_scrollBar) {
    m_scrollBar->SetPos(m_firstLine);
    m_scrollBar->Invalidate();
  }
  Invalidate();
  if (m_parent) m_parent->Invalidate();
  return m_firstLine - old;
}

intptr_t UIMultiLineEditCtrl::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2,
                                      intptr_t val3, intptr_t val4) {
  const int visible = GetVisibleLines();
  switch (message) {
    case UM_ENTER:
      // The break goes into the language object, not into m_text; drawing brings it over from
      // there.
      if (g_language) g_language->InsertText("\r\n");
      return 0;
    case UM_SCROLL:
      return ScrollLines(static_cast<int>(val1));
    case UM_SCROLL_PAGEUP:
      return ScrollLines(-(visible - 1));
    case UM_SCROLL_PAGEDOWN:
      return ScrollLines(visible - 1);
    case UM_KEY_UP:
      MoveUp();
      return 0;
    case UM_KEY_DOWN:
      MoveDown();
      return 0;
    default:
      if (message == static_cast<int>(plat::kWmKeyDown)) {
        m_freeze = 0;
        FilterKey(static_cast<int>(val1));
        return kKeyTaken;
      }
      return UIWindow::SendMsg(sender, message, val1, val2, val3, val4);
  }
}

void UIMultiLineEditCtrl::LimitText() {
  const size_t max = static_cast<size_t>(std::max(m_maxLength, 0));
  if (m_text.size() <= max) return;
  // The cut falls between characters, so it may leave fewer than max bytes: a two-byte character
  // across a limit of 10 leaves 9.
  m_text.resize(plat::CutAtCharBoundary(CodePage(), m_text.data(), m_text.size(), max));
  // A line break is two bytes: half of one would be a stray byte in the text.
  if (!m_text.empty() && m_text.back() == '\r') m_text.pop_back();
  if (HasFocus()) {
    // The buffer is cut too, so that Backspace removes visible text at once.
    g_language->CancelComposition();
    g_language->InsertText(m_text.c_str());
  }
  // Fills up to exactly max bytes with spaces. It comes after the language object was given the
  // text, so that one holds no padding.
  m_text.append(max - m_text.size(), ' ');
}

void UIMultiLineEditCtrl::OnDraw() {
  ClearSurface(ColorRef(m_backRed, m_backGreen, m_backBlue));
  DrawContent();
  if (m_parent) m_parent->Invalidate();
}

// Lines keep their CR LF so that their sizes add up to offsets in the whole text. Drawing and
// measuring leave the two bytes out: "ab\r\n" has size 4 and text length 2.
int UIMultiLineEditCtrl::LineTextLength(size_t line) const {
  const int n = static_cast<int>(m_lines[line].size());
  return (m_hardBreaks[line] && n >= 2) ? n - 2 : n;
}

void UIMultiLineEditCtrl::DrawContent() {
  const uint32_t color = ColorRef(m_textRed, m_textGreen, m_textBlue);
  const bool focus = HasFocus();
  if (focus) SyncFromLanguage();
  const int x0 =
      (!m_noScroll && m_scrollOffset > 0)
          ? 3 - Width(m_text.c_str(), std::min<int>(m_scrollOffset, static_cast<int>(m_text.size())))
          : 3;
  const char* tag = g_language ? g_language->GetCharsetTag(false) : "";
  const int tagLen = static_cast<int>(std::strlen(tag));
  // The charset tag goes in front of the text for wrapping and drawing. Caret and selection
  // offsets do not count it, so tagLen is added to them below.
  m_shown.assign(tag);
  m_shown.append(m_text);
  // m_scrollShown comes from the previous update, so a bar that appears or goes changes the
  // wrapping one draw later. A box 200 wide wraps at 194 without the bar.
  const int wrap = m_scrollShown ? m_w - 3 - (m_scrollBar ? m_scrollBar->GetWidth() : 0) : m_w - 6;
  m_lines.clear();
  m_hardBreaks.clear();
  WrapTextLines(m_shown.c_str(), &m_lines, &m_hardBreaks, wrap);
  m_lineCount = static_cast<int>(m_lines.size());
  // The caret is drawn alone, and the values for the moves keep their old state; MoveUp and
  // MoveDown leave early when there are no lines.
  if (m_lineCount == 0) {
    if (focus && CaretVisible() && CaretAllowed()) DrawText(1, 0, "|", 1, 0, 12, color);
    m_textTop = 0;
    UpdateScrollBar();
    return;
  }
  const int visible = GetVisibleLines();
  int anchor = m_anchor, caret = m_caret;
  if (focus) g_language->GetSelection(&anchor, &caret);
  const bool selection = focus && g_language->GetAnchor() != g_language->GetCaret();
  // Selection in shown-text offsets.
  const int selFrom = std::min(anchor, caret) + tagLen, selTo = std::max(anchor, caret) + tagLen;
  int lineStart = 0;
  // Counts the bytes of the lines scrolled out above, since the selection is given as offsets from
  // the start of the text.
  for (int i = 0; i < std::min(m_firstLine, m_lineCount); ++i)
    lineStart += static_cast<int>(m_lines[static_cast<size_t>(i)].size());
  for (int line = m_firstLine; line < std::min(m_firstLine + visible, m_lineCount); ++line) {
    const std::string& text = m_lines[static_cast<size_t>(line)];
    const int full = static_cast<int>(text.size()), textLen = LineTextLength(static_cast<size_t>(line));
    const int y = (line - m_firstLine) * m_lineHeight;
    if (selection && selTo > lineStart && selFrom < lineStart + full) {
      // The selection relative to this line. With a line of 8 bytes at offset 10 and a selection
      // from 14 to 30, s is 4 and e is 20, so the bar runs from byte 4 to the end of the line's
      // text.
      const int s = selFrom - lineStart, e = selTo - lineStart;
      const int xs = s <= 0 ? 0 : Width(text.c_str(), std::min(s, textLen));
      const int xe = e >= full ? Width(text.c_str(), textLen) : Width(text.c_str(), std::min(e, textLen));
      int bx = x0 + xs, bw = xe - xs;
      if (bx < 3) bw -= 3 - bx, bx = 3;
      if (bx < m_w && bw > 0) FillRect(bx, y, std::min(bw, m_w - bx), m_lineHeight, SkinColorRef(6, 2));
    }
    DrawText(x0, y, text.c_str(), textLen, 0, 12, color);
    lineStart += full;
  }
  // The caret's line: where the bytes before the caret run out.
  const int p = caret + tagLen;
  int caretLine = m_lineCount - 1, caretLineStart = 0;
  {
    int rest = p, start = 0;
    for (int i = 0; i < m_lineCount; ++i) {
      const int len = static_cast<int>(m_lines[static_cast<size_t>(i)].size());
      rest -= len;
      // An offset at a line's end is also the start of the next line. With lines of 5 and 4 bytes,
      // offset 5 belongs to the second line, or to the first when m_endAffinity is set.
      if (rest < 0 || (m_endAffinity && rest == 0)) {
        caretLine = i;
        caretLineStart = start;
        break;
      }
      start += len;
      // Reached when the caret stands at the very end of the text, where no line took it.
      if (i == m_lineCount - 1) caretLineStart = start - len;
    }
  }
  m_textTop = caretLine;
  if (focus) {
    const std::string& line = m_lines[static_cast<size_t>(caretLine)];
    const int lineLen = static_cast<int>(line.size());
    // A different length means an edit or a move to another line, so the view may follow the caret
    // again.
    if (lineLen != m_caretLineLength) {
      m_freeze = 0;
      m_caretLineLength = lineLen;
    }
    int column = p - caretLineStart;
    if (column < 0) column = p;
    int nextLine = 0;
    // Behind a CR LF the caret belongs at the start of the line below. When the text ends with the
    // break, m_lines has no such line, so nextLine carries the extra step.
    if (column >= lineLen && m_hardBreaks[static_cast<size_t>(caretLine)]) {
      column = 0;
      nextLine = 1;
    }
    column = std::min(column, lineLen);
    m_restOfLine = lineLen - column;
    m_caretColumn = column;
    m_caretX = nextLine ? 0 : Width(line.c_str(), column);
    int e = tagLen + g_language->GetCompositionLength() + std::max(anchor, caret) - caretLineStart;
    const int textLen = LineTextLength(static_cast<size_t>(caretLine));
    e = std::clamp(e, 0, textLen);
    const int ie = Width(line.c_str(), e);
    if (g_language->GetCompositionLength() > 0) {
      m_caretColumn += 2;
      m_caretX += std::max(ie - m_caretX, 2) + 2;
      PlaceImeWindows(m_caretX, ie);
    }
    if (CaretVisible() && CaretAllowed()) {
      DrawText(m_caretX + x0 - 2, (caretLine - m_firstLine + nextLine) * m_lineHeight, "|", 1, 0, 12, color);
      if (!m_freeze) {
        if (m_movedUp) {
          if (caretLine - nextLine < m_firstLine)
            m_firstLine = caretLine < m_lineCount - visible ? caretLine + nextLine : m_lineCount - visible;
        } else if (m_movedDown) {
          if (caretLine > m_firstLine + visible - 1)
            m_firstLine = caretLine < visible ? 0 : caretLine - visible + 1;
        } else {
          m_firstLine = m_lineCount > visible ? m_lineCount - visible + nextLine : caretLine;
        }
      }
    }
    // May equal m_lineCount when the caret stands below a final line break; code that indexes
    // m_lines with it must limit it first.
    m_textTop = caretLine + nextLine;
  }
  // Copies of the neighbouring lines for the moves up and down.
  const int cl = std::min(m_textTop, m_lineCount - 1);
  m_lineAbove.clear();
  m_lineBelow.clear();
  if (m_lineCount >= 2 && m_textTop > 0)
    m_lineAbove = m_lines[static_cast<size_t>(std::min(m_textTop - 1, m_lineCount - 1))];
  else if (m_hardBreaks[0] && (m_lineCount == 1 || m_textTop == 0))
    m_lineAbove = m_lines[0];
  if (m_textTop + 1 < m_lineCount)
    m_lineBelow = m_lines[static_cast<size_t>(m_textTop + 1)];
  else if (m_lineCount == 1 && m_hardBreaks[0])
    m_lineBelow = m_lines[0];
  (void)cl;
  UpdateScrollBar();
}

void UIMultiLineEditCtrl::UpdateScrollBar() {
  const int visible = GetVisibleLines();
  int over = m_lineCount - visible;
  // A single line too many is let pass while the view is at the top: 6 lines in 5 show no bar at
  // m_firstLine 0, but do at 1.
  if ((over == 1 && m_firstLine == 0) || over < 0) {
    m_scrollShown = 0;
    over = 0;
  } else {
    m_scrollShown = visible != m_lineCount;
  }
  if (!m_scrollBar) return;
  if (m_scrollShown) {
    m_scrollBar->SetRange(over, visible, m_lineCount);
    m_scrollBar->SetPos(m_firstLine);
  } else {
    m_scrollBar->SetRange(0, visible, m_lineCount);
    // Without a bar the view must start at the first line, as there would be no way to scroll
    // back.
    m_firstLine = 0;
  }
  m_scrollBar->Invalidate();
}

// Finds the byte offset in a line that lies nearest to m_caretX. With characters 8 wide and a
// caret at 20, two fit in 16; the third ends at 24, just as far off as its start, so the result is
// three characters. It stops before CR or LF, so a move never lands behind the break.
int UIMultiLineEditCtrl::TargetIn(const std::string& line) {
  if (m_caretColumn <= 0) return 0;
  const char* p = line.c_str();
  const char* end = p + line.size();
  int bytes = 0, sum = 0;
  while (p < end) {
    if (*p == '\r' || *p == '\n') break;
    const char* next = plat::CharNext(CodePage(), p, end);
    // At least one byte is taken, or the loop would not end.
    if (next <= p) next = p + 1;
    const int n = static_cast<int>(next - p);
    const int w = Width(p, n);
    if (sum + w > m_caretX) {
      // The nearer edge of the character under the caret x wins; a tie keeps the character.
      if (sum + w - m_caretX <= m_caretX - sum) bytes += n;
      break;
    }
    sum += w;
    bytes += n;
    p = next;
  }
  return bytes;
}

void UIMultiLineEditCtrl::MoveUp() {
  m_endAffinity = 0;
  if (!g_language || m_lineCount == 0) return;
  if (!(m_lineCount >= 2 || m_hardBreaks[0])) return;
  const int caret = g_language->GetCaret();
  // Straight after a move down with the caret untouched, the same distance is taken back. Up then
  // returns to the exact starting place, even if the line between was shorter.
  if (m_lastMove > 0 && caret == m_caretAfterMove && m_movedDown) {
    g_language->MoveCaretLeft(m_lastMove);
  } else {
    m_movedDown = 0;
    const int target = TargetIn(m_lineAbove);
    // Back to the start of this line, then from the end of the line above to the target. From
    // column 7 with 12 bytes above and target 4 this is 7 + 8 = 15.
    const int distance = m_caretColumn - target + static_cast<int>(m_lineAbove.size());
    m_lastMove = distance;
    g_language->MoveCaretLeft(distance);
  }
  m_movedUp = 1;
  // A target at the end of a wrapped line has the same offset as the start of the next; this keeps
  // the caret on the upper one.
  m_endAffinity = 1;
  m_caretAfterMove = g_language->GetCaret();
  Invalidate();
}

void UIMultiLineEditCtrl::MoveDown() {
  m_endAffinity = 0;
  if (!g_language || m_lineCount == 0) return;
  const bool more = m_lineCount >= 2 && m_textTop < m_lineCount - 1;
  // A lone line that ends in a break still has the empty line below to move to.
  const bool single = m_lineCount == 1 && m_hardBreaks[0] && m_restOfLine > 0;
  if (!more && !single) return;
  const int caret = g_language->GetCaret();
  if (m_lastMove > 0 && caret == m_caretAfterMove && m_movedUp) {
    g_language->MoveCaretRight(m_lastMove);
  } else {
    m_movedUp = 0;
    const int target = m_lineBelow.empty() ? 0 : TargetIn(m_lineBelow);
    // m_restOfLine includes the line's own CR LF, so 5 bytes left and a target of 4 make 9.
    const int distance = m_restOfLine + target;
    m_lastMove = distance;
    g_language->MoveCaretRight(distance);
  }
  m_movedDown = 1;
  m_caretAfterMove = g_language->GetCaret();
  Invalidate();
}

void UIMultiLineEditCtrl::FilterKey(int vk) {
  // Ends the pairing of up and down moves, since the caret may now go elsewhere.
  m_lastMove = 0;
  m_caretAfterMove = 0;
  if (!g_language) return;
  const std::string& text = g_language->GetText();
  const int caret = g_language->GetCaret();
  const bool noSelection = g_language->GetAnchor() == caret;
  switch (vk) {
    case plat::kVkBack:
      // The backspace character that follows removes the CR; this one takes the LF.
      if (noSelection && LineBreakAt(text, caret - 2)) g_language->OnChar(8, 0);
      break;
    case plat::kVkEnd: {
      if (m_lineCount == 0) break;
      // m_textTop may lie one past the last line.
      const size_t line = static_cast<size_t>(std::min(m_textTop, m_lineCount - 1));
      int end = 0;
      for (size_t i = 0; i <= line; ++i) end += static_cast<int>(m_lines[i].size());
      // The sizes include the tag in the first line, the caret offset does not.
      end -= static_cast<int>(std::strlen(g_language->GetCharsetTag(false)));
      if (m_hardBreaks[line]) end -= 2;
      if (end > caret) g_language->MoveCaretRight(end - caret);
      // Keeps the caret at the end of a wrapped line instead of the start of the next one.
      m_endAffinity = 1;
      break;
    }
    case plat::kVkHome:
      g_language->MoveCaretLeft(m_caretColumn);
      break;
    case plat::kVkLeft:
    case plat::kVkRight: {
      // Over both bytes of a line break at once, never between CR and LF.
      const bool twice = LineBreakAt(text, vk == plat::kVkLeft ? caret - 2 : caret);
      g_language->OnKeyDown(vk, 0);
      if (twice) g_language->OnKeyDown(vk, 0);
      break;
    }
    case plat::kVkDelete: {
      // Half a line break would stay behind as a stray byte.
      const bool twice = noSelection && LineBreakAt(text, caret) && !plat::GetModifiers().shift;
      g_language->OnKeyDown(vk, 0);
      if (twice) g_language->OnKeyDown(vk, 0);
      break;
    }
    case plat::kVkInsert:
    case 'C':
    case 'V':
    case 'X':
      g_language->OnKeyDown(vk, 0);
      break;
    default:
      break;
  }
  Invalidate();
}
