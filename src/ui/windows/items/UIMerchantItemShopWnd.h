// Vending shops: another player's shop stock, the basket of what is bought from it with its total, Buy and
// Cancel, and the player's own open shop.
#pragma once

#include "ui/windows/items/UIDealListWnd.h"

#include <cstdint>
#include <string>

// Another player's shop.
class UIMerchantItemShopWnd : public UIDealListWnd {
 public:
  UIMerchantItemShopWnd();
  ~UIMerchantItemShopWnd() override = default;

  void OnCreate(int width, int height) override;
  void OnProcess() override;
  void OnDropItem(int x, int y, const void* dragInfo) override;
  void OnLBtnDown(int x, int y) override;
  void OnMouseHover(int x, int y) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  uint32_t GetVendorId() const { return m_vendorId; }
  // The title as drawn: the shop's caption with the vendor's name once it is known.
  std::string GetTitle() const;
  // The two colours of a price text by the list price (the second 0xFFFFFFFF for one colour).
  static void PriceColors(int32_t listPrice, uint32_t* first, uint32_t* second);

 protected:
  void DrawRowText(const ItemInfo& item, int row) override;
  void DrawAfterRows() override;
  void Refresh() override;
  // The item dragged back from the basket.
  void TakeDropped(intptr_t) override;

 private:
  uint32_t m_vendorId = 0;
  bool m_nameWanted = false;  // redrawn when the vendor's name arrives
};

// The basket of what is bought from another player's shop.
class UIMerchantItemPurchaseWnd : public UIDealBasketWnd {
 public:
  UIMerchantItemPurchaseWnd();
  ~UIMerchantItemPurchaseWnd() override = default;

  void OnCreate(int width, int height) override;
  void OnDropItem(int x, int y, const void* dragInfo) override;
  void OnLBtnDown(int x, int y) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  uint32_t GetVendorId() const { return m_vendorId; }

 protected:
  void DrawRowText(const ItemInfo& item, int row) override;
  std::string HoverText(const ItemInfo& item) const override;
  void Refresh() override;
  void TakeDropped(intptr_t) override;

 private:
  void Close(bool buy);

  uint32_t m_vendorId = 0;
};

// The player's own open shop: what is still for sale, and Close.
class UIMerchantItemMyShopWnd : public UIDealListWnd {
 public:
  UIMerchantItemMyShopWnd();
  ~UIMerchantItemMyShopWnd() override = default;

  void OnCreate(int width, int height) override;
  void OnDropItem(int x, int y, const void* dragInfo) override;
  void OnLBtnDown(int x, int y) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  const std::string& GetTitle() const { return m_title; }

 protected:
  std::string HoverText(const ItemInfo& item) const override;
  void PlaceControls() override;
  void Refresh() override;

 private:
  UIStaticText* m_caption = nullptr;  // children
  UIBitmapButton* m_close = nullptr;
  std::string m_title;
};
