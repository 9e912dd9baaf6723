// Connects the hooks through which the session reaches the other subsystems.
#include "app/Services.h"

#include "app/BadWordList.h"
#include "app/ClientInfo.h"
#include "app/CrashReport.h"
#include "app/Globals.h"
#include "app/Mode.h"
#include "app/ModeDraw_TeamScores.h"
#include "app/ModeMgr.h"
#include "app/MsgStr.h"
#include "app/Sound.h"
#include "game/ChatCommand.h"
#include "game/GameMode.h"
#include "gfx/EmbeddedFontLoader.h"
#include "gfx/Renderer.h"
#include "platform/Window.h"
#include "session/Session.h"
#include "session/SessionServices.h"
#include "ui/SkinMgr.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"
#include "ui/windows/general/UIBasicInfoWnd.h"
#include "world/World.h"

// Fills the hook tables through which the session and the option code reach windows, modes, sound
// and texts without depending on them directly. Most hooks look up the current mode or window when
// they are called, not when they are connected, so they can be set before those exist and must
// cope with finding none. The option links also hold plain addresses of variables. The hooks for
// refreshing windows are set last, by ConnectWindowRefreshes.
void ConnectSessionServices() {
  SetCrashReportJobSource([] { return g_session.GetJobDisplayName(g_session.GetSpriteJob()); });
  g_sessionServices.msgStr = MsgStr;
  g_sessionServices.scrambleText = ScrambleText;
  g_sessionServices.isAdminId = IsAdminId;
  g_sessionServices.initLocalizedTexts = [] {
    InitMsgStringTable();
    g_badWordList.LoadFile(kBadWordFile);
  };
  g_sessionServices.notifyWindow = [](int windowId, int message) {
    if (UIWindow* w = g_windowMgr.FindWindow(windowId)) w->SendMsg(nullptr, message, 0, 0, 0, 0);
  };
  g_sessionServices.addChatLine = [](const char* text, uint32_t colorRef, int kind) {
    AddChatLine(text, colorRef, kind);
  };
  g_sessionServices.showModalMsg = [](const char* text) { g_windowMgr.ErrorMsg(text); };
  g_sessionServices.setWhisperText = [](const char* text) { g_windowMgr.SetOutgoingChat(text); };
  g_sessionServices.loadEmbeddedFonts = LoadEmbeddedFonts;
  g_sessionServices.initChatCommandTable = InitChatCommandTable;
  // Without a current mode the answer is 0, which a caller cannot tell from a mode that answered
  // 0.
  g_sessionServices.sendModeMsg = [](int32_t message, intptr_t a, intptr_t b, intptr_t c) -> int32_t {
    CMode* mode = g_modeMgr.GetCurMode();
    return mode ? static_cast<int32_t>(mode->SendMsg(message, a, b, c)) : 0;
  };
  // Shares the address of the session's own flag, so a change to the option shows at once with no
  // copy to update.
  g_screenEffectOption = &g_session.m_isEffectOn;
  // Returns false and leaves flags as they were while there is no game mode or it has no world
  // yet. The cast is unchecked and relies on GetGameMode giving a CGameMode or null.
  g_sessionServices.getWorldMapFlags = [](uint32_t(&flags)[4]) {
    auto* game = static_cast<CGameMode*>(g_modeMgr.GetGameMode());
    if (!game || !game->GetWorld()) return false;
    for (int i = 0; i < 4; ++i) flags[i] = game->GetMapTypeFlags().flag[i];
    return true;
  };
  // PvP maps (with or without the rank) are the ones where party members are told apart.
  g_sessionServices.getWorldPartyFlags = [](int& flagA, int& flagB) {
    // Goes through the hook set just above, so replacing that one changes this result too. On
    // failure flagA and flagB keep their values.
    uint32_t flags[4] = {};
    if (!g_sessionServices.getWorldMapFlags(flags)) return false;
    flagA = static_cast<int>(flags[0]);
    flagB = static_cast<int>(flags[3]);
    return true;
  };
  // A negative score on either side hides the display, while 0 to 0 is drawn.
  g_hudTeamScores = [](int width) {
    if (g_session.GetWorldOverlayFlag() == 1 && g_session.m_scoreA >= 0 && g_session.m_scoreB >= 0)
      DrawTeamScores(width, g_session.m_scoreA, g_session.m_scoreB);
  };
  g_optionLinks.outdoorViewLatitude = &g_outdoorViewLatitude;
  g_optionLinks.outdoorViewDistance = &g_outdoorViewDistance;
  g_optionLinks.indoorViewLatitude = &g_indoorViewLatitude;
  g_optionLinks.indoorViewDistance = &g_indoorViewDistance;
  // Also records the volume in g_soundOptions, which the two sound volume hooks below do not do.
  g_optionLinks.setBgmVolume = [](int32_t volume) {
    g_soundOptions.bgmVolume = volume;
    SetBgmVolume(volume);
  };
  g_optionLinks.setSoundVolume = [](int32_t volume) { SetSoundVolume(volume); };
  g_optionLinks.set3dSoundVolume = [](int32_t volume) { Set3dSoundVolume(volume); };
  g_optionLinks.getSoundVolume = [] { return static_cast<int32_t>(GetSoundVolume()); };
  g_optionLinks.getCurSkinName = [] { return g_skinMgr.GetCurSkinName(); };
  // Full screen and minimized windows report false with left and top unchanged, so a caller can
  // keep the last windowed position.
  g_optionLinks.getWindowPos = [](int32_t& left, int32_t& top) {
    if (!g_hwnd || g_hwnd->IsFullScreen() || g_hwnd->IsMinimized()) return false;
    int x = 0, y = 0;
    g_hwnd->GetPosition(x, y);
    left = x;
    top = y;
    return true;
  };
  g_optionLinks.isTipWindowOpen = [] { return g_windowMgr.FindWindow(WID_TIP_OF_THE_DAY) != nullptr; };
  // The game mode's name caches and its overhead window.
  g_sessionServices.lookupName = [](uint32_t aid) {
    auto* game = static_cast<CGameMode*>(g_modeMgr.GetGameMode());
    return game ? game->LookupName(aid).name : std::string();
  };
  g_sessionServices.lookupCharName = [](uint32_t gid) {
    auto* game = static_cast<CGameMode*>(g_modeMgr.GetGameMode());
    return game ? game->LookupNameThrottled(gid).name : std::string();
  };
  g_sessionServices.notifyOverheadWnd = [] {
    if (auto* game = static_cast<CGameMode*>(g_modeMgr.GetGameMode())) game->NotifyOverheadWnd();
  };
  ConnectWindowRefreshes();
}

void ConnectWindowRefreshes() {
  g_sessionServices.invalidateFrameWnds = [] { g_windowMgr.RefreshDataWindows(); };
  g_sessionServices.isGameModeRunning = [] { return g_modeMgr.GetGameMode() != nullptr; };
  g_sessionServices.invalidateWindow = [](int windowId) {
    if (UIWindow* w = g_windowMgr.FindWindow(windowId)) w->InvalidateAll();
  };
  // Passes the panel's present height back in, so the layout is redone without choosing another
  // size; a closed panel is skipped.
  g_sessionServices.reapplyBasicInfoLayout = [] {
    if (auto* panel = dynamic_cast<UIBasicInfoWnd*>(g_windowMgr.FindWindow(WID_BASIC_INFO)))
      panel->ApplyLayout(panel->GetHeight());
  };
  // ConnectSessionServices sets this hook too, with the same body, and then calls this function,
  // so the assignment here is the one that stays. A message for a window that is not found is
  // dropped.
  g_sessionServices.notifyWindow = [](int windowId, int message) {
    if (UIWindow* w = g_windowMgr.FindWindow(windowId)) w->SendMsg(nullptr, message, 0, 0, 0, 0);
  };
}
