// Shopping at an NPC: the shop's list (what it sells, or what the player can sell to it) and the purchase
// basket with its total, Buy and Cancel; the same two windows serve the cash shop.
#pragma once

#include "ui/windows/items/UIDealListWnd.h"

#include <cstdint>
#include <string>

class UICheckBox;
class UIEditCtrl;

// The currency of the shop windows: its word, its one-letter marker and the total line.
struct ShopCurrency {
  const char* word;
  const char* marker;
  // "Total : %s <word>" of an amount with its thousands.
  std::string Total(int64_t amount) const;
  // The cash shop flag with the configured service type and the login's account kind.
  static ShopCurrency Of(bool cashShop);
};

class UIItemShopWnd : public UIDealListWnd {
 public:
  enum : int { kDragAllBox = 147 };
  static constexpr int kBottomArea = 29, kTotalsLine = 20;

  UIItemShopWnd();
  ~UIItemShopWnd() override = default;

  void OnCreate(int width, int height) override;
  void OnDropItem(int x, int y, const void* dragInfo) override;
  void OnLBtnDown(int x, int y) override;
  void OnLBtnDblClk(int x, int y) override;
  void OnRBtnDown(int x, int y) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  bool IsSellMode() const { return m_sellMode; }
  bool IsCashShop() const { return m_cashShop; }
  UICheckBox* GetDragAllBox() const { return m_dragAllBox; }
  const std::string& GetTitle() const { return m_title; }

 protected:
  void DrawBeforeRows() override;
  void DrawRowText(const ItemInfo& item, int row) override;
  void DrawAfterRows() override;
  std::string HoverText(const ItemInfo& item) const override;
  void PlaceControls() override;
  void Refresh() override;
  // The item dragged back from the basket (from the sale basket with a non-zero value).
  void TakeDropped(intptr_t fromSellBasket) override;

 private:
  void SetMode(bool sellMode, bool cashShop);

  UIStaticText* m_caption = nullptr;  // children
  UICheckBox* m_dragAllBox = nullptr;
  std::string m_title;
  bool m_sellMode = false;
  bool m_cashShop = false;
};

class UIItemPurchaseWnd : public UIDealBasketWnd {
 public:
  enum : int { kFreeCashEnter = 205 };
  static constexpr int kFreeCashBytes = 9;

  UIItemPurchaseWnd();
  ~UIItemPurchaseWnd() override = default;

  void OnCreate(int width, int height) override;
  void OnDropItem(int x, int y, const void* dragInfo) override;
  void OnLBtnDown(int x, int y) override;
  void OnRBtnDown(int x, int y) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  bool IsCashShop() const { return m_cashShop; }
  UIEditCtrl* GetFreeCashEdit() const { return m_freeCash; }

  // Whether the item type is one of the equipment kinds bought one at a time.
  static bool IsEquipType(int32_t type);

 protected:
  void DrawUnderCells() override;
  void DrawRowText(const ItemInfo& item, int row) override;
  void DrawAfterRows() override;
  std::string HoverText(const ItemInfo& item) const override;
  void PlaceControls() override;
  void Refresh() override;
  void TakeDropped(intptr_t) override;
  std::string TotalText(int64_t total) const override;

 private:
  void Buy();
  void BuyWithCash();
  // The free-cash edit's number clamped to 0 ... the free-cash balance and to the limit, written back.
  int32_t ClampFreeCash(int64_t limit);
  void Close();
  // Where the free-cash box starts: its column, or past its label where our font draws the label wider.
  int FreeCashBoxX() const;

  UIEditCtrl* m_freeCash = nullptr;  // child
  bool m_cashShop = false;
};
