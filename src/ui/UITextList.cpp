// Chat log views: coloured lines with a line limit and automatic scrolling, saved as plain or keyed text
// files.
#include "ui/UITextList.h"

#include "app/ClientInfo.h"
#include "app/Globals.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/ServerCaps.h"
#include "app/Utilities.h"
#include "net/Md5.h"
#include "platform/CharStep.h"
#include "platform/HostFile.h"
#include "platform/HostPath.h"
#include "ui/ColorRef.h"
#include "ui/UIScrollBar.h"
#include "ui/UIWindowMgr.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr char kLineEnd[2] = {'\r', '\n'};
constexpr uint32_t kMemberSelectedColor = 0x00C8C832;
constexpr size_t kLineRoom = 128;
// Far below the 255 bytes a host file name may have once the code page is converted to UTF-8.
constexpr size_t kNamePartBytes = 64;

// Writes the rows, a message broken over several rows as the one line it was, each line ended with CR LF.
bool WriteLines(plat::HostFile& file, const std::vector<std::string>& rows,
                const std::vector<uint8_t>& continues, CMd5* md5) {
  auto write = [&](const char* bytes, size_t n) {
    if (md5) md5->Update(bytes, static_cast<int>(n));
    return file.Write(bytes, static_cast<uint32_t>(n));
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!write(rows[i].data(), rows[i].size())) return false;
    const bool goesOn = i + 1 < rows.size() && i + 1 < continues.size() && continues[i + 1];
    if (!goesOn && !write(kLineEnd, 2)) return false;
  }
  return true;
}

}  // namespace

UITextList::UITextList() {
  m_rowHeight = 14;
  m_rows.reserve(240);
  m_extras.reserve(240);
  m_colors.reserve(240);
  m_pool.reserve(480);
}

void UITextList::Init(int x, int y, int width, int height, int) { UIListBox::Init(x, y, width, height, 1); }

void UITextList::OnCreate(int width, int height) {
  if (!m_vBar) AddBars(new UIDialogScrollBar, new UIDialogScrollBar, width, height);
}

void UITextList::Resize(int width, int height) {
  UIListBox::Resize(width, height);
  m_first = (m_vBar && m_vBar->GetMax() != 0) ? MaxFirst() : 0;
  if (m_vBar) m_vBar->SetPos(m_first);
}

void UITextList::SetShow(int flag) {
  m_show = flag;
  if (flag) Invalidate();
}

void UITextList::Clear() {
  // The lines' buffers wait in the pool for the next lines, as those of a halving do.
  for (auto* list : {&m_rows, &m_extras})
    for (std::string& line : *list) m_pool.push_back(std::move(line));
  UIListBox::Clear();
  m_extras.clear();
  m_colors.clear();
  m_continues.clear();
}

bool UITextList::AtBottom() const {
  return !m_vBar || m_vBar->GetMax() == 0 || m_first == GetCount() + m_spareRows - GetVisibleRows();
}

void UITextList::FollowNewest(bool wasAtBottom) {
  if (!m_vBar || m_vBar->GetMax() == 0 || !wasAtBottom) return;
  m_first = GetCount() + m_spareRows - GetVisibleRows();
  m_vBar->SetPos(m_first);
}

void UITextList::Take(std::string& out, const char* text) {
  if (!m_pool.empty()) {
    out = std::move(m_pool.back());
    m_pool.pop_back();
  }
  // Room for a whole chat line (name, separator and 70 bytes of text), so a reused buffer rarely grows.
  if (out.capacity() < kLineRoom) out.reserve(kLineRoom);
  out.assign(text ? text : "");
}

void UITextList::AppendLine(const char* text, uint32_t color, const char* extra) {
  const size_t count = m_rows.size();
  if (count >= ServerCap(static_cast<size_t>(m_lineLimit))) {
    // The older half goes at once; its buffers wait in the pool for the next lines.
    const size_t drop = count / 2;
    for (auto* list : {&m_rows, &m_extras}) {
      const size_t n = std::min(drop, list->size());
      std::rotate(list->begin(), list->begin() + static_cast<ptrdiff_t>(n), list->end());
      for (size_t i = 0; i < n; ++i) {
        m_pool.push_back(std::move(list->back()));
        list->pop_back();
      }
    }
    m_colors.erase(m_colors.begin(),
                   m_colors.begin() + static_cast<ptrdiff_t>(std::min(drop, m_colors.size())));
    m_continues.erase(m_continues.begin(),
                      m_continues.begin() + static_cast<ptrdiff_t>(std::min(drop, m_continues.size())));
    // The oldest row left begins a message in the log's file, whether or not it began one when said.
    if (!m_continues.empty()) m_continues.front() = 0;
    // A reader who scrolled up keeps the lines he was reading in view, or the oldest left.
    m_first = std::max(0, m_first - static_cast<int>(drop));
    if (m_vBar) m_vBar->SetPos(m_first);
  }
  std::string e, t;
  Take(e, extra);
  m_extras.push_back(std::move(e));
  m_colors.push_back(color);
  m_continues.push_back(0);
  Take(t, text);
  m_rows.push_back(std::move(t));
  Widen(m_rows.back().c_str());
  UpdateScrollBars();
}

void UITextList::AddLine(const char* text, uint32_t color, const char* extra) {
  const bool bottom = AtBottom();
  AppendLine(text, color, extra);
  FollowNewest(bottom);
  Invalidate();
}

void UITextList::AddWrappedText(const char* text, uint32_t color, const char* extra) {
  // The width that is left beside the bar, even while the log is too short to show it, from the lines' left
  // margin and their shadow's pixel on.
  const int width = m_w - 3 - (m_vBar ? 16 : 0);
  // A line broken inside a word reads as two words: it breaks at the blanks.
  AddPieces(m_wrapped, WrapTextInto(text, &m_wrapped, 0, width), color, extra);
}

void UITextList::AddPieces(const std::vector<std::string>& pieces, size_t count, uint32_t color,
                           const char* extra) {
  for (size_t i = 0; i < count && i < pieces.size(); ++i) {
    AddLine(pieces[i].c_str(), color, extra);
    if (i > 0 && !m_continues.empty()) m_continues.back() = 1;
  }
}

int UITextList::RowX(const std::string& text) const {
  if (g_serviceType == 19 && g_windowMgr.m_rightToLeft)
    return m_w - GetTextWidth(text.c_str(), static_cast<int>(text.size()), 0, 12, 0) - 19;
  return 2;
}

void UITextList::OnDraw() {
  ClearSurface(kUIColorKey);
  if (m_parent && m_x >= 0 && m_y >= 0) m_parent->OnChildRedraw();
  const int down = RowTextTop(3, 12);
  ForEachShownLine([&](int, int top, const std::string& text, uint32_t color) {
    const int x = RowX(text);
    DrawLine(x + 1, top + down + 1, text, 0, 12);
    DrawLine(x, top + down, text, color, 12);
  });
}

int UITextList::RowTextTop(int layoutTop, int fontHeight) const {
  // The rows were laid out for a font of that height: a taller cell (the service's font) starts as much
  // higher in its row, so that a line takes no more room below it than the layout meant.
  return std::max(0, layoutTop - std::max(0, GetLineHeight(nullptr, 0, fontHeight) - fontHeight));
}

void UITextList::DrawLine(int x, int y, const std::string& text, uint32_t color, int fontHeight) {
  if (!text.empty()) DrawText(x, y, text.c_str(), static_cast<int>(text.size()), 0, fontHeight, color);
}

void UITextList::OnLBtnDown(int x, int y) { m_selected = RowAt(x, y); }

void UITextList::OnLBtnDblClk(int, int) {
  if (m_selected < 0 || static_cast<size_t>(m_selected) >= m_extras.size() || !m_parent) return;
  const std::string& extra = m_extras[static_cast<size_t>(m_selected)];
  if (!extra.empty())
    m_parent->SendMsg(this, UM_COMMAND, UM_TEXTLIST_EXTRA, reinterpret_cast<intptr_t>(extra.c_str()), 0, 0);
}

int UITextList::SaveText(const char* fileName) const {
  plat::HostFile file;
  if (!fileName || !file.Create(plat::HostPath(fileName))) return 0;
  return WriteLines(file, m_rows, m_continues, nullptr) ? 1 : 0;
}

int UITextList::SaveTextWithKey(const char* fileName) const {
  plat::HostFile file;
  if (!fileName || !file.Create(plat::HostPath(fileName))) return 0;
  CMd5 md5;
  if (!WriteLines(file, m_rows, m_continues, &md5)) return 0;
  uint8_t digest[16];
  md5.Final(digest);
  const std::string key = "Key value:" + LogKeyText(digest);
  return file.Write(key.data(), static_cast<uint32_t>(key.size())) ? 1 : 0;
}

std::string LogKeyText(const uint8_t digest[16]) {
  static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string key(28, '0');
  for (int k = 0; k < 4; ++k) {
    uint32_t v = static_cast<uint32_t>(digest[4 * k]) | static_cast<uint32_t>(digest[4 * k + 1]) << 8 |
                 static_cast<uint32_t>(digest[4 * k + 2]) << 16 |
                 static_cast<uint32_t>(digest[4 * k + 3]) << 24;
    for (int i = 0; v != 0 && i < 7; ++i, v /= 36) key[static_cast<size_t>(7 * k + i)] = kDigits[v % 36];
  }
  return key;
}

std::string LogFileNamePart(const std::string& name) {
  std::string out = name.substr(0, strnlen(name.c_str(), name.size()));
  out.resize(plat::CutAtCharBoundary(g_codePage, out.data(), out.size(), kNamePartBytes));
  // Byte by byte, inside double-byte characters too: no byte that could name another folder survives.
  ReplaceFileNameChars(out);
  for (char& c : out)
    if (static_cast<uint8_t>(c) < 0x20) c = '_';
  if (out.empty() || out == "." || out == "..") out = "_";
  return out;
}

std::string PickLogFileName(const std::string& base, const char* folder, const std::string& stem,
                            const char* tail) {
  const std::string dir = base + "\\" + folder;
  if (!plat::MakeHostFolders(dir + "\\")) return std::string();
  std::string name = dir + "\\" + stem + tail + ".txt";
  for (int n = 1; plat::HostFileExists(name) && n < 100000; ++n) {
    char number[16];
    std::snprintf(number, sizeof number, "%03d", n);
    name = dir + "\\" + stem + number + tail + ".txt";
  }
  return name;
}

void UIPlainTextList::Init(int x, int y, int width, int height, int) {
  UIListBox::Init(x, y, width, height, 0);
}

void UIPlainTextList::OnCreate(int width, int height) {
  if (!m_vBar) AddBars(new UIScrollBar, new UIDialogScrollBar, width, height);
}

void UIPlainTextList::OnDraw() {
  ClearSurface(ColorRef(m_backRed, m_backGreen, m_backBlue));
  const int down = RowTextTop(3, 12);
  ForEachShownLine([&](int, int top, const std::string& text, uint32_t color) {
    DrawLine(RowX(text), top + down, text, color, 12);
  });
}

void UIPlainTextList::OnRBtnUp(int x, int y) {
  if (m_parent) m_parent->OnRBtnUp(x + m_x, y + m_y);
}

void UIChatRoomMemberList::Init(int x, int y, int width, int height, int) {
  UIListBox::Init(x, y, width, height, 0);
}

void UIChatRoomMemberList::OnCreate(int width, int height) {
  if (!m_vBar) AddBars(new UIScrollBar, new UIDialogScrollBar, width, height);
}

void UIChatRoomMemberList::OnDraw() {
  ClearSurface(ColorRef(m_backRed, m_backGreen, m_backBlue));
  const int down = RowTextTop(3, 12);
  ForEachShownLine([&](int row, int top, const std::string& text, uint32_t color) {
    if (row == m_selected) FillRect(0, top + 1, m_w, 14, kMemberSelectedColor);
    // A name wider than the list is cut with "..."; the balloon over it shows it whole.
    DrawLine(2, top + down, FitText(text.c_str(), m_w - 2 - (m_scrollShown ? 15 : 0), 0, 12, 0), color, 12);
  });
}

void UIChatRoomMemberList::OnLBtnDown(int x, int y) {
  m_selected = RowAt(x, y);
  Invalidate();
}

void UIChatRoomMemberList::OnRBtnDown(int x, int y) {
  m_selected = RowAt(x, y);
  Invalidate();
}

void UIChatRoomMemberList::OnMouseHover(int x, int y) {
  const int row = RowAt(x, y);
  if (row < 0) return;
  const std::string& text = m_rows[static_cast<size_t>(row)];
  // The same room the drawing fits the name to: a name cut by a pixel or two shows whole too.
  if (GetTextWidth(text.c_str(), static_cast<int>(text.size()), 0, 12, 0) <=
      m_w - 2 - (m_scrollShown ? 15 : 0))
    return;
  int sx = -4, sy = (row - m_first) * m_rowHeight;
  GetAbsPos(sx, sy);
  if (CMode* mode = g_modeMgr.GetCurMode()) mode->ShowHelpBalloon(text.c_str(), sx, sy, 0xFFFFFFFF);
}

void UIChatRoomMemberList::OnRBtnUp(int, int) {
  if (m_parent) m_parent->SendMsg(nullptr, UM_MEMBER_MENU, 0, 0, 0, 0);
}

void UIMailTextList::Init(int x, int y, int width, int height, int) {
  UIListBox::Init(x, y, width, height, 0);
}

void UIMailTextList::OnCreate(int width, int height) {
  if (m_vBar) return;
  m_barInset = 10;
  AddBars(new UISmallScrollBar, new UISmallScrollBar, width, height);
}

void UIMailTextList::Resize(int width, int height) { UIListBox::Resize(width, height); }

void UIMailTextList::OnDraw() {
  ClearBack();
  const int down = RowTextTop(3, m_fontHeight);
  ForEachShownLine([&](int, int top, const std::string& text, uint32_t color) {
    DrawLine(2, top + down, text, color, m_fontHeight);
  });
}

void UIMailTextList::OnRBtnUp(int x, int y) {
  if (m_parent) m_parent->OnRBtnUp(x + m_x, y + m_y);
}

void UIMailTextList::AddColoredLine(const char* text, uint32_t color) {
  const bool bottom = AtBottom();
  AppendLine(text, color, nullptr);
  if (m_autoScroll) FollowNewest(bottom);
  Invalidate();
}

void UIMailTextList::AddWrappedText(const char* text, uint32_t color, const char* prefix) {
  const std::string pre = prefix ? prefix : "";
  std::vector<std::string> pieces;
  WrapText(text, &pieces, m_w - static_cast<int>(pre.size()) * m_fontHeight * 2);
  std::string line;
  for (std::string& piece : pieces) {
    if (piece.size() >= 2 && piece[piece.size() - 2] == '\r') piece.resize(piece.size() - 2);
    line = pre + piece;
    AddColoredLine(line.c_str(), color);
  }
}

void UIMailTextList::SetScrollPos(int position) {
  if (m_vBar && m_vBar->GetMax() != 0) m_vBar->SetPos(position);
  UpdateScrollBars();
}
