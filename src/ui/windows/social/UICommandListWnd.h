// The command list: switch commands, action commands and window hot keys in three tabs, two to a row; a
// click runs a command or presses a hot key, a resting mouse shows its help.
#pragma once

#include "ui/windows/social/UIScrollRowsWnd.h"

#include <cstddef>

class UITabCtrl;
struct ChatListEntry;

class UICommandListWnd : public UIScrollRowsWnd {
 public:
  static constexpr int kColumns = 2;

  void OnCreate(int width, int height) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnLBtnDblClk(int x, int y) override;
  void OnMouseHover(int x, int y) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  int GetTab() const;
  // The entry of the shown tab under a point of the window, -1 for none.
  int EntryAt(int x, int y) const;
  int GetMarked() const { return m_marked; }
  // The help text of an entry of the shown tab; null for none.
  const char* HelpText(int entry) const;

 protected:
  int RowCount() const override;

 private:
  const ChatListEntry* Entries(size_t& count) const;
  void Mark(int entry);

  UITabCtrl* m_tabs = nullptr;  // child, owned by the window tree
  int m_marked = -1;
};
