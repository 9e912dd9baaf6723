// The auction's confirmation box (window 121) for a bid, a buy-now, the end of an auction or a re-bid, and
// the two-entry menu (window 122) that pops up beside a row of the search list.
#pragma once

#include "ui/UIFrameWnd.h"

#include <cstdint>
#include <string>

class UIBitmapButton;
class UIEditCtrl;
class UIIconMenuBar;

class UIAuctionMsgWnd : public UIFrameWnd {
 public:
  enum Mode { kBid = 0, kBuyNow = 1, kEndAuction = 2, kRebid = 3 };
  // Message 34: value 1 the auction id, value 2 the item's display name, value 3 the price.
  static constexpr int UM_AUCTION_SETENTRY = 34;

  void OnCreate(int width, int height) override;
  void OnDraw() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  int GetMode() const { return m_mode; }
  uint32_t GetPrice() const { return m_price; }
  uint32_t GetAuctionId() const { return m_auctionId; }
  const std::string& GetItemName() const { return m_itemName; }
  UIEditCtrl* GetAmountEdit() const { return m_amount; }

 private:
  void PlaceEdit();
  void Confirm();

  UIEditCtrl* m_amount = nullptr;
  int m_mode = kBid;
  uint32_t m_price = 0;
  uint32_t m_auctionId = 0;
  std::string m_itemName;  // at most 27 bytes
};

class UIAuctionMenuWnd : public UIFrameWnd {
 public:
  void Resize(int width, int height) override;
  void Move(int x, int y) override;
  void OnCreate(int width, int height) override;
  void OnDraw() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  UIIconMenuBar* GetMenu() const { return m_menu; }

 private:
  UIIconMenuBar* m_menu = nullptr;
};
