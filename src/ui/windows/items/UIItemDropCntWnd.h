// The item count dialog: how many of a dragged stack are meant; the count goes into the drag record and the
// drop on to the window (or the ground) that asked.
#pragma once

#include "ui/UIFrameWnd.h"

#include <cstdint>

class UIEditCtrl;
class UIStaticText;
struct DragRecord;

// Where the count dialog hands the count, set by the window the stack was dropped on.
enum ItemCountMode : int {
  ICM_GROUND = 0,
  ICM_PURCHASE = 1,
  ICM_SELL = 2,
  ICM_SHOP_BUY = 3,
  ICM_SHOP_SELL = 4,
  ICM_EXCHANGE = 5,
  ICM_INVENTORY = 6,
  ICM_STORAGE = 7,
  ICM_CART = 8,
  ICM_VENDING_SETUP = 9,
  ICM_VENDING_CART = 10,
  ICM_VENDOR_SHOP = 11,
  ICM_VENDOR_PURCHASE = 12,
  ICM_MAIL = 13,
};

class UIItemDropCntWnd : public UIFrameWnd {
 public:
  static constexpr int kWidth = 182, kHeight = 46;
  static constexpr int kMaxDigits = 6;
  // The largest count the baskets take.
  static constexpr int32_t kBasketLimit = 10000;

  void SetShow(int flag) override;
  void OnCreate(int width, int height) override;
  void OnDraw() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  UIEditCtrl* GetEdit() const { return m_edit; }
  UIStaticText* GetNameLabel() const { return m_name; }
  // A typed count: an optional sign and the leading digits; 0 for anything else.
  static int32_t ReadCount(const char* text);

 protected:
  // The count text, the focus and the name from the drag record.
  void Refill();
  void OnOk();
  // Passes the count to the mode's destination; false when nothing was passed.
  bool PassCount(DragRecord& drag, int32_t count);

  UIEditCtrl* m_edit = nullptr;  // children, owned by the window tree
  UIStaticText* m_name = nullptr;
};
