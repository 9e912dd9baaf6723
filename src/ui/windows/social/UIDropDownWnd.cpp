// The drop-down holder: a frame around one list control that takes every message for it and reports the
// chosen row to the list's owner window.
#include "ui/windows/social/UIDropDownWnd.h"

#include "ui/UIListBox.h"

void UIDropDownWnd::OnCreate(int width, int height) {
  m_list = new UIComboListBox();
  m_list->Init(0, 0, width, height, 0);
  AddChild(m_list);
}

void UIDropDownWnd::Resize(int width, int height) {
  UIWindow::Resize(width, height);
  if (!m_list) return;
  m_list->Resize(width, height);
  m_list->Invalidate();
}

void UIDropDownWnd::OnDraw() { ClearSurface(kUIColorKey); }

intptr_t UIDropDownWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                                intptr_t val4) {
  return m_list ? m_list->SendMsg(sender, message, val1, val2, val3, val4) : 0;
}
