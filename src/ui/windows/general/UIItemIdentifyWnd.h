// The list dialogs of items: the appraisal list (window 73) and the card composition list (window 74), the
// base of the pet, item and spell choice lists.
#pragma once

#include "session/ItemInfo.h"
#include "ui/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <vector>

class UIScrollBar;
struct UIWndInfo;

class UIItemIdentifyWnd : public UIFrameWnd {
 public:
  // Its own messages.
  enum : int { UM_LIST_CLEAR = 75, UM_SET_COMPOSITION_CARD = 77 };
  static constexpr int kRowHeight = 32, kFirstRowY = 34;

  void StoreInfo() override;
  void OnCreate(int width, int height) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnLBtnDblClk(int x, int y) override;
  void OnRBtnUp(int, int) override {}
  void OnWheel(int delta) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  // The entry at a list index; false (and an empty item) past the end.
  bool GetItemAt(int index, ItemInfo* out) const;
  void UpdateScrollBar();
  // The list index under a window point, -1 for none.
  int HitTestRow(int x, int y) const;

  int GetSelected() const { return m_selected; }
  int GetFirstRow() const { return m_firstRow; }
  int IsScrollable() const { return m_scrollable; }
  const std::vector<ItemInfo>& GetItems() const { return m_items; }
  const std::string& GetTitle() const { return m_title; }
  UIScrollBar* GetScrollBar() const { return m_scrollBar; }

 protected:
  // The answer of OK with the chosen entry (found: the entry exists) and of Cancel.
  virtual void AnswerOk(bool found, const ItemInfo& item);
  virtual void AnswerCancel();
  // The saved record of the window (ITEMIDENTIFYWNDINFO), or -1 for none.
  virtual int RecordId() const;
  // The three scroll messages: the rows actually moved.
  int ScrollBy(int rows);
  void Choose();
  // Title bar, body and button bar.
  void DrawFrame();

  UIScrollBar* m_scrollBar = nullptr;  // a child
  int m_firstRow = 0;
  int m_selected = -1;
  static constexpr int m_itemsPerRow = 1;
  static constexpr int m_visibleRows = 4;
  int m_scrollable = 0;
  std::vector<ItemInfo> m_items;
  std::string m_title;
  UIWndInfo* m_wndInfo = nullptr;  // borrowed from the window manager
};

class UIItemCompositionWnd : public UIItemIdentifyWnd {
 public:
  void OnCreate(int width, int height) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;
  int32_t GetCardIndex() const { return m_cardIndex; }

 protected:
  void AnswerOk(bool found, const ItemInfo& item) override;
  void AnswerCancel() override;
  int RecordId() const override;

 private:
  int32_t m_cardIndex = 0;
};
