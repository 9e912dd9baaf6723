// Row lists with a vertical scroll bar: choice lists, the drop-down list, the text viewer and the server
// list.
#pragma once

#include "ui/UIWindow.h"

#include <string>
#include <vector>

class UIScrollBar;
class UIBalloonText;

enum : int { UM_LIST_SELECTROW = 40 };  // private: select value 1 and scroll it into view

class UIListBox : public UIWindow {
 public:
  UIListBox() = default;
  ~UIListBox() override = default;

  void Resize(int width, int height) override;
  void OnCreate(int width, int height) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnLBtnDblClk(int x, int y) override;
  void OnWheel(int delta) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;
  virtual void Init(int x, int y, int width, int height, int transparent);
  virtual void AddRow(const char* text);
  virtual void Clear();
  virtual void UpdateScrollBars();

  int GetVisibleRows() const { return m_rowHeight > 0 ? m_h / m_rowHeight : 0; }
  int GetCount() const { return static_cast<int>(m_rows.size()); }
  // The row under a point of the list, -1 outside or past the last row.
  int RowAt(int x, int y) const;
  UIScrollBar* GetVBar() const { return m_vBar; }
  UIScrollBar* GetHBar() const { return m_hBar; }
  // The back colour from the skin's colour chip at (x, y).
  void SetSkinBackColor(int chipX, int chipY);

  int m_backRed = 255, m_backGreen = 255, m_backBlue = 255;
  std::vector<std::string> m_rows;
  int m_selected = 0;
  int m_first = 0;
  int m_hOffset = 0;
  int m_widest = 0;
  int m_scrollShown = 0;
  int m_spareRows = 0;
  int m_transparent = 0;
  int m_rowHeight = 16;

 protected:
  // Takes the two bars as children: the vertical one along the right edge, the horizontal one along the
  // bottom, each the bar inset in from the edge.
  void AddBars(UIScrollBar* vertical, UIScrollBar* horizontal, int width, int height);
  void PlaceBars(int width, int height);
  int ScrollTo(int first);
  int HScrollTo(int offset);
  int MaxFirst() const;
  void Widen(const char* text);
  // The transparent key over the parent, or the back colour.
  void ClearBack();
  // One row in the colour-tag drawing; the colour carries on to the next row.
  void DrawRow(int x, int y, const std::string& text, uint32_t* color);
  // Scrolls one row so that the selection is in view after a key moved it.
  void FollowSelection();

  UIScrollBar* m_vBar = nullptr;
  UIScrollBar* m_hBar = nullptr;
  int m_barInset = 13;
};

// The drop-down list of a combo box, open in its own window; reports the row to its owner window.
class UIComboListBox : public UIListBox {
 public:
  void Resize(int width, int height) override;
  void OnDraw() override;
  void OnLBtnDown(int, int) override {}
  void OnLBtnDblClk(int, int) override {}
  void OnMouseMove(int x, int y) override;
  void OnLBtnUp(int x, int y) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;
  void UpdateScrollBars() override;

  int m_ownerWindowId = 167;

 private:
  void Report(int row);
};

// Wrapped, colour-tagged text of message boxes, dialogues and descriptions.
class UITextViewer : public UIListBox {
 public:
  UITextViewer();
  void OnDraw() override;
  void OnLBtnDown(int, int) override {}
  void OnLBtnDblClk(int, int) override {}
  void OnLBtnUp(int, int) override {}
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  uint8_t m_outline = 0;

 private:
  // Where the rows' text starts.
  static constexpr int kTextLeft = 3;
  // Adds a row, or several when the line is wider than the viewer.
  void AddFittingRows(const std::string& line);
};

// A list whose rows may each carry a balloon text, shown while the mouse rests on the row: the service,
// sub-service and server lists of the login.
class UITooltipListBox : public UIListBox {
 public:
  ~UITooltipListBox() override;
  void OnMouseHover(int x, int y) override;

  std::vector<std::string> m_balloonTexts;
  UIBalloonText* GetBalloon() const { return m_balloon; }

 private:
  void DropBalloon();
  UIBalloonText* m_balloon = nullptr;  // owned by the window manager
};
