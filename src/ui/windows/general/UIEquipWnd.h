// The equipment window: the ten worn slots and the ammunition around a picture of the character; window 10
// shows the player's own (worn by drop, taken off by double click), window 146 another player's.
#pragma once

#include "session/ItemInfo.h"
#include "ui/UIFrameWnd.h"

#include <cstdint>

class UIBitmapButton;
class UICheckBox;
struct UIWndInfo;

class UIEquipWnd : public UIFrameWnd {
 public:
  static constexpr int kWidth = 280, kHeight = 147;
  enum : int { kBase = 134, kClose = 135, kLayout = 136, kPublic = 147, kRelease = 182, kCart = 183 };
  // The ammunition slot.
  static constexpr int kAmmoSlot = 15;

  // viewing: 0 for the own equipment (window 10), 1 for another player's (window 146).
  explicit UIEquipWnd(int viewing);
  ~UIEquipWnd() override = default;

  bool RefreshOnDataChange() const override { return true; }
  void Move(int x, int y) override { UIFrameWnd::Move(x, y); }
  void OnDropItem(int x, int y, const void* dragInfo) override;
  void StoreInfo() override;
  void OnCreate(int width, int height) override;
  void OnProcess() override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnLBtnDblClk(int x, int y) override;
  void OnMouseMove(int x, int y) override;
  void OnMouseHover(int x, int y) override;
  void OnLBtnUp(int x, int y) override { UIFrameWnd::OnLBtnUp(x, y); }
  void OnRBtnDown(int x, int y) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  // The slot under a window-local point (0 to 9, 15 the ammunition), -1 for none.
  int SlotAt(int x, int y) const;
  // The item in a slot: the player's own, or the viewed player's for window 146.
  ItemInfo SlotItem(int slot) const;
  int IsViewing() const { return m_viewing; }
  int GetHighlight(int i) const { return i >= 0 && i < 3 ? m_highlight[i] : -1; }
  int GetFullHeight() const { return m_fullHeight; }
  UIBitmapButton* GetReleaseButton() const { return m_release; }
  UIBitmapButton* GetCartButton() const { return m_cart; }
  UICheckBox* GetPublicBox() const { return m_public; }

 private:
  void PlaceButtons();
  void Release();
  void DrawCharacter();
  void DrawSlots();

  int m_viewing;
  int32_t m_highlight[3] = {-1, -1, -1};
  int32_t m_fullHeight = 0;
  UIWndInfo* m_record = nullptr;        // the window manager's (window 10 only)
  UIBitmapButton* m_release = nullptr;  // children (window 10 only)
  UIBitmapButton* m_cart = nullptr;
  uint32_t m_animStart = 0;
  int m_extraHeight = 0;
  UICheckBox* m_public = nullptr;
};
