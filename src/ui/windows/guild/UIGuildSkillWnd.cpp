// The guild window's skill page: the guild's skills with their levels and costs, the master's raise
// buttons, the use button and the description through the context menu.
#include "ui/windows/guild/UIGuildSkillWnd.h"

#include "app/ClientInfo.h"
#include "app/MsgIds.h"
#include "app/MsgStr.h"
#include "session/GuildInfo.h"
#include "session/Session.h"
#include "ui/SkinMgr.h"
#include "ui/UIButtons.h"
#include "ui/UIScrollBar.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"
#include "ui/windows/general/UISkillDescribeWnd.h"
#include "ui/windows/items/SkillWindows.h"
#include "ui/windows/social/ChatWndParts.h"

#include <algorithm>
#include <cstdio>

namespace {

// Lists the guild skills that are learned or can be raised, and turns clicks into raise, use and
// describe requests. Rebuild filters the session's skills into m_skills; the selection, the hit
// test, the drawing and the raise buttons then work with indices into that list, offset by
// m_scrollPos. The raise buttons are fixed to screen rows, so PlaceButtons must run after the list
// or the scroll position changes. Actions meet in SendMsg, to which the page's own handlers also
// pass their requests.
constexpr int kTop = 41, kPassiveMsg = 286, kDescribeMsg = 322;

}  // namespace

void UIGuildSkillWnd::OnCreate(int, int h) {
  CreateTabBar();
  if (g_guildInfo.m_masterName.empty()) SendCurModeMsg(MM_REQ_GUILD_INFO, 0);
  g_guildInfo.m_requestedPages[kGuildPageSkills] = 1;
  SendCurModeMsg(MM_REQ_GUILD_INFO, 3);
  m_scrollBar = AddListScrollBar();
  // As many whole rows as the height allows, but at most kRows, since there are only kRows raise
  // buttons.
  m_visibleRows = std::min((h - 62) / kRowHeight, static_cast<int>(kRows));
  for (int i = 0; i < kRows; ++i)
    m_skillUp[i] =
        AddLetteredButton(this, BasicUIPicture("skill_up_"), 78, 45 + kRowHeight * i, kFirstSkillUp + i);
  AddBitmapButton(this, UIPicture("btn_use"), 46, h - 24, kUse);
  AddBitmapButton(this, UIPicture("btn_close"), 92, h - 24, ID_CLOSE);
  // This fills the list through Rebuild and has to come last, because Rebuild uses the scroll bar
  // and moves the raise buttons.
  SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
}

// The pointer goes into m_skills and is stale after the next Rebuild. Null covers both a selection
// of -1 and an index left over from a longer list.
const SkillInfo* UIGuildSkillWnd::SkillAt(int index) const {
  if (index < 0 || index >= static_cast<int>(m_skills.size())) return nullptr;
  return &m_skills[static_cast<size_t>(index)];
}

void UIGuildSkillWnd::Rebuild() {
  m_skills.clear();
  // A skill at level 0 is listed only while it can be raised, so an index into m_skills is not an
  // index into g_session.m_guildSkills.
  for (const SkillInfo& skill : g_session.m_guildSkills)
    if (skill.m_isValid && (skill.m_upgradable || skill.m_level)) m_skills.push_back(skill);
  Invalidate();
  UpdateScrollBar();
  PlaceButtons();
}

void UIGuildSkillWnd::UpdateScrollBar() {
  m_canScroll = FitListScrollBar(*m_scrollBar, static_cast<int>(m_skills.size()), m_visibleRows, m_scrollPos);
}

bool UIGuildSkillWnd::IsSkillUpShown(int row) const { return m_skillUp[row]->GetX() >= 0; }

void UIGuildSkillWnd::PlaceButtons() {
  for (int i = 0; i < kRows; ++i) {
    // The button in row i belongs to entry m_scrollPos + i: scrolled by 3, row 2 raises entry 5.
    // SendMsg repeats this sum when the button is pressed.
    const SkillInfo* skill = SkillAt(m_scrollPos + i);
    const bool shown = g_guildInfo.m_isMaster && i < m_visibleRows && skill &&
                       g_session.m_guildSkillPoints > 0 && skill->m_isValid && skill->m_upgradable;
    m_skillUp[i]->Move(shown ? 78 : -200, shown ? 45 + kRowHeight * i : 17 + kRowHeight * i);
  }
}

int UIGuildSkillWnd::Scroll(int rows) {
  const int before = m_scrollPos;
  m_scrollPos += rows;
  UpdateScrollBar();
  // The position is compared only after the scroll bar has been fitted, so the result is the
  // distance really moved, and a scroll that changes nothing repaints nothing.
  if (m_scrollPos != before) {
    PlaceButtons();
    Invalidate();
  }
  return m_scrollPos - before;
}

int UIGuildSkillWnd::HitTestRow(int x, int y) const {
  if (x <= 39 || y <= 40 || y >= kTop + kRowHeight * m_visibleRows) return -1;
  const int index = m_scrollPos + (y - kTop) / kRowHeight;
  return index < static_cast<int>(m_skills.size()) ? index : -1;
}

void UIGuildSkillWnd::OnLBtnDown(int x, int y) {
  SelectRow(m_selected, HitTestRow(x, y));
  UIGuildTabWnd::OnLBtnDown(x, y);
}

void UIGuildSkillWnd::OnRBtnDown(int x, int y) { SelectRow(m_selected, HitTestRow(x, y)); }

// OnRBtnDown has already selected the row on the press, so the menu belongs to the row where the
// button went down.
void UIGuildSkillWnd::OnRBtnUp(int, int) { SendMsg(this, UM_GUILD_OPENPOPUP, 0, 0, 0, 0); }

void UIGuildSkillWnd::OnWheel(int delta) {
  if (!m_canScroll) return;
  SendMsg(this, UM_SCROLL, WheelScrollRows(delta, m_visibleRows), 0, 0, 0);
}

void UIGuildSkillWnd::OnDraw() {
  UIGuildTabWnd::OnDraw();
  char text[64];
  char path[260];
  for (int r = 0; r < m_visibleRows; ++r) {
    const int n = m_scrollPos + r;
    const SkillInfo* skill = SkillAt(n);
    // The entries have no gaps, so the first missing one ends the list.
    if (!skill) break;
    const int y = kTop + kRowHeight * r;
    if (n == m_selected) {
      // The colour tells three cases apart: not learned, learned without an SP cost, and learned
      // with one.
      const uint32_t chip = skill->m_level == 0    ? SkinColorRef(10, 2)
                            : skill->m_spCost == 0 ? SkinColorRef(14, 6)
                                                   : SkinColorRef(6, 2);
      FillRect(104, y + 2, 164, 28, chip);
    }
    g_session.GetItemBmpPath(skill->m_idName, path, sizeof path);
    if (CBitmapRes* icon = LoadUIBitmap(path)) DrawBitmap(44, y + 4, icon, true);
    uint32_t nameColor = 0;
    if (skill->m_level != 0) {
      std::snprintf(text, sizeof text, g_serviceType == 12 ? "Nv : %d" : "Lv : %d", skill->m_level);
      DrawText(113, y + 17, text, 0, 0, 12, 0);
      if (skill->m_targetKind == 0)
        DrawText(212, y + 17, MsgStr(kPassiveMsg), 0, 0, 12, 0);
      else {
        std::snprintf(text, sizeof text, "Sp : %d", skill->m_spCost);
        DrawText(212, y + 17, text, 0, 0, 12, 0);
      }
    } else {
      nameColor = 0x787878;
    }
    DrawText(112, y + 5, skill->GetDisplayName(), 0, 0, 12, nameColor);
  }
  std::snprintf(text, sizeof text, "SkillPoint : %d", g_session.m_guildSkillPoints);
  DrawText(m_w - 100, m_h - 20, text, 0, 0, 12, 0);
}

void UIGuildSkillWnd::OpenMenu() {
  m_menuEntries.clear();
  // An open menu is closed even if no new one follows, since its choices are indices into the
  // entries just cleared.
  g_windowMgr.DeleteWindow(WID_POPUP_MENU);
  const SkillInfo* skill = SkillAt(m_selected);
  if (skill && skill->m_isValid) m_menuEntries.push_back({MsgStr(kDescribeMsg), kMenuDescribe});
  if (m_menuEntries.empty()) return;
  OpenPopupMenuAtMouse(this, WID_GUILD_SKILL, static_cast<int>(m_menuEntries.size()),
                       [this](int i) { return m_menuEntries[static_cast<size_t>(i)].text.c_str(); });
}

intptr_t UIGuildSkillWnd::SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                                  intptr_t v4) {
  if (int rows = 0; ListScrollRows(message, v1, m_visibleRows, rows)) return Scroll(rows);
  switch (message) {
    case UM_COMMAND: {
      if (v1 == kUse) {
        if (const SkillInfo* skill = SkillAt(m_selected); skill && skill->m_level != 0) {
          // The message carries an address; a copy on the stack stays valid even if handling the
          // message rebuilds m_skills.
          const SkillInfo copy = *skill;
          SendMsg(this, UM_GUILD_USESKILL, reinterpret_cast<intptr_t>(&copy), 0, 0, 0);
        }
        return 0;
      }
      if (v1 >= kFirstSkillUp && v1 < kFirstSkillUp + kRows) {
        if (g_session.m_guildSkillPoints <= 0) return 0;
        const SkillInfo* skill = SkillAt(m_scrollPos + static_cast<int>(v1 - kFirstSkillUp));
        if (skill && skill->m_isValid) SendCurModeMsg(MM_REQ_SKILL_UP, skill->m_skillId);
        return 0;
      }
      return UIGuildTabWnd::SendMsg(sender, message, v1, v2, v3, v4);
    }
    case UM_REFRESHITEM:
      Rebuild();
      return 0;
    case UM_MENU_SELECTED: {
      const SkillInfo* skill = SkillAt(m_selected);
      // The list may have been rebuilt while the menu was open, so the selected skill and the
      // chosen index are both checked again.
      if (!skill || !skill->m_isValid || v1 < 0 || v1 >= static_cast<intptr_t>(m_menuEntries.size()))
        return 0;
      if (m_menuEntries[static_cast<size_t>(v1)].kind != kMenuDescribe) return 0;
      if (UIWindow* describe = g_windowMgr.MakeWindow(WID_SKILL_DESCRIBE))
        describe->SendMsg(this, UM_SET_SKILLINFO, skill->m_skillId, 0, 0, 0);
      return 0;
    }
    case UM_GUILD_OPENPOPUP:
      OpenMenu();
      return 0;
    case UM_GUILD_USESKILL: {
      // v1 must be the address of a SkillInfo that lives until this call returns, as the same
      // address is passed on. Null and unlearned skills are ignored.
      const auto* skill = reinterpret_cast<const SkillInfo*>(v1);
      if (skill && skill->m_level != 0)
        SendSkillGameMsg(MM_SKILL_FROM_SLOT, v1, g_session.GetSkillUseLevel(skill->m_skillId));
      return 0;
    }
    default:
      return UIGuildTabWnd::SendMsg(sender, message, v1, v2, v3, v4);
  }
}
