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
  static constexpr int kTabCount = 6, kTabWidth = 66, kBodyTop = 41;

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
  // The master's OK button in the bottom right corner while changes wait to be sent; parked otherwise.
  void PlaceMasterOkButton(UIBitmapButton* ok, bool pending);

  UIWndInfo* m_wndInfo = nullptr;  // the window manager's record
  UIStaticText* m_tabLabel[kTabCount] = {};
};
