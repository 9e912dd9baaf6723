// The vending shop's set-up: a title, up to 13 sale slots filled from the cart with their prices, and the
// checks before the shop opens.
#pragma once

#include "session/ItemInfo.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <vector>

class UIScrollBar;
struct UIWndInfo;

// A price box: the wheel over it scrolls the slots, and nothing can be dropped on it.
class UIMerchantShopEditCtrl : public UIEditCtrl {
 public:
  void OnWheel(int delta) override;
  void OnDropItem(int x, int y, const void* dragInfo) override;
};

class UIMerchantShopMakeWnd : public UIFrameWnd {
 public:
  static constexpr int kMaxSlots = 13, kShownRows = 4, kRowHeight = 32;
  static constexpr int kTitleBytes = 36, kPriceBytes = 12;
  // The highest price a shop sells for; a higher one is warned of and shown as this.
  static constexpr int64_t kPriceCap = 99990000;

  void OnCreate(int width, int height) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnWheel(int delta) override;
  void OnDropItem(int x, int y, const void* dragInfo) override;
  void StoreInfo() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  int GetSlotCount() const { return m_slots; }
  int GetFirstRow() const { return m_firstRow; }
  const std::vector<ItemInfo>& GetItems() const { return m_items; }
  UIEditCtrl* GetTitleEdit() const { return m_titleEdit; }
  UIMerchantShopEditCtrl* GetPriceEdit(int slot) const;
  // A price box's text with its commas taken out; false when another character than a digit or a blank is
  // left.
  static bool CleanPrice(const char* text, std::string* cleaned);

 private:
  void Refresh();
  int ScrollBy(int rows);
  void UpdateScrollBar();
  void PlacePriceEdits();
  void TakeFromCart();
  void Open();
  // The sale list printed into the chat window after the request.
  void PrintSaleList() const;

  UIEditCtrl* m_titleEdit = nullptr;  // children
  std::vector<UIMerchantShopEditCtrl*> m_priceEdits;
  UIScrollBar* m_scrollBar = nullptr;
  int m_slots = 0;
  int m_firstRow = 0;
  int m_scrollable = 0;
  std::vector<ItemInfo> m_items;
  UIWndInfo* m_wndInfo = nullptr;  // borrowed from the window manager
};
