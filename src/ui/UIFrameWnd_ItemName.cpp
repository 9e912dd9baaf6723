// Item name drawing of frame windows: the name's pieces with the crafter in its own colour, on one line or
// folded into a width.
#include "app/ClientInfo.h"
#include "app/MsgFormat.h"
#include "app/MsgStr.h"
#include "gfx/TextDC.h"
#include "platform/CharStep.h"
#include "session/ItemInfo.h"
#include "ui/ColorRef.h"
#include "ui/UIFrameWnd.h"
#include "ui/UIWindowMgr.h"

#include <cstring>
#include <string>

namespace {

constexpr uint32_t kCrafterColor = 0x00E04040;
constexpr uint32_t kUnknownCrafterColor = 0x004040E0;
constexpr uint32_t kSegmentShadow = 0x00E0E0E0;
constexpr uint32_t kDamagedShadow = 0x005050FA;
constexpr uint32_t kNormalShadow = 0x00FFFFFF;

// The item's name colour as COLORREF; the lime of two extra cards is shown darker.
uint32_t NameColorRef(const ItemInfo& item) {
  uint32_t rgb = item.GetNameColor();
  if (rgb == 0xADFF2F) rgb = 0x669900;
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

// Draws a built row into a width: on one line when it fits, else character by character over two lines with
// "..." where the second runs out.
void DrawRowFit(UIWindow& w, int x, int y, int width, const ItemNameRow& row, uint32_t normal,
                int lineHeight) {
  auto inkOf = [&](size_t piece) { return row.StartOf(piece) == row.specialStart ? kCrafterColor : normal; };
  if (w.GetTextWidth(row.text, row.length, 0, 12, 0) < width) {
    for (size_t i = 0; i < row.ends.size(); ++i) {
      const int start = row.StartOf(i), n = row.ends[i] - start;
      if (n <= 0) continue;
      w.DrawTextShadow(x, y, row.text + start, n, inkOf(i), kSegmentShadow, 0, 12);
      x += w.GetTextWidth(row.text + start, n, 0, 12, 0);
    }
    return;
  }
  const char* end = row.text + row.length;
  int running = 0, line = 1, cy = y - lineHeight / 2;
  for (size_t i = 0; i < row.ends.size(); ++i) {
    const char* p = row.text + row.StartOf(i);
    const char* stop = row.text + row.ends[i];
    const uint32_t ink = inkOf(i);
    const bool normalPiece = row.StartOf(i) != row.specialStart;
    while (p < stop) {
      if (FindCharsetTag(p, static_cast<int>(stop - p)) == 0) {
        p += 3;
        continue;
      }
      const char* next = plat::CharNext(g_codePage, p, stop);
      if (next <= p) next = p + 1;
      const int n = static_cast<int>(next - p);
      const int rest = w.GetTextWidth(next, static_cast<int>(end - next), 0, 12, 0);
      if (line == 2 && running >= width - 15 && width < running + rest) {
        w.DrawTextShadow(x + running + n, cy - (normalPiece ? 1 : 0), "...", 3, ink, kSegmentShadow, 0, 12);
        return;
      }
      w.DrawTextShadow(x + running, cy, p, n, ink, kSegmentShadow, 0, 12);
      running += w.GetTextWidth(p, n, 0, 12, 0);
      if (running > width) {
        ++line;
        running = 0;
        cy += lineHeight + 1;
      }
      p = next;
    }
  }
}

}  // namespace

void UIFrameWnd::DrawItemNameFit(int x, int y, int width, const ItemInfo& item, int, int, int lineHeight) {
  ItemNameRow row;
  BuildItemNameSegments(item, nullptr, &row, 1, 0);
  DrawRowFit(*this, x, y, width, row, NameColorRef(item), lineHeight);
}

void UIFrameWnd::DrawItemNameWithCount(int x, int y, int width, const ItemInfo& item, uint32_t color, int,
                                       int lineHeight) {
  ItemNameRow row;
  BuildItemNameSegments(item, nullptr, &row, 1, 0);
  const std::string count = FormatMsg(MsgStr(696), {item.m_num});
  row.Append(count.data(), count.size());
  DrawRowFit(*this, x, y, width, row, color, lineHeight);
}
