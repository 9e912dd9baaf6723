// Draggable dialog window: drag with snapping and group moves, default commands and common decorations.
#pragma once

#include "ui/UIWindow.h"

class UIFrameWnd : public UIWindow {
 public:
  UIFrameWnd() = default;
  ~UIFrameWnd() override = default;

  bool IsFrameWnd() const override { return true; }
  void Move(int x, int y) override;
  void SaveDragOrigin() override;
  void MoveByDelta(int dx, int dy) override;
  void OnLBtnDown(int x, int y) override;
  void OnMouseMove(int x, int y) override;
  void OnMouseHover(int x, int y) override {}
  void OnLBtnUp(int x, int y) override;
  void OnMoved() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  // Decorations drawn on the own surface; missing pictures are skipped.
  void DrawSysBoxFrame(int x, int y, int width, int height);
  int DrawTitleBar(int icon, const char* title);
  void DrawBgBitmap(int y, const char* name);
  int DrawButtonBar(int variant);
  void DrawItemSlotBg(int x, int y);
  // An item's icon with its count beside (or below) it; the icon alone; the icon of an item id text.
  void DrawItemIcon(int x, int y, const struct ItemInfo& item, int identified, int countBelow);
  void DrawItemIconSmall(int x, int y, const struct ItemInfo& item, int identified);
  void DrawItemIconByName(int x, int y, const char* itemIdText, int identified);
  void AddSysIconButton();
  void AddCloseButton();

  void SetDefaultCommands(int first, int second) { m_defCmd1 = first, m_defCmd2 = second; }
  int GetDefaultCommand1() const { return m_defCmd1; }
  int GetDefaultCommand2() const { return m_defCmd2; }

 protected:
  int m_pressX = 0, m_pressY = 0;
  int m_originX = 0, m_originY = 0;
  int m_defCmd1 = ID_DEFAULT;
  int m_defCmd2 = ID_DEFAULT;
};

// A picture of the interface by its name (through the UI image path); null when missing.
class CBitmapRes* LoadUIBitmap(const char* name);
