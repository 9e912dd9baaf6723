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
class UIScrollBar;
class UIStaticText;

class UIGuildPositionWnd : public UIGuildTabWnd {
 public:
  enum : int { kCheckBox = 147, kTitleEdit = 209, kTaxEdit = 210 };
  static constexpr int kRows = 11, kFirstRowY = 65, kRowPitch = 19;

  ~UIGuildPositionWnd() override;

  void Invalidate() override;
  void OnCreate(int width, int height) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnRBtnDown(int x, int y) override;
  void OnWheel(int delta) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;
  int GetTabIndex() const override { return 2; }

  // The position index under a page point; -1 outside the rows or past the list.
  int HitTestRow(int x, int y) const;
  void UpdateScrollBar();
  // The record at a list index, or a shared empty record with found = false.
  const GuildPositionInfo& GetPositionAt(int index, bool& found) const;

  int GetSelected() const { return m_selected; }
  int GetScrollPos() const { return m_scrollPos; }
  const std::map<int32_t, GuildPositionInfo>& GetPendingInfos() const { return m_pendingInfos; }
  UICheckBox* GetInviteBox(int row) const { return m_inviteBox[row]; }
  UICheckBox* GetPunishBox(int row) const { return m_punishBox[row]; }
  UICellEditCtrl* GetTitleEdit(int row) const { return m_titleEdit[row]; }
  UICellEditCtrl* GetTaxEdit(int row) const { return m_taxEdit[row]; }
  UIStaticText* GetTaxLabel(int row) const { return m_taxLabel[row]; }
  UIBitmapButton* GetOkButton() const { return m_okButton; }

 private:
  int Scroll(int rows);
  void PlaceOkButton();
  void ChangeRight(UIWindow* box, int state);
  void ChangeText(UIWindow* edit, bool title);
  void SendInfos();

  UICheckBox* m_inviteBox[kRows] = {};
  UICheckBox* m_punishBox[kRows] = {};
  UICellEditCtrl* m_taxEdit[kRows] = {};
  UICellEditCtrl* m_titleEdit[kRows] = {};
  UIStaticText* m_taxLabel[kRows] = {};
  UIStaticText* m_titleLabel[kRows] = {};
  UIScrollBar* m_scrollBar = nullptr;
  UIBitmapButton* m_okButton = nullptr;
  int32_t m_scrollPos = 0, m_selected = -1, m_perRow = 1, m_visibleRows = kRows, m_canScroll = 0;
  std::vector<GuildPositionInfo> m_positions;
  std::map<int32_t, GuildPositionInfo> m_pendingInfos;
  bool m_committing = false;  // while the focus leaves an edit of the page
};
