// The party's three sharing rules (window 53): the form that founds a party with its item rules, and in a
// party the rules as the server reported them, the experience rule changeable by the leader.
#pragma once

#include "ui/UIFrameWnd.h"

#include <cstdint>

class UIRadioButton;
struct UIWndInfo;

class UIPartySettingWnd : public UIFrameWnd {
 public:
  // The heights of the two layouts: in a party, and the founding form.
  static constexpr int kPartyHeight = 245, kFoundingHeight = 180;

  void OnCreate(int width, int height) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void StoreInfo() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  // The choices shown: experience, item pick-up, item distribution (0 or 1; -1 none chosen).
  int GetExpChoice() const { return m_expChoice; }
  int GetPickupChoice() const { return m_pickupChoice; }
  int GetShareChoice() const { return m_shareChoice; }

 private:
  bool InParty() const { return m_h == kPartyHeight; }
  void Choose(UIRadioButton* clicked);
  void SetStates();
  void Confirm();

  UIWndInfo* m_wndInfo = nullptr;  // the window manager's record
  UIRadioButton* m_exp[2] = {};
  UIRadioButton* m_pickup[2] = {};
  UIRadioButton* m_share[2] = {};
  int m_expChoice = 0, m_pickupChoice = 0, m_shareChoice = 0;
  int m_top = 5;
};
