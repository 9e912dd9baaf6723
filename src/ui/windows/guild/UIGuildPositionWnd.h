// The guild window's position page: the positions' ranks, titles, invite and punish rights and tribute
// percentages; the master edits them and sends the changes together.
#pragma once

#include "session/GuildInfo.h"
#include "ui/windows/guild/UIGuildTabWnd.h"

#include <cstdint>
#include <map>
#include <vector>

class UIBitmapButton;
class UICellEditCtrl;
class UICheckBox;
class UIStaticText;

class UIGuildPositionWnd : public UIGuildEditPageWnd {
 public:
  enum : int { kCheckBox = 147, kTitleEdit = 209, kTaxEdit = 210 };
  static constexpr int kRows = 11, kFirstRowY = 65, kRowPitch = 19;

  ~UIGuildPositionWnd() override;

  void Invalidate() override;
  void OnCreate(int width, int height) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnRBtnDown(int x, int y) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;
  int GetTabIndex() const override { return 2; }

  // The position index under a page point; -1 outside the rows or past the list.
  int HitTestRow(int x, int y) const;
  // The record at a list index, or a shared empty record with found = false.
  const GuildPositionInfo& GetPositionAt(int index, bool& found) const;

  const std::map<int32_t, GuildPositionInfo>& GetPendingInfos() const { return m_pendingInfos; }
  UICheckBox* GetInviteBox(int row) const { return m_inviteBox[row]; }
  UICheckBox* GetPunishBox(int row) const { return m_punishBox[row]; }
  UICellEditCtrl* GetTitleEdit(int row) const { return m_titleEdit[row]; }
  UICellEditCtrl* GetTaxEdit(int row) const { return m_taxEdit[row]; }
  UIStaticText* GetTaxLabel(int row) const { return m_taxLabel[row]; }

 protected:
  int RowCount() const override;
  bool HasPending() const override;

 private:
  void ChangeRight(UIWindow* box, int state);
  void ChangeText(UIWindow* edit, bool title);
  void SendInfos();

  UICheckBox* m_inviteBox[kRows] = {};
  UICheckBox* m_punishBox[kRows] = {};
  UICellEditCtrl* m_taxEdit[kRows] = {};
  UICellEditCtrl* m_titleEdit[kRows] = {};
  UIStaticText* m_taxLabel[kRows] = {};
  UIStaticText* m_titleLabel[kRows] = {};
  std::vector<GuildPositionInfo> m_positions;
  std::map<int32_t, GuildPositionInfo> m_pendingInfos;
  bool m_committing = false;  // while the focus leaves an edit of the page
};
