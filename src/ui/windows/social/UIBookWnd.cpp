// The book reader: a book item's text page by page with one bookmark per book for each account and
// character, or read aloud a line every four seconds into the chat and a balloon at the top of the screen.
#include "ui/windows/social/UIBookWnd.h"

#include "app/ClientInfo.h"
#include "app/Language.h"
#include "app/MsgFormat.h"
#include "app/MsgStr.h"
#include "app/Utilities.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "res/File.h"
#include "session/ItemTable.h"
#include "session/Session.h"
#include "ui/ColorRef.h"
#include "ui/SkinMgr.h"
#include "ui/UIButtons.h"
#include "ui/UIListBox.h"
#include "ui/UISpriteButton.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace {

// Loads a book's text file, wraps it into lines and either shows them in pages or speaks them one
// by one. A message enters at SendMsg; Open finds the title and calls Load, then sends the window
// a second message that leads to ShowPage or ToggleReadAloud. Both modes work on the same m_lines,
// and m_readingAloud says which one is active. In reading aloud the window is hidden and OnProcess
// drives ReadNextLine by the clock. Load has to succeed before either mode starts, since page and
// line limits come from it.
constexpr size_t kTitleMax = 99;
constexpr uint32_t kReadAloudColor = 0x00E1E4FF;
constexpr int kBalloonLineBytes = 100;

// Any character that is not a hex digit counts as 0, so a damaged digit in a page colour darkens
// it instead of failing the load.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// A name as one key of the bookmark path: a backslash in it would open a key of its own.
std::string KeyPart(std::string name) {
  std::replace(name.begin(), name.end(), '\\', '_');
  return name;
}

struct BookButton {
  int id;
  const char* sprite;
  int msg;
};
// OnCreate pairs these entries by index with its x and y arrays, so the order here decides where
// each button stands, and a fifth entry would need a longer loop and a fifth position.
constexpr BookButton kButtons[4] = {
    {UIBookWnd::kBookmark, "책갈피", 1296},
    {UIBookWnd::kPrev, "책왼쪽", 1297},
    {UIBookWnd::kNext, "책오른쪽", 1298},
    {UIBookWnd::kClose, "책닫기", 1299},
};

}  // namespace

UIBookWnd::~UIBookWnd() { RemoveBalloon(); }

std::string UIBookWnd::BookFileName(const char* itemIdText) {
  // A book name is an item or book number: one with path characters could leave the book folder.
  const std::string_view stem = itemIdText ? itemIdText : "";
  if (stem.find_first_of("/\\:") != std::string_view::npos || stem.find("..") != std::string_view::npos) {
    plat::LogWarning("book: name \"%.*s\" leaves the book folder; not opened", static_cast<int>(stem.size()),
                     stem.data());
    // The empty name is the refusal: Load tests for it and returns false before any file is
    // opened.
    return {};
  }
  char name[160];
  if (g_serviceType == 10 && g_language)
    std::snprintf(name, sizeof name, "%sbook\\%s.txt", g_language->GetLanguageFolder().c_str(),
                  itemIdText ? itemIdText : "");
  else
    std::snprintf(name, sizeof name, "book\\%s.txt", itemIdText ? itemIdText : "");
  return name;
}

// The first '|' followed by two hex digits is taken as the charset tag for the whole text. Each
// colour code is dropped and the tag is put before the piece that follows, unless that piece
// already starts with it. For example "|00^FF0000Hi^000000 you" becomes "|00|00Hi|00 you".
std::string UIBookWnd::StripColorCodes(const std::string& text) {
  std::string tag;
  for (size_t i = 0; i + 2 < text.size(); ++i)
    if (text[i] == '|' && IsHex(text[i + 1]) && IsHex(text[i + 2])) {
      tag = text.substr(i, 3);
      break;
    }
  std::string out;
  bool pieceStart = true;
  for (size_t i = 0; i < text.size();) {
    // A colour code is '^' and exactly six hex digits, seven characters in all. A shorter or
    // broken one, such as "^12G", stays in the text.
    if (text[i] == '^' && i + 7 <= text.size() &&
        std::all_of(text.begin() + static_cast<long>(i) + 1, text.begin() + static_cast<long>(i) + 7,
                    IsHex)) {
      i += 7;
      pieceStart = true;
      continue;
    }
    if (pieceStart && !tag.empty() && text.compare(i, 3, tag) != 0) out += tag;
    pieceStart = false;
    out += text[i++];
  }
  return out;
}

void UIBookWnd::OnCreate(int w, int h) {
  const int x[4] = {10, w - 57, w - 35, w - 25};
  const int y[4] = {25, 25, 25, h - 25};
  for (int i = 0; i < 4; ++i) {
    auto* b = new UISpriteButton();
    const std::string stem = plat::Cp949("book\\") + std::string(plat::Cp949(kButtons[i].sprite));
    b->SetSpriteName((stem + ".spr").c_str());
    b->SetActionName((stem + ".act").c_str());
    // The sprite's first frame sets the button size; the lower bound of 1 keeps a button creatable
    // when the frame reports no size.
    b->Create(std::max(1, b->GetFrameWidth(0, 0)), std::max(1, b->GetFrameHeight(0, 0)));
    b->Move(x[i], y[i]);
    b->SetId(kButtons[i].id);
    b->SetToolTip(MsgStr(kButtons[i].msg));
    AddChild(b);
  }
  m_textViewer = new UITextViewer();
  m_textViewer->Create(w - 60, h - 60);
  m_textViewer->Move(30, 45);
  m_textViewer->m_transparent = 0;
  AddChild(m_textViewer);
  m_pageColor = SkinColorRef(2, 2);
}

// The window manager owns the balloon and may have dropped it already, so it is queued for
// deletion only while still listed. The pointer is cleared in both cases, which makes ReadNextLine
// build a new balloon next time.
void UIBookWnd::RemoveBalloon() {
  if (m_balloon && g_windowMgr.IsInList(m_balloon)) g_windowMgr.PostDelete(m_balloon);
  m_balloon = nullptr;
}

std::string UIBookWnd::BookmarkKey() const {
  return std::string(GetProductKey()) + "\\BookMark\\" + KeyPart(g_session.m_accountName) + "\\" +
         KeyPart(g_session.GetCharName());
}

int UIBookWnd::ReadBookmark() const {
  uint32_t page = 1;
  if (!plat::Settings().QueryDword(BookmarkKey(), m_title, page)) return 1;
  // A stored value above the int range would turn negative in the cast. The cap keeps it positive,
  // and ShowPage then treats it as a page beyond the text.
  return static_cast<int>(std::min<uint32_t>(page, 1u << 30));
}

void UIBookWnd::WriteBookmark() const {
  const std::string key = BookmarkKey();
  plat::Settings().CreateKey(key);
  plat::Settings().SetDword(key, m_title, static_cast<uint32_t>(m_page));
}

bool UIBookWnd::Load(const char* itemIdText) {
  std::string name = BookFileName(itemIdText);
  if (name.empty()) return false;
  if (g_language) name = g_language->GetLocalizedPath(name.c_str());
  CFile file;
  if (!file.Open(name.c_str(), 0)) return false;
  const std::string text(reinterpret_cast<const char*>(file.GetBuffer()), file.GetLength());
  file.Close();
  m_lines.clear();
  // The wrap width is that of the text viewer, window width less 60, with 10 pixels to spare: a
  // 600 pixel window gives a 540 pixel viewer and lines of at most 530.
  WrapText(text.c_str(), &m_lines, (m_w - 60) - 10);
  // A leading '%' announces a page colour as six hex digits, red first: "%FFE0C0" gives 255, 224,
  // 192. Digits missing at the end of a short file count as 0.
  m_hasPageColor = !text.empty() && text[0] == '%';
  if (m_hasPageColor) {
    int rgb[3] = {};
    for (int i = 0; i < 3; ++i) {
      const char hi = text.size() > size_t(1 + 2 * i) ? text[1 + 2 * i] : '0';
      const char lo = text.size() > size_t(2 + 2 * i) ? text[2 + 2 * i] : '0';
      rgb[i] = HexDigit(hi) * 16 + HexDigit(lo);
    }
    m_pageColor = ColorRef(rgb[0], rgb[1], rgb[2]);
    // The whole first wrapped line goes with the colour, so the book's own text has to begin on a
    // later line.
    if (!m_lines.empty()) m_lines.erase(m_lines.begin());
  } else {
    m_pageColor = SkinColorRef(2, 2);
  }
  m_lineCount = static_cast<int>(m_lines.size());
  // Division rounded up: 19 lines make 1 page, 20 lines make 2, and an empty book has 0.
  m_pageCount = (m_lineCount + kLinesPerPage - 1) / kLinesPerPage;
  return true;
}

void UIBookWnd::Open(const char* itemIdText, int command, int page) {
  if (!itemIdText) return;
  const ItemTableEntry& entry = GetItemTableEntry(TextToInt(itemIdText));
  const std::string title = CutText(entry.m_identifiedName ? entry.m_identifiedName : "", kTitleMax);
  // The same title with lines loaded means the book is already open. Asking again to read it while
  // it is shown does nothing; otherwise the current page replaces the requested one, so a change
  // of mode keeps the place.
  if (title == m_title && !m_lines.empty()) {
    if (!m_readingAloud && command == kReadCommand) return;
    page = m_page;
  }
  const std::string previous = m_title;
  m_title = title;
  if (!Load(itemIdText)) {
    // Load fails only before it touches m_lines, so the old text is still there. Putting its title
    // back keeps bookmarks filed under the book that is really loaded.
    m_title = previous;
    return;
  }
  SendMsg(this, command == kReadCommand ? kShowPage : kToggleReadAloud, page, 0, 0, 0);
}

void UIBookWnd::ShowPage(int page) {
  StopReadAloud();
  SetShow(1);
  RemoveBalloon();
  // Page 0 stands for "wherever the bookmark is"; real pages count from 1.
  if (page == 0) page = ReadBookmark();
  // A page beyond the text (an old bookmark, an empty book) shows the first.
  if (page < 1 || page > std::max(m_pageCount, 1)) page = 1;
  m_page = page;
  if (m_textViewer) {
    m_textViewer->Clear();
    // The colour holds red in its lowest byte, then green, then blue, and the viewer wants them
    // apart.
    m_textViewer->m_backRed = m_pageColor & 0xFF;
    m_textViewer->m_backGreen = (m_pageColor >> 8) & 0xFF;
    m_textViewer->m_backBlue = (m_pageColor >> 16) & 0xFF;
    // Page 3 starts at index 2 * 19 = 38 and ends at 56, or earlier when the text runs out.
    const int first = (m_page - 1) * kLinesPerPage;
    for (int i = first; i < first + kLinesPerPage && i < m_lineCount; ++i) {
      std::string line;
      if (g_languageFlag && g_language) line = g_language->GetCharsetTag(true);
      line += m_lines[static_cast<size_t>(i)];
      m_textViewer->SendMsg(this, UM_SETTEXT, reinterpret_cast<intptr_t>(line.c_str()), 100, 0, 0);
    }
  }
  Invalidate();
  g_windowMgr.BringToFront(this);
}

void UIBookWnd::StopReadAloud() {
  m_readingAloud = false;
  m_lastLineTime = 0;
}

// Callers do nothing with the window's members after this, because the object may be on its way
// out. When no window is deleted under the book id, this object is queued for deletion itself.
void UIBookWnd::CloseBook() {
  StopReadAloud();
  RemoveBalloon();
  if (!g_windowMgr.DeleteWindow(WID_BOOK)) g_windowMgr.PostDelete(this);
}

void UIBookWnd::ToggleReadAloud(int startPage) {
  if (m_readingAloud) {
    CloseBook();
    return;
  }
  m_readingAloud = true;
  SetShow(0);
  // Setting the last line's time one full interval back makes the first line due as soon as the
  // clock moves on, instead of after a four second silence.
  m_lastLineTime = plat::TimeMs() - kReadAloudMs;
  int page = startPage != 0 ? startPage : ReadBookmark();
  if (page < 1) page = 1;
  m_page = page;
  m_nextLine = (page - 1) * kLinesPerPage;
  // A start page beyond the text begins at the first line rather than closing the book at once.
  if (m_nextLine >= m_lineCount || m_nextLine < 0) m_nextLine = 0;
}

void UIBookWnd::ReadNextLine() {
  // Running past the last line is the normal end of reading aloud, and it closes the book.
  if (m_nextLine < 0 || m_nextLine >= m_lineCount) {
    CloseBook();
    return;
  }
  const std::string& raw = m_lines[static_cast<size_t>(m_nextLine)];
  // One blank line is skipped when another line follows it. Of two blank lines in a row the second
  // is still read, and so is a blank last line.
  if ((raw.empty() || raw == " ") && m_nextLine + 1 < m_lineCount) ++m_nextLine;
  const std::string line = StripColorCodes(m_lines[static_cast<size_t>(m_nextLine)]);
  ShowChatNotice(line.c_str(), kReadAloudColor);
  if (!m_balloon) {
    m_balloon = new UIBalloonText();
    m_balloon->Create(8, 8);
    g_windowMgr.AddWindow(m_balloon);
  }
  m_balloon->SetText(line.c_str(), kBalloonLineBytes);
  m_balloon->SetColors(kReadAloudColor, 0);
  // Centres the balloon across the screen: at a width of 1024 the middle is 192 + 320 = 512, so a
  // balloon 200 wide starts at 412.
  m_balloon->Move((g_windowMgr.GetRendererWidth() - 640) / 2 - m_balloon->GetWidth() / 2 + 320, 81);
  ++m_nextLine;
  m_lastLineTime = plat::TimeMs();
}

void UIBookWnd::OnProcess() {
  if (!m_readingAloud || plat::TimeMs() - m_lastLineTime <= kReadAloudMs) return;
  ReadNextLine();
}

void UIBookWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  const int bar = DrawTitleBar(0, "");
  DrawBgBitmap(bar, "");
  char title[192];
  std::snprintf(title, sizeof title, "%s ( %d / %d )", m_title.c_str(), m_page, m_pageCount);
  DrawText(m_w / 2 - 72, 2, title, 0, 0, 12, 0);
  FillRect(1, bar, m_w - 2, m_h - 18, m_pageColor);
}

void UIBookWnd::OnLBtnDown(int x, int y) {
  if (y < 16) UIFrameWnd::OnLBtnDown(x, y);
}

intptr_t UIBookWnd::SendMsg(UIWindow*, int message, intptr_t val1, intptr_t val2, intptr_t val3, intptr_t) {
  switch (message) {
    case kOpen:
      Open(reinterpret_cast<const char*>(val1), static_cast<int>(val2), static_cast<int>(val3));
      return 0;
    case kShowPage:
      ShowPage(static_cast<int>(val1));
      return 0;
    case kToggleReadAloud:
      ToggleReadAloud(static_cast<int>(val1));
      return 0;
    case kStopAndClose:
      CloseBook();
      return 0;
    case UM_KEY_LEFT:
      return SendMsg(this, UM_COMMAND, kPrev, 0, 0, 0);
    case UM_KEY_RIGHT:
      return SendMsg(this, UM_COMMAND, kNext, 0, 0, 0);
    case UM_COMMAND:
      switch (val1) {
        case kPrev:
          // Turning pages is ignored during reading aloud, because ShowPage would stop it and
          // bring the window back. On the first page the same page is simply shown again.
          if (!m_readingAloud) ShowPage(m_page > 1 ? m_page - 1 : m_page);
          break;
        case kNext:
          if (!m_readingAloud) ShowPage(m_page < m_pageCount ? m_page + 1 : m_page);
          break;
        case kBookmark:
          WriteBookmark();
          break;
        case kClose:
          // The bookmark is written while the object is still sure to exist. Only this button and
          // the bookmark button save the place; the stop message and the end of reading aloud do
          // not.
          WriteBookmark();
          CloseBook();
          break;
        default:
          break;
      }
      return 0;
    default:
      return 0;
  }
}
