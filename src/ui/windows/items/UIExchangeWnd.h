// The trade between two players: the own offer on the left, the partner's on the right, and the lock, OK
// and cancel steps that the server confirms.
#pragma once

#include "session/ItemInfo.h"
#include "ui/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <vector>

class UIBitmapButton;
class UIEditCtrl;

class UIExchangeWnd : public UIFrameWnd {
 public:
  // Its own messages.
  enum : int { UM_EXCHANGE_SETPARTNER = 50, UM_EXCHANGE_MYLOCK = 51, UM_EXCHANGE_PARTNERLOCK = 52 };
  static constexpr int ID_EXCHANGE = 164;
  static constexpr int kSlots = 10, kRowPitch = 30;

  void OnCreate(int width, int height) override;
  void OnDraw() override;
  void OnProcess() override;
  void OnDropItem(int x, int y, const void* dragInfo) override;
  void OnRBtnDown(int x, int y) override;
  void OnMouseHover(int x, int y) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  // The item under a window point: the own column left of x 280, the partner's from there; false for none.
  bool HitItem(int x, int y, ItemInfo* out, int* row = nullptr, bool* partner = nullptr) const;

  int IsOwnLocked() const { return m_ownLocked; }
  int IsPartnerLocked() const { return m_partnerLocked; }
  UIEditCtrl* GetMoneyEdit() const { return m_moneyEdit; }
  UIBitmapButton* GetButton(int id) const;
  const std::vector<ItemInfo>& GetOwnItems() const { return m_ownItems; }
  const std::vector<ItemInfo>& GetPartnerItems() const { return m_partnerItems; }
  const std::string& GetPartnerName() const { return m_partnerName; }
  // The partner line of the title strip.
  std::string PartnerLine() const;

 private:
  void PlaceButtons();
  void RetireMoneyEdit();
  void Refresh();
  void DrawColumn(const std::vector<ItemInfo>& items, int x);
  void DrawMoney(int32_t amount, int rightX);

  UIBitmapButton* m_ok = nullptr;  // children
  UIBitmapButton* m_exchange = nullptr;
  UIBitmapButton* m_cancel = nullptr;
  UIEditCtrl* m_moneyEdit = nullptr;  // null once out of use
  int m_ownLocked = 0, m_partnerLocked = 0;
  int m_okSent = 0, m_exchangeSent = 0, m_cancelSent = 0;
  intptr_t m_okWaiting = 0;  // OK pressed while an item offer waited for its answer
  std::vector<ItemInfo> m_ownItems, m_partnerItems;
  std::string m_partnerName;
  int32_t m_partnerId = 0;
  int32_t m_partnerLevel = 0;
};
