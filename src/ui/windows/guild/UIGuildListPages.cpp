// The guild window's two read-only list pages: the characters expelled from the guild with the reasons, and
// the table of guilds with their level, members and ranking.
#include "ui/windows/guild/UIGuildListPages.h"

#include "app/MsgIds.h"
#include "app/MsgStr.h"
#include "session/GuildInfo.h"
#include "ui/SkinMgr.h"
#include "ui/UIScrollBar.h"
#include "ui/UIStaticText.h"
#include "ui/windows/GameWndServices.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

// Shows two scrolling tables straight from the lists in g_guildInfo, without a copy of their own.
// The shared base handles clicks, the wheel and scrolling in terms of Count, while each page adds
// its labels and draws its rows. Creation has an order: CreateList sets the number of visible rows
// and makes the scroll bar, the page adds labels for that many rows, and UpdateScrollBar then uses
// both.
constexpr int kParked = -200, kHeaderY = 46, kBands = 12;

}  // namespace

void UIGuildListPageWnd::CreateList(int page, int visibleRows) {
  CreateTabBar();
  if (g_guildInfo.m_masterName.empty()) SendCurModeMsg(MM_REQ_GUILD_INFO, 0);
  SendCurModeMsg(MM_REQ_GUILD_INFO, page);
  m_visibleRows = visibleRows;
  // Entry 0 starts out selected, so the first row is highlighted as soon as the list has one.
  m_scrollPos = 0, m_selected = 0, m_canScroll = false;
  m_scrollBar = AddListScrollBar();
}

// The drawing code finds labels by their order of creation, so a page has to add them row by row.
UIStaticText* UIGuildListPageWnd::AddLabel(int w, int h) {
  auto* label = new UIStaticText();
  label->Create(w, h);
  label->Move(kParked, kParked);
  AddChild(label);
  m_labels.push_back(label);
  return label;
}

void UIGuildListPageWnd::UpdateScrollBar() {
  m_canScroll = FitListScrollBar(*m_scrollBar, Count(), m_visibleRows, m_scrollPos);
}

int UIGuildListPageWnd::Scroll(int rows) {
  const int before = m_scrollPos;
  m_scrollPos += rows;
  UpdateScrollBar();
  if (m_scrollPos != before) Invalidate();
  // Taken after UpdateScrollBar, so the result includes any correction the fit makes to
  // m_scrollPos.
  return m_scrollPos - before;
}

void UIGuildListPageWnd::OnLBtnDown(int x, int y) {
  UIGuildTabWnd::OnLBtnDown(x, y);
  int index = -1;
  // Rows start at 46 + 19 = 65, below the header band, and 11 of them end before 19 * 12 + 46 =
  // 274. At scroll position 3, a click at y 110 gives 3 + 45 / 19 = entry 5. An empty row or a
  // point outside gives -1.
  if (x > 3 && x <= m_w - 14 && y >= 65 && y < kRowHeight * (m_visibleRows + 1) + kHeaderY) {
    const int entry = m_scrollPos + (y - 65) / kRowHeight;
    if (entry < Count()) index = entry;
  }
  SelectRow(m_selected, index);
}

void UIGuildListPageWnd::OnWheel(int delta) {
  if (!m_canScroll) return;
  // Sent as a message, so the wheel reaches Scroll by the same path as other scroll messages.
  SendMsg(this, UM_SCROLL, WheelScrollRows(delta, m_visibleRows), 0, 0, 0);
}

void UIGuildListPageWnd::DrawGrid(int frameHeight, const std::vector<std::pair<int, int>>& cells,
                                  const std::vector<std::pair<int, int>>& headers) {
  // Labels keep their place between draws, so without this the rows lost to a shorter list would
  // still show.
  for (UIStaticText* label : m_labels) label->Move(kParked, kParked);
  FillRect(4, 45, m_w - 22, frameHeight, SkinColorRef(14, 6));
  // The bands are 18 pixels high at steps of 19, which leaves a line of the frame's colour between
  // rows.
  for (int band = 0; band < kBands; ++band)
    for (const auto& [x, w] : cells) FillRect(x, kHeaderY + kRowHeight * band, w, 18, SkinColorRef(2, 2));
  // A heading keeps to the cell it starts in: the service's font may be wider than the layout's.
  for (const auto& [x, msg] : headers) {
    // A heading at 91 lies in the cell from 88 with width 292, so it ends at 379 and has 288
    // pixels. One outside the cells may run to the window's edge.
    int end = m_w;
    for (const auto& [cx, w] : cells)
      if (x >= cx && x < cx + w) end = cx + w - 1;
    DrawTextFitted(x, 49, end - x, MsgStr(msg), 0);
  }
}

intptr_t UIGuildListPageWnd::SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                                     intptr_t v4) {
  if (int rows = 0; ListScrollRows(message, v1, m_visibleRows, rows)) return Scroll(rows);
  switch (message) {
    case UM_COMMAND:
      // Of the commands, ID_CLOSE alone reaches the base class; the others end here.
      if (v1 == ID_CLOSE) return UIGuildTabWnd::SendMsg(sender, message, v1, v2, v3, v4);
      return 0;
    default:
      return UIGuildTabWnd::SendMsg(sender, message, v1, v2, v3, v4);
  }
}

int UIGuildBanishWnd::Count() const { return static_cast<int>(g_guildInfo.m_bans.size()); }

void UIGuildBanishWnd::OnCreate(int, int) {
  g_guildInfo.m_requestedPages[kGuildPageBans] = 1;
  CreateList(4, 11);
  // Two labels for each row: row k has its name at 2k and its reason at 2k + 1.
  for (int k = 0; k < m_visibleRows; ++k) {
    AddLabel(78, 15);
    AddLabel(288, 15);
  }
  UpdateScrollBar();
}

void UIGuildBanishWnd::OnDraw() {
  UIGuildTabWnd::OnDraw();
  DrawGrid(m_h - 88, {{5, 82}, {88, 292}}, {{8, 407}, {91, 462}});
  auto it = g_guildInfo.m_bans.begin();
  // Capped at the list's size, since advancing past the end is undefined. Position 9 in a list cut
  // to 5 gives the end, and no row is drawn.
  std::advance(it, std::min<size_t>(static_cast<size_t>(m_scrollPos), g_guildInfo.m_bans.size()));
  for (int k = 0; k < m_visibleRows && it != g_guildInfo.m_bans.end(); ++k, ++it) {
    const int y = kFirstRowY + kRowHeight * k;
    // Compares entry numbers, not screen rows, so the highlight moves with its entry. The first
    // one starts at 68 - 3 = 65, the top of its cell.
    if (m_scrollPos + k == m_selected) FillRect(5, y - 3, m_w - 24, 18, SkinColorRef(6, 2));
    UIStaticText* name = m_labels[static_cast<size_t>(2 * k)];
    UIStaticText* reason = m_labels[static_cast<size_t>(2 * k + 1)];
    name->FitText(it->m_charName.c_str());
    name->Move(8, y);
    reason->FitText(it->m_reason.c_str());
    reason->Move(91, y);
  }
}

intptr_t UIGuildBanishWnd::SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                                   intptr_t v4) {
  if (message == UM_REFRESH) {
    InvalidateAll();
    // The number of bans may have changed, so the scroll bar is fitted again.
    UpdateScrollBar();
    return 0;
  }
  return UIGuildListPageWnd::SendMsg(sender, message, v1, v2, v3, v4);
}

// No packet of this client fills the guild table: the page shows its header and an empty grid.
int UIGuildRelationWnd::Count() const { return static_cast<int>(g_guildInfo.m_otherGuilds.size()); }

void UIGuildRelationWnd::OnCreate(int, int) {
  CreateList(5, 12);
  // One label for each row, for the guild's name; OnDraw writes the figures directly.
  for (int k = 0; k < m_visibleRows; ++k) AddLabel(147, 15);
  UpdateScrollBar();
}

void UIGuildRelationWnd::OnDraw() {
  UIGuildTabWnd::OnDraw();
  DrawGrid(m_h - 69, {{5, 151}, {157, 82}, {240, 70}, {311, 70}},
           {{8, 517}, {160, 518}, {243, 519}, {314, 520}});
  auto it = g_guildInfo.m_otherGuilds.begin();
  std::advance(it, std::min<size_t>(static_cast<size_t>(m_scrollPos), g_guildInfo.m_otherGuilds.size()));
  char text[64];
  for (int k = 0; k < m_visibleRows && it != g_guildInfo.m_otherGuilds.end(); ++k, ++it) {
    const int y = kFirstRowY + kRowHeight * k;
    if (m_scrollPos + k == m_selected) FillRect(5, y - 3, m_w - 24, 18, SkinColorRef(6, 2));
    UIStaticText* name = m_labels[static_cast<size_t>(k)];
    name->FitText(it->m_name.c_str());
    name->Move(8, y);
    std::snprintf(text, sizeof text, "%d", it->m_level);
    DrawText(160, y, text, 0, 0, 12, 0);
    std::snprintf(text, sizeof text, "%d/%d", it->m_memberCount, it->m_maxMembers);
    DrawText(243, y, text, 0, 0, 12, 0);
    std::snprintf(text, sizeof text, "%d", it->m_point);
    DrawText(314, y, text, 0, 0, 12, 0);
  }
}
