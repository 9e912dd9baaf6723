// The status window: the six parameters with their bonuses and raise costs, the derived values, the free
// points and the guild; a parameter is raised by its button. A second page shows two texts of the server.
#pragma once

#include "ui/UIFrameWnd.h"

#include <cstdint>

class UIBitmapButton;
struct UIWndInfo;

class UIStatusWnd : public UIFrameWnd {
 public:
  static constexpr int kWidth = 280, kHeight = 120;
  enum : int { kBase = 134, kClose = 135, kLayout = 136, kFirstRaise = 139 };
  // The window's own message: place the raise buttons anew.
  static constexpr int kPlaceButtons = 35;

  UIStatusWnd() = default;
  ~UIStatusWnd() override = default;

  bool RefreshOnDataChange() const override { return true; }
  void StoreInfo() override;
  void OnCreate(int width, int height) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnLBtnDblClk(int x, int y) override;
  void OnMouseHover(int x, int y) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  int GetPage() const { return m_page; }
  int GetFullHeight() const { return m_fullHeight; }
  UIBitmapButton* GetRaiseButton(int k) const { return k >= 0 && k < 6 ? m_raise[k] : nullptr; }
  // The message of the help balloon over a window-local point of page 0, 0 for none.
  static int BalloonTextAt(int x, int y, int* areaX, int* areaY);

 private:
  void PlaceButtons();
  void DrawParameters();

  int m_page = 0;
  UIBitmapButton* m_raise[6] = {};  // children
  int32_t m_fullHeight = 0;
  UIWndInfo* m_record = nullptr;  // the window manager's
  static constexpr int m_offsetY = 17;
  static constexpr int m_offsetX[2] = {0, 0};
};
