// The context menu of text rows under the mouse: one choice, reported to its owner window or the mode.
#pragma once

#include "ui/UIFrameWnd.h"

#include <string>
#include <vector>

class UIPopupMenuWnd : public UIFrameWnd {
 public:
  // The owner id of a menu without an owner window: the choice goes to the current mode.
  static constexpr int kNoOwner = 167;

  void Move(int x, int y) override;
  void OnCreate(int, int) override {}
  void OnDraw() override;
  void OnMouseMove(int x, int y) override { OnMouseHover(x, y); }
  void OnMouseHover(int x, int y) override;
  void OnLBtnUp(int x, int y) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  // The half-row under a point of the menu (-1 outside or without rows); a point below the last half-row
  // inside the window counts as the last.
  int HalfRowAt(int x, int y) const;
  int GetOwnerId() const { return m_ownerId; }
  int GetHoverRow() const { return m_hoverRow; }
  const std::vector<std::string>& GetHalfRows() const { return m_rows; }

 private:
  bool IsSeparator(size_t halfRow) const { return m_rows[halfRow] == "-"; }
  void Layout();

  int m_ownerId = kNoOwner;
  int m_hoverRow = -1;
  static constexpr int m_rowHeight = 14;
  std::vector<std::string> m_rows;  // an item takes two half-rows, a separator one
};
