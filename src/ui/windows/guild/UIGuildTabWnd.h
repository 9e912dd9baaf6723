// The guild window's frame: the strip of six page tabs, the close button, the frame's drawing, the tab
// switch and the one saved place that every page shares.
#pragma once

#include "ui/UIFrameWnd.h"

#include <cstdint>

class UIBitmapButton;
class UIScrollBar;
class UIStaticText;
struct UIWndInfo;

class UIGuildTabWnd : public UIFrameWnd {
 public:
  // The guild pages' own message: value 1 = the page index to show.
  static constexpr int UM_GUILD_SELECTTAB = 69;
  static constexpr int kTabCount = 6, kTabWidth = 66, kBodyTop = 41, kTabLabelWidth = 60;

  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void StoreInfo() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;
  // The page's index 0 to 6.
  virtual int GetTabIndex() const = 0;

  // The tab index under a point of the strip (6 right of the last tab).
  static int TabAt(int x);
  // Whether the server's guild menu mask lets the tab open.
  static bool TabAllowed(int index);

 protected:
  void CreateTabBar();
  // A list page's scroll bar along its right side, added as a child.
  UIScrollBar* AddListScrollBar();
  // The row a click chose (-1 none); the page redraws when it changes.
  void SelectRow(int& selected, int index);

  UIWndInfo* m_wndInfo = nullptr;  // the window manager's record
  UIStaticText* m_tabLabel[kTabCount] = {};
};

// A page of rows the master edits (the members' positions, the positions' rights): the list's scroll bar and
// chosen row, and the OK button that shows while changes wait to be sent.
class UIGuildEditPageWnd : public UIGuildTabWnd {
 public:
  void OnWheel(int delta) override;
  void UpdateScrollBar();

  int GetSelected() const { return m_selected; }
  int GetScrollPos() const { return m_scrollPos; }
  UIBitmapButton* GetOkButton() const { return m_okButton; }

 protected:
  // How many entries the page lists.
  virtual int RowCount() const = 0;
  // Whether changes wait to be sent.
  virtual bool HasPending() const = 0;
  // The OK button, the page's default command, placed as the changes ask.
  void AddOkButton();
  // The OK button in the bottom right corner for the master while changes wait; parked otherwise.
  void PlaceOkButton();
  int Scroll(int rows);

  UIScrollBar* m_scrollBar = nullptr;     // child
  UIBitmapButton* m_okButton = nullptr;   // child
  static constexpr int32_t m_perRow = 1;  // one member, position or skill per row
  int32_t m_scrollPos = 0, m_selected = -1, m_visibleRows = 1, m_canScroll = 0;
};
