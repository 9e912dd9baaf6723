// The cart: its items with the count and weight against their maxima, and the copy of the cart beside the
// vending set-up from which items are put on sale.
#pragma once

#include "ui/windows/items/UIDealListWnd.h"

#include <cstdint>
#include <string>

// The cart window.
class UIMerchantItemWnd : public UIDealListWnd {
 public:
  UIMerchantItemWnd();
  ~UIMerchantItemWnd() override = default;

  void OnCreate(int width, int height) override;
  void OnDropItem(int x, int y, const void* dragInfo) override;
  void OnLBtnDown(int x, int y) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  const std::string& GetStatusText() const { return m_status; }

 protected:
  std::string HoverText(const ItemInfo& item) const override;
  void PlaceControls() override;
  void Refresh() override;
  void TakeDropped(intptr_t) override;

 private:
  void UpdateStatus();

  UIStaticText* m_statusLabel = nullptr;  // children
  UIBitmapButton* m_close = nullptr;
  std::string m_status;
};

// The copy of the cart beside the vending set-up.
class UIMerchantMirrorItemWnd : public UIDealListWnd {
 public:
  UIMerchantMirrorItemWnd();
  ~UIMerchantMirrorItemWnd() override = default;

  void OnCreate(int width, int height) override;
  void OnDropItem(int x, int y, const void* dragInfo) override;
  void OnLBtnDown(int x, int y) override;

 protected:
  std::string HoverText(const ItemInfo& item) const override;
  void Refresh() override;
  void TakeDropped(intptr_t) override;
};
