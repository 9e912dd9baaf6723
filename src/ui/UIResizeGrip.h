// Small controls inside windows: the resize grip on an edge or corner, the column of picture tabs and the
// radio button.
#pragma once

#include "ui/UIWindow.h"

#include <cstdint>
#include <string>

// Asks its parent for a new size while dragged (UM_RESIZE); applies no limits itself.
class UIResizeGrip : public UIWindow {
 public:
  // Edges and corners a grip drags.
  enum : int { kLeft, kRight, kTop, kBottom, kTopLeft, kTopRight, kBottomLeft, kBottomRight };

  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnMouseMove(int x, int y) override;
  void OnMouseHover(int, int) override {}
  void OnMouseShape(int x, int y) override;
  void OnLBtnUp(int x, int y) override;

  void SetDirection(int direction) { m_direction = direction; }
  int GetDirection() const { return m_direction; }
  // Takes the picture's size; called before Create.
  void SetBitmapName(const char* name);
  // The line along the top and the rest of a grip without a picture.
  void SetColors(uint32_t line, uint32_t background);

 private:
  std::string m_bitmapName;
  int m_pressX = 0, m_pressY = 0;
  int m_direction = kLeft;
  int m_startW = 0, m_startH = 0;
  uint32_t m_lineColor = kUIColorKey;
  uint32_t m_backColor = kUIColorKey;
};

// Tabs stacked from top to bottom, drawn as one picture of the selected tab; reports UM_TAB_SELECTED.
class UITabCtrl : public UIWindow {
 public:
  enum : int { kItemTabs = 0, kCommandTabs = 1, kQuestTabs = 2 };

  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  // UM_SETSTATE selects a tab.
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  // The three item tabs of the inventory and the storage, 20 x 82 at the parent's left edge at y, the first
  // one selected.
  static UITabCtrl* AddItemTabs(UIWindow* parent, int y);

  static constexpr int32_t m_tabCount = 3;
  int32_t m_pictureSet = kItemTabs;
};

// Reports its id on a press; the owner sets the states of its group with UM_SETSTATE.
class UIRadioButton : public UIWindow {
 public:
  static constexpr uint32_t kDisabledCaption = 0x00808080;  // the caption's colour while disabled

  UIRadioButton() { m_id = 149; }
  void OnCreate(int width, int height) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  void SetText(const char* text);
  const std::string& GetText() const { return m_caption; }
  // Where the caption ends, in the parent's coordinates.
  int GetCaptionEnd() const;

  int32_t m_enabled = 1;
  int32_t m_secondLook = 0;  // 1 = the alternative "on" picture

 private:
  static constexpr int kCaptionX = 13;
  void HoldCaption();

  std::string m_caption;
};

// Places a row of radio buttons at y, each at its layout's x or, where the caption before it (in the
// service's font) would reach it, a few pixels after that caption's end. The x after the last caption.
int PlaceRadioRow(UIRadioButton* const* radios, const int* xs, int count, int y);
