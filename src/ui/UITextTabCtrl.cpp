// A strip of text tabs side by side or one under the other; a click on another tab reports it.
#include "ui/UITextTabCtrl.h"

#include <algorithm>

// Lays out, draws and hit-tests a row or column of tabs that share one length. The sums are done
// along and across the strip, and Horizontal() decides which of the two is x. Init empties the
// strip and sets its style and smallest tab length, so it has to come before AddTab, which
// measures each label and resizes the window. A click changes m_selected and tells the parent,
// while SetSelected changes it silently.
void UITextTabCtrl::Init(int style, int tabLength, int thickness, uint32_t selectedColor, uint32_t color,
                         uint32_t fillColor, UIWindow* /*owner*/) {
  OnCreate(0, 0);
  m_style = style;
  m_tabLength = tabLength;
  m_thickness = thickness;
  m_selectedColor = selectedColor;
  m_color = color;
  m_fillColor = fillColor;
  m_labels.clear();
  m_count = 0;
  m_selected = 0;
  Resize(1, 1);
}

void UITextTabCtrl::AddTab(const char* text) {
  const std::string label = text ? text : "";
  if (std::find(m_labels.begin(), m_labels.end(), label) != m_labels.end()) return;
  m_labels.push_back(label);
  ++m_count;
  // A newly added label puts the choice back on the first tab, so an owner that wants another one
  // calls SetSelected after its last AddTab.
  m_selected = 0;
  const int size = Horizontal() ? GetTextWidth(label.c_str(), 0, 0, 12, 0)
                                : GetVerticalTextHeight(label.c_str(), 0, 0, 12, 0);
  if (m_tabLength < size) m_tabLength = size + 8;
  // Neighbours overlap by one border pixel: three tabs of length 50 need 49 * 3 + 1 = 148 pixels.
  const int along = (m_tabLength - 1) * m_count + 1, across = m_thickness + 1;
  if (Horizontal())
    Resize(along, across);
  else
    Resize(across, along);
}

void UITextTabCtrl::SetSelected(int tab) {
  if (tab < 0 || tab >= m_count || tab == m_selected) return;
  m_selected = tab;
  Invalidate();
}

void UITextTabCtrl::Fill(int along, int across, int length, int thickness, uint32_t color) {
  if (Horizontal())
    FillRect(along, across, length, thickness, color);
  else
    FillRect(across, along, thickness, length, color);
}

void UITextTabCtrl::OnDraw() {
  ClearSurface(kUIColorKey);
  const int L = m_tabLength, T = m_thickness;
  const bool bottomEdge = m_style == 0 || m_style == 1;
  for (int i = 0; i < m_count; ++i) {
    const int p = i * (L - 1);
    // Tabs that are not chosen are one pixel thinner; styles 0 and 1 lose that pixel at the near
    // side through e, styles 2 and 3 at the far side.
    const int r = (i == m_selected) ? 0 : 1;
    const int e = bottomEdge ? r : 0;
    const int base = bottomEdge ? T - 2 : 0, inner = bottomEdge ? T - 2 : 1, opening = bottomEdge ? T : 0;
    Fill(p + 1, e + 1, L - 2, T - r - 2, m_fillColor);
    if (Horizontal())
      DrawBox(p, e, L, T - r, m_color);
    else
      DrawBox(e, p, T - r, L, m_color);
    Fill(p, base, L, 2, m_color);
    Fill(p + 1, inner, L - 2, 2, m_fillColor);
    const std::string& label = m_labels[static_cast<size_t>(i)];
    const char* text = label.c_str();
    const int n = static_cast<int>(label.size());
    if (i == m_selected) Fill(p + 1, opening, L - 2, 1, m_fillColor);
    if (Horizontal()) {
      const int x = p + (L - GetTextWidth(text, n, 0, 12, 0)) / 2, y = (T - 12) / 2 + 1;
      if (i == m_selected) {
        DrawTextShadow(x, y, text, n, m_selectedColor, 0xE0E0E0, 0, 12);
      } else {
        // DrawTextTagged writes the last tag's colour back, so it gets a copy; otherwise a tag in
        // one label would recolour the strip.
        uint32_t color = m_color;
        DrawTextTagged(x, y, text, n, &color, 0, 12);
      }
    } else {
      const int y = p + (L - GetVerticalTextHeight(text, n, 0, 12, 0)) / 2, x = (T - 12) / 2 + 1;
      if (i == m_selected) {
        DrawTextVertical(x + 1, y + 1, text, n, 0, 12, 0xE0E0E0);
        DrawTextVertical(x, y, text, n, 0, 12, m_selectedColor);
      } else {
        DrawTextVertical(x, y, text, n, 0, 12, m_color);
      }
    }
  }
}

void UITextTabCtrl::OnLBtnDown(int x, int y) {
  const int along = Horizontal() ? x : y, across = Horizontal() ? y : x;
  if (across <= 0 || across >= m_thickness || m_tabLength <= 0) return;
  if (along <= 0) return;
  // Neighbouring tabs share their border pixel, so a tab starts every length - 1 pixels; the shared seam
  // belongs to the tab that starts there.
  const int step = m_tabLength > 1 ? m_tabLength - 1 : 1;
  const int tab = along / step;
  // The strip's closing border pixel divides to m_count: with two tabs of length 50, pixel 98
  // gives tab 2, which does not exist.
  if (tab == m_selected || tab >= m_count) return;
  m_selected = tab;
  if (m_parent) m_parent->SendMsg(this, UM_TAB_SELECTED, tab, 0, 0, 0);
  Invalidate();
}
