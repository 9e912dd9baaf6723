// The skill tree window: the job's skills on a grid of seven columns or in a resizable list, raised locally
// and applied with one request per point, dragged to the shortcut bar and used by double click.
#include "ui/windows/items/UISkillListWnd.h"

#include "app/MsgIds.h"
#include "app/MsgStr.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "session/Session.h"
#include "ui/UIButtons.h"
#include "ui/UIResizeGrip.h"
#include "ui/UIScrollBar.h"
#include "ui/UIStaticText.h"
#include "ui/UITextTabCtrl.h"
#include "ui/UIWindowMgr.h"
#include "ui/UIWndInfo.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"
#include "ui/windows/general/UISkillDescribeWnd.h"
#include "ui/windows/items/SkillWindows.h"

#include <algorithm>
#include <string>

namespace {

// The grid shows 7 by 6 cells at once, each 68 by 56 pixels; list rows are 32 pixels high.
// Controls that don't apply are moved to a negative x, out of the window, rather than destroyed.
constexpr int kTreeColumns = 7, kTreeRows = 6;
constexpr int kCellW = 68, kCellH = 56, kRowH = 32;
constexpr int kHidden = -200, kGripHidden = -100;
constexpr int kTabLength = 90, kTabThickness = 17;
constexpr uint32_t kTabGrey = 0xC3C3C3, kTabWhite = 0xFFFFFF;

const char* UIPath(const char* utf8) { return plat::Cp949(utf8); }

// Only x changes, so a hidden control keeps its row until PlaceControls moves it back. Null is
// accepted because layout can run before the controls exist.
void Hide(UIWindow* control) {
  if (control) control->Move(kHidden, control->GetY());
}

}  // namespace

UISkillListWnd::~UISkillListWnd() {
  // The hover box lives as long as the tree; the manager may have forgotten both already.
  if (g_windowMgr.FindWindow(WID_SKILL_DESCRIBE)) g_windowMgr.DeleteWindow(WID_SKILL_DESCRIBE);
}

bool UISkillListWnd::IsListView() const { return g_session.m_isSimpleSkillWnd != 0; }

bool UISkillListWnd::HasSpAmounts(const SkillInfo& skill) { return HasSkillSpAmounts(skill.m_skillId) != 0; }

// A stored choice outside 1 to the learned level falls back to the learned level: with level 5, a
// choice of 0 or 7 gives 5 and a choice of 3 stays 3.
int UISkillListWnd::UseLevelOf(const SkillInfo& skill) const {
  const int chosen = g_session.GetSkillUseLevel(skill.m_skillId);
  return (chosen < 1 || chosen > skill.m_level) ? skill.m_level : chosen;
}

void UISkillListWnd::AddTabTexts() {
  if (!m_tabStrip) return;
  // The chosen tab's text is black: in the strip's grey it would stand on the grey fill unread.
  m_tabStrip->Init(0, kTabLength, kTabThickness, 0x000000, kTabWhite, kTabGrey, this);
  // A list without skills gets no tab.
  for (int tab = 0; tab < 2; ++tab)
    if (!g_session.m_skillTreeSkills[tab].empty()) m_tabStrip->AddTab(MsgStr(1378 + tab));
}

int UISkillListWnd::DescribeBoxX() const {
  // The description switch stands left of the title buttons with its whole caption: the service's font may
  // need more than the 90 pixels the layout gives it.
  return m_w - 40 - std::max(90, m_describeBox ? m_describeBox->GetWidth() : 90);
}

void UISkillListWnd::OnCreate(int width, int height) {
  m_tabStrip = new UITextTabCtrl();
  m_tabStrip->Move(0, 6);
  AddChild(m_tabStrip);
  AddTabTexts();
  AddSysButton(this, "base", 22, 5, ID_BASE, nullptr);
  m_miniButton = AddSysButton(this, "mini", width - 30, 5, ID_MINI, nullptr);
  m_closeButton = AddSysButton(this, "close", width - 16, 5, ID_CLOSE, "Alt+S");
  m_describeBox = new UICheckBox();
  m_describeBox->SetBitmapsAndCaption(UIPath("유저인터페이스\\checkbox_1.bmp"),
                                      UIPath("유저인터페이스\\checkbox_0.bmp"), MsgStr(1376));
  m_describeBox->Create(90, 12);
  // Must follow Create, since DescribeBoxX reads the box's width.
  m_describeBox->Move(DescribeBoxX(), 5);
  m_describeBox->SetState(g_session.m_bShowSkillDescript ? 1 : 0);
  AddChild(m_describeBox);
  m_scrollBar = new UIScrollBar();
  m_scrollBar->Init(width - 15, m_topMargin, 1, height - 52);
  AddChild(m_scrollBar);
  const std::string up = UIPath("유저인터페이스\\basic_interface\\skill_up_");
  // Raise buttons and arrows are made once and start out of view. The refresh at the end of
  // OnCreate runs PlaceControls, which brings in the ones that apply, so it has to come after all
  // of them exist.
  for (int i = 0; i < kRaiseButtons; ++i)
    m_raiseButtons[i] = AddLetteredButton(this, up, kHidden, 0, ID_RAISE + i);
  for (int i = 0; i < kArrows; ++i) {
    m_downArrows[i] = AddOnePictureButton(this, UIPath("유저인터페이스\\basic_interface\\arw_left.bmp"),
                                          kHidden, 0, ID_LEVEL_DOWN + i);
    m_upArrows[i] = AddOnePictureButton(this, UIPath("유저인터페이스\\basic_interface\\arw_right.bmp"),
                                        kHidden, 0, ID_LEVEL_UP + i);
  }
  m_applyButton =
      AddBitmapButton(this, UIPath("유저인터페이스\\btn_apply"), width - 100, height - 27, ID_APPLY);
  m_resetButton =
      AddBitmapButton(this, UIPath("유저인터페이스\\btn_reset"), width - 50, height - 27, ID_RESET);
  m_grip = new UIResizeGrip();
  m_grip->SetDirection(UIResizeGrip::kBottomRight);
  m_grip->SetBitmapName(UIPath("유저인터페이스\\btn_resize.bmp"));
  m_grip->Create(16, 16);
  m_grip->Move(kGripHidden, 0);
  AddChild(m_grip);
  m_animStart = plat::TimeMs();
  // The hover box waits hidden until the mouse rests on a skill.
  if (UIWindow* describe = g_windowMgr.MakeWindow(WID_SKILL_DESCRIBE)) describe->SetShow(0);
  SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
}

UIWindow* UISkillListWnd::GetControl(int id) const {
  if (id >= ID_LEVEL_DOWN && id < ID_LEVEL_DOWN + kArrows) return m_downArrows[id - ID_LEVEL_DOWN];
  if (id >= ID_LEVEL_UP && id < ID_LEVEL_UP + kArrows) return m_upArrows[id - ID_LEVEL_UP];
  if (id >= ID_RAISE && id < ID_RAISE + kRaiseButtons) return m_raiseButtons[id - ID_RAISE];
  if (id == ID_APPLY) return m_applyButton;
  if (id == ID_RESET) return m_resetButton;
  return nullptr;
}

void UISkillListWnd::StoreInfo() {
  // Only the list view's rectangle is recorded. The tree has a fixed size and place, and storing
  // it would overwrite the rectangle the list returns to.
  if (!m_info || !IsListView()) return;
  m_info->x = m_x, m_info->y = m_y, m_info->w = m_w, m_info->h = m_h;
}

// Turns a window point into a tree position, or into a row number in the list view, with scrolling
// included; -1 means no cell. The result may name a cell with no skill in it, which EntryAt
// answers with null.
int UISkillListWnd::CellAt(int x, int y) const {
  if (y < m_topMargin) return -1;
  if (!IsListView()) {
    if (y >= 44 + kCellH * m_visibleRows || x < 76 || x > 504) return -1;
    const int column = (x - 76) / kCellW, row = (y - 44) / kCellH;
    // Only the upper left part of each 68 by 56 cell counts. The point (150, 105) falls in column
    // 1, row 1, within the limits 168 and 114; scrolled down by two rows it gives 1 + 7 * (1 + 2)
    // = 22.
    if (x > kCellW * column + 100 || y > kCellH * row + 58) return -1;
    return column + kTreeColumns * (row + m_firstRow);
  }
  if (y >= 34 + kRowH * m_visibleRows || x < 40 || x > 96) return -1;
  return (y - 34) / kRowH + m_firstRow;
}

int UISkillListWnd::NameCellAt(int x, int y) const {
  if (IsListView() || y < m_topMargin) return -1;
  // Cell v's frame stands at (72 + 68 (v mod 7), 40 + 56 (v / 7)); its name line lies over it.
  const int column = (x - 72 - kNameLeft) / kCellW, row = (y - 40 - kNameTop) / kCellH;
  // The lower bounds need their own test: integer division rounds toward zero, so a point just
  // left of or above the first name line would otherwise count as column or row 0.
  if (x < 72 + kNameLeft || y < 40 + kNameTop || column >= kTreeColumns || row >= m_visibleRows) return -1;
  if (x >= 72 + kNameLeft + kCellW * column + kNameWidth || y >= 40 + kNameTop + kCellH * row + kNameHeight)
    return -1;
  return column + kTreeColumns * (row + m_firstRow);
}

void UISkillListWnd::ShowNameTip(int cell) const {
  const SkillInfo* entry = EntryAt(cell);
  if (!entry) return;
  const char* name = entry->GetDisplayName();
  // A name that fits its line is already readable, so only a cut one gets a balloon.
  if (!name || GetTextWidth(name, 0, 0, kNameFont, 0) <= kNameWidth) return;
  // Undoes the scrolling to get the place on view: cell 22 with two rows scrolled away is 8,
  // column 1 of row 1, whose frame starts at (140, 96).
  const int v = cell - kTreeColumns * m_firstRow;
  int sx = 72 + kCellW * (v % kTreeColumns) + kNameLeft - 6,
      sy = 40 + kCellH * (v / kTreeColumns) + kNameTop - 4;
  GetAbsPos(sx, sy);
  ShowWindowBalloon(name, sx, sy, 0xFFFFFFFF);
}

// The one lookup behind clicks, hovering and buttons. In the list view the number is an index into
// the tab's entries; in the tree it is compared with each entry's tree position, and the first
// match wins. The pointer leads into the pending copy and goes stale when Refresh or Reset fills
// that copy again.
SkillInfo* UISkillListWnd::MutableEntryAt(int cellOrRow) {
  if (cellOrRow < 0 || m_tab < 0 || m_tab > 1) return nullptr;
  std::vector<SkillInfo>& list = m_pendingLists[m_tab];
  if (IsListView())
    return static_cast<size_t>(cellOrRow) < list.size() ? &list[static_cast<size_t>(cellOrRow)] : nullptr;
  for (SkillInfo& entry : list)
    if (entry.m_treePosition == cellOrRow) return &entry;
  return nullptr;
}

const SkillInfo* UISkillListWnd::EntryAt(int cellOrRow) const {
  return const_cast<UISkillListWnd*>(this)->MutableEntryAt(cellOrRow);
}

// Drops whatever was raised but not applied and copies points and skills from the session again.
// Layout comes before the controls because PlaceControls depends on the visible rows and first row
// it works out.
void UISkillListWnd::Refresh() {
  m_isPending = false;
  m_points = g_session.m_skillPoints;
  for (int tab = 0; tab < 2; ++tab)
    m_pendingLists[tab].assign(g_session.m_skillTreeSkills[tab].begin(),
                               g_session.m_skillTreeSkills[tab].end());
  Relayout();
  PlaceControls();
  Invalidate();
}

void UISkillListWnd::Relayout() {
  const bool list = IsListView();
  m_columns = list ? 1 : kTreeColumns;
  // The list gives up 62 pixels to the parts above and below it: a height of 240 leaves 178, which
  // makes 5 whole rows.
  m_visibleRows = list ? std::max(0, (m_h - 62) / kRowH) : kTreeRows;
  if (m_scrollBar) m_scrollBar->Move(m_w - 15, m_topMargin);
  const std::vector<SkillInfo>& entries = m_pendingLists[m_tab];
  int total = 0;
  if (list) {
    total = (static_cast<int>(entries.size()) + m_columns - 1) / m_columns;
  } else {
    int largest = -1;
    for (const SkillInfo& entry : entries) largest = std::max(largest, entry.m_treePosition);
    // The tree's length follows the highest position in use, not the number of skills: a highest
    // position of 50 needs 50 / 7 + 1 = 8 rows, so the view can scroll by 2.
    total = largest < 0 ? 0 : largest / kTreeColumns + 1;
  }
  m_scrollable = total > m_visibleRows;
  if (m_scrollable) {
    // Brings the first row back into range after a scroll, a resize or a change of tab. ScrollBy
    // adds its rows unchecked and relies on this.
    m_firstRow = std::clamp(m_firstRow, 0, total - m_visibleRows);
    if (m_scrollBar) m_scrollBar->SetRange(total - m_visibleRows, m_visibleRows, total);
  } else {
    m_firstRow = 0;
    if (m_scrollBar) m_scrollBar->SetRange(0, m_visibleRows, total);
  }
  if (m_scrollBar) {
    m_scrollBar->SetPos(m_firstRow);
    m_scrollBar->Invalidate();
  }
  m_relayout = true;
}

void UISkillListWnd::PlaceControls() {
  const bool list = IsListView();
  // The list leaves 15 pixels at the right for the resize grip, so the two buttons move left by
  // that much.
  const int a = list ? 15 : 0;
  if (m_grip) m_grip->Move(list ? m_w - 15 : kGripHidden, list ? m_h - 15 : 0);
  if (m_miniButton) m_miniButton->Move(m_w - 30, 5);
  if (m_closeButton) m_closeButton->Move(m_w - 16, 5);
  if (m_applyButton) {
    m_applyButton->Move(m_w - a - 100, m_h - 27);
    m_applyButton->SetDisabled(m_isPending ? 0 : 1);
  }
  if (m_resetButton) {
    m_resetButton->Move(m_w - a - 50, m_h - 27);
    m_resetButton->SetDisabled(m_isPending ? 0 : 1);
  }
  if (m_describeBox) m_describeBox->Move(DescribeBoxX(), 5);
  // Everything that depends on the row is hidden first, and then only what applies now is placed.
  // Any change of tab, scroll position, points, level or pending state therefore needs another
  // call, or old buttons stay over the wrong skills.
  for (UIBitmapButton* b : m_raiseButtons) Hide(b);
  for (int i = 0; i < kArrows; ++i) Hide(m_downArrows[i]), Hide(m_upArrows[i]);
  if (list) {
    for (int i = 0; i < kRaiseButtons && i < m_visibleRows; ++i) {
      // Button i belongs to the i-th visible row, not to a fixed skill; SendMsg and StepUseLevel
      // add the first row again to find the entry.
      const SkillInfo* entry = EntryAt(m_firstRow + i);
      if (!entry) continue;
      const int y = 48 + kRowH * i;
      if (entry->m_isValid && entry->m_upgradable && entry->m_level < entry->m_maxLevel && m_points > 0)
        m_raiseButtons[i]->Move(78, y - 14);
      if (!m_isPending && entry->m_isValid && entry->m_level > 0 && HasSpAmounts(*entry)) {
        m_downArrows[i]->Move(112, y);
        m_upArrows[i]->Move(192, y);
      }
    }
    return;
  }
  if (m_isPending) return;
  for (const SkillInfo& entry : m_pendingLists[m_tab]) {
    // Arrows are indexed by place on view. Position 22 with two rows scrolled away gives 8, so its
    // arrows go to (130, 126) and (173, 126). Skills scrolled off above come out negative and are
    // skipped.
    const int v = entry.m_treePosition - kTreeColumns * m_firstRow;
    if (!entry.m_isValid || entry.m_treePosition < 0 || v < 0 || v >= kArrows || entry.m_level <= 0 ||
        !HasSpAmounts(entry))
      continue;
    const int y = 70 + kCellH * (v / kTreeColumns);
    m_downArrows[v]->Move(62 + kCellW * (v % kTreeColumns), y);
    m_upArrows[v]->Move(105 + kCellW * (v % kTreeColumns), y);
  }
}

// Changes the pending copy only; nothing is sent until Apply. Each raise takes one point and stops
// at the maximum level. Whether other skills may be raised isn't worked out again here: that flag
// stays as the session gave it.
void UISkillListWnd::Raise(const SkillInfo* at) {
  SkillInfo* entry = const_cast<SkillInfo*>(at);
  if (!entry || !entry->m_isValid || !entry->m_upgradable || m_points <= 0) return;
  if (entry->m_level >= entry->m_maxLevel) return;
  ++entry->m_level;
  --m_points;
  m_isPending = true;
  m_relayout = true;
  PlaceControls();
  Invalidate();
}

void UISkillListWnd::Apply() {
  if (m_tab < 0 || m_tab > 1) return;
  const std::list<SkillInfo>& applied = g_session.m_skillTreeSkills[m_tab];
  const std::vector<SkillInfo>& pending = m_pendingLists[m_tab];
  size_t i = 0;
  // Both lists are walked side by side, which works because the pending one was copied in the same
  // order. If the session's list has changed since, entries whose ids no longer match are skipped.
  for (auto it = applied.begin(); it != applied.end() && i < pending.size(); ++it, ++i) {
    if (it->m_skillId != pending[i].m_skillId || !it->m_isValid) continue;
    // One request for each level gained: a skill learned at 3 and raised to 5 sends two.
    for (int n = it->m_level; n < pending[i].m_level; ++n) SendSkillGameMsg(MM_REQ_SKILL_UP, it->m_skillId);
  }
  m_isPending = false;
}

void UISkillListWnd::Reset() {
  m_isPending = false;
  m_points = g_session.m_skillPoints;
  for (int tab = 0; tab < 2; ++tab)
    m_pendingLists[tab].assign(g_session.m_skillTreeSkills[tab].begin(),
                               g_session.m_skillTreeSkills[tab].end());
  SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
}

void UISkillListWnd::ResizeView(int width, int height, bool fromGrip) {
  const bool list = IsListView();
  int w = width, h = height;
  if (list) {
    // The list keeps the record's width rule and steps of whole rows below 400 pixels.
    w = std::max(w, kListWidth);
    h = std::max(h, (m_tabStrip ? m_tabStrip->GetHeight() : 0) + 12);
    // Snaps to 400 less a multiple of 32. The division rounds toward zero, so heights between
    // steps go up: 250 gives -150 / 32 = -4 and becomes 272, while 240 stays 240. Anything above
    // 400 is cut to 400.
    h = h <= 400 ? (h - 400) / kRowH * kRowH + 400 : 400;
  }
  if (w != m_w || h != m_h) {
    // Has to come before Relayout and PlaceControls, which read the new size from the window
    // itself.
    Resize(w, h);
    if (m_scrollBar) m_scrollBar->Init(w - 15, m_topMargin, 1, h - 52);
    Relayout();
    PlaceControls();
    Invalidate();
  }
  if (list) {
    // A drag of the grip keeps the list where it stands.
    if (fromGrip && m_info) m_info->x = m_x, m_info->y = m_y;
    // Other callers leave the record alone, so the list returns to its recorded place, for
    // instance after a switch from the tree.
    if (m_info) Move(m_info->x, m_info->y);
    g_windowMgr.RegisterSnapRect(this);
  } else {
    Move(g_windowMgr.CenterX(50), g_windowMgr.ScaleY(80));
  }
}

void UISkillListWnd::SwitchView() {
  // Must run before the flag flips: StoreInfo checks the view and would save nothing once the tree
  // is chosen.
  StoreInfo();
  m_relayout = true;
  g_session.m_isSimpleSkillWnd = IsListView() ? 0 : 1;
  if (IsListView())
    SendMsg(this, UM_RESIZE, UIResizeGrip::kBottomRight, kListWidth, m_info ? m_info->h : 240, 0);
  else
    SendMsg(this, UM_RESIZE, UIResizeGrip::kBottomRight, kTreeWidth, kTreeHeight, 0);
}

void UISkillListWnd::StepUseLevel(int id) {
  const int step = id < ID_LEVEL_UP ? -1 : 1;
  // The remainder is the arrow's index only as long as both id ranges start at a multiple of
  // kArrows. The scrolled rows are then added, seven cells each in the tree and one in the list.
  const SkillInfo* entry = EntryAt(id % kArrows + m_columns * m_firstRow);
  if (!entry || !entry->m_isValid) return;
  const int level =
      std::clamp(g_session.GetSkillUseLevel(entry->m_skillId) + step, 1, std::max(1, entry->m_level));
  g_session.SetSkillUseLevel(entry->m_skillId, level);
  m_relayout = true;
  Invalidate();
}

// Returns the rows really moved, which may be fewer than asked: from row 2 with a limit of 3, a
// request for 5 returns 1.
int UISkillListWnd::ScrollBy(int rows) {
  const int before = m_firstRow;
  m_firstRow += rows;
  Relayout();
  if (m_firstRow != before) {
    PlaceControls();
    Invalidate();
  }
  return m_firstRow - before;
}

void UISkillListWnd::UpdateDescription(int cell, int x, int y) {
  const SkillInfo* entry = EntryAt(cell);
  UIWindow* describe = g_windowMgr.FindWindow(WID_SKILL_DESCRIBE);
  if (!entry || !describe || !entry->m_isValid || !g_session.m_bShowSkillDescript) {
    g_windowMgr.ToggleWindow(WID_SKILL_DESCRIBE, 0);
    return;
  }
  // The level and the raise flag come from the pending copy, so the box is given raises that
  // aren't applied yet.
  describe->SendMsg(this, UM_SET_SKILLINFO, entry->m_skillId, entry->m_upgradable, entry->m_level, 1);
  int sx = x + 24, sy = y;
  GetAbsPos(sx, sy);
  describe->Move(sx, sy);
  g_windowMgr.ToggleWindow(WID_SKILL_DESCRIBE, 1);
}

void UISkillListWnd::OnMouseHover(int x, int y) {
  const int hover = CellAt(x, y);
  if (hover != m_hover) {
    // The cell is remembered because OnLBtnUp and OnLBtnDblClk act on m_hover and not on their own
    // coordinates.
    m_hover = hover;
    m_relayout = true;
    Invalidate();
  }
  // The grid cuts long names: their line counts as the skill's for the description, and the pointer
  // resting on a cut one shows it whole. Presses, drags and raises keep to the cell itself.
  const int nameCell = NameCellAt(x, y);
  UpdateDescription(m_hover >= 0 ? m_hover : nameCell, x, y);
  if (nameCell >= 0) ShowNameTip(nameCell);
}

void UISkillListWnd::OnLBtnDown(int x, int y) {
  if (y < m_topMargin) {
    UIFrameWnd::OnLBtnDown(x, y);
    return;
  }
  m_hover = CellAt(x, y);
  const SkillInfo* entry = EntryAt(m_hover);
  // No drag starts while raises are pending, since the copy then shows levels the session doesn't
  // have. Unlearned skills and those with target kind 0 can't be dragged either.
  if (m_isPending || !entry || !entry->m_isValid || entry->m_level <= 0 || entry->m_targetKind == 0) return;
  SendSkillGameMsg(MM_DRAG_SKILL, entry->m_skillId, reinterpret_cast<intptr_t>(entry->m_idName),
                   g_session.GetSkillUseLevel(entry->m_skillId));
}

void UISkillListWnd::OnLBtnUp(int x, int y) {
  // A drag by the title ends wherever the release lands: snapped to another window's edge, the window
  // may have moved under the pointer past its title, and a release there must not leave it stuck to the
  // pointer.
  if (y < m_topMargin || g_windowMgr.GetCapture() == this) {
    UIFrameWnd::OnLBtnUp(x, y);
    return;
  }
  // In the tree, releasing the button over a skill raises it; the list has raise buttons for that.
  // An empty cell gives null, which Raise ignores.
  if (IsListView() || x > 504 || x <= 75 || y >= 44 + kCellH * m_visibleRows) return;
  Raise(EntryAt(m_hover));
}

void UISkillListWnd::OnLBtnDblClk(int x, int y) {
  if (y < m_topMargin) {
    UIFrameWnd::OnLBtnDown(x, y);
    return;
  }
  const SkillInfo* entry = EntryAt(m_hover);
  if (entry && entry->m_isValid && entry->m_level > 0 && entry->m_spCost > 0)
    SendMsg(this, UM_USE_SKILL_ENTRY, reinterpret_cast<intptr_t>(entry), 0, 0, 0);
}

void UISkillListWnd::OnWheel(int delta) {
  if (!m_scrollable) return;
  // Moves at most three rows and always fewer than are visible, so a view of three rows moves by
  // two and one row stays as a landmark. Turning toward negative values goes down.
  const int n = std::min(m_visibleRows - 1, 3);
  SendMsg(m_scrollBar, UM_SCROLL, delta < 0 ? n : -n, 0, 0, 0);
}

intptr_t UISkillListWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                                 intptr_t val4) {
  // Fits commands, row counts and tab numbers only. Messages that carry a pointer have to read
  // val1 itself, as narrowing to int would cut the address on 64-bit builds.
  const int id = static_cast<int>(val1);
  switch (message) {
    case UM_COMMAND:
      // One test covers both arrow ranges, which needs the level-up ids to come right after the
      // level-down ids.
      if (id >= ID_LEVEL_DOWN && id < ID_LEVEL_UP + kArrows) {
        StepUseLevel(id);
      } else if (id == ID_CLOSE) {
        g_windowMgr.DeleteWindow(WID_SKILL_LIST);
      } else if (id == ID_MINI) {
        SwitchView();
      } else if (id == ID_DESCRIBE) {
        g_session.m_bShowSkillDescript = g_session.m_bShowSkillDescript ? 0 : 1;
      } else if (id >= ID_RAISE && id < ID_RAISE + kRaiseButtons) {
        Raise(EntryAt(id - ID_RAISE + m_firstRow));
      } else if (id == ID_APPLY) {
        if (g_windowMgr.ErrorMsg(MsgStr(1377), 2) == ID_YES) {
          // Apply has to come first, since the refresh overwrites the pending levels it compares
          // with the session's.
          Apply();
          SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
        }
      } else if (id == ID_RESET) {
        Reset();
      }
      return 0;
    case UM_SCROLL:
      return ScrollBy(id);
    case UM_SCROLL_PAGEUP:
      // A page is one row less than the view, so the row at the edge stays visible; the tree moves
      // by five.
      return ScrollBy(-(m_visibleRows - 1));
    case UM_SCROLL_PAGEDOWN:
      return ScrollBy(m_visibleRows - 1);
    case UM_RESIZE:
      if (id == UIResizeGrip::kBottomRight)
        ResizeView(static_cast<int>(val2), static_cast<int>(val3), sender != nullptr && sender == m_grip);
      return 0;
    case UM_TAB_SELECTED:
      if (id < 0 || id > 1 || g_session.m_skillTreeSkills[id].empty()) {
        // An empty list can't be shown, so the strip's mark goes back to the tab still on view.
        if (m_tabStrip) m_tabStrip->SetSelected(m_tab);
        return 0;
      }
      // The remembered cell belongs to the old tab's skills; kept, it could make the next click
      // act on a different skill.
      if (id != m_tab) m_hover = -1;
      m_tab = id;
      Relayout();
      PlaceControls();
      Invalidate();
      return 0;
    case UM_REFRESHITEM:
      Refresh();
      return 0;
    case UM_SETWNDINFO:
      if (val1 == 0 || val1 == -1) return 0;
      m_info = reinterpret_cast<UIWndInfo*>(val1);
      ApplyWndInfo(WI_SKILLLIST, m_info, g_windowMgr.GetRendererWidth(), g_windowMgr.GetRendererHeight());
      // Only the list takes its height from the record. The tree passes its fixed size, and
      // ResizeView places it without using the record.
      if (IsListView())
        SendMsg(this, UM_RESIZE, UIResizeGrip::kBottomRight, kListWidth, m_info->h, 0);
      else
        SendMsg(this, UM_RESIZE, UIResizeGrip::kBottomRight, kTreeWidth, kTreeHeight, 0);
      return 0;
    case UM_USE_SKILL_ENTRY: {
      const auto* entry = reinterpret_cast<const SkillInfo*>(val1);
      // val1 goes on unchanged as the pointer to the skill, and the level to use is the one chosen
      // in the session.
      if (entry && entry->m_level != 0)
        SendSkillGameMsg(MM_SKILL_FROM_SLOT, val1, g_session.GetSkillUseLevel(entry->m_skillId));
      return 0;
    }
    case UM_REFRESH: {
      // After a job change: the tabs of the new lists, the last of them chosen.
      AddTabTexts();
      int last = -1;
      for (int tab = 0; tab < 2; ++tab)
        if (!g_session.m_skillTreeSkills[tab].empty()) last = tab;
      if (m_tabStrip && m_tabStrip->GetCount() > 0) m_tabStrip->SetSelected(m_tabStrip->GetCount() - 1);
      // When both lists are empty the old tab stays, so m_tab remains a valid index. The pending
      // lists aren't copied here; UM_REFRESHITEM does that.
      if (last >= 0) m_tab = last;
      m_hover = -1;
      Relayout();
      PlaceControls();
      Invalidate();
      return 0;
    }
    default:
      return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}
