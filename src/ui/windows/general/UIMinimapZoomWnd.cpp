// The two small buttons beside the minimap that change its zoom factor, kept by the window manager (1 to 4).
#include "ui/windows/general/UIMinimapZoomWnd.h"

#include "platform/CodePage.h"
#include "ui/UIButtons.h"
#include "ui/UIWindowMgr.h"

#include <string>

namespace {

// Builds a plus and a minus button from bitmap pairs and turns their commands into changes of
// g_windowMgr.m_minimapZoom, which SendMsg writes straight through a reference and holds between
// kMinZoom and kMaxZoom.
void AddZoomButton(UIWindow* parent, const char* name, int y, int id) {
  const std::string stem = plat::Cp949("유저인터페이스\\map\\map_") + std::string(name);
  auto* b = new UIBitmapButton();
  b->SetBitmapName((stem + "0.bmp").c_str(), 0);
  b->SetBitmapName((stem + "1.bmp").c_str(), 1);
  b->SetBitmapName((stem + "1.bmp").c_str(), 2);
  b->Create(b->GetUpWidth(), b->GetUpHeight());
  b->Move(0, y);
  b->SetId(id);
  parent->AddChild(b);
}

}  // namespace

void UIMinimapZoomWnd::OnCreate(int, int) {
  AddZoomButton(this, "plus", 0, kPlus);
  AddZoomButton(this, "minus", 12, kMinus);
}

intptr_t UIMinimapZoomWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                                   intptr_t val4) {
  if (message != UM_COMMAND) return UIWindow::SendMsg(sender, message, val1, val2, val3, val4);
  float& zoom = g_windowMgr.m_minimapZoom;
  if (val1 == kPlus) {
    // The factor is 1 + 1.3333334 / 4, about 4/3, which undoes the minus step of 3/4. From 1 the
    // zoom goes to 1.33, 1.78, 2.37, 3.16 and then 4.21, held to 4.
    zoom = zoom + zoom * 1.3333334f * 0.25f;
    if (zoom > kMaxZoom) zoom = kMaxZoom;
  } else if (val1 == kMinus) {
    zoom = zoom - zoom * 0.25f;
    if (zoom < kMinZoom) zoom = kMinZoom;
  }
  return 0;
}
