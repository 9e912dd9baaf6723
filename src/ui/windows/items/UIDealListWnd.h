// The item lists of shops, baskets, the storage and the cart: a saved record, resizing by whole cells from
// 120 pixels, one-column rows with a selected row, and the right press and hover of the lists.
#pragma once

#include "ui/windows/items/UIItemListWnd.h"

#include <cstdint>
#include <string>

class UIBitmapButton;
class UIStaticText;
struct DragRecord;
struct UIWndInfo;

class UIDealListWnd : public UIItemListWnd {
 public:
  enum : int { kBuyButton = 118, kCancelButton = 119, kCloseButton = 135 };
  // The colour of refusals in the chat window (0x00BBGGRR: red).
  static constexpr uint32_t kRefusalColor = 0x0000FF;

  UIDealListWnd() = default;
  ~UIDealListWnd() override = default;

  void StoreInfo() override;
  void OnDraw() override;
  void OnRBtnDown(int x, int y) override;
  void OnMouseHover(int x, int y) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  int GetSelected() const { return m_selected; }
  UIWndInfo* GetRecord() const { return m_record; }
  int GetBottomArea() const { return m_bottom; }

  // Whether the trade window is open, which makes the shop windows refuse every drop.
  static bool IsTrading();
  // "%s" of an amount with a comma every three digits.
  static std::string Thousands(int64_t amount);

 protected:
  // The height the rows may take: the window without its title strip and bottom area.
  int RowArea() const { return m_h - kGridY - m_bottom; }
  // The grip on the bottom edge or the corner, the scroll bar, and the column and row counts of the size.
  void AddGripAndBar(int width, int height, int gripDirection);
  // The caption at (16, 2).
  UIStaticText* AddCaption(const char* text, int width);
  // A button "유저인터페이스\<name>" with "_a" and "_b".
  UIBitmapButton* AddButton(const char* name, int x, int y, int id);
  // The saved record checked (a rejected one takes its default), the size asked of the own resize rule and
  // the place taken.
  void ApplyRecord(int recordId, UIWndInfo* record);
  // Width 232 to 320 in the steps 248, 280 and 312, height 120 to the maximum in steps of 32; the columns
  // (one for the row lists), rows, grip and scroll bar follow. True when the size changed.
  bool ResizeSteps(int width, int height, int maxHeight);
  // A new selected row: the row under the point; redrawn when it changed.
  void SelectAt(int x, int y);
  // The item of the selected row; an empty item without one.
  ItemInfo SelectedItem() const { return GetItemByIndex(m_selected); }
  // The item in the item detail window, with (1) or without (0) its request to be kept shown.
  void ShowDetail(const ItemInfo& item, int shown);
  // A right press's detail of the item, or, pressed again on the same item, the detail closed.
  void ToggleDetail(const ItemInfo& item);
  // A chat line in the refusal colour.
  static void Refuse(int msgId);
  // The drag record of the game mode; null outside it.
  static DragRecord* Drag();
  // The drop is refused: the drag ends.
  static void CancelDrag();
  // The window of an id gets UM_REFRESHITEM.
  static void RefreshWindow(int windowId);

  // The drawing of the row lists: the frame, the cells, the text column and each shown row.
  void DrawRows();
  // The frame of the grid windows: the base's grid with its icons and counts.
  void DrawGrid();
  // Hooks of the row drawing.
  virtual void DrawUnderCells() {}
  virtual void DrawBeforeRows() {}
  virtual void DrawRowText(const ItemInfo& item, int row);
  virtual void DrawAfterRows() {}
  // The text of the item's help balloon; empty for none.
  virtual std::string HoverText(const ItemInfo& item) const;
  // Moves the controls that follow the size; after every resize request, changed or not.
  virtual void PlaceControls() {}

  UIWndInfo* m_record = nullptr;  // the window manager's
  int m_recordId = -1;
  int m_gripDirection = 7;
  int m_maxHeight = 336;
  bool m_oneColumn = true;
  int m_bottom = 21;  // the bottom area under the rows
  int m_selected = -1;
  bool m_highlight = true;  // the selected row is marked
  int m_nameX = 76;
  std::string m_detailKey;  // the item the last right press showed
};
