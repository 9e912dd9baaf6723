// The patch notice: "notice_patch.txt" in pages of 19 lines, remembered as read once read to its end.
#include "ui/windows/UINoticeWnd.h"

#include "app/Sound.h"
#include "platform/CodePage.h"
#include "res/BitmapRes.h"
#include "ui/SkinMgr.h"
#include "ui/UIButtons.h"
#include "ui/UIScrollBar.h"
#include "ui/UIStaticText.h"
#include "ui/UIWindowMgr.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr int ID_BACK = 180, ID_NEXT = 152;
// Holds a copy of the notice as last opened; OnCreate compares the current notice with it to tell
// whether the text is new.
constexpr const char* kCheckFile = "notice_check.txt";
// Holds one byte: the line to start from at the next opening, or kReadToEnd.
constexpr const char* kReadFile = "notice_read.txt";
constexpr size_t kCompareBytes = 1000;
constexpr size_t kMaxLineStarts = 2500;
constexpr uint8_t kReadToEnd = 0xFF;

// On failure *out keeps its old content. An empty file counts as success and gives an empty
// string.
bool ReadWhole(const char* name, std::string* out) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return false;
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Binary mode keeps CR and LF as they are, so the saved copy can be compared with the notice byte
// for byte.
void WriteWhole(const char* name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
}

// The lines of the notice from its start, CR dropped, at most kMaxLineStarts of them.
std::vector<std::string> SplitLines(const std::string& text) {
  // Starts with one empty line, so the result is never empty. Lines are counted by LF alone, as in
  // OnCreate, so indices here match the line numbers in m_pages.
  std::vector<std::string> lines(1);
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') {
      if (lines.size() >= kMaxLineStarts) break;
      lines.emplace_back();
      continue;
    }
    lines.back() += c;
  }
  return lines;
}

}  // namespace

// The notice comes up over the login window: the focus goes back to its field when the notice goes.
UINoticeWnd::UINoticeWnd() { g_windowMgr.LendFocus(this); }

void UINoticeWnd::CloseAtOnce() {
  // The manager adds the window after it is created: queued for deletion at its first tick, unseen.
  m_closePending = true;
}

void UINoticeWnd::OnProcess() {
  if (!m_closePending) return;
  // Cleared first so that the deletion is queued only once.
  m_closePending = false;
  SetShow(0);
  g_windowMgr.PostDelete(this);
}

void UINoticeWnd::OnCreate(int w, int h) {
  const std::string ui = plat::Cp949("유저인터페이스\\");
  AddBitmapButton(this, ui + "btn_ok", 534, 376, ID_OK);
  AddBitmapButton(this, ui + "btn_back", 244, 376, ID_BACK);
  AddBitmapButton(this, ui + "btn_next", 294, 376, ID_NEXT);
  SetDefaultCommands(ID_OK, m_defCmd2);

  std::string notice, check, mark;
  if (!ReadWhole(m_fileName, &notice)) {
    // A missing notice is replaced by a placeholder file and the window closes unseen. Reading it
    // back lets the rest of OnCreate run as usual.
    WriteWhole(m_fileName, plat::Cp949("공지사항파일없음"));
    CloseAtOnce();
    ReadWhole(m_fileName, &notice);
  }
  if (!ReadWhole(kCheckFile, &check)) {
    WriteWhole(kCheckFile, plat::Cp949("없으니만들자"));
    ReadWhole(kCheckFile, &check);
  }
  // A zero byte means start from the first line.
  if (!ReadWhole(kReadFile, &mark)) WriteWhole(kReadFile, std::string(1, '\0'));

  // Pages, line count and the differences from the copy last shown.
  int differences = check.empty() ? static_cast<int>(kCompareBytes) : 0;
  m_lineCount = 0;
  m_lastPage = 0;
  m_pages[0].first = 0;
  for (size_t i = 0; i < notice.size(); ++i) {
    const char c = notice[i];
    if (c == '\n') {
      ++m_lineCount;
    } else if (c == '\r') {
    } else if (c == '^' && m_lastPage + 1 < kMaxPages) {
      // Separators past the page table's end stay plain text.
      m_pages[m_lastPage].last = m_lineCount - 1;
      ++m_lastPage;
      m_pages[m_lastPage].first = m_lineCount + 1;
    } else if (i < kCompareBytes && i < check.size() && c != check[i]) {
      // Bytes are compared position by position, within the first 1000 and the length of the copy.
      // Line breaks and page separators never get here and so do not count.
      ++differences;
    }
  }
  m_pages[m_lastPage].last = m_lineCount;

  uint8_t readMark = 0;
  if (differences == 0) {
    // An unchanged notice resumes at its mark; a missing or empty mark file leaves the mark at 0.
    if (ReadWhole(kReadFile, &mark) && !mark.empty()) readMark = static_cast<uint8_t>(mark[0]);
    if (readMark == kReadToEnd) CloseAtOnce();
  } else {
    // A changed notice counts as unread, so the old mark is dropped.
    WriteWhole(kReadFile, std::string(1, '\0'));
  }

  const std::vector<std::string> lines = SplitLines(notice);
  size_t next = 0;
  for (int i = 0; i < kLines; ++i) {
    auto* label = new UIStaticText();
    label->Create(540, 16);
    label->Move(30, 22 + 18 * i);
    label->SetFont(0, 16);
    AddChild(label);
    m_labels[i] = label;
    while (next < lines.size() && lines[next].find('^') != std::string::npos) ++next;
    // Shows the notice from its start, with separator lines skipped; labels beyond the text stay
    // blank. ShowPage replaces this when an unchanged notice is resumed.
    label->SetText(next < lines.size() ? lines[next].c_str() : "", 0);
    ++next;
  }
  m_scrollBar = new UIScrollBar();
  m_scrollBar->Init(583, 18, 1, h - 48);
  AddChild(m_scrollBar);
  // With 19 lines to a window, n = 30 gives a range of 11 and a total of 30; fewer than 19 gives a
  // range of 0, with nothing to scroll.
  const int n = m_pages[0].last - m_pages[0].first;
  if (n < kLines)
    m_scrollBar->SetRange(0, kLines, kLines);
  else
    m_scrollBar->SetRange(n - kLines, kLines, n);
  m_scrollBar->SetPos(0);
  (void)w;

  // Saved on every opening, so the next one compares against the text found now.
  WriteWhole(kCheckFile, notice);
  if (differences == 0 && readMark != kReadToEnd) {
    // The mark is limited to the last full view of page 0: mark 20 with a last line of 30 starts
    // at 11. A page shorter than the view would give a negative line and starts at 0.
    m_topLine = std::max(0, std::min<int>(readMark, m_pages[0].last - kLines));
    ShowPage();
  }
}

void UINoticeWnd::ShowPage() {
  const Page& page = m_pages[m_curPage];
  const int n = page.last - page.first;
  if (m_scrollBar) {
    if (n < kLines)
      m_scrollBar->SetRange(0, kLines, kLines);
    else
      m_scrollBar->SetRange(n - kLines, kLines, n);
    // m_topLine counts from the start of the notice, the scroll bar from the start of the page.
    m_scrollBar->SetPos(m_topLine - page.first);
  }
  std::string notice;
  // The text is not kept in memory; the file is read again each time the page is shown or
  // scrolled.
  ReadWhole(m_fileName, &notice);
  const std::vector<std::string> lines = SplitLines(notice);
  const int shown = std::min(kLines, n);
  for (int i = 0; i < kLines; ++i) {
    UIStaticText* label = m_labels[i];
    if (!label) continue;
    const size_t line = static_cast<size_t>(m_topLine + i);
    // The sign is tested on the int sum, because a negative line cast to size_t would turn into a
    // huge index.
    if (i < shown && m_topLine + i >= 0 && line < lines.size()) {
      label->SetText(lines[line].c_str(), 0);
      label->SetShow(1);
    } else {
      label->SetText("", 0);
      label->SetShow(0);
    }
  }
  Invalidate();
}

int UINoticeWnd::ScrollTo(int topLine) {
  const int before = m_topLine;
  const Page& page = m_pages[m_curPage];
  if (topLine > page.last - kLines) topLine = page.last - kLines;
  if (topLine < page.first) topLine = page.first;
  m_topLine = topLine;
  ShowPage();
  return m_topLine - before;
}

void UINoticeWnd::OnWheel(int delta) {
  // Goes through UM_SCROLL like the bar's own messages, so ScrollTo applies the same limits.
  if (delta < 0) SendMsg(m_scrollBar, UM_SCROLL, 6, 0, 0, 0);
  if (delta > 0) SendMsg(m_scrollBar, UM_SCROLL, -6, 0, 0, 0);
}

void UINoticeWnd::OnOk() {
  PlayWave(plat::Cp949("버튼소리.wav"), 0, 0, 0, 250, 40, 1.0f);
  const int end = m_pages[0].last - kLines;
  uint8_t mark = kReadToEnd;
  if (m_curPage == 0 && m_topLine < 255 && m_topLine != end)
    mark = end < 0 ? 0 : static_cast<uint8_t>(std::min(m_topLine + kLines, end) & 0xFF);
  WriteWhole(kReadFile, std::string(1, static_cast<char>(mark)));
  g_windowMgr.PostDelete(this);
}

intptr_t UINoticeWnd::SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                              intptr_t v4) {
  switch (message) {
    case UM_ENTER:
      return SendMsg(this, UM_COMMAND, ID_OK, 0, 0, 0);
    case UM_COMMAND:
      if (v1 == ID_OK) {
        OnOk();
      } else if (v1 == ID_NEXT && m_curPage < m_lastPage) {
        // The page tests keep m_curPage within the pages OnCreate filled; at either end the button
        // does nothing.
        ++m_curPage;
        m_topLine = m_pages[m_curPage].first;
        ShowPage();
      } else if (v1 == ID_BACK && m_curPage > 0) {
        --m_curPage;
        m_topLine = m_pages[m_curPage].first;
        ShowPage();
      }
      return 0;
    case UM_SCROLL:
      // v1 is a signed number of lines, and the sender gets back how far the view really moved.
      return ScrollTo(m_topLine + static_cast<int>(v1));
    case UM_SCROLL_PAGEUP:
      // The two page messages move the view by a single line.
      return ScrollTo(m_topLine - 1);
    case UM_SCROLL_PAGEDOWN:
      return ScrollTo(m_topLine + 1);
    default:
      return UIFrameWnd::SendMsg(sender, message, v1, v2, v3, v4);
  }
}

void UINoticeWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  DrawTitleBar(0, "");
  const std::string basic = plat::Cp949("유저인터페이스\\basic_interface\\");
  if (m_h > 17) {
    const auto* left = LoadUIBitmap((basic + "itemwin_left.bmp").c_str());
    const auto* right = LoadUIBitmap((basic + "itemwin_right.bmp").c_str());
    // Rounds up so the 8-pixel tiles leave no gap: a height of 400 gives 369 / 8 = 46 tiles.
    const int tiles = (m_h - 38 + 7) / 8;
    const int rightX = right ? m_w - right->GetWidth() : m_w;
    for (int i = 0; i < tiles; ++i) {
      DrawBitmap(0, 17 + 8 * i, left, false);
      DrawBitmap(rightX, 17 + 8 * i, right, false);
    }
  }
  FillRect(20, 17, m_w - 40, m_h - 38, SkinColorRef(2, 2));
  DrawButtonBar(2);
}
