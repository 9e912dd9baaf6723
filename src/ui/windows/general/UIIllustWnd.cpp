// The illustration window: the game mode decides its picture, decorations and place; the window finds the
// picture among the portraits or the card pictures and fits itself to it.
#include "ui/windows/general/UIIllustWnd.h"

#include "app/MsgStr.h"
#include "platform/CodePage.h"
#include "res/BitmapRes.h"
#include "res/Res.h"
#include "ui/UIButtons.h"
#include "ui/UIWindowMgr.h"
#include "ui/windows/GameWndServices.h"

namespace {

// The picture of a full resource name; null without a file. Asked quietly, so that a card picture is not
// reported missing among the portraits.
CBitmapRes* Picture(const std::string& name) {
  const char* path = GetUIImagePath(name.c_str());
  if (!CResMgr::GetInstance().Exists(path)) return nullptr;
  return dynamic_cast<CBitmapRes*>(CResMgr::GetInstance().Get(path));
}

// The same, reported once as missing when there is no such file: the last place a picture is looked for.
CBitmapRes* LastPicture(const std::string& name) {
  return dynamic_cast<CBitmapRes*>(CResMgr::GetInstance().Get(GetUIImagePath(name.c_str())));
}

}  // namespace

void UIIllustWnd::Show(const char* name) {
  const std::string file = name ? name : "";
  m_bitmapName = plat::Cp949("유저인터페이스\\Illust\\") + file;
  CBitmapRes* bitmap = Picture(m_bitmapName);
  if (!bitmap) {
    m_bitmapName = plat::Cp949("유저인터페이스\\cardbmp\\") + file;
    bitmap = LastPicture(m_bitmapName);
  }
  if (bitmap) {
    int height = bitmap->GetHeight();
    if (m_showTitle) {
      const CBitmapRes* bar = LoadUIBitmap(plat::Cp949("유저인터페이스\\basic_interface\\titlebar_left.bmp"));
      height += bar ? bar->GetHeight() : 0;
    }
    if (m_w != bitmap->GetWidth() || m_h != height) Resize(bitmap->GetWidth(), height);
  }
  Invalidate();
}

void UIIllustWnd::OnDestroy() {
  if (m_bitmapName.empty()) return;
  const char* path = GetUIImagePath(m_bitmapName.c_str());
  if (CResMgr::GetInstance().Exists(path)) CResMgr::GetInstance().Release(CResMgr::GetInstance().Get(path));
}

void UIIllustWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  CBitmapRes* bitmap = m_bitmapName.empty() ? nullptr : Picture(m_bitmapName);
  int top = 0;
  if (m_showTitle) top = DrawTitleBar(0, "");
  if (bitmap) DrawBitmap(0, top, bitmap, true);
}

void UIIllustWnd::OnMouseMove(int x, int y) {
  if (m_closable) UIFrameWnd::OnMouseMove(x, y);
}

intptr_t UIIllustWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                              intptr_t val4) {
  switch (message) {
    case UM_ILLUST_SHOW:
      Show(reinterpret_cast<const char*>(val1));
      return 0;
    case UM_SETWNDINFO:
      if (val1 == -1) {
        m_showTitle = m_closable = 0;
        DeleteChildren();
      } else if (val1 == -2) {
        m_showTitle = 1;
      } else {
        auto* close = new UIBitmapButton();
        const std::string base = plat::Cp949("유저인터페이스\\basic_interface\\sys_close");
        close->SetBitmapName((base + "_off.bmp").c_str(), 0);
        close->SetBitmapName((base + "_on.bmp").c_str(), 1);
        close->SetBitmapName((base + "_on.bmp").c_str(), 2);
        close->Create(close->GetUpWidth(), close->GetUpHeight());
        close->Move(m_w - 16, 3);
        close->SetId(ID_CLOSE);
        AddChild(close);
        m_closable = 1;
      }
      Invalidate();
      return 0;
    case UM_COMMAND:
      if (val1 == ID_CLOSE) SendGameMsg(MM_SET_ILLUSTRATION, reinterpret_cast<intptr_t>(""), -1);
      return 0;
    default:
      return m_closable ? UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4)
                        : UIWindow::SendMsg(sender, message, val1, val2, val3, val4);
  }
}
