// The shortcut bar: nine slots on three pages holding items and skills, filled by drops, used by click, keys
// and the mouse; the session keeps the slots and mirrors each change to the server.
#pragma once

#include "session/Session.h"
#include "ui/UIFrameWnd.h"

#include <cstdint>

struct UIWndInfo;

class UIShortCutWnd : public UIFrameWnd {
 public:
  static constexpr int kColumns = 9;
  static constexpr int kSlots = 27;
  static constexpr int kWidth = 280, kHeight = 34;

  UIShortCutWnd() = default;
  ~UIShortCutWnd() override = default;

  bool RefreshOnDataChange() const override { return true; }
  void OnDropItem(int x, int y, const void* dragInfo) override;
  void StoreInfo() override;
  void SetShow(int flag) override;
  void OnCreate(int width, int height) override;
  void OnProcess() override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnLBtnDblClk(int x, int y) override;
  void OnMouseHover(int x, int y) override;
  void OnRBtnDown(int x, int y) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  // The column under a point of the bar, -1 for none.
  static int ColumnAt(int x, int y);
  // The slots that can be used now, index page x 9 + column.
  const ShortcutRecord& GetSlot(int index) const { return m_slots[index]; }
  int GetHoverColumn() const { return m_hoverColumn; }
  // The text the help balloon shows over a column of the current page.
  std::string HoverText(int column) const;

 private:
  void Refresh();
  void UseSlot(int column, int page);
  void UseItemSlot(const ItemInfo& item);
  int CurrentPage() const;

  UIWndInfo* m_info = nullptr;  // the window manager's record
  ShortcutRecord m_slots[kSlots];
  int m_hoverColumn = -1;
};
