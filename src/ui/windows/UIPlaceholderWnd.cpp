// A plain frame window that stands for a window class by id until that class is built.
#include "ui/windows/UIPlaceholderWnd.h"

#include "platform/CodePage.h"
#include "ui/UIButtons.h"
#include "ui/UIWindowMgr.h"
#include "ui/UIWndInfo.h"

// Shows a titled frame with a close control and keeps its rectangle in a record that it borrows.
// SendMsg takes the record and applies it to the window, rebuilding the children if the size
// differs, and StoreInfo later writes the rectangle back. Until a record arrives StoreInfo does
// nothing, and a negative record id refuses one.
UIPlaceholderWnd::UIPlaceholderWnd(const char* className, int recordId)
    : m_className(className ? className : ""), m_recordId(recordId) {}

void UIPlaceholderWnd::OnCreate(int width, int height) {
  if (width < 40 || height < 20) return;
  if (LoadUIBitmap(plat::Cp949("유저인터페이스\\basic_interface\\sys_close_off.bmp"))) {
    AddCloseButton();
    return;
  }
  // Without the interface pictures: a plain close box drawn by the window.
  auto* close = new UIHitButton();
  close->Create(12, 12);
  close->Move(width - 15, 3);
  close->SetId(ID_CLOSE);
  AddChild(close);
}

void UIPlaceholderWnd::OnDraw() {
  ClearSurface(0x00E8E0D8);
  DrawBox(0, 0, m_w, m_h, 0x00806050);
  FillRect(1, 1, m_w - 2, 16, 0x00C8A080);
  DrawText(6, 2, (m_title.empty() ? m_className : m_title).c_str(), 0, 0, 12, 0x00000000);
  for (UIWindow* c : m_children) {
    // Only the plain close box needs drawing here; the cast passes over a picture button with the
    // same id.
    if (c->GetId() != ID_CLOSE || !dynamic_cast<UIHitButton*>(c)) continue;
    const int x = c->GetX(), y = c->GetY();
    DrawBox(x, y, 12, 12, 0x00403020);
    // Two diagonals of six pixels form the cross: i = 3 marks columns 3 and 8, i = 8 marks columns
    // 8 and 3.
    for (int i = 3; i < 9; ++i) {
      FillRect(x + i, y + i, 1, 1, 0x00403020);
      FillRect(x + 11 - i, y + i, 1, 1, 0x00403020);
    }
  }
}

void UIPlaceholderWnd::StoreInfo() {
  if (!m_record) return;
  m_record->x = m_x;
  m_record->y = m_y;
  m_record->w = m_w;
  m_record->h = m_h;
}

intptr_t UIPlaceholderWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                                   intptr_t val4) {
  if (message == UM_SETWNDINFO || (message == 53 && m_recordId == WI_CHATROOM)) {
    if (val1 == 0 || val1 == -1 || m_recordId < 0) return 0;
    m_record = reinterpret_cast<UIWndInfo*>(val1);
    ApplyWndInfo(m_recordId, m_record, g_windowMgr.GetRendererWidth(), g_windowMgr.GetRendererHeight());
    if (m_record->w != m_w || m_record->h != m_h) {
      // The manager must drop its references to the children before they are deleted, or it would
      // keep dangling pointers.
      for (UIWindow* c : m_children) g_windowMgr.ForgetWindow(c);
      DeleteChildren();
      Create(m_record->w, m_record->h);
    }
    UIWindow::Move(m_record->x, m_record->y);
    g_windowMgr.RegisterSnapRect(this);
    return 0;
  }
  if (message == UM_COMMAND && val1 == ID_CLOSE) {
    // Deleting by id comes first; if the manager reports no such window, this object is queued
    // instead. No member is used after either call.
    if (!g_windowMgr.DeleteWindow(m_id)) g_windowMgr.PostDelete(this);
    return 0;
  }
  return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
}
