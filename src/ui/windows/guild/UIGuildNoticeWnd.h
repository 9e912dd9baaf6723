// The guild window's notice page: the notice's title and nine text lines, sent by the guild master.
#pragma once

#include "ui/windows/guild/UIGuildTabWnd.h"

class UIBitmapButton;
class UICellEditCtrl;

class UIGuildNoticeWnd : public UIGuildTabWnd {
 public:
  enum : int { kSend = 211, kTitleEdit = 215, kTextEdit = 216 };
  static constexpr int kTextLines = 9, kTitleMax = 60, kLineMax = 120;

  void OnCreate(int width, int height) override;
  void OnDraw() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;
  int GetTabIndex() const override { return 5; }

  UICellEditCtrl* GetTitleEdit() const { return m_title; }
  UICellEditCtrl* GetTextEdit(int i) const { return m_lines[i]; }
  bool IsSendShown() const;

 private:
  void PlaceSend();
  void Send();

  UICellEditCtrl* m_title = nullptr;  // children, owned by the window tree
  UICellEditCtrl* m_lines[kTextLines] = {};
  UIBitmapButton* m_send = nullptr;
  int m_titleTouched = 0, m_textTouched = 0;
};
