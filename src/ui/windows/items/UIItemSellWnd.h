// The basket of a sale to an NPC shop: the chosen items with their prices, the total, Sell and Cancel.
#pragma once

#include "ui/windows/items/UIDealListWnd.h"

#include <cstdint>
#include <string>

class UIItemSellWnd : public UIDealListWnd {
 public:
  UIItemSellWnd();
  ~UIItemSellWnd() override = default;

  void OnCreate(int width, int height) override;
  void OnDropItem(int x, int y, const void* dragInfo) override;
  void OnLBtnDown(int x, int y) override;
  void OnLBtnDblClk(int x, int y) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  int64_t GetTotal() const { return m_total; }
  const std::string& GetTotalText() const { return m_totalText; }

 protected:
  void DrawRowText(const ItemInfo& item, int row) override;
  std::string HoverText(const ItemInfo& item) const override;
  void PlaceControls() override;

 private:
  void Refresh();
  void TakeItem();
  void Close();

  UIStaticText* m_totalLabel = nullptr;  // children
  UIBitmapButton* m_sell = nullptr;
  UIBitmapButton* m_cancel = nullptr;
  std::string m_totalText;
  int64_t m_total = 0;
};
