// The item lists of shops, baskets, the storage and the cart: a saved record, resizing by whole cells from
// 120 pixels, one-column rows with a selected row, the presses, drops and hover of the lists, and the
// baskets' total with Buy and Cancel.
#pragma once

#include "ui/windows/items/UIItemListWnd.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <list>
#include <string>
#include <utility>

class UIBitmapButton;
class UIStaticText;
struct DragRecord;
struct UIWndInfo;

class UIDealListWnd : public UIItemListWnd {
 public:
  enum : int { kBuyButton = 118, kCancelButton = 119, kCloseButton = 135 };
  // The colour of refusals in the chat window (0x00BBGGRR: red).
  static constexpr uint32_t kRefusalColor = 0x0000FF;

  // The record id names the saved place and size the window takes from UM_SETWNDINFO.
  explicit UIDealListWnd(int recordId);
  ~UIDealListWnd() override = default;

  void StoreInfo() override;
  void OnCreated(int width, int height) override;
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
  static constexpr int kCaptionX = 16;
  // The height the rows may take: the window without its title strip and bottom area.
  int RowArea() const { return m_h - kGridY - m_bottom; }
  // The grip on the bottom edge or the corner, the scroll bar, and the column and row counts of the size.
  void AddGripAndBar(int width, int height, int gripDirection);
  // The caption at (16, 2), at least the width wide, fitted to the title strip once the window is made and
  // whenever it is resized.
  UIStaticText* AddCaption(const char* text, int width);
  void FitCaption();
  // A button "유저인터페이스\<name>" with "_a" and "_b".
  UIBitmapButton* AddButton(const char* name, int x, int y, int id);
  // The saved record checked (a rejected one takes its default), the size asked of the own resize rule and
  // the place taken.
  void ApplyRecord(UIWndInfo* record);
  // Width 232 to 320 in the steps 248, 280 and 312, height 120 to the maximum in steps of 32; the columns
  // (one for the row lists), rows, grip and scroll bar follow. True when the size changed.
  bool ResizeSteps(int width, int height, int maxHeight);
  // A new selected row: the row under the point; redrawn when it changed.
  void SelectAt(int x, int y);
  // The item of the selected row; an empty item without one.
  ItemInfo SelectedItem() const { return GetItemByIndex(m_selected); }
  // How a row's drag names its item to the game mode: the item record, or its name, price and index.
  enum class DragBy { kRecord, kNamePriceIndex };
  // A left press on the rows: the title strip moves the window, the row under the point is selected and the
  // item under it starts a drag with the game message; a press beside the icons drags the selected row's
  // item and shows its detail.
  void PressRow(int x, int y, int dragMsg, DragBy by);
  // A left press on the grid: the title strip moves the window (an empty item); otherwise the item under
  // the point, empty where there is none.
  ItemInfo PressedItem(int x, int y);
  // The rows from a session list (every entry with an index that the filter keeps), redrawn; returns the
  // value of the rows, each count times the price charged.
  int64_t ListItems(const std::list<ItemInfo>& items, const std::function<bool(const ItemInfo&)>& keep = {});
  // The drag record of a drop from one of the sources while no trade is open; otherwise the drag ends and
  // the result is null.
  static const DragRecord* DropFrom(const void* dragInfo, std::initializer_list<int> sources);
  // The dragged item's move asked of the server with the message paired with its source (its index and
  // count); the drag ends.
  static void RequestMove(std::initializer_list<std::pair<int, int>> messageOfSource);
  // The item in the item detail window, with (1) or without (0) its request to be kept shown.
  void ShowDetail(const ItemInfo& item, int shown);
  // A right press's detail of the item, or, pressed again on the same item, the detail closed.
  void ToggleDetail(const ItemInfo& item);
  // The prices of a row as the lists write them: " <charged> <tail>", or " <list> -> <charged> <tail>"
  // where the two differ.
  static std::string PriceText(const ItemInfo& item, const char* tail);
  // The help balloon of a row with its count: "name count 개 price <word>", the list price before the
  // charged one where the two differ.
  static std::string CountedHover(const ItemInfo& item, const char* word);
  // The row's name with its prices right-aligned at the right edge.
  void DrawPricedRow(const ItemInfo& item, int row, const char* tail);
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
  // The drawing of the grid windows (not one column): the base's grid with its icons and counts.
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
  // UM_REFRESHITEM: the rows taken again from the session.
  virtual void Refresh() {}
  // UM_DROPITEM: the dragged item taken after a drop or the count dialog, with the message's first value.
  virtual void TakeDropped(intptr_t) {}

  UIWndInfo* m_record = nullptr;           // the window manager's
  UIStaticText* m_captionLabel = nullptr;  // the window tree's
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

// The baskets of a deal: the chosen items with the total of their prices under them, and Buy (or Sell) and
// Cancel in the bottom right corner.
class UIDealBasketWnd : public UIDealListWnd {
 public:
  explicit UIDealBasketWnd(int recordId);
  ~UIDealBasketWnd() override = default;

  int64_t GetTotal() const { return m_total; }
  const std::string& GetTotalText() const { return m_totalText; }

 protected:
  // The total label with a total of 0, the caption, the grip on the bottom edge with the scroll bar, and the
  // buttons "<firstButton>" (the Buy command) and "btn_cancel".
  void AddBasketControls(int width, int height, const char* caption, int captionWidth,
                         const char* firstButton);
  void PlaceControls() override;
  // The rows from the session's basket and their total.
  void ListBasket(const std::list<ItemInfo>& items);
  void SetTotalText(const std::string& text);
  // The total line of an amount: "Total : <amount with thousands> Tibi".
  virtual std::string TotalText(int64_t total) const;
  // The deal ends: the list window and the basket close and the game mode leaves the shop.
  static void CloseDeal(int listWindow, int basketWindow);

  UIStaticText* m_totalLabel = nullptr;  // children
  UIBitmapButton* m_buy = nullptr;
  UIBitmapButton* m_cancel = nullptr;
  std::string m_totalText;
  int64_t m_total = 0;
};
