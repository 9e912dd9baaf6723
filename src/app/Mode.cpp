// Base of the login and game modes: the frame loop, sub-modes and mode messages.
#include "app/Mode.h"

#include "app/ClientInfo.h"
#include "app/ErrorMsg.h"
#include "app/Globals.h"
#include "app/MainWindow.h"
#include "app/ModeDraw.h"
#include "app/ModeMgr.h"
#include "app/Mouse.h"
#include "app/ScreenShot.h"
#include "app/Sound.h"
#include "gfx/3dDevice.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/HostPath.h"
#include "platform/TextInput.h"
#include "res/ActRes.h"
#include "res/BitmapRes.h"
#include "res/Res.h"
#include "res/SprRes.h"
#include "session/Session.h"
#include "session/TextRules.h"
#include "ui/UIButtons.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"

#include <algorithm>
#include <string>

namespace {
constexpr uint32_t kCursorColor = 0xFAFFFFFFu;
constexpr uint32_t kBalloonHoldMs = 100;
constexpr uint32_t kBalloonBoxColor = 0x88000000u;  // translucent black
constexpr int kBalloonLineBytes = 35;
// The screenshot numbers of the run.
CScreenShot g_screenShots;
}  // namespace

CMode::CMode() : m_fade(std::make_unique<CModeFade>()) {
  uint32_t now = plat::TimeMs();
  m_helpBalloonTime = now;
  m_cursorStartTime = now;
}

// The window manager owns the balloon, so it is posted for deletion rather than deleted, and the
// manager must still exist here.
CMode::~CMode() { CloseHelpBalloon(); }

int CMode::Run() { return 0; }
void CMode::OnInit(const char*) {}
void CMode::OnExit() {}
void CMode::OnUpdate() {}
void CMode::OnUpdateEx(int) {}
void CMode::OnChangeState(int) {}

int CMode::ParseChatLine(const char*, int& kind, ChatArgs&) {
  kind = 3;
  return -1;
}

intptr_t CMode::SendMsg(int message, intptr_t, intptr_t, intptr_t) {
  switch (message) {
    case MM_QUIT:
      // Clearing the flag ends only this mode's loop, after the current frame, so the mode manager
      // is told to stop as well.
      m_loopFlag = 0;
      OpenQuitWebPage();
      g_modeMgr.StopRunning();
      break;
    case MM_SCREENSHOT:
      // Only notes the request; TakeScreenShot carries it out at the end of a frame, when the
      // picture is complete.
      m_screenShotRequest = 1;
      break;
    default:
      break;
  }
  return 0;
}

int CMode::RunFrameLoop(bool sleepPerFrame) {
  while (m_loopFlag == 1 && !g_quit) {
    // While a modal box is open the request stays pending; if several are made meanwhile, the last
    // one counts.
    if (!g_windowMgr.IsModalOpen() && m_nextSubMode != -1) {
      m_subMode = m_nextSubMode;
      m_subModeCount = 0;
      // Cleared before OnChangeState, so that a further sub-mode requested inside that call is
      // kept for the next frame instead of being wiped.
      m_nextSubMode = -1;
      OnChangeState(m_subMode);
    }
    ShowQueuedErrorMsgs();  // the boxes other threads raised
    OnUpdate();
    if (sleepPerFrame)
      plat::SleepMs(1);
    else
      ++m_subModeCount;
  }
  FadeOut(0);  // both modes end with a plain fade
  return 1;
}

int CMode::DrawActFrame(float x, float y, const CActRes* act, const CSprRes* spr, int action, int frame,
                        float scale, float rot, uint32_t color) {
  // The leading :: picks the free function; without it the call would find this method again and
  // recurse without end.
  return ::DrawActFrame(x, y, act, spr, action, frame, scale, rot, color);
}

void CMode::DrawCursor() {
  CResMgr& res = CResMgr::GetInstance();
  const CActRes* act = dynamic_cast<CActRes*>(res.Get("cursors.act"));
  const CSprRes* spr = dynamic_cast<CSprRes*>(res.Get("cursors.spr"));
  const uint32_t now = plat::TimeMs();
  // With swapped buttons the primary one is button 1 instead of 0.
  const bool primaryDown = g_mouse.GetButtonState(g_mouse.IsSwapped() ? 1 : 0) != CMouse::kUp;
  bool restart = false;
  // Unsigned subtraction keeps the elapsed time right when the clock wraps: 0x10 minus 0xFFFFFFF0
  // gives 32 ms. The motion counts fall back to 1 when the action file is missing.
  m_cursorFrame =
      CursorFrame(m_cursorKind, now - m_cursorStartTime, act ? act->GetMotionCount(m_cursorKind) : 1,
                  act ? act->GetMotionCount(1) : 1, primaryDown, &restart);
  if (restart) m_cursorStartTime = now;
  if (!act || !spr) return;
  // Going through int cuts the position to whole pixels: 100 plus an offset of 0.6 draws at 100.
  const float x = static_cast<float>(static_cast<int>(static_cast<float>(g_mouse.GetX()) + m_cursorOffsetX));
  const float y = static_cast<float>(static_cast<int>(static_cast<float>(g_mouse.GetY()) + m_cursorOffsetY));
  DrawActFrame(x, y, act, spr, m_cursorKind, m_cursorFrame, 1.0f, 0.0f, kCursorColor);
}

void CMode::SetCursor(int kind) {
  // Setting the same kind again must not restart the animation, so callers may repeat it every
  // frame.
  if (kind == m_cursorKind) return;
  m_cursorKind = kind;
  m_cursorFrame = 0;
  m_cursorStartTime = plat::TimeMs();
}

UIBalloonText* CMode::GetHelpBalloon() {
  // The manager may have removed it with all windows (a mode change).
  if (m_helpBalloon && !g_windowMgr.IsInList(m_helpBalloon)) m_helpBalloon = nullptr;
  return m_helpBalloon;
}

void CMode::ShowHelpBalloon(const char* text, int x, int y, uint32_t rgb) {
  // Empty text leaves a visible balloon alone and does not renew its time, so HideHelpBalloon soon
  // removes it.
  if (!text || !*text) return;
  // An open menu opens where the pointer is, over the control whose tip would show on top of its
  // entries: tips stay away while it is open.
  if (g_windowMgr.FindWindow(WID_POPUP_MENU) || g_windowMgr.FindWindow(WID_DROP_DOWN)) {
    CloseHelpBalloon();
    return;
  }
  // The copy gives UnderscoreToBlank a writable buffer of the same length, leaving the caller's
  // text unchanged.
  std::string shown(text);
  UnderscoreToBlank(text, shown.data());
  m_helpBalloonTime = plat::TimeMs();
  if (UIBalloonText* balloon = GetHelpBalloon()) {
    g_windowMgr.BringToFront(balloon);
  } else {
    m_helpBalloon = new UIBalloonText;
    m_helpBalloon->Create(8, 8);
    g_windowMgr.AddWindow(m_helpBalloon);
  }
  m_helpBalloon->SetText(shown.c_str(), kBalloonLineBytes);
  // Swaps red and blue, green staying in place: 0x00FF8040 becomes 0x004080FF.
  const uint32_t color = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
  m_helpBalloon->SetColors(color, 0);
  m_helpBalloon->SetBoxColor(kBalloonBoxColor);
  const int w = static_cast<int>(g_3dDevice.m_width), h = static_cast<int>(g_3dDevice.m_height);
  // The balloon may overhang the screen by 3 pixels. On a width of 800, one 100 wide asked for at
  // 750 moves to 703, and -10 becomes -3. This comes after SetText so that it uses the size the
  // balloon has with its new text.
  m_helpBalloon->Move(std::min(std::max(x, -3), w - m_helpBalloon->GetWidth() + 3),
                      std::min(std::max(y, -3), h - m_helpBalloon->GetHeight() + 3));
}

void CMode::HideHelpBalloon() {
  // The time is renewed by every ShowHelpBalloon, so a tip repeated each frame stays: last shown
  // at 1000, it survives 1099 and goes at 1100.
  if (GetHelpBalloon() && plat::TimeMs() - m_helpBalloonTime >= kBalloonHoldMs) {
    g_windowMgr.PostDelete(m_helpBalloon);
    m_helpBalloon = nullptr;
  }
}

void CMode::CloseHelpBalloon() {
  // Unlike HideHelpBalloon this does not wait for the hold time.
  if (GetHelpBalloon()) g_windowMgr.PostDelete(m_helpBalloon);
  m_helpBalloon = nullptr;
  m_helpBalloonTime = plat::TimeMs();
}

void CMode::DrawFade() {
  if (m_fadeInRequest) {
    m_fade->RequestFadeIn();
    // Cleared at once, so one request starts one fade-in.
    m_fadeInRequest = 0;
  }
  // The music comes up with the picture, to the player's music volume.
  if (m_fade->DrawFade()) StartBgmFade(g_session.m_streamVolume);
}

namespace {

void DrawFadeLogo() {
  const auto* logo = dynamic_cast<const CBitmapRes*>(CResMgr::GetInstance().Get("qel_logo.bmp"));
  // Places the logo's corner at (608, 478) on an 800x600 screen.
  g_windowMgr.DrawBitmapToScreen(static_cast<int>(g_3dDevice.m_width) - 192,
                                 static_cast<int>(g_3dDevice.m_height) - 122, logo);
}

}  // namespace

void CMode::FadeOut(int logo) {
  // The music fade must start first, because the picture's fade-out blocks until it is done.
  StartBgmFade(0);
  m_fade->FadeOut(logo ? DrawFadeLogo : nullptr);
}

int CMode::TakeScreenShot() {
  if (!m_screenShotRequest) return 0;
  const std::string stamp = FormatScreenShotStamp(plat::GetLocalTime(), g_serviceType, g_session.m_charId);
  // The stamp is drawn onto the frame before saving, so that it becomes part of the picture.
  DrawScreenShotStamp(stamp, static_cast<int>(g_3dDevice.m_height));
  // Cleared whether or not saving succeeds, so a failed save is not tried again every frame.
  m_screenShotRequest = 0;
  std::string saved;
  if (g_screenShots.Save(g_programFolder, g_session.m_serverName, g_serviceType, plat::GetModifiers().ctrl,
                         &saved)) {
    // Named as the player finds the file, not in the program's own path form.
    const std::string line = plat::FromUtf8(plat::AbsoluteHostPath(saved), g_codePage) + " is Saved.";
    AddChatLine(line.c_str(), 0x00FF00);
  }
  return 0;
}
