// The guild window's skill page: the guild's skills with their levels and costs, the master's raise
// buttons, the use button and the description through the context menu.
#pragma once

#include "session/SkillInfo.h"
#include "ui/windows/guild/UIGuildInfoWnd.h"

#include <vector>

class UIBitmapButton;
class UIScrollBar;

class UIGuildSkillWnd : public UIGuildTabWnd {
 public:
  enum : int {
    kUse = 118,
    kFirstSkillUp = 173,
    UM_GUILD_OPENPOPUP = 49,
    UM_GUILD_USESKILL = 58,
    kMenuDescribe = 3
  };
  static constexpr int kRows = 7, kRowHeight = 32;

  void OnCreate(int width, int height) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnRBtnDown(int x, int y) override;
  void OnRBtnUp(int x, int y) override;
  void OnWheel(int delta) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;
  int GetTabIndex() const override { return 3; }

  // The list index under a point; -1 for none.
  int HitTestRow(int x, int y) const;
  int GetSelected() const { return m_selected; }
  int GetScrollPos() const { return m_scrollPos; }
  const std::vector<SkillInfo>& GetSkills() const { return m_skills; }
  bool IsSkillUpShown(int row) const;

 private:
  void Rebuild();
  void UpdateScrollBar();
  void PlaceButtons();
  int Scroll(int rows);
  const SkillInfo* SkillAt(int index) const;
  void OpenMenu();

  UIScrollBar* m_scrollBar = nullptr;  // children, owned by the window tree
  UIBitmapButton* m_skillUp[kRows] = {};
  std::vector<SkillInfo> m_skills;
  std::vector<GuildMenuEntry> m_menuEntries;
  int m_selected = -1, m_scrollPos = 0, m_visibleRows = kRows;
  bool m_canScroll = false;
};
