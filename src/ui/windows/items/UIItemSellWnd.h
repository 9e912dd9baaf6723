// The basket of a sale to an NPC shop: the chosen items with their prices, the total, Sell and Cancel.
#pragma once

#include "ui/windows/items/UIDealListWnd.h"

#include <cstdint>
#include <string>

class UIItemSellWnd : public UIDealBasketWnd {
 public:
  UIItemSellWnd();
  ~UIItemSellWnd() override = default;

  void OnCreate(int width, int height) override;
  void OnDropItem(int x, int y, const void* dragInfo) override;
  void OnLBtnDown(int x, int y) override;
  void OnLBtnDblClk(int x, int y) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

 protected:
  void DrawRowText(const ItemInfo& item, int row) override;
  std::string HoverText(const ItemInfo& item) const override;
  void Refresh() override;
  void TakeDropped(intptr_t) override;

 private:
  static void Close();
};
