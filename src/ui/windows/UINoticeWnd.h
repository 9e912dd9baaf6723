// The patch notice: "notice_patch.txt" in pages of 19 lines, remembered as read once read to its end.
#pragma once

#include "ui/UIFrameWnd.h"

#include <cstdint>
#include <string>

class UIStaticText;
class UIScrollBar;

class UINoticeWnd : public UIFrameWnd {
 public:
  static constexpr int kLines = 19;
  static constexpr int kMaxPages = 10;

  UINoticeWnd();
  void OnCreate(int width, int height) override;
  void OnDestroy() override {}
  void OnProcess() override;
  void OnDraw() override;
  void OnMouseHover(int, int) override {}
  void OnWheel(int delta) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  // Shows the current page from the top line.
  void ShowPage();

  int GetTopLine() const { return m_topLine; }
  int GetPage() const { return m_curPage; }
  int GetLastPage() const { return m_lastPage; }
  int GetPageFirst(int page) const { return m_pages[page].first; }
  int GetPageLast(int page) const { return m_pages[page].last; }
  int GetLineCount() const { return m_lineCount; }
  const UIStaticText* GetLabel(int i) const { return m_labels[i]; }
  const UIScrollBar* GetScrollBar() const { return m_scrollBar; }

 private:
  struct Page {
    int32_t first = 0, last = 0;
  };
  int ScrollTo(int topLine);
  void CloseAtOnce();
  void OnOk();

  UIStaticText* m_labels[kLines] = {};  // children, owned by the window tree
  int32_t m_lineCount = 0;
  static constexpr const char* m_fileName = "notice_patch.txt";
  int32_t m_lastPage = 0, m_curPage = 0;
  Page m_pages[kMaxPages];
  int32_t m_topLine = 0;
  UIScrollBar* m_scrollBar = nullptr;
  bool m_closePending = false;
};
