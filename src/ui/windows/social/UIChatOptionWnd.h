// The chat options: thirteen switches saying which kinds of chat lines the battle tab and the battle sub
// window also show, kept in the session and saved under "\ChatOption".
#pragma once

#include "ui/windows/social/UIScrollRowsWnd.h"

class UIChatOptionWnd : public UIScrollRowsWnd {
 public:
  static constexpr int kOptionCount = 13;

  void OnCreate(int width, int height) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnLBtnDblClk(int x, int y) override;
  void OnMouseHover(int x, int y) override;
  void OnMouseMove(int x, int y) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  // The switch row under a point of the window, -1 for none.
  int RowAt(int x, int y) const;
  int GetHoverRow() const { return m_hover; }
  // Writes the thirteen switches as values "0" to "12" under the product key's "\ChatOption".
  static void SaveChatOptions();

 protected:
  int RowCount() const override { return kOptionCount; }

 private:
  void Hover(int x, int y);

  int m_hover = -1;
};
