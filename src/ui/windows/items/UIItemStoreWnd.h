// The account's storage at an NPC: a one-column list on the inventory's three tabs with the count against
// the capacity; items go in and out by drag and drop, and Close asks the server to close it.
#pragma once

#include "ui/windows/items/UIDealListWnd.h"

#include <cstdint>
#include <string>

class UITabCtrl;

class UIItemStoreWnd : public UIDealListWnd {
 public:
  UIItemStoreWnd();
  ~UIItemStoreWnd() override = default;

  void OnCreate(int width, int height) override;
  void OnDropItem(int x, int y, const void* dragInfo) override;
  void OnLBtnDown(int x, int y) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  int GetTab() const { return m_tab; }
  const std::string& GetCountText() const { return m_countText; }
  UITabCtrl* GetTabCtrl() const { return m_tabs; }

 protected:
  void DrawRowText(const ItemInfo& item, int row) override;
  void DrawAfterRows() override;
  void PlaceControls() override;
  void Refresh() override;
  void TakeDropped(intptr_t) override;

 private:
  UITabCtrl* m_tabs = nullptr;  // children
  UIBitmapButton* m_close = nullptr;
  std::string m_countText;
  int32_t m_subFilter[3] = {3, 3, 4};
  int32_t m_tab = 0;
};
