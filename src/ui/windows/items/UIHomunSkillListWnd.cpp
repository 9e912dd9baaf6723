// The homunculus's or the mercenary's skill list: one skill per row, raised one point per click, its use
// level chosen, dragged to the shortcut bar, used by double click or the Use button, described from a menu.
#include "ui/windows/items/UIHomunSkillListWnd.h"

#include "app/Mouse.h"
#include "app/MsgFormat.h"
#include "app/MsgIds.h"
#include "app/MsgStr.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "res/BitmapRes.h"
#include "session/Session.h"
#include "ui/ColorRef.h"
#include "ui/SkinMgr.h"
#include "ui/UIButtons.h"
#include "ui/UIResizeGrip.h"
#include "ui/UIScrollBar.h"
#include "ui/UIWindowMgr.h"
#include "ui/UIWndInfo.h"
#include "ui/WindowIds.h"
#include "ui/windows/general/UISkillDescribeWnd.h"
#include "ui/windows/items/SkillWindows.h"

#include <algorithm>

namespace {

// Keeps a filtered copy of the session's skill list and lets each visible row be raised, levelled,
// dragged, used or described. Rebuild refills the copy on UM_REFRESHITEM, then fixes the scroll
// position and finally places the row buttons, which depend on both. Row buttons belong to visible
// rows and not to skills, so each command adds the first visible row to find its entry. Use levels
// live in the session, while the flash after a changed list is static state shared between
// windows. Requests leave through SendSkillGameMsg.
constexpr int kTop = 17, kRowH = 32, kHidden = -200;
constexpr uint32_t kFlashMs = 1000;

// The pictures are set before Create because the button takes its size from the first one. The
// second and third states share the "_on" picture.
UIBitmapButton* AddSysPair(UIWindow* parent, const char* name, int x, int y, int id) {
  auto* b = new UIBitmapButton();
  const std::string stem = std::string(plat::Cp949("유저인터페이스\\basic_interface\\sys_")) + name;
  b->SetBitmapName((stem + "_off.bmp").c_str(), 0);
  b->SetBitmapName((stem + "_on.bmp").c_str(), 1);
  b->SetBitmapName((stem + "_on.bmp").c_str(), 2);
  b->Create(b->GetUpWidth(), b->GetUpHeight());
  b->Move(x, y);
  b->SetId(id);
  parent->AddChild(b);
  return b;
}

// A missing picture counts as 0 wide, so positions measured from the right edge can still be
// computed.
int Width(const CBitmapRes* b) { return b ? b->GetWidth() : 0; }

}  // namespace

// With the noted flag cleared, the next change of the row count is recorded without a flash.
void UIHomunSkillListWnd::ResetShared() {
  s_lastShownCount = 0;
  s_lastChangeTime = 0;
  s_changeNoted = false;
  s_flash = false;
  s_lastRaised = 0;
}

// This is the live list; rows on screen come from the copy in m_shown.
const std::list<SkillInfo>& UIHomunSkillListWnd::SessionList() const {
  return m_kind == kMercenary ? g_session.m_mercSkills : g_session.m_homunSkills;
}

int32_t UIHomunSkillListWnd::SkillPoints() const {
  // A mercenary's skills come with it: it has no points to spend.
  return m_kind == kMercenary ? 0 : g_session.m_homunSkillPoints;
}

int32_t UIHomunSkillListWnd::GetUseLevel(int32_t skillId) const {
  return m_kind == kMercenary ? g_session.GetMercSkillUseLevel(skillId)
                              : g_session.GetHomunSkillUseLevel(skillId);
}

void UIHomunSkillListWnd::SetUseLevel(int32_t skillId, int32_t level) const {
  if (m_kind == kMercenary)
    g_session.SetMercSkillUseLevel(skillId, level);
  else
    g_session.SetHomunSkillUseLevel(skillId, level);
}

// Takes a position in the whole list, not on the screen. A selection of -1 or a row past the end
// gives null, which callers use as their range check. The pointer leads into m_shown and is good
// only until the next Rebuild.
const SkillInfo* UIHomunSkillListWnd::EntryOfRow(int row) const {
  return row >= 0 && static_cast<size_t>(row) < m_shown.size() ? &m_shown[static_cast<size_t>(row)] : nullptr;
}

// An SP cost of 0 rules out use from this window at any level. UM_USE_SKILL_ENTRY itself checks
// only the level, so the Use button and the double click ask here first.
bool UIHomunSkillListWnd::IsSelectedUsable() const {
  const SkillInfo* entry = EntryOfRow(m_selected);
  return entry && entry->m_isValid && entry->m_level > 0 && entry->m_spCost > 0;
}

UIWindow* UIHomunSkillListWnd::GetControl(int id) const {
  if (id >= ID_RAISE && id < ID_RAISE + kRowButtons) return m_raiseButtons[id - ID_RAISE];
  if (id >= ID_LEVEL_DOWN && id < ID_LEVEL_DOWN + kRowButtons) return m_downArrows[id - ID_LEVEL_DOWN];
  if (id >= ID_LEVEL_UP && id < ID_LEVEL_UP + kRowButtons) return m_upArrows[id - ID_LEVEL_UP];
  if (id == ID_USE) return m_useButton;
  return nullptr;
}

void UIHomunSkillListWnd::OnCreate(int width, int height) {
  AddSysPair(this, "base", 3, 3, 134);
  m_closeButton = AddSysPair(this, "close", width - 14, 3, ID_CLOSE);
  m_useButton =
      AddBitmapButton(this, plat::Cp949("유저인터페이스\\btn_use"), width - 107, height - 24, ID_USE);
  m_bottomClose =
      AddBitmapButton(this, plat::Cp949("유저인터페이스\\btn_close"), width - 61, height - 24, ID_CLOSE);
  m_scrollBar = new UIScrollBar();
  m_scrollBar->Init(width - 15, 14, 1, height - 38);
  AddChild(m_scrollBar);
  m_grip = new UIResizeGrip();
  m_grip->SetDirection(UIResizeGrip::kBottomRight);
  m_grip->SetBitmapName(plat::Cp949("유저인터페이스\\btn_resize.bmp"));
  m_grip->Create(16, 16);
  m_grip->Move(width - 15, height - 15);
  AddChild(m_grip);
  const std::string up = plat::Cp949("유저인터페이스\\basic_interface\\skill_up_");
  // All row buttons are made once and parked left of the window; PlaceControls brings in those
  // that a row needs. The id offset i is the row on the screen.
  for (int i = 0; i < kRowButtons; ++i) {
    m_raiseButtons[i] = AddLetteredButton(this, up, kHidden, 0, ID_RAISE + i);
    m_downArrows[i] = AddOnePictureButton(this, plat::Cp949("유저인터페이스\\basic_interface\\arw_left.bmp"),
                                          kHidden, 0, ID_LEVEL_DOWN + i);
    m_upArrows[i] = AddOnePictureButton(this, plat::Cp949("유저인터페이스\\basic_interface\\arw_right.bmp"),
                                        kHidden, 0, ID_LEVEL_UP + i);
  }
  // The row count has to be known before the refresh, which scrolls and places by it. 38 is the
  // height not used by rows: height 120 gives 82 / 32 = 2 rows.
  m_visibleRows = std::max(0, (height - 38) / kRowH);
  SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
}

void UIHomunSkillListWnd::StoreInfo() {
  // There is no record until UM_SETWNDINFO brings one.
  if (!m_info) return;
  m_info->x = m_x, m_info->y = m_y, m_info->w = m_w, m_info->h = m_h;
}

// No timer ends the flash; it is checked on hover and at the start of each message, so a press is
// judged by the current state. A change at 5000 ms still flashes at 5999 and ends with the first
// check from 6000 on. The unsigned difference stays right when the clock wraps past its maximum.
void UIHomunSkillListWnd::EndExpiredFlash() {
  if (!s_flash) return;
  const uint32_t now = plat::TimeMs();
  // A clock that went backwards ends it as well.
  if (static_cast<int32_t>(now - s_lastChangeTime) < static_cast<int32_t>(kFlashMs) &&
      static_cast<int32_t>(now - s_lastChangeTime) >= 0)
    return;
  s_flash = false;
  Invalidate();
}

void UIHomunSkillListWnd::Rebuild() {
  m_shown.clear();
  for (const SkillInfo& skill : SessionList()) {
    if (!skill.m_isValid) continue;
    // An unlearned skill is listed only while it can be raised.
    if (skill.m_upgradable || skill.m_level > 0) m_shown.push_back(skill);
    if (HasSkillSpAmounts(skill.m_skillId) && skill.m_level > 0) {
      const int32_t use = GetUseLevel(skill.m_skillId);
      // A use level outside 1 to the learned level is set to the learned level: a stored 0 at
      // level 5 becomes 5, and a stored 5 becomes 3 if the level is now 3.
      if (use < 1 || use > skill.m_level) SetUseLevel(skill.m_skillId, skill.m_level);
    }
  }
  const int count = static_cast<int>(m_shown.size());
  // Only the number of rows is compared, so a raised level alone starts no flash. The first
  // recorded change is silent: going from 0 to 4 rows only notes it, going from 4 to 5 flashes. As
  // the count is shared, a reopened window with the same number of rows stays quiet.
  if (count != s_lastShownCount) {
    if (s_changeNoted) s_flash = true;
    s_lastShownCount = count;
    s_lastChangeTime = plat::TimeMs();
    s_changeNoted = true;
  }
  // The selection is a position, not a skill, so after a change it may mark another skill; it is
  // dropped only when it lies past the end.
  if (m_selected >= count) m_selected = -1;
  Invalidate();
  // The first row must be clamped before the buttons are placed by it.
  UpdateScroll();
  PlaceControls();
}

// The first row runs from 0 to the rows that do not fit: 10 skills in 7 rows allow 0 to 3. The
// clamp is made only when that number is positive, and a list that fits goes back to the top.
void UIHomunSkillListWnd::UpdateScroll() {
  const int total = static_cast<int>(m_shown.size());
  m_scrollable = total > m_visibleRows;
  m_firstRow = m_scrollable ? std::clamp(m_firstRow, 0, total - m_visibleRows) : 0;
  if (!m_scrollBar) return;
  m_scrollBar->SetRange(m_scrollable ? total - m_visibleRows : 0, m_visibleRows, total);
  m_scrollBar->SetPos(m_firstRow);
  m_scrollBar->Invalidate();
}

// Has to follow every change of the rows, the first row, the points or the size, or a button would
// act on a different skill than the one it stands beside.
void UIHomunSkillListWnd::PlaceControls() {
  for (int i = 0; i < kRowButtons; ++i) {
    const int y = 34 + kRowH * i;
    const SkillInfo* entry = i < m_visibleRows ? EntryOfRow(m_firstRow + i) : nullptr;
    // A mercenary's points are 0, so its raise buttons stay hidden.
    const bool raise = entry && SkillPoints() != 0 && entry->m_isValid && entry->m_upgradable;
    const bool arrows =
        entry && entry->m_isValid && entry->m_level > 0 && HasSkillSpAmounts(entry->m_skillId);
    m_raiseButtons[i]->Move(raise ? 78 : kHidden, y - 13);
    m_downArrows[i]->Move(arrows ? 112 : kHidden, y);
    m_upArrows[i]->Move(arrows ? 192 : kHidden, y);
  }
}

void UIHomunSkillListWnd::ResizeList(int width, int height) {
  width = std::min(width, 320);
  height = std::min(height, 288);
  // Widths end up as 248, 280 or 312. The division rounds toward zero: 248 gives -32 / 32 = -1 and
  // so 248, 249 gives 0 and so 280, and 320 gives 40 / 32 = 1 and so 312.
  const int w = (width < 232 ? -48 : width - 280) / kRowH * kRowH + 280;
  // Heights go in whole rows from 120: 200 gives 120 + 32 * 2 = 184, which holds 4 rows. The limit
  // of 288 ends at 280 with 7 rows.
  const int h = height < 120 ? 120 : 120 + kRowH * ((height - 120) / kRowH);
  if (w != m_w || h != m_h) {
    Resize(w, h);
    m_visibleRows = (h - 38) / kRowH;
    if (m_grip) m_grip->Move(w - 15, h - 15);
    if (m_useButton) m_useButton->Move(w - 107, h - 24);
    if (m_bottomClose) m_bottomClose->Move(w - 61, h - 24);
    if (m_closeButton) m_closeButton->Move(w - 14, 3);
    if (m_scrollBar) m_scrollBar->Init(w - 15, 14, 1, h - 38);
    UpdateScroll();
    PlaceControls();
  }
  // Done even when the size stayed the same, because restoring a saved record moves the window
  // just before it asks for the size.
  g_windowMgr.RegisterSnapRect(this);
}

// Covers only the icon column, x 40 to 71, where a drag may start; selecting a row accepts
// everything from x 40 on. The result may lie past the end of the list and goes through
// EntryOfRow.
int UIHomunSkillListWnd::RowAt(int x, int y) const {
  if (x < 40 || x > 71 || y < kTop || y > kTop + kRowH * m_visibleRows - 1) return -1;
  return (y - kTop) / kRowH + m_firstRow;
}

void UIHomunSkillListWnd::RaiseRow(int row) {
  if (SkillPoints() == 0) return;
  const SkillInfo* entry = EntryOfRow(row);
  // A click on another row during the flash is dropped, even if that row has just moved under the
  // pointer.
  if (s_flash) {
    // Right after the list changed only the skill raised last may be raised again.
    if (entry && entry->m_isValid && entry->m_skillId == s_lastRaised)
      SendSkillGameMsg(MM_REQ_SKILL_UP, entry->m_skillId);
    return;
  }
  if (!entry) return;
  // Remembered so that repeated clicks on the same skill still work if the answer changes the
  // list. Points and level are not touched here; they change with the session.
  s_lastRaised = entry->m_skillId;
  if (entry->m_isValid) SendSkillGameMsg(MM_REQ_SKILL_UP, entry->m_skillId);
}

void UIHomunSkillListWnd::StepUseLevel(int row, int step) {
  const SkillInfo* entry = EntryOfRow(row);
  if (!entry || !entry->m_isValid) return;
  // The inner max keeps the bounds ordered for a skill at level 0. At level 5 a step up from 5
  // stays at 5, and a step down from 1 stays at 1.
  const int32_t level = std::clamp(GetUseLevel(entry->m_skillId) + step, 1, std::max(1, entry->m_level));
  SetUseLevel(entry->m_skillId, level);
  Invalidate();
}

void UIHomunSkillListWnd::OpenMenu() {
  // The menu reports a choice by its position, so m_menuItems must hold the entries in the order
  // they are added and stay unchanged while the menu is open.
  m_menuItems.clear();
  g_windowMgr.DeleteWindow(WID_POPUP_MENU);
  const SkillInfo* entry = EntryOfRow(m_selected);
  if (entry && entry->m_isValid) m_menuItems.emplace_back(MsgStr(322), kDescribeItem);
  if (m_menuItems.empty()) return;
  UIWindow* menu = g_windowMgr.MakeWindow(WID_POPUP_MENU);
  if (!menu) return;
  for (const auto& item : m_menuItems)
    menu->SendMsg(this, UM_MENU_ADDITEM, reinterpret_cast<intptr_t>(item.first.c_str()), 0, 0, 0);
  menu->SendMsg(this, UM_MENU_SETOWNER, m_id, 0, 0, 0);
  // The layout comes before the placing, which needs the menu's final size.
  menu->SendMsg(this, UM_MENU_LAYOUT, 0, 0, 0, 0);
  const int W = g_windowMgr.GetRendererWidth(), H = g_windowMgr.GetRendererHeight();
  // The menu is pulled back onto the screen: at width 1024, a menu 100 wide opened at x 1000 lands
  // at 924. The inner max pins a menu wider than the screen to 0.
  const int x = std::clamp(g_mouse.GetX() + 1, 0, std::max(0, W - menu->GetWidth()));
  const int y = std::clamp(g_mouse.GetY() + 1, 0, std::max(0, H - menu->GetHeight()));
  menu->Move(x, y);
}

// Returns the rows really moved: from row 2 with a last position of 3, a request for 3 moves and
// returns 1.
int UIHomunSkillListWnd::ScrollBy(int rows) {
  const int before = m_firstRow;
  m_firstRow += rows;
  UpdateScroll();
  if (m_firstRow != before) {
    PlaceControls();
    Invalidate();
  }
  return m_firstRow - before;
}

void UIHomunSkillListWnd::OnDraw() {
  const char* suffix = s_flash ? "2.bmp" : ".bmp";
  const std::string stem = plat::Cp949("유저인터페이스\\basic_interface\\");
  CBitmapRes* left = LoadUIBitmap((stem + "titlebar_left" + suffix).c_str());
  CBitmapRes* mid = LoadUIBitmap((stem + "titlebar_mid" + suffix).c_str());
  CBitmapRes* right = LoadUIBitmap((stem + "titlebar_right" + suffix).c_str());
  ClearSurface(kUIColorKey);
  DrawBitmap(0, 0, left, false);
  // The count is rounded up, so the last tile may run under the right end piece, which is drawn
  // after it. Width 248 gives 235 / 12 = 19 tiles.
  for (int i = 0; i < (m_w - 24 + 11) / 12; ++i) DrawBitmap(12 + 12 * i, 0, mid, false);
  DrawBitmap(m_w - Width(right), 0, right, false);
  const int rows = std::max(0, (m_h - 38) / kRowH);
  // A window only as high as its title strip gets no body.
  if (m_h != kTop) {
    CBitmapRes* sideL = LoadUIBitmap((stem + "itemwin_left.bmp").c_str());
    CBitmapRes* sideR = LoadUIBitmap((stem + "itemwin_right.bmp").c_str());
    for (int y = kTop; y < kTop + m_h - 38; y += 8) {
      DrawBitmap(0, y, sideL, false);
      DrawBitmap(m_w - Width(sideR), y, sideR, false);
    }
    const uint32_t grid = SkinColorRef(2, 2);
    FillRect(20, kTop, (m_w - 60) % kRowH, m_h - 38, grid);
    // Fills what whole rows leave over, 18 pixels at height 120.
    FillRect(20, kTop + kRowH * rows, m_w - 24, (m_h - 38) % kRowH, grid);
    DrawButtonBar(2);
    for (int k = 0; k < rows; ++k) DrawItemSlotBg(40, kTop + kRowH * k);
    FillRect(72, kTop, (m_w - 40) / kRowH * kRowH - kRowH, kRowH * rows, grid);
  }
  const char* title = MsgStr(m_kind == kMercenary ? 1262 : 937);
  DrawTitleText(16, 3, title, kTitleStripHeight, m_w);
  const std::string points = FormatMsg(MsgStr(284), {SkillPoints()});
  DrawText(16, m_h - 20, points.c_str(), 0, 0, 12, 0);
  for (int i = 0; i < m_visibleRows; ++i) {
    const SkillInfo* entry = EntryOfRow(m_firstRow + i);
    if (!entry) break;
    const int y = kTop + kRowH * i;
    SkillRowLook look;
    look.highlight = m_firstRow + i == m_selected;
    const bool perLevel = HasSkillSpAmounts(entry->m_skillId) != 0;
    int32_t use = GetUseLevel(entry->m_skillId);
    // Corrected for drawing only; Rebuild is what writes a corrected level back.
    if (use < 1 || use > entry->m_level) use = entry->m_level;
    look.useLevel = perLevel ? use : 0;
    look.sp = entry->m_spCost;
    const std::vector<int32_t>& amounts = entry->GetSpAmounts();
    // The cost of the chosen level replaces the entry's own cost only if the table reaches the
    // learned level. Level 3 reads index 2, and the test for at least 1 keeps a level of 0 from
    // reading index -1.
    if (perLevel && static_cast<size_t>(entry->m_level) <= amounts.size() && use >= 1 &&
        entry->m_level >= use)
      look.sp = amounts[static_cast<size_t>(use - 1)];
    DrawSkillRow(*this, y, *entry, look);
  }
}

// A press left of the rows or below the last skill clears the selection. A drag also needs a press
// on the icon, a learned level and a target kind other than 0, and it carries the use level chosen
// at that moment.
void UIHomunSkillListWnd::OnLBtnDown(int x, int y) {
  if (y <= 16) {
    UIFrameWnd::OnLBtnDown(x, y);
    return;
  }
  const int row = x >= 40 && y >= kTop ? (y - kTop) / kRowH + m_firstRow : -1;
  if (row != m_selected) {
    m_selected = EntryOfRow(row) ? row : -1;
    Invalidate();
  }
  const SkillInfo* entry = EntryOfRow(RowAt(x, y));
  if (entry && entry->m_isValid && entry->m_level > 0 && entry->m_targetKind != 0)
    SendSkillGameMsg(m_kind == kMercenary ? MM_DRAG_SKILL3 : MM_DRAG_SKILL2, entry->m_skillId,
                     reinterpret_cast<intptr_t>(entry->m_idName), GetUseLevel(entry->m_skillId));
}

// Uses the selected row, which the first press of the double click has set, so a double click on
// empty space does nothing.
void UIHomunSkillListWnd::OnLBtnDblClk(int x, int y) {
  if (y <= 16) {
    UIFrameWnd::OnLBtnDown(x, y);
    return;
  }
  if (IsSelectedUsable())
    SendMsg(this, UM_USE_SKILL_ENTRY, reinterpret_cast<intptr_t>(EntryOfRow(m_selected)), 0, 0, 0);
}

void UIHomunSkillListWnd::OnMouseHover(int, int) { EndExpiredFlash(); }

// Selects first; the menu opens on release and describes the row chosen here.
void UIHomunSkillListWnd::OnRBtnDown(int x, int y) {
  const int row = x >= 40 && y >= kTop ? (y - kTop) / kRowH + m_firstRow : -1;
  if (row != m_selected) {
    m_selected = EntryOfRow(row) ? row : -1;
    Invalidate();
  }
}

void UIHomunSkillListWnd::OnRBtnUp(int, int) { SendMsg(this, UM_OPEN_SKILL_MENU, 0, 0, 0, 0); }

void UIHomunSkillListWnd::OnWheel(int delta) {
  if (!m_scrollable) return;
  // At most 3 rows, and one fewer than are visible, so a row stays in view as a reference: 2
  // visible rows scroll by 1.
  const int n = std::min(m_visibleRows - 1, 3);
  SendMsg(m_scrollBar, UM_SCROLL, delta < 0 ? n : -n, 0, 0, 0);
}

intptr_t UIHomunSkillListWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2,
                                      intptr_t val3, intptr_t val4) {
  EndExpiredFlash();
  // Holds a command, a row count or a menu position depending on the message; messages that carry
  // a pointer must read val1 itself.
  const int id = static_cast<int>(val1);
  switch (message) {
    case UM_COMMAND:
      if (id == ID_USE) {
        if (IsSelectedUsable())
          SendMsg(this, UM_USE_SKILL_ENTRY, reinterpret_cast<intptr_t>(EntryOfRow(m_selected)), 0, 0, 0);
      } else if (id == ID_CLOSE) {
        // No member is used after this, since the window has asked for its own removal.
        g_windowMgr.DeleteWindow(m_id);
      } else if (id >= ID_RAISE && id < ID_RAISE + kRowButtons) {
        RaiseRow(m_firstRow + id - ID_RAISE);
      } else if (id >= ID_LEVEL_DOWN && id < ID_LEVEL_DOWN + kRowButtons) {
        StepUseLevel(m_firstRow + id - ID_LEVEL_DOWN, -1);
      } else if (id >= ID_LEVEL_UP && id < ID_LEVEL_UP + kRowButtons) {
        StepUseLevel(m_firstRow + id - ID_LEVEL_UP, 1);
      }
      return 0;
    case UM_SCROLL:
      return ScrollBy(id);
    case UM_SCROLL_PAGEUP:
      return ScrollBy(-(m_visibleRows - 1));
    case UM_SCROLL_PAGEDOWN:
      return ScrollBy(m_visibleRows - 1);
    case UM_RESIZE:
      if (id == UIResizeGrip::kBottomRight) ResizeList(static_cast<int>(val2), static_cast<int>(val3));
      return 0;
    case UM_REFRESHITEM:
      Rebuild();
      return 0;
    case UM_SETWNDINFO:
      // 0 and -1 both mean that there is no record.
      if (val1 == 0 || val1 == -1) return 0;
      // The pointer is kept, not copied, so StoreInfo writes into the same record, which has to
      // outlive its use here.
      m_info = reinterpret_cast<UIWndInfo*>(val1);
      ApplyWndInfo(m_kind == kMercenary ? WI_MERCSKILL : WI_HOMUNSKILL, m_info,
                   g_windowMgr.GetRendererWidth(), g_windowMgr.GetRendererHeight());
      Move(m_info->x, m_info->y);
      SendMsg(this, UM_RESIZE, UIResizeGrip::kBottomRight, m_info->w, m_info->h, 0);
      return 0;
    case UM_MENU_SELECTED: {
      const SkillInfo* entry = EntryOfRow(m_selected);
      // Everything is checked again because the list may have been rebuilt while the menu was
      // open.
      if (!entry || !entry->m_isValid || id < 0 || static_cast<size_t>(id) >= m_menuItems.size()) return 0;
      if (m_menuItems[static_cast<size_t>(id)].second != kDescribeItem) return 0;
      if (UIWindow* describe = g_windowMgr.MakeWindow(WID_SKILL_DESCRIBE))
        describe->SendMsg(this, UM_SET_SKILLINFO, entry->m_skillId, 0, 0, 0);
      return 0;
    }
    case UM_OPEN_SKILL_MENU:
      OpenMenu();
      return 0;
    case UM_USE_SKILL_ENTRY: {
      // The entry's address is passed on to the game as it came, with the use level beside it; a
      // skill at level 0 is ignored.
      const auto* entry = reinterpret_cast<const SkillInfo*>(val1);
      if (entry && entry->m_level != 0)
        SendSkillGameMsg(MM_SKILL_FROM_SLOT, val1, GetUseLevel(entry->m_skillId));
      return 0;
    }
    default:
      return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}
