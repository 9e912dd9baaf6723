// Scroll bars: range, position and thumb; clicks and thumb drags become scroll messages for the parent.
#pragma once

#include "ui/UIWindow.h"

class UIScrollBar : public UIWindow {
 public:
  UIScrollBar() = default;
  ~UIScrollBar() override = default;

  void Resize(int width, int height) override;
  bool IsScrollTarget() const override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnLBtnDblClk(int x, int y) override;
  void OnMouseMove(int x, int y) override;
  void OnMouseShape(int x, int y) override;
  void OnLBtnUp(int x, int y) override;
  void OnRBtnUp(int x, int y) override;
  void OnWheel(int delta) override;
  virtual int GetThumbLength() const;

  // Orientation 1 vertical, 0 horizontal; the size follows from the length and the thickness.
  void Init(int x, int y, int orientation, int length);
  void SetRange(int maximum, int page, int total);
  // Stored as given: no cut and no redraw.
  void SetPos(int position) { m_pos = position; }
  int GetPos() const { return m_pos; }
  int GetMax() const { return m_max; }
  int GetPage() const { return m_page; }
  int GetTotal() const { return m_total; }
  int IsVertical() const { return m_vertical; }
  int GetButtonLength() const { return m_buttonLen; }
  int GetHoverPart() const { return m_hoverPart; }
  int GetTrack() const { return Length() - 2 * m_buttonLen; }
  int GetThumbOffset() const;
  // -1 outside or without a range; 0 first button, 1 track before the thumb, 2 thumb, 3 track after it,
  // 4 second button.
  int HitPart(int x, int y) const;

 protected:
  int Length() const { return m_vertical ? m_h : m_w; }
  void Press(int x, int y);
  void Send(int message, int value);

  int m_hoverPart = 0;
  int m_max = 0;
  int m_pos = 0;
  int m_vertical = 1;
  int m_pressX = 0, m_pressY = 0;
  int m_dragged = 0;
  int m_total = 0;
  int m_page = 0;
  int m_buttonLen = 13;
  static constexpr int m_thickness = 13;
  int m_minThumb = 1;
};

// The text lists' bar: 10-pixel buttons, drawn with the dialog pictures.
class UIDialogScrollBar : public UIScrollBar {
 public:
  UIDialogScrollBar() { m_buttonLen = 10; }
  void OnDraw() override;
};

// The multi-line editor's and mail list's bar: 9-pixel buttons, light grey.
class UISmallScrollBar : public UIScrollBar {
 public:
  UISmallScrollBar() { m_buttonLen = 9; }
  void OnDraw() override;
};
