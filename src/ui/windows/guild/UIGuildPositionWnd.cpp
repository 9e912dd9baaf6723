// The guild window's position page: the positions' ranks, titles, invite and punish rights and tribute
// percentages; the master edits them and sends the changes together.
#include "ui/windows/guild/UIGuildPositionWnd.h"

#include "app/MsgIds.h"
#include "app/MsgStr.h"
#include "ui/SkinMgr.h"
#include "ui/UIButtons.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIFrameWnd.h"
#include "ui/UIScrollBar.h"
#include "ui/UIStaticText.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"
#include "ui/windows/social/ChatWndParts.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

namespace {

// Shows the guild's positions from the page's own copy, with edits and check boxes for the master
// and labels and pictures for other members. A fixed set of controls, one per visible row, is
// moved and refilled by OnDraw, so the records and not the controls hold the values. Changes
// arrive in SendMsg and go to ChangeRight or ChangeText, which write the record and queue it in
// m_pendingInfos; SendInfos hands the queue over at once. Typed text must reach its record before
// a redraw overwrites it, so Invalidate takes the focus away from the edit.
constexpr int kParked = -200, kHeaderY = 46, kBandHeight = 18, kOkId = ID_OK;
constexpr int kColumnWidth[5] = {50, 142, 60, 60, 60};
// Each start is the previous start plus its width plus one, which leaves a one-pixel line between
// columns: 5 + 50 + 1 = 56, 56 + 142 + 1 = 199.
constexpr int kColumnStart[5] = {5, 56, 199, 260, 321};
constexpr int kColumnMsg[5] = {510, 511, 512, 513, 514};
constexpr int kTitleMax = 30, kTaxMax = 2;

std::string CheckPicture(int32_t on) { return UIPicture(on ? "checkbox_1.bmp" : "checkbox_0.bmp"); }

UICheckBox* AddBox(UIWindow* parent) {
  auto* box = new UICheckBox();
  box->Create(12, 12);
  box->SetBitmaps(CheckPicture(1).c_str(), CheckPicture(0).c_str());
  box->Move(kParked, kParked);
  parent->AddChild(box);
  return box;
}

UICellEditCtrl* AddEdit(UIWindow* parent, int w, int maxLength, int id) {
  auto* edit = new UICellEditCtrl();
  edit->m_maxLength = maxLength;
  edit->SetBackColor(242, 242, 242);
  edit->Create(w, 16);
  edit->Move(kParked, kParked);
  edit->SetId(id);
  parent->AddChild(edit);
  return edit;
}

UIStaticText* AddLabel(UIWindow* parent, int w) {
  auto* label = new UIStaticText();
  label->Create(w, 15);
  label->Move(kParked, kParked);
  parent->AddChild(label);
  return label;
}

// The leading decimal digits of a text; 0 when it starts with none.
int32_t LeadingNumber(const char* text) {
  int32_t value = 0;
  // The bound keeps the value far from overflow: below 100000 one more digit gives at most 999999,
  // so "1234567" yields 123456. The cast keeps isdigit defined for bytes above 127.
  for (const char* p = text; p && std::isdigit(static_cast<unsigned char>(*p)) && value < 100000; ++p)
    value = value * 10 + (*p - '0');
  return value;
}

}  // namespace

UIGuildPositionWnd::~UIGuildPositionWnd() = default;

void UIGuildPositionWnd::Invalidate() {
  UIWindow::Invalidate();
  if (m_committing) return;
  // A redraw ends an edit in progress on this page, so the typed text is taken before the page draws again.
  // The focus of other windows (the chat line) is left alone.
  UIWindow* focus = g_windowMgr.GetFocus();
  if (!focus) return;
  for (int i = 0; i < kRows; ++i)
    if ((m_titleEdit[i] && focus == m_titleEdit[i]) || (m_taxEdit[i] && focus == m_taxEdit[i])) {
      // The edit reports its text as it loses the focus, and ChangeText then ends in
      // InvalidateAll; the flag keeps a nested Invalidate from starting a second round of focus
      // changes.
      m_committing = true;
      g_windowMgr.SetFocus(nullptr);
      m_committing = false;
      return;
    }
}

void UIGuildPositionWnd::OnCreate(int, int) {
  CreateTabBar();
  m_positions.assign(g_guildInfo.m_positions.begin(), g_guildInfo.m_positions.end());
  if (g_guildInfo.m_masterName.empty()) SendCurModeMsg(MM_REQ_GUILD_INFO, 0);
  g_guildInfo.m_requestedPages[kGuildPagePositions] = 1;
  SendCurModeMsg(MM_REQ_GUILD_INFO, 2);
  m_scrollPos = 0, m_selected = 0, m_visibleRows = kRows, m_canScroll = 0;
  m_scrollBar = AddListScrollBar();
  // Only one of the two sets is created; the arrays of the other stay null. Drawing and editing
  // test those pointers and not the master flag, so a change of master shows in the controls only
  // after the page is created anew.
  if (g_guildInfo.m_isMaster) {
    for (int i = 0; i < kRows; ++i) m_inviteBox[i] = AddBox(this);
    for (int i = 0; i < kRows; ++i) m_punishBox[i] = AddBox(this);
    for (int i = 0; i < kRows; ++i) m_titleEdit[i] = AddEdit(this, 138, kTitleMax, kTitleEdit);
    for (int i = 0; i < kRows; ++i) m_taxEdit[i] = AddEdit(this, 26, kTaxMax, kTaxEdit);
  } else {
    for (int i = 0; i < kRows; ++i) m_titleLabel[i] = AddLabel(this, 138);
    for (int i = 0; i < kRows; ++i) m_taxLabel[i] = AddLabel(this, 26);
  }
  AddOkButton();
  UpdateScrollBar();
}

int UIGuildPositionWnd::RowCount() const { return static_cast<int>(m_positions.size()); }

bool UIGuildPositionWnd::HasPending() const { return !m_pendingInfos.empty(); }

const GuildPositionInfo& UIGuildPositionWnd::GetPositionAt(int index, bool& found) const {
  static const GuildPositionInfo kEmpty;
  found = index >= 0 && index < static_cast<int>(m_positions.size());
  return found ? m_positions[static_cast<size_t>(index)] : kEmpty;
}

int UIGuildPositionWnd::HitTestRow(int x, int y) const {
  // The bottom edge is the end of the last visible row: with 11 rows, 46 + 19 * 12 = 274 = 65 + 19
  // * 11. A y of 84 gives (84 - 65) / 19 = 1, the second row shown.
  if (x <= 3 || x > m_w - 14 || y < kFirstRowY || y >= kHeaderY + kRowPitch * (m_visibleRows + 1)) return -1;
  const int index = m_scrollPos * m_perRow + (y - kFirstRowY) / kRowPitch * m_perRow;
  return index < static_cast<int>(m_positions.size()) ? index : -1;
}

void UIGuildPositionWnd::OnDraw() {
  UIGuildTabWnd::OnDraw();
  for (int i = 0; i < kRows; ++i) {
    // Everything is parked first, so the controls of rows the list no longer fills disappear; the
    // loop over the records brings back only those in use.
    UIWindow* controls[6] = {m_inviteBox[i], m_punishBox[i], m_taxEdit[i],
                             m_titleEdit[i], m_taxLabel[i],  m_titleLabel[i]};
    for (UIWindow* c : controls)
      if (c) c->Move(kParked, kParked);
  }
  FillRect(4, 45, m_w - 22, m_h - 88, SkinColorRef(14, 6));
  // Band 0 is the header at 46; band 1 starts at 46 + 19 = 65, which is kFirstRowY. All the row
  // bands are drawn even when the list is shorter.
  for (int band = 0; band <= kRows; ++band)
    for (int c = 0; c < 5; ++c)
      FillRect(kColumnStart[c], kHeaderY + kRowPitch * band, kColumnWidth[c], kBandHeight,
               SkinColorRef(2, 2));
  for (int c = 0; c < 5; ++c) DrawText(kColumnStart[c] + 3, 49, MsgStr(kColumnMsg[c]), 0, 0, 12, 0);
  char text[64];
  const int first = m_scrollPos * m_perRow;
  const int count = static_cast<int>(m_positions.size());
  for (int r = 0; r < m_visibleRows && first + r < count; ++r) {
    const int n = first + r;
    const GuildPositionInfo& p = m_positions[static_cast<size_t>(n)];
    const int t = kFirstRowY + kRowPitch * r;
    // m_selected is a list index, so the highlight moves with its record when the page scrolls.
    if (n == m_selected) FillRect(5, t, m_w - 24, kBandHeight, SkinColorRef(6, 2));
    std::snprintf(text, sizeof text, "%d", p.m_index);
    DrawText(8, t + 3, text, 0, 0, 12, 0);
    if (m_titleEdit[r]) {
      // This replaces whatever the edit held, which is why typing has to be taken into the record
      // before a draw.
      m_titleEdit[r]->SetText(p.m_title.c_str());
      m_titleEdit[r]->Move(59, t + 1);
    } else if (m_titleLabel[r]) {
      m_titleLabel[r]->FitText(p.m_title.c_str());
      m_titleLabel[r]->Move(59, t + 1);
    }
    const int32_t rights[2] = {p.m_canInvite, p.m_canExpel};
    UICheckBox* boxes[2] = {m_inviteBox[r], m_punishBox[r]};
    for (int k = 0; k < 2; ++k) {
      const int x = k == 0 ? 202 : 263;
      if (boxes[k]) {
        boxes[k]->SetState(rights[k] ? 1 : 0);
        boxes[k]->Invalidate();
        boxes[k]->Move(x, t + 3);
      } else if (CBitmapRes* tick = LoadUIBitmap(CheckPicture(rights[k]).c_str())) {
        DrawBitmap(x, t + 3, tick, false);
      }
    }
    if (m_taxEdit[r]) {
      std::snprintf(text, sizeof text, "%d", p.m_tax);
      m_taxEdit[r]->SetText(text);
      m_taxEdit[r]->Move(324, t + 1);
      DrawText(354, t + 3, "%", 0, 0, 12, 0);
    } else if (m_taxLabel[r]) {
      std::snprintf(text, sizeof text, "%d %s", p.m_tax, "%");
      m_taxLabel[r]->FitText(text);
      m_taxLabel[r]->Move(324, t + 1);
    }
  }
}

void UIGuildPositionWnd::OnLBtnDown(int x, int y) {
  UIGuildTabWnd::OnLBtnDown(x, y);
  SelectRow(m_selected, HitTestRow(x, y));
}

void UIGuildPositionWnd::OnRBtnDown(int x, int y) { SelectRow(m_selected, HitTestRow(x, y)); }

void UIGuildPositionWnd::ChangeRight(UIWindow* box, int state) {
  // A member's page has no boxes; without this test a null sender would match its null entries.
  if (!m_inviteBox[0] || !m_punishBox[0]) return;
  Invalidate();  // a title or percentage being typed is taken first, before the redraw shows the records
  for (int i = 0; i < kRows; ++i) {
    const bool invite = box == m_inviteBox[i], punish = box == m_punishBox[i];
    if (!invite && !punish) continue;
    const int index = m_scrollPos + i;
    if (index < 0 || index >= static_cast<int>(m_positions.size())) continue;
    GuildPositionInfo& p = m_positions[static_cast<size_t>(index)];
    (invite ? p.m_canInvite : p.m_canExpel) = state;
    // The whole record is stored under its position id, so several changes to one position merge
    // into one entry with the latest value of each field.
    m_pendingInfos[p.m_positionId] = p;
  }
  PlaceOkButton();
  InvalidateAll();
}

void UIGuildPositionWnd::ChangeText(UIWindow* edit, bool title) {
  int row = 0;
  for (int i = 0; i < kRows; ++i)
    if (edit && edit == (title ? m_titleEdit[i] : m_taxEdit[i])) row = i;
  UICellEditCtrl* control = title ? m_titleEdit[row] : m_taxEdit[row];
  const int index = m_scrollPos + row;
  // For a member control is null, so nothing is changed or queued.
  if (control && index >= 0 && index < static_cast<int>(m_positions.size())) {
    GuildPositionInfo& p = m_positions[static_cast<size_t>(index)];
    if (title)
      p.m_title = control->GetText();
    else
      p.m_tax = LeadingNumber(control->GetText());
    m_pendingInfos[p.m_positionId] = p;
  }
  PlaceOkButton();
  InvalidateAll();
}

void UIGuildPositionWnd::SendInfos() {
  Invalidate();  // a title or percentage being typed goes out with the rest
  if (m_pendingInfos.empty()) return;
  // The message carries no data: the records travel through g_guildInfo, so they must be copied
  // there before it is sent and before the page's own map is cleared.
  g_guildInfo.m_pendingPositions = m_pendingInfos;
  SendCurModeMsg(MM_REQ_GUILD_POSITION_INFO);
  m_pendingInfos.clear();
  PlaceOkButton();
  InvalidateAll();
}

intptr_t UIGuildPositionWnd::SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                                     intptr_t v4) {
  if (int rows = 0; ListScrollRows(message, v1, m_visibleRows, rows)) return Scroll(rows);
  switch (message) {
    case UM_COMMAND:
      switch (v1) {
        case kOkId:
          SendInfos();
          return 0;
        case kCheckBox:
          ChangeRight(sender, v2 ? 1 : 0);
          return 0;
        case kTitleEdit:
          ChangeText(sender, true);
          return 0;
        case kTaxEdit:
          ChangeText(sender, false);
          return 0;
        default:
          return UIGuildTabWnd::SendMsg(sender, message, v1, v2, v3, v4);
      }
    case UM_REFRESH:
      // The new list has to be in place first, because the redraw reads it and the scroll bar is
      // fitted to its size.
      m_positions.assign(g_guildInfo.m_positions.begin(), g_guildInfo.m_positions.end());
      InvalidateAll();
      PlaceOkButton();
      UpdateScrollBar();
      return 0;
    default:
      return UIGuildTabWnd::SendMsg(sender, message, v1, v2, v3, v4);
  }
}
