// Draggable dialog window: drag with snapping and group moves, default commands and common decorations.
#pragma once

#include "ui/UIWindow.h"

#include <cstdint>

struct ItemInfo;

// An item's display name as a row of pieces in one 256-byte buffer.
struct ItemNameRow {
  static constexpr int kBufferSize = 256;
  // More than a name is ever made of (refine, prefix, crafter, element, strength, name, postfix, slots).
  static constexpr size_t kMaxPieces = 12;
  // The end of each piece (the first starts at 0), held in the row: a row is built for every name drawn.
  struct Ends {
    int at[kMaxPieces] = {};
    size_t count = 0;
    size_t size() const { return count; }
    int operator[](size_t i) const { return at[i]; }
    const int* begin() const { return at; }
    const int* end() const { return at + count; }
  };
  char text[kBufferSize] = {};
  int length = 0;
  Ends ends;
  int specialStart = -1;  // the piece of the crafter's name, -1 for none

  // Appends a piece, cut at the buffer's end on a character boundary.
  void Append(const char* piece, size_t bytes);
  int StartOf(size_t piece) const { return piece == 0 ? 0 : ends[piece - 1]; }
};

class UIFrameWnd : public UIWindow {
 public:
  UIFrameWnd() = default;
  ~UIFrameWnd() override = default;

  bool IsFrameWnd() const override { return true; }
  void Resize(int width, int height) override;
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
  // A title at (x, y) over its shadow one pixel to the lower right (black over white unless given), kept to
  // the title bar of that height up to its first control right of x, or right: moved up where the font's
  // cell needs, cut with "..." where it is too long.
  void DrawTitleText(int x, int y, const char* title, int barHeight, int right, uint32_t color = 0,
                     uint32_t shadow = 0x00FFFFFF);
  static constexpr int kTitleStripHeight = 17;  // the title bar's height in the interface's pictures
  void DrawBgBitmap(int y, const char* name);
  int DrawButtonBar(int variant);
  void DrawItemSlotBg(int x, int y);
  // An item's icon with its count beside (or below) it; the icon alone; the icon of an item id text.
  void DrawItemIcon(int x, int y, const struct ItemInfo& item, int identified, int countBelow);
  void DrawItemIconSmall(int x, int y, const struct ItemInfo& item, int identified);
  void DrawItemIconByName(int x, int y, const char* itemIdText, int identified);
  void AddSysIconButton();

  // An item's full name: refine level, card or forge pieces, base name, slot count and crafter.
  int BuildItemNameSegments(const ItemInfo& item, uint32_t* color, ItemNameRow* row, int extraBreak,
                            int withSlots);
  // On one line; the width drawn.
  int DrawItemName(int x, int y, const ItemInfo& item, uint32_t color, int, int, int withSlots);
  // Into a width, folded onto a second line that ends in "...".
  void DrawItemNameFit(int x, int y, int width, const ItemInfo& item, int, int, int lineHeight);
  void DrawItemNameWithCount(int x, int y, int width, const ItemInfo& item, uint32_t color, int,
                             int lineHeight);
  // The width of that row on one line.
  int GetItemNameWithCountWidth(const ItemInfo& item);
  void AddCloseButton();

  void SetDefaultCommands(int first, int second) { m_defCmd1 = first, m_defCmd2 = second; }
  int GetDefaultCommand1() const { return m_defCmd1; }
  int GetDefaultCommand2() const { return m_defCmd2; }

 protected:
  void BuildItemNameWithCount(const ItemInfo& item, ItemNameRow* row);
  // Where the title bar's room for a title from left ends: at the first control in the bar right of it,
  // else at right.
  int TitleRoomRight(int left, int barHeight, int right) const;

  static constexpr int kTitleX = 18;
  int m_pressX = 0, m_pressY = 0;
  int m_originX = 0, m_originY = 0;
  int m_defCmd1 = ID_DEFAULT;
  int m_defCmd2 = ID_DEFAULT;
};

// A picture of the interface by its name (through the UI image path); null when missing.
class CBitmapRes* LoadUIBitmap(const char* name);
