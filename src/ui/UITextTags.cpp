// Colour tags, item links, fitting to a width, cutting to bytes and line wrapping.
#include "app/ClientInfo.h"
#include "app/MsgStr.h"
#include "gfx/DrawSurface.h"
#include "gfx/TextDC.h"
#include "platform/CharStep.h"
#include "session/ItemInfo.h"
#include "ui/TextWatch.h"
#include "ui/UIWindow.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// Reads the markup inside display text, which is colour tags of "^" with six hex digits and item
// links, and draws, measures, shortens and breaks such text. Lines are broken either by pixel
// width (the Wrap functions) or by byte count (the Split functions), and both step over characters
// with Next so that a multi-byte character stays whole. The two Into functions write over strings
// from a given index and return the index after the last line; their plain counterparts append and
// resize the vector to that index. Breaks made for lack of room are reported to the text watcher
// as offsets into the original text.
constexpr const char kEndTag[] = "^000000";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Moves at least one byte and never past end, whatever CharNext returns, provided p is before end.
// The loops below rely on this to finish.
const char* Next(const char* p, const char* end) {
  const char* n = plat::CharNext(g_codePage, p, end);
  return (n <= p) ? p + 1 : (n > end ? end : n);
}

// Tells the text watcher, when there is one, that a wrap of the text ended a line that began at lineStart
// at breakAt.
void WatchBreak(const char* text, const char* end, const char* lineStart, const char* breakAt) {
  if (UITextWatch* watch = GetUITextWatch())
    watch->OnLineBreak(text, static_cast<size_t>(end - text), static_cast<size_t>(lineStart - text),
                       static_cast<size_t>(breakAt - text));
}

// A length of zero or less means the whole NUL-terminated string, so a caller cannot ask for an
// empty part of a longer text this way.
int TextLen(const char* text, int length) {
  if (!text) return 0;
  return length > 0 ? length : static_cast<int>(std::strlen(text));
}

// Widths of the pieces of one text as GetTextWidth gives them (0 without a surface), through one drawing
// context: a wrap measures every character. A single ASCII byte always measures the same in one context,
// so each is measured once.
class PieceMeasure {
 public:
  PieceMeasure(CDibSurface* surface, int fontKind, int fontHeight) : m_dc(surface) {
    m_dc.SetFont(fontKind, fontHeight, false);
    // -1 marks a byte not measured yet; 0 cannot, because it is a valid result when measuring
    // fails.
    std::fill(std::begin(m_ascii), std::end(m_ascii), -1);
  }
  int Width(const char* p, int n) {
    // The cast matters where char is signed: a byte from 0x80 up would be negative, pass the
    // comparison and index before the array.
    if (n == 1 && static_cast<unsigned char>(*p) < 0x80) {
      int& w = m_ascii[static_cast<unsigned char>(*p)];
      if (w < 0) w = Measure(p, 1);
      return w;
    }
    return Measure(p, n);
  }

 private:
  int Measure(const char* p, int n) {
    TextSize s;
    return n > 0 && m_dc.GetTextExtent(p, n, &s) ? s.cx : 0;
  }

  CTextDC m_dc;
  int m_ascii[128];
};

}  // namespace

// The length test comes first, so a tag cut short by end, such as "^FF80", is ordinary text and
// nothing past end is read.
int IsColorTag(const char* pos, const char* end) {
  if (!pos || !end || end - pos < 7 || *pos != '^') return 0;
  for (int i = 1; i < 7; ++i)
    if (HexDigit(pos[i]) < 0) return 0;
  return 1;
}

// Returns end, not null, when there is no tag, so the result can serve directly as the end of a
// run; null comes back only for a null pos.
const char* UIWindow::FindColorTag(const char* pos, const char* end) {
  if (!pos) return nullptr;
  for (const char* p = pos; p < end; ++p)
    if (IsColorTag(p, end)) return p;
  return end;
}

const char* UIWindow::ParseColorTag(const char* text, uint32_t* color) {
  if (!text) return text;
  const char* end = text + strnlen(text, 7);
  if (!IsColorTag(text, end)) return text;
  uint32_t rgb = 0;
  for (int i = 1; i < 7; ++i) rgb = rgb * 16 + static_cast<uint32_t>(HexDigit(text[i]));
  // The tag is written red first, but the result holds red in the lowest byte: "^FF8000" reads as
  // 0xFF8000 and is stored as 0x0080FF.
  if (color) *color = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
  return text + 7;
}

int ParseItemLink(const char* pos, const char* end, int* length, int* itemId) {
  static constexpr char kLink[] = "^nItemID^";
  const int linkLen = sizeof(kLink) - 1;
  if (!pos || !end || end - pos < linkLen + 1 || std::memcmp(pos, kLink, linkLen) != 0) return 0;
  const char* p = pos + linkLen;
  int digits = 0;
  while (p + digits < end && digits < 11 && HexDigit(p[digits]) >= 0) ++digits;
  if (digits == 0) return 0;
  int64_t id = 0;
  // The link's length covers the whole run of hex digits, but the id stops at the first letter:
  // "^nItemID^501ab" has length 14 and id 501. The run is at most 11 digits, so the sum fits 64
  // bits before it is clamped to 32.
  for (int i = 0; i < digits && p[i] >= '0' && p[i] <= '9'; ++i) id = id * 10 + (p[i] - '0');
  if (length) *length = linkLen + digits;
  if (itemId) *itemId = static_cast<int>(id > INT32_MAX ? INT32_MAX : id);
  return 1;
}

void UIWindow::DrawTextTagged(int x, int y, const char* text, int length, uint32_t* color, int fontKind,
                              int fontHeight) {
  const int n = TextLen(text, length);
  if (!m_surface || n == 0) return;
  NoteDrawnText(text, static_cast<size_t>(n));
  uint32_t current = color ? *color : 0;
  const uint32_t first = current;
  const char* end = text + n;
  const int tagAt = FindCharsetTag(text, n);
  // The three-byte charset tag may stand anywhere in the text. It is put before each run below
  // because every run is output by its own call.
  const bool hasCharset = tagAt < n && n - tagAt >= 3;
  CTextDC dc(m_surface.get());
  dc.SetFont(fontKind, fontHeight, false);
  std::string run;
  const int left = x;
  int height = 0;
  for (const char* p = text; p < end;) {
    if (IsColorTag(p, end)) {
      ParseColorTag(p, &current);
      p += 7;
      continue;
    }
    // The search starts one byte on because p is known not to be a tag, so each run holds at least
    // one byte and the loop advances.
    const char* stop = FindColorTag(p + 1, end);
    run.clear();
    if (hasCharset) run.append(text + tagAt, 3);
    run.append(p, stop);
    dc.SetTextColor(current);
    dc.TextOutTagged(x, y, run.c_str(), static_cast<int>(run.size()));
    TextSize s;
    if (dc.GetTextExtent(run.c_str(), static_cast<int>(run.size()), &s))
      x += s.cx, height = std::max(height, s.cy);
    p = stop;
  }
  NoteDrawnTextBox(*this, {left, y, x - left, height}, {first, 0, false}, text, static_cast<size_t>(n));
  // The colour in force at the end goes back to the caller, so the next line can be drawn with the
  // same variable and continue in it.
  if (color) *color = current;
}

int UIWindow::GetTaggedTextWidth(const char* text, int length, int fontKind, int fontHeight, int bold) const {
  const int n = TextLen(text, length);
  const int w = GetTextWidth(text, n, fontKind, fontHeight, bold);
  const char* end = text ? text + n : nullptr;
  const char* tag = FindColorTag(text, end);
  if (!tag || tag == end) return w;
  uint32_t c = 0;
  ParseColorTag(tag, &c);
  if (c == 0) return w;
  // Takes off two tags, the opening one and a closing "^000000", and adds 6 back. With a full
  // width of 200 and a tag width of 45 the result is 200 - 90 + 6 = 116. Only the first tag
  // decides: without one, or when its colour is 0, the full width stands.
  return w - 2 * GetTextWidth(kEndTag, 7, 0, 12, 0) + 6;
}

std::string UIWindow::FitText(const char* text, int width, int fontKind, int fontHeight, int bold) const {
  if (!text) return std::string();
  const int n = static_cast<int>(std::strlen(text));
  if (GetTextWidth(text, n, fontKind, fontHeight, bold) <= width) return text;
  const int e = GetTextWidth("...", 3, fontKind, fontHeight, bold);
  const char* end = text + n;
  const char* keep = text;
  int sum = 0;
  for (const char* p = text; p < end;) {
    const char* next = Next(p, end);
    sum += GetTextWidth(p, static_cast<int>(next - p), fontKind, fontHeight, bold);
    // Room for the dots is set aside from the start: with a width of 50 and dots of 9, characters
    // are kept while their sum is at most 41.
    if (sum > width - e) break;
    keep = next;
    p = next;
  }
  // If not even the first character fits beside the dots, the text comes back whole, so the result
  // can be wider than width.
  if (keep == text) return text;
  std::string shown = std::string(text, keep) + "...";
  NoteFittedText(*this, text, shown);
  return shown;
}

void UIWindow::DrawTextFitted(int x, int y, int width, const char* text, uint32_t color) {
  if (!text || !*text) return;
  UITextRoom room(*this, x, 0, width, m_h);
  DrawText(x, y, FitText(text, width, 0, 12, 0).c_str(), 0, 0, 12, color);
}

// Cuts before the character that would cross the limit: three two-byte characters cut to 5 bytes
// leave 4. When the first character alone is longer than the limit, the whole text is returned.
std::string UIWindow::CutText(const char* text, int bytes) {
  if (!text) return std::string();
  const int n = static_cast<int>(std::strlen(text));
  if (n <= bytes) return text;
  const char* end = text + n;
  const char* keep = text;
  for (const char* p = text; p < end;) {
    const char* next = Next(p, end);
    if (next - text > bytes) break;
    keep = next;
    p = next;
  }
  if (keep == text) return text;
  return std::string(text, keep);
}

void UIWindow::WrapTextLines(const char* text, std::vector<std::string>* lines, std::vector<uint8_t>* flags,
                             int width) const {
  if (!text || !*text || !lines) return;
  const char* end = text + std::strlen(text);
  const char* start = text;
  PieceMeasure measure(m_surface.get(), 0, 12);
  while (start < end) {
    const char* p = start;
    const char* afterBlanks = start;  // the end of the line's last run of blanks
    int sum = 0;
    uint8_t flag = 0;
    while (p < end) {
      if (*p == '\r') {
        p = (p + 1 < end) ? p + 2 : p + 1;
        // The flag tells a line ended by '\r' from one ended by the width. Here the break bytes
        // stay in the line, whereas WrapTextInto removes them.
        flag = 1;
        break;
      }
      const char* next = Next(p, end);
      const int w = measure.Width(p, static_cast<int>(next - p));
      // The p > start test lets a line take its first character even when that is wider than the
      // list; without it start would never move.
      if (sum + w > width && p > start) {
        // A word is not cut while the line holds a blank: the line ends after its last blanks.
        if (afterBlanks > start && *p != ' ') p = afterBlanks;
        while (p < end && *p == ' ') ++p;
        WatchBreak(text, end, start, p);
        break;
      }
      sum += w;
      p = next;
      if (*(p - 1) == ' ') afterBlanks = p;
    }
    lines->emplace_back(start, p);
    if (flags) flags->push_back(flag);
    start = p;
  }
}

// Strings from first on are overwritten and those after the returned index keep old text, so the
// caller must go by the index. The text must not lie in one of the strings of lines, since they
// change while it is still being read.
size_t UIWindow::WrapTextInto(const char* text, std::vector<std::string>* lines, size_t first,
                              int width) const {
  if (!text || !*text || !lines) return first;
  const char* end = text + std::strlen(text);
  PieceMeasure measure(m_surface.get(), 0, 12);
  const int tagWidth = measure.Width(kEndTag, 7);
  const char* start = text;
  size_t next = first;
  while (start < end) {
    const char* p = start;
    const char* afterBlanks = start;  // the end of the line's last run of blanks
    int sum = 0;
    bool crEnd = false;
    while (p < end) {
      if (*p == '\r') {
        p = (p + 1 < end) ? p + 2 : p + 1;
        crEnd = true;
        break;
      }
      // The tag's characters are measured below like any others, so its width is taken off
      // beforehand. With a tag width of 43, a sum of 100 drops to 57 and is back near 100 after
      // the seven characters, so tags take up practically no room.
      if (IsColorTag(p, end)) sum -= tagWidth;
      const char* after = Next(p, end);
      const int w = measure.Width(p, static_cast<int>(after - p));
      if (sum + w > width && p > start) {
        // A word is not cut while the line holds a blank: the line ends after its last blanks, which stay
        // at its end; the next line begins with the word.
        if (afterBlanks > start && *p != ' ') p = afterBlanks;
        while (p < end && *p == ' ') ++p;
        // Only breaks forced by the width are reported; the '\r' branch leaves the loop without a
        // call.
        WatchBreak(text, end, start, p);
        break;
      }
      sum += w;
      p = after;
      if (*(p - 1) == ' ') afterBlanks = p;
    }
    // A line reuses the string that held a line before, so a running wrap does not allocate.
    if (next >= lines->size()) lines->emplace_back();
    std::string& line = (*lines)[next++];
    line.assign(start, p);
    if (crEnd) {
      const size_t cr = line.rfind('\r');
      if (cr != std::string::npos) line.erase(cr);
      // A line that held nothing but its break becomes one blank, so an empty row of the text
      // still yields a string with content.
      if (line.empty()) line = " ";
    }
    start = p;
  }
  return next;
}

void UIWindow::WrapText(const char* text, std::vector<std::string>* lines, int width) const {
  if (lines) lines->resize(WrapTextInto(text, lines, lines->size(), width));
}

// Cuts after the last blanks once the byte limit is reached, or at the limit when the piece has
// none: "ab cdefgh" at 5 bytes gives "ab ", "cdefg" and "h". A piece can exceed the limit through
// a multi-byte character or blanks that cross it.
size_t SplitTextLinesInto(const char* text, std::vector<std::string>* lines, size_t first, int bytes) {
  if (!text || !*text || !lines) return first;
  const char* end = text + std::strlen(text);
  if (bytes < 1) bytes = 1;
  size_t next = first;
  const char* start = text;
  while (start < end) {
    const char* b = start;
    const char* p = start;
    do {
      p = Next(p, end);
      while (p < end && *p == ' ') {
        ++p;
        b = p;
      }
    } while (p < end && p - start < bytes);
    const char* stop = (p >= end) ? end : (b > start ? b : p);
    if (stop < end) WatchBreak(text, end, start, stop);
    // A piece reuses the string that held a piece before, so a running split does not allocate.
    if (next < lines->size())
      (*lines)[next].assign(start, stop);
    else
      lines->emplace_back(start, stop);
    ++next;
    start = stop;
  }
  const int n = static_cast<int>(end - text);
  const int tag = FindCharsetTag(text, n);
  // The first piece starts the text as it was; the later ones get the charset tag in front. This
  // happens after the splitting, so they can be three bytes over the limit.
  if (tag < n && n - tag >= 3)
    for (size_t i = first + 1; i < next; ++i) (*lines)[i].insert(0, text + tag, 3);
  return next;
}

void SplitTextLines(const char* text, std::vector<std::string>* lines, int bytes) {
  if (lines) lines->resize(SplitTextLinesInto(text, lines, lines->size(), bytes));
}

namespace {

// Bytes of a line that count toward its length: colour tags count none.
int CountUntaggedBytes(const std::string& line) {
  const char* p = line.data();
  const char* end = p + line.size();
  int counted = 0;
  while (p < end) {
    if (IsColorTag(p, end)) {
      p += 7;
      continue;
    }
    ++counted;
    ++p;
  }
  return counted;
}

}  // namespace

// Colour tags are copied but not counted toward bytes, and a link is replaced by its item's name
// on a line of its own: "see ^nItemID^501 now" gives "see ", the name and " now". With crBreaks
// zero a '\r' is ordinary text.
void SplitTextLinesTagged(const char* text, std::vector<std::string>* lines, int bytes, int crBreaks) {
  if (!text || !*text || !lines) return;
  const char* end = text + std::strlen(text);
  if (bytes < 1) bytes = 1;
  const int n = static_cast<int>(end - text);
  const int tagAt = FindCharsetTag(text, n);
  const std::string charset = (tagAt < n && n - tagAt >= 3) ? std::string(text + tagAt, 3) : std::string();
  bool first = true;
  auto emit = [&](std::string line) {
    if (!first && !charset.empty()) {
      // After a colour tag that starts the line, else at its start.
      const size_t at = (line.size() >= 7 && IsColorTag(line.data(), line.data() + line.size())) ? 7 : 0;
      line.insert(at, charset);
    }
    first = false;
    lines->push_back(std::move(line));
  };
  std::string line;
  int counted = 0;
  size_t breakAt = 0;  // bytes of the line up to the last run of spaces
  const char* p = text;
  const char* lineStart = text;  // where the line began in the text
  while (p < end) {
    if (crBreaks && *p == '\r') {
      // Emits empty lines too, so blank rows survive: "a\r\n\r\nb" gives "a", "" and "b".
      emit(line);
      line.clear(), counted = 0, breakAt = 0;
      ++p;
      while (p < end && *p == '\n') ++p;
      lineStart = p;
      continue;
    }
    if (IsColorTag(p, end)) {
      line.append(p, 7);
      p += 7;
      continue;
    }
    int linkLen = 0, itemId = 0;
    if (ParseItemLink(p, end, &linkLen, &itemId)) {
      emit(line);  // also an empty one: a link always ends the line before it
      line.clear(), counted = 0, breakAt = 0;
      p += linkLen;
      lineStart = p;
      // An id of 0 still ends the line before the link but adds no name.
      if (itemId != 0) {
        ItemInfo item;
        item.SetItemId(itemId);
        std::string name;
        item.GetBaseName(name);
        emit(name);
      }
      continue;
    }
    const char* next = Next(p, end);
    line.append(p, next);
    counted += static_cast<int>(next - p);
    p = next;
    while (p < end && *p == ' ') {
      line.push_back(' ');
      ++counted;
      ++p;
      breakAt = line.size();
    }
    // At the end of the text nothing is broken off; what is left goes out after the loop.
    if (counted >= bytes && p < end) {
      // The line holds the text's bytes as they stand since the line began.
      const char* breakPos = p - (breakAt > 0 && breakAt < line.size() ? line.size() - breakAt : 0);
      WatchBreak(text, end, lineStart, breakPos);
      lineStart = breakPos;
      if (breakAt > 0 && breakAt < line.size()) {
        std::string rest = line.substr(breakAt);
        line.resize(breakAt);
        emit(line);
        line = rest;
        // The carried word is counted afresh because it may hold tags. For "ab ^ff0000cdef" at 5
        // bytes, "ab " goes out after the d, and the rest "^ff0000cd" counts as 2.
        counted = CountUntaggedBytes(rest);
      } else {
        emit(line);
        line.clear();
        counted = 0;
      }
      breakAt = 0;
    }
  }
  // The test keeps a text that ends in a break or a link from gaining an empty last line.
  if (!line.empty()) emit(line);
}
