// A strip of equal cells over one picture, each lit by its own picture under the mouse; a click picks a cell.
#pragma once

#include "ui/UIWindow.h"

#include <cstdint>
#include <string>
#include <vector>

// Messages of the strip: set-up (value 1 horizontal, 2 count, 3 name), its id, and per cell (numbered from 1)
// the shifted and disabled switches.
enum : int {
  UM_ICONBAR_SETUP = 34,
  UM_ICONBAR_SETID = 102,
  UM_ICONBAR_SHIFT = 105,
  UM_ICONBAR_DISABLE = 106,
};

class UIIconMenuBar : public UIWindow {
 public:
  UIIconMenuBar() = default;
  ~UIIconMenuBar() override = default;

  void Move(int x, int y) override { UIWindow::Move(x, y); }
  void OnDraw() override;
  void OnMouseMove(int x, int y) override { OnMouseHover(x, y); }
  void OnMouseHover(int x, int y) override;
  void OnMouseShape(int x, int y) override;
  void OnLBtnUp(int x, int y) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  void Init(int width, int height, int horizontal, int count, const char* name);
  // The cell under a point, -1 outside the cells.
  int CellAt(int x, int y);
  int GetHovered() const { return m_hovered; }

  int m_ownerWindowId = 167;

 private:
  void Setup(int horizontal, int count, const char* name);

  int m_hovered = -1;
  int m_count = 0;
  int m_cellWidth = 0, m_cellHeight = 0;
  int m_horizontal = 0;
  std::vector<uint8_t> m_shifted;
  std::vector<uint8_t> m_disabled;
  std::string m_baseName;
  std::string m_name;
  std::string m_cellName;  // drawing scratch
};
