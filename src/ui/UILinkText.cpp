// Clickable texts and bitmap buttons that report left and right clicks separately.
#include "ui/UILinkText.h"

#include "ui/UIWindowMgr.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kTradeWindowId = 31;

}  // namespace

void UILinkText::Init(const char* text, uint32_t color, int fontKind, int fontHeight, int outline) {
  m_caption = m_shown = text ? text : "";
  m_color = m_normalColor = m_hoverColor = color;
  m_fontKind = fontKind;
  m_fontHeight = fontHeight;
  m_outline = static_cast<uint8_t>(outline != 0);
  int w = fontHeight * static_cast<int>(m_caption.size()) / 2 + 6 - (m_outline ? 0 : 4);
  int h = fontHeight + 2;
  Resize(w, h);
  // The estimate is for the font the windows were laid out for: the service's font may be wider or
  // taller, and the text is drawn one pixel in.
  w = std::max(w, GetTextWidth(m_caption.c_str(), 0, fontKind, fontHeight, m_outline) + 2);
  h = std::max(h, GetLineHeight(m_caption.c_str(), fontKind, fontHeight) + 2);
  Resize(w, h);
  OnCreate(w, h);
  OnCreated(w, h);
}

void UILinkText::FitWidth(int maxWidth, int height) {
  if (m_caption.empty()) {
    // An empty caption shows nothing: a label reused for another row (a mail without a sender or title)
    // must not keep the text it showed before.
    if (!m_shown.empty()) {
      m_shown.clear();
      Invalidate();
    }
    return;
  }
  m_shown = m_caption;
  const int width = GetTextWidth(m_caption.c_str(), 0, m_fontKind, m_fontHeight, m_outline) + 2;
  Resize(width, std::max(m_fontHeight, GetLineHeight(m_caption.c_str(), m_fontKind, m_fontHeight)) + 2);
  if (maxWidth < width) {
    // The text is drawn one pixel in, and keeps a pixel to the right edge.
    m_shown = FitText(m_caption.c_str(), maxWidth - 2, m_fontKind, m_fontHeight, m_outline);
    Resize(maxWidth, std::max(height, GetLineHeight(m_caption.c_str(), m_fontKind, m_fontHeight) + 2));
  }
}

void UILinkText::Notify(int message) {
  if (m_parent) m_parent->SendMsg(this, message, m_id, m_value, 0, 0);
}

void UILinkText::OnDraw() {
  ClearSurface(kUIColorKey);
  if (m_parent) m_parent->Invalidate();
  if (m_outline)
    DrawTextOutline(1, 1, m_shown.c_str(), 0, m_color, m_outlineColor, m_fontKind, m_fontHeight, 1);
  else
    DrawText(1, 1, m_shown.c_str(), 0, m_fontKind, m_fontHeight, m_color);
}

void UILinkText::OnMouseMove(int x, int y) {
  if (m_disabled) return;
  const bool inside = Inside(x, y);
  const bool held = g_windowMgr.GetCapture() == this;
  const int state = inside ? (held ? 2 : 1) : 0;
  m_color = inside ? m_hoverColor : m_normalColor;
  if (state == m_state) return;
  m_state = state;
  Invalidate();
}

void UILinkText::OnMouseHover(int x, int y) {
  if (m_disabled) return;
  if (m_parent) m_parent->OnMouseHover(x + m_x, y + m_y);
  UITextButton::OnMouseHover(x, y);
}

void UILinkText::OnLBtnUp(int x, int y) {
  if (m_disabled || g_windowMgr.GetCapture() != this) return;
  const bool inside = Inside(x, y);
  m_state = inside ? 1 : 0;
  if (inside) Notify(UM_LINK_LCLICK);
  Invalidate();
  g_windowMgr.ReleaseCapture();
}

void UILinkText::OnRBtnDown(int, int) {
  if (m_disabled) return;
  Notify(UM_LINK_RCLICK);
  Invalidate();
}

void UILinkText::OnRBtnUp(int x, int y) {
  if (m_disabled || g_windowMgr.GetCapture() != this) return;
  const bool inside = Inside(x, y);
  m_state = inside ? 1 : 0;
  if (inside) Notify(UM_LINK_RCLICK);
  Invalidate();
  g_windowMgr.ReleaseCapture();
}

void UIClickBitmapButton::Release(int x, int y, int message) {
  if (m_disabled || g_windowMgr.GetCapture() != this) return;
  const bool inside = Inside(x, y);
  m_state = inside ? 1 : 0;
  if (inside && m_parent) m_parent->SendMsg(this, message, m_id, 0, 0, 0);
  Invalidate();
  g_windowMgr.ReleaseCapture();
}

void UIClickBitmapButton::OnLBtnUp(int x, int y) { Release(x, y, UM_CLICKBUTTON_LCLICK); }

void UIClickBitmapButton::OnRBtnUp(int x, int y) { Release(x, y, UM_CLICKBUTTON_RCLICK); }

void UIClickBitmapButton::OnRBtnDown(int, int) {
  if (m_disabled) return;
  if (m_parent) m_parent->SendMsg(this, UM_CLICKBUTTON_RCLICK, m_id, 0, 0, 0);
  Invalidate();
}

void UIClickBitmapButton::OnDropItem(int x, int y, const void* dragInfo) {
  if (g_windowMgr.FindWindow(kTradeWindowId) || !m_parent) {
    UIWindow::OnDropItem(x, y, dragInfo);
    return;
  }
  m_parent->OnDropItem(x, y, dragInfo);
}
