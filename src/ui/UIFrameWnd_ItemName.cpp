// Item name drawing of frame windows: the name's pieces with the crafter in its own colour, on one line or
// folded into a width.
#include "app/ClientInfo.h"
#include "app/MsgFormat.h"
#include "app/MsgStr.h"
#include "platform/CharStep.h"
#include "session/ItemInfo.h"
#include "ui/ColorRef.h"
#include "ui/UIFrameWnd.h"
#include "ui/UIWindowMgr.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kCrafterColor = 0x00E04040;
constexpr uint32_t kUnknownCrafterColor = 0x004040E0;
constexpr uint32_t kSegmentShadow = 0x00E0E0E0;
constexpr uint32_t kDamagedShadow = 0x005050FA;
constexpr uint32_t kNormalShadow = 0x00FFFFFF;

// The item's name colour as COLORREF; the lime of two extra cards is shown darker (a shade darker than the
// layout's 0x669900, which a light skin shows just under the contrast a text needs).
uint32_t NameColorRef(const ItemInfo& item) {
  uint32_t rgb = item.GetNameColor();
  if (rgb == 0xADFF2F) rgb = 0x558000;
  return ColorRef(static_cast<int>(rgb >> 16), static_cast<int>(rgb >> 8), static_cast<int>(rgb));
}

}  // namespace

void ItemNameRow::Append(const char* piece, size_t bytes) {
  const size_t room = static_cast<size_t>(kBufferSize - 1 - length);
  const size_t n = plat::CutAtCharBoundary(g_codePage, piece, bytes, room);
  std::memcpy(text + length, piece, n);
  length += static_cast<int>(n);
  text[length] = 0;
  // A piece beyond the last slot joins the last piece.
  if (ends.count < kMaxPieces)
    ends.at[ends.count++] = length;
  else
    ends.at[kMaxPieces - 1] = length;
}

int UIFrameWnd::BuildItemNameSegments(const ItemInfo& item, uint32_t* color, ItemNameRow* row, int extraBreak,
                                      int withSlots) {
  // Kept between calls: its room stays, so a long name is no allocation per draw.
  static std::string piece;
  auto append = [&](size_t (ItemInfo::*text)(std::string&) const) {
    piece.clear();
    (item.*text)(piece);
    row->Append(piece.data(), piece.size());
  };
  auto appendText = [&](const char* text) { row->Append(text, std::strlen(text)); };
  auto crafter = [&] {
    piece.clear();
    if (item.GetCrafterName(piece) > 0) {
      row->specialStart = row->length;
      row->Append(piece.data(), piece.size());
      if (color) *color = kCrafterColor;
    } else {
      // The name has not arrived yet: redraw once the delayed pass comes.
      g_windowMgr.AddToInvalidateList(this);
      appendText(MsgStr(581));
      if (color) *color = kUnknownCrafterColor;
    }
  };
  const uint32_t* cards = item.m_slot;
  const int s = g_serviceType;

  if (!item.m_isIdentified) {
    append(&ItemInfo::GetUnidentifiedName);
    return 1;
  }
  if (item.m_itemType == 4 && cards[0] == 0 && cards[1] == 0 && cards[2] == 0 && cards[3] == 1)
    append(&ItemInfo::FormatBelovedPrefix);
  if (cards[0] == 254 && cards[1] == 0) {
    if (item.m_refiningLevel != 0) append(&ItemInfo::FormatRefine);
    if (s == 12 || s == 14) {
      append(&ItemInfo::GetBaseName);
      append(&ItemInfo::GetForgeElementText);
      crafter();
    } else {
      crafter();
      append(&ItemInfo::GetForgeElementText);
      append(&ItemInfo::GetBaseName);
    }
    return 1;
  }
  if (item.IsEquipType()) {
    if (item.m_refiningLevel != 0) append(&ItemInfo::FormatRefine);
    if (item.HasCards()) {
      append(&ItemInfo::FormatCardPrefix);
      append(&ItemInfo::GetBaseName);
      append(&ItemInfo::FormatCardPostfix);
      if (withSlots) append(&ItemInfo::FormatSlotCount);
    } else if (item.IsForged()) {
      if (s == 12) {
        append(&ItemInfo::GetBaseName);
        append(&ItemInfo::GetForgeElementText);
        append(&ItemInfo::GetForgeStrengthText);
        crafter();
        if (extraBreak) appendText("");
      } else if (s == 14) {
        append(&ItemInfo::GetForgeStrengthText);
        append(&ItemInfo::GetBaseName);
        append(&ItemInfo::GetForgeElementText);
        crafter();
        if (extraBreak) appendText("");
      } else {
        append(&ItemInfo::GetForgeStrengthText);
        crafter();
        if (extraBreak) appendText("");
        append(&ItemInfo::GetForgeElementText);
        append(&ItemInfo::GetBaseName);
      }
    } else {
      append(&ItemInfo::GetBaseName);
      if (withSlots) append(&ItemInfo::FormatSlotCount);
    }
    return 1;
  }
  append(&ItemInfo::GetBaseName);
  if (withSlots) append(&ItemInfo::FormatSlotCount);
  return 1;
}

int UIFrameWnd::DrawItemName(int x, int y, const ItemInfo& item, uint32_t color, int, int, int withSlots) {
  ItemNameRow row;
  uint32_t crafterColor = kCrafterColor;
  BuildItemNameSegments(item, &crafterColor, &row, 0, withSlots);
  const uint32_t nameColor = NameColorRef(item);
  const int startX = x;
  for (size_t i = 0; i < row.ends.size(); ++i) {
    const int start = row.StartOf(i), n = row.ends[i] - start;
    if (n <= 0) continue;
    uint32_t ink = nameColor, shadow = kNormalShadow;
    if (start == row.specialStart)
      ink = crafterColor, shadow = kSegmentShadow;
    else if (item.m_isDamaged)
      ink = color, shadow = kDamagedShadow;
    DrawTextShadow(x, y, row.text + start, n, ink, shadow, 0, 12);
    x += GetTextWidth(row.text + start, n, 0, 12, 0);
  }
  return x - startX;
}

namespace {

// Draws the bytes [from, to) of a built row at (x, y), each piece in its colour; the width drawn.
int DrawRowPart(UIWindow& w, int x, int y, const ItemNameRow& row, int from, int to, uint32_t normal) {
  const int startX = x;
  for (size_t i = 0; i < row.ends.size(); ++i) {
    const int start = std::max(row.StartOf(i), from), stop = std::min(row.ends[i], to);
    if (stop <= start) continue;
    const uint32_t ink = row.StartOf(i) == row.specialStart ? kCrafterColor : normal;
    w.DrawTextShadow(x, y, row.text + start, stop - start, ink, kSegmentShadow, 0, 12);
    x += w.GetTextWidth(row.text + start, stop - start, 0, 12, 0);
  }
  return x - startX;
}

// Draws a built row into a width: on one line when it fits, else over two lines broken after the last
// blank that fits (a word is never cut while a blank is within reach), the second ending in "..." where
// it runs out. Each line keeps within the width.
void DrawRowFit(UIWindow& w, int x, int y, int width, const ItemNameRow& row, uint32_t normal,
                int lineHeight) {
  if (w.GetTextWidth(row.text, row.length, 0, 12, 0) < width) {
    DrawRowPart(w, x, y, row, 0, row.length, normal);
    return;
  }
  // Kept between calls: the lines' room stays, so a long name is no allocation per draw.
  static std::vector<std::string> lines;
  const size_t count = w.WrapTextInto(row.text, &lines, 0, width);
  const int firstEnd = count > 0 ? static_cast<int>(lines[0].size()) : row.length;
  const int top = y - lineHeight / 2, second = top + lineHeight + 1;
  DrawRowPart(w, x, top, row, 0, firstEnd, normal);
  if (firstEnd >= row.length) return;
  if (count <= 2) {
    DrawRowPart(w, x, second, row, firstEnd, row.length, normal);
    return;
  }
  // The rest does not fit on the second line: whole characters while they leave room for "...".
  const int room = width - w.GetTextWidth("...", 3, 0, 12, 0);
  const char* end = row.text + row.length;
  const char* keep = row.text + firstEnd;
  while (keep < end) {
    const char* next = plat::CharNext(g_codePage, keep, end);
    if (next <= keep) next = keep + 1;
    if (w.GetTextWidth(row.text + firstEnd, static_cast<int>(next - (row.text + firstEnd)), 0, 12, 0) > room)
      break;
    keep = next;
  }
  const int kept = static_cast<int>(keep - row.text);
  const int drawn = DrawRowPart(w, x, second, row, firstEnd, kept, normal);
  size_t piece = 0;
  while (piece + 1 < row.ends.size() && row.ends[piece] <= kept) ++piece;
  const uint32_t ink = row.StartOf(piece) == row.specialStart ? kCrafterColor : normal;
  w.DrawTextShadow(x + drawn, second, "...", 3, ink, kSegmentShadow, 0, 12);
}

}  // namespace

void UIFrameWnd::DrawItemNameFit(int x, int y, int width, const ItemInfo& item, int, int, int lineHeight) {
  ItemNameRow row;
  BuildItemNameSegments(item, nullptr, &row, 1, 0);
  DrawRowFit(*this, x, y, width, row, NameColorRef(item), lineHeight);
}

void UIFrameWnd::BuildItemNameWithCount(const ItemInfo& item, ItemNameRow* row) {
  BuildItemNameSegments(item, nullptr, row, 1, 0);
  const std::string count = FormatMsg(MsgStr(696), {item.m_num});
  row->Append(count.data(), count.size());
}

void UIFrameWnd::DrawItemNameWithCount(int x, int y, int width, const ItemInfo& item, uint32_t color, int,
                                       int lineHeight) {
  ItemNameRow row;
  BuildItemNameWithCount(item, &row);
  DrawRowFit(*this, x, y, width, row, color, lineHeight);
}

int UIFrameWnd::GetItemNameWithCountWidth(const ItemInfo& item) {
  ItemNameRow row;
  BuildItemNameWithCount(item, &row);
  return GetTextWidth(row.text, row.length, 0, 12, 0);
}
