// The inventory: the items the character carries on three tabs, used and worn by double click, dragged to
// and from the other windows, collapsed to its title strip and resized by whole cells.
#pragma once

#include "ui/windows/items/UIItemListWnd.h"

#include <cstdint>

class UITabCtrl;
class UIBitmapButton;
struct UIWndInfo;

class UIItemWnd : public UIItemListWnd {
 public:
  enum : int { kBaseButton = 134, kCloseButton = 135, kMiniButton = 136 };
  // The item-making material window's message that takes a material back.
  static constexpr int kMaterialBack = 75;
  // The mail composition window's message that takes its attachment back.
  static constexpr int kMailDetach = 104;

  UIItemWnd() = default;
  ~UIItemWnd() override = default;

  bool RefreshOnDataChange() const override { return true; }
  void OnDropItem(int x, int y, const void* dragInfo) override;
  void StoreInfo() override;
  void OnCreate(int width, int height) override;
  void OnDestroy() override {}
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnLBtnDblClk(int x, int y) override;
  void OnMouseHover(int x, int y) override;
  void OnRBtnDown(int x, int y) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  // Whether the tab and its sub-filter list the item type.
  static bool IsListed(int tab, int subFilter, int32_t type);
  bool IsListed(const ItemInfo& item) const;

  int GetTab() const { return m_tab; }
  int GetFullHeight() const { return m_orgHeight; }
  UITabCtrl* GetTabCtrl() const { return m_tabs; }
  UIWndInfo* GetRecord() const { return m_record; }

 private:
  void Refresh();
  void ApplyRecord(UIWndInfo* record);
  void ResizeInventory(int width, int height);
  void UseItem(const ItemInfo& item);
  void TakeDrop();

  UIWndInfo* m_record = nullptr;  // the window manager's
  UITabCtrl* m_tabs = nullptr;    // children
  UIBitmapButton* m_buttons[3] = {};
  int32_t m_subFilter[3] = {3, 3, 4};
  int32_t m_tab = 0;
  int32_t m_orgHeight = 0;
};
