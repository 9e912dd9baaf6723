// The base of every item grid: the window's own copy of its items, 32-pixel cells, scrolling, the corner
// resize, the grid hit tests and the base drawing.
#pragma once

#include "session/ItemInfo.h"
#include "ui/UIFrameWnd.h"

#include <cstdint>
#include <vector>

class UIResizeGrip;
class UIScrollBar;

class UIItemListWnd : public UIFrameWnd {
 public:
  // Cells are 32 pixels; the grid starts at x 40 under the 17-pixel title strip, above the 21-pixel bar.
  static constexpr int kCell = 32;
  static constexpr int kGridX = 40;
  static constexpr int kGridY = 17;
  static constexpr int kChrome = 38;  // title strip and button bar

  UIItemListWnd() = default;
  ~UIItemListWnd() override = default;

  // Refuses every drop (the drag ends).
  void OnDropItem(int x, int y, const void* dragInfo) override;
  void StoreInfo() override {}
  void OnCreate(int width, int height) override {}
  void OnDraw() override;
  void OnWheel(int delta) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  // A copy of the item drawn in the cell under the window-local point; an empty item outside the cells.
  ItemInfo GetItemAt(int x, int y) const;
  // The list index of that item (hidden and scrolled-away entries counted), -1 for none; points right of
  // the grid select their row's last cell.
  int GetItemIndexAt(int x, int y) const;
  ItemInfo GetItemByIndex(int n) const;
  void UpdateScrollBar();

  int GetRows() const { return m_rows; }
  int GetColumns() const { return m_columns; }
  int GetFirstRow() const { return m_firstRow; }
  int IsScrollEnabled() const { return m_scrollEnabled; }
  const std::vector<ItemInfo>& GetItems() const { return m_items; }
  UIScrollBar* GetScrollBar() const { return m_scrollBar; }
  UIResizeGrip* GetResizeGrip() const { return m_grip; }

  // A pet egg whose pet is out takes no cell.
  static bool IsHiddenEntry(const ItemInfo& item);
  // The list index of the n-th shown entry (n from 0, hidden entries taking no place) counted from list index
  // first, -1 for none: what a press on the n-th drawn cell or row picks.
  static int ShownEntryIndex(const std::vector<ItemInfo>& items, size_t first, int n);

 protected:
  // The drawing steps of the base, for windows that draw the same grid under their own title.
  void DrawSideBorders(int leftFromY);
  void DrawGridFills();
  void DrawCells();
  void DrawItems();
  // The corner resize of the grid windows: width 248, 280 or 312 and 2 to 6 rows. True when the size changed.
  bool ResizeGrid(int width, int height);
  // The list index of the entry shown in cell n of the view, -1 for none.
  int ListIndexOfCell(int cell) const;
  // Moves the first shown row; the number of rows really moved.
  int ScrollTo(int firstRow);

  int m_drawCounts = 1;
  int m_barVariant = 0;
  UIResizeGrip* m_grip = nullptr;      // a child
  UIScrollBar* m_scrollBar = nullptr;  // a child
  int m_firstRow = 0;
  int m_rows = 0;
  int m_columns = 0;
  int m_scrollEnabled = 0;
  std::vector<ItemInfo> m_items;
};
