// The map loading screen's progress bar; it also chooses the loading picture drawn behind every window.
#include "ui/windows/UILoadingWnd.h"

#include "app/ClientInfo.h"
#include "app/MsgStr.h"
#include "platform/CodePage.h"
#include "res/BitmapRes.h"
#include "res/Res.h"
#include "session/Session.h"
#include "ui/SkinMgr.h"
#include "ui/UIGauge.h"
#include "ui/UIWindowMgr.h"

#include <cstdlib>

namespace {
// Walks the configured pictures from one map load to the next.
uint32_t g_loadingCounter = 0;
}  // namespace

std::string ChooseLoadingPicture(const std::vector<std::string>& pictures, bool random, uint32_t* counter) {
  const std::string fallback = plat::Cp949("유저인터페이스\\loading00.jpg");
  if (pictures.empty()) return fallback;
  if (random) return pictures[static_cast<size_t>(std::rand()) % pictures.size()];
  if (*counter < pictures.size()) return pictures[(*counter)++];
  *counter = 0;
  return fallback;
}

void UILoadingWnd::OnCreate(int w, int h) {
  m_bar = new UIProgressBar();
  m_bar->Create(w, h);
  m_bar->Move(0, 0);
  GrowTo(w, m_bar->GetHeight());  // the bar may have grown to hold its percentage in the service's font
  int r = 0, g = 0, b = 0;
  g_skinMgr.GetSkinColor(22, 2, &r, &g, &b);
  m_bar->m_barRed = r, m_bar->m_barGreen = g, m_bar->m_barBlue = b;
  m_bar->SetValue(0.0f);
  AddChild(m_bar);
  const std::string name =
      ChooseLoadingPicture(GetLoadingImages(), g_session.m_isRandomLoadingScreen != 0, &g_loadingCounter);
  g_windowMgr.SetWallpaper(
      dynamic_cast<const CBitmapRes*>(CResMgr::GetInstance().Get(GetUIImagePath(name.c_str()))));
}

intptr_t UILoadingWnd::SendMsg(UIWindow*, int message, intptr_t v1, intptr_t, intptr_t, intptr_t) {
  if (message == UM_LOADING_PROGRESS && m_bar) {
    m_bar->SetValue(static_cast<float>(v1));
    Invalidate();
  }
  return 0;
}
