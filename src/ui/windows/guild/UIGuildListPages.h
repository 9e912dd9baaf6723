// The guild window's two read-only list pages: the characters expelled from the guild with the reasons, and
// the table of guilds with their level, members and ranking.
#pragma once

#include "ui/windows/guild/UIGuildTabWnd.h"

#include <vector>

class UIScrollBar;
class UIStaticText;

// A list page: a header band, rows of 19 pixels, a scroll bar and a highlighted row.
class UIGuildListPageWnd : public UIGuildTabWnd {
 public:
  static constexpr int kRowHeight = 19, kFirstRowY = 68;

  void OnLBtnDown(int x, int y) override;
  void OnWheel(int delta) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  int GetSelected() const { return m_selected; }
  int GetScrollPos() const { return m_scrollPos; }
  bool CanScroll() const { return m_canScroll; }

 protected:
  // The number of entries the page lists.
  virtual int Count() const = 0;
  // Builds the common part: the tab strip, the requests for the general page and the list's page, the
  // scroll bar.
  void CreateList(int page, int visibleRows);
  UIStaticText* AddLabel(int w, int h);
  void UpdateScrollBar();
  int Scroll(int rows);
  // Draws the frame, the grid of the columns (cell x and width) and the headers (text x and message).
  void DrawGrid(int frameHeight, const std::vector<std::pair<int, int>>& cells,
                const std::vector<std::pair<int, int>>& headers);

  UIScrollBar* m_scrollBar = nullptr;   // child
  std::vector<UIStaticText*> m_labels;  // children, parked while not drawn
  int m_scrollPos = 0, m_selected = 0, m_visibleRows = 11;
  bool m_canScroll = false;
};

class UIGuildBanishWnd : public UIGuildListPageWnd {
 public:
  void OnCreate(int width, int height) override;
  void OnDraw() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;
  int GetTabIndex() const override { return 4; }

 protected:
  int Count() const override;
};

class UIGuildRelationWnd : public UIGuildListPageWnd {
 public:
  void OnCreate(int width, int height) override;
  void OnDraw() override;
  int GetTabIndex() const override { return 6; }

 protected:
  int Count() const override;
};
