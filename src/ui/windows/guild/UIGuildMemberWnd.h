// The guild window's member page: the members' table with their heads, positions, jobs and tributes; the
// master's position changes, and the popup menu to look a member up, leave, expel or invite to the party.
#pragma once

#include "session/GuildInfo.h"
#include "ui/windows/guild/UIGuildInfoWnd.h"
#include "ui/windows/guild/UIGuildTabWnd.h"

#include <cstdint>
#include <map>
#include <vector>

class UIBitmapButton;
class UIStaticText;

class UIGuildMemberWnd : public UIGuildEditPageWnd {
 public:
  enum : int { kPositionButton = 207, UM_GUILD_OPENPOPUP = UIGuildInfoWnd::UM_GUILD_OPENPOPUP };
  enum : int { kMenuInvite = 5, kMenuExpel = 16, kMenuLeave = 17, kMenuInfo = 18 };
  static constexpr int kRows = 5, kFirstRowY = 81, kRowPitch = 35;

  ~UIGuildMemberWnd() override;

  void OnCreate(int width, int height) override;
  void OnDraw() override;
  void OnMouseHover(int x, int y) override;
  void OnLBtnDown(int x, int y) override;
  void OnRBtnDown(int x, int y) override;
  void OnRBtnUp(int x, int y) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;
  int GetTabIndex() const override { return 1; }

  // The member index under a page point; -1 outside the rows or past the list.
  int HitTestRow(int x, int y) const;
  // A copy of the member at a list index; false when the list is shorter.
  bool GetMemberAt(int index, GuildMemberInfo& member) const;
  // The job's name as the table shows it: on some services a male or female title.
  static const char* JobText(int32_t job, int32_t sex);

  bool CanScroll() const { return m_canScroll != 0; }
  const std::vector<GuildMenuEntry>& GetMenuEntries() const { return m_menuEntries; }
  const std::map<uint32_t, GuildMemberPositionEdit>& GetPendingPositions() const {
    return m_pendingPositions;
  }
  UIBitmapButton* GetPositionButton(int row) const { return m_positionButton[row]; }

 protected:
  int RowCount() const override;
  bool HasPending() const override;

 private:
  void OpenPositionList(UIWindow* sender);
  void ChoosePosition(int32_t positionId);
  void SendPositions();
  void OpenMenu();
  void MenuChosen(int index);
  static void ShowMemberInfo(const GuildMemberInfo& member);
  void DrawHead(const GuildMemberInfo& member, int x, int y);

  UIStaticText* m_memoLabel[kRows] = {};
  UIStaticText* m_nameLabel[kRows] = {};
  UIStaticText* m_titleLabel[kRows] = {};
  UIStaticText* m_jobLabel[kRows] = {};
  UIBitmapButton* m_positionButton[kRows] = {};  // children, the master's only
  std::vector<GuildMenuEntry> m_menuEntries;
  std::vector<GuildMemberInfo> m_members;
  std::map<uint32_t, GuildMemberPositionEdit> m_pendingPositions;
  // The head picture being put together (kept: a repaint allocates nothing).
  std::vector<uint32_t> m_headPixels;
  std::vector<uint8_t> m_headIndices;
};
