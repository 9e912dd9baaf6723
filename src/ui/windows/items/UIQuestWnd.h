// The quest windows: the quest list on its active, inactive and all tabs (window 141) and one quest's
// details with its texts, hunting targets and time (window 142).
#pragma once

#include "ui/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <vector>

class UIResizeGrip;
class UIScrollBar;
class UIStaticText;
class UITextViewer;
struct UIWndInfo;

class UIQuestWnd : public UIFrameWnd {
 public:
  enum : int { kBase = 134, kMini = 136, kClose = 135, kView = 118, kTitleStrip = 17, kRowHeight = 40 };
  // The details window's message with the quest id to show.
  static constexpr int kSetQuest = 61;

  void StoreInfo() override;
  void OnCreate(int width, int height) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnLBtnDblClk(int x, int y) override;
  void OnRBtnDown(int x, int y) override;
  void OnWheel(int delta) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  int GetTab() const { return m_tab; }
  int32_t GetSelected() const { return m_selected; }
  int GetFirstRow() const { return m_firstRow; }
  int RowCount() const { return (m_h - 40) / kRowHeight; }
  // The quests the tab shows (0: active, 1: inactive, 2: all).
  int ShownCount() const;
  // The quest id of the row under the window-local y, 0 for none.
  int32_t QuestAtY(int y) const;
  UIScrollBar* GetScrollBar() const { return m_scrollBar; }
  UIResizeGrip* GetResizeGrip() const { return m_grip; }

 private:
  void SetTab(int tab);
  // The bottom buttons stand at the window's foot, wherever a resize put it.
  void PlaceBottomButtons();
  void OpenDetails() const;
  int Scroll(int rows);
  // The corner resize: widths 248, 280 or 312 and 3 to 8 rows.
  void ResizeList(int width, int height);
  // The bar's range follows the quests the tab shows; the first shown row stays within it.
  void UpdateScroll();

  UIWndInfo* m_record = nullptr;     // the window manager's
  UIWindow* m_viewButton = nullptr;  // children
  UIWindow* m_closeButton = nullptr;
  UIWindow* m_miniButton = nullptr;
  UIWindow* m_titleCloseButton = nullptr;
  UIScrollBar* m_scrollBar = nullptr;
  UIResizeGrip* m_grip = nullptr;
  int m_tab = 0;
  int m_firstRow = 0;
  int32_t m_selected = 0;
  int32_t m_fullHeight = 200;
};

class UIQuestInfoWnd : public UIFrameWnd {
 public:
  enum : int { kClose = 135, kTargets = 163 };

  void OnCreate(int width, int height) override;
  void OnDraw() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  int32_t GetQuestId() const { return m_questId; }
  int GetHuntCount() const { return m_huntCount; }
  int GetHuntSelected() const { return m_huntSelected; }
  const std::vector<std::string>& GetHuntNames() const { return m_huntNames; }
  UIStaticText* GetHuntLabel() const { return m_huntLabel; }

 private:
  void ShowQuest(int32_t questId);
  void Refresh();
  void OpenTargets();

  UITextViewer* m_descViewer = nullptr;  // children
  UITextViewer* m_summaryViewer = nullptr;
  UIStaticText* m_huntLabel = nullptr;
  int32_t m_questId = 0;
  int m_huntCount = 0, m_huntSelected = 0;
  int16_t m_huntCounts[3] = {};
  int16_t m_questTime[7] = {};
  std::vector<std::string> m_huntNames;
};
