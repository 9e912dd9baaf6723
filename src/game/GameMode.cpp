// Game mode: the mode of type 1, one stay on a map, with its frame loop and keep-alive.
#include "game/GameMode.h"

#include "app/ClientInfo.h"
#include "app/ErrorMsg.h"
#include "app/FrameTimer.h"
#include "app/Globals.h"
#include "app/MainWindow.h"
#include "app/ModeMgr.h"
#include "app/Mouse.h"
#include "app/Scheduler.h"
#include "app/Sound.h"
#include "effect/WeatherMgr.h"
#include "game/ChatCommand.h"
#include "game/ChatLog.h"
#include "gfx/3dDevice.h"
#include "gfx/DrawSurface.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "net/Connection.h"
#include "net/PacketLength.h"
#include "net/PingLog.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Settings.h"
#include "res/Res.h"
#include "session/Session.h"
#include "ui/EffectPreview.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "world/EffectHolder.h"
#include "world/GameActor.h"
#include "world/Ground.h"
#include "world/LocalPlayer.h"
#include "world/PathFinder.h"
#include "world/PickTree.h"
#include "world/Scene.h"
#include "world/View.h"
#include "world/World.h"

#include <cstdio>
#include <cstring>

int g_frameTicks = 0;

CGameMode::CGameMode() = default;
CGameMode::~CGameMode() {
  if (GetSceneWorld() == m_world.get()) SetScene(nullptr, nullptr);
  InstallSessionQueries(false);
}

int CGameMode::Run() { return RunFrameLoop(true); }

const MapTypeFlags& CGameMode::GetMapTypeFlags() const {
  static const MapTypeFlags kNone;
  return m_world ? m_world->m_mapTypeFlags : kNone;
}

void CGameMode::OnInit(const char* worldName) {
  // The window manager's effect preview asks from its own thread: each launch waits for the next frame.
  SetEffectPreviewLauncher([](int effectId) { CEffectHolder::PostLaunchEffect(effectId, 0, 0, 0, 0); });
  m_worldName = worldName ? std::string(worldName).substr(0, 39) : std::string();
  // The minimap picture: the world name with its extension replaced.
  std::string stem = m_worldName.size() >= 4 ? m_worldName.substr(0, m_worldName.size() - 4) : m_worldName;
  m_minimapName = plat::Cp949("유저인터페이스\\map\\") + stem + ".bmp";
  // A map has a minimap when it has its picture: only then the zoom buttons and the map button's cycle.
  g_session.m_minimapZoomWanted = CResMgr::GetInstance().Exists(m_minimapName.c_str()) ? 1 : 0;
  m_world = std::make_unique<CWorld>();
  m_world->m_mode = this;
  m_view = std::make_unique<CView>(m_world.get());
  g_session.m_scoreA = g_session.m_scoreB = -1;
  if (g_renderer) g_renderer->ClearEx(true);
  // The status packet sets the weights again.
  g_session.m_weight = 0;
  g_session.RefreshAllWindows();
  g_session.m_maxWeight = 0;
  g_session.RefreshAllWindows();
  ShowLoadingScreen();
  m_world->m_onLoadProgress = [this](int percent) { ShowLoadingProgress(percent); };
  m_view->ResetCamera();
  SetScene(m_world.get(), m_view.get());
  InstallPlayerHost(true);
  // A map whose files are missing or damaged ends the stay (the world has
  // shown why) and returns to the login screen.
  if (!m_world->LoadMapAtCell(m_worldName.c_str(), g_session.m_startX, g_session.m_startY)) {
    g_modeMgr.ChangeMode(0, "login.rsw");
    EndLoop();
    return;
  }
  g_pathFinder.SetAttr(m_world->GetAttr());
  InstallActorFactory(true);
  InstallSessionQueries(true);
  MakeGroundCursor();
  SetupCamera();
  m_bgmName = g_session.GetMapBgm(m_worldName.c_str());
  if (!g_session.m_bgmIsPaused) PlayBgm(m_bgmName.c_str());
  Set3dRoomType(0);
  g_weatherMgr.m_isLightMapOn = 1;
  if (g_renderer) g_renderer->m_clearColor = MapBackgroundColor(m_worldName);
  ApplyMapFog(g_session.m_isFogOn != 0);
  SetupMapOptions();
  // The server forgets whisper blocks between maps: ask for each again.
  for (const std::string& name : g_session.GetExNames()) {
    ChatArgs args;
    args.arg[0] = name;
    RunChatCommand(18, &args);
  }
  ResetFrameTimer();
  m_lastFrameTicks = 1;
  if (g_session.m_isAutoSaveChat && g_session.IsSpecialAccount(7))
    ShowChatLine("Now Auto chat Save System is ENABLED.", 0x0000FFFF);
  // The guild window is made at its last tab and put away with all its tabs: none is open as the stay begins.
  g_windowMgr.MakeWindow(WID_GUILD_TABS);
  g_windowMgr.DeleteWindow(WID_GUILD_TABS);
  if (!g_session.m_isMapPosScaled) g_session.m_isMapPosScaled = g_session.ScaleMapPosTable();
}

void CGameMode::ShowLoadingScreen() {
  g_windowMgr.DeleteWallpaper();
  g_windowMgr.DeleteAllWindows();
  g_windowMgr.HideChatWindow();
  g_windowMgr.MakeWindow(WID_LOADING);
  g_windowMgr.SendMsg(UIWM_LOADING_PERCENT, 0, 0, 0, 0);
  PresentLoadingFrame();
}

void CGameMode::ShowLoadingProgress(int percent) {
  g_windowMgr.SendMsg(UIWM_LOADING_PERCENT, percent, 0, 0, 0);
  PresentLoadingFrame();
  PumpMessages();
}

void CGameMode::PresentLoadingFrame() {
  if (!g_renderer) return;
  g_windowMgr.RenderWallpaper();
  g_windowMgr.Render();
  if (g_renderer->DrawScene()) g_renderer->Flip(false);
}

void CGameMode::OnExit() {
  ExpireNoticeBalloon(true);
  StopAllSounds();
  if (m_world) m_world->ReleaseMap();
  InstallActorFactory(false);
  InstallSessionQueries(false);
  InstallPlayerHost(false);
  SetScene(nullptr, nullptr);
  m_mousePointer = nullptr;
  m_world.reset();
  m_view.reset();
  g_pickTree.Clear();
  CResMgr& res = CResMgr::GetInstance();
  res.UnloadType("rsm");
  res.UnloadType("rsw");
  res.UnloadType("gat");
  res.UnloadIdle();
  g_textureMgr.PurgeUnused();
  if (g_renderer) {
    g_renderer->ClearRenderLists();
    g_renderer->ClearSpriteCache();
  }
  // Quitting from a map keeps the shortcut bar and the skill levels as well as a return to the login screen.
  g_windowMgr.SaveShortcutItems();
  g_session.SaveSkillUseLevels();
  SaveCamera();
  SaveNameplateStyle();
  // The folder of the client, for the service's own tools.
  if (g_serviceType == 15)
    plat::Settings().SetValue(GetProductKey(), "QELPATH", plat::ValueType::String, g_programFolder,
                              static_cast<uint32_t>(std::strlen(g_programFolder)));
  // The automatic chat log keeps its file for the whole run: each line opens and closes it, so a map change
  // has nothing to close, and forgetting the file would end the log the next map announces as enabled.
}

void CGameMode::OnUpdate() {
  Trace(GameFrameStep::Packets);
  PumpMessages();
  ProcessPackets();
  ExpireNoticeBalloon(false);
  FrameLogic(true);
  if (g_needRestore) {
    Trace(GameFrameStep::DeviceRestore);
    g_needRestore = 0;
    if (g_3dDevice.IsOpen()) g_3dDevice.RestoreSurfaces();
    g_windowMgr.InvalidateAll();
  }
  Trace(GameFrameStep::WeatherLight);
  g_weatherMgr.UpdateLight();  // once a frame, after the logic steps and before drawing
  if (!g_isActive && g_3dDevice.m_isFullScreen) return;
  FrameDraw();
}

void CGameMode::OnUpdateEx(int flag) {
  if (flag) {
    Trace(GameFrameStep::LoopSounds);
    PlayLoopingSounds();
    CConnection::GetInstance()->PollAndMark();
  } else if (g_quit) {
    return;
  }
  Trace(GameFrameStep::Packets);
  PumpMessages();
  ProcessPackets();
  FrameLogic(false);
  Trace(GameFrameStep::WeatherLight);
  g_weatherMgr.UpdateLight();  // once a frame, after the logic steps and before drawing
  if (!g_isActive && g_3dDevice.m_isFullScreen) {
    plat::SleepMs(10);
    return;
  }
  if (g_needRestore) {
    Trace(GameFrameStep::DeviceRestore);
    g_needRestore = 0;
    if (g_3dDevice.IsOpen()) g_3dDevice.RestoreSurfaces();
    g_windowMgr.InvalidateAll();
  }
  FrameDraw();
}

void CGameMode::FrameLogic(bool playSounds) {
  if (m_loopFlag != 1) return;
  ExpireNoticeBalloon(false);
  Trace(GameFrameStep::Scheduler);
  GetGameScheduler().Tick();
  Trace(GameFrameStep::Input);
  ProcessInput();
  Trace(GameFrameStep::Follow);
  UpdateFollow();
  if (playSounds) {
    Trace(GameFrameStep::LoopSounds);
    PlayLoopingSounds();
  }
  // Timed duties only after a frame that advanced the world.
  if (m_lastFrameTicks > 0) {
    KeepAlive();
    UpdateProhibitNames();
    uint32_t now = plat::TimeMs();
    if (static_cast<int32_t>(now - m_nextPurgeTime) > 0) {
      Trace(GameFrameStep::SpritePurge);
      m_nextPurgeTime = now + kSpritePurgeMs;
      if (g_renderer) g_renderer->PurgeSpriteCache();
    }
  }
  int n = static_cast<int>(GetElapsedTicks());
  m_frameTicks = n;
  g_frameTicks = n;
  Trace(GameFrameStep::Input);
  ProcessInput();
  // A frame of no whole tick still steps the world and the camera once, without water.
  for (int i = 0; i < (n == 0 ? 1 : n); ++i) {
    Trace(GameFrameStep::WorldStep);
    if (m_world) RunPostedLaunches(m_world->GetPlayer());
    if (m_world) m_world->Process();
    if (n > 0) {
      Trace(GameFrameStep::Water);
      if (m_world && m_world->GetGround()) m_world->GetGround()->ProcessWater();
    }
    Trace(GameFrameStep::ViewUpdate);
    if (m_view) m_view->UpdateView();
  }
  m_lastFrameTicks = n;
}

void CGameMode::FrameDraw() {
  if (g_renderer) {
    Trace(GameFrameStep::Clear);
    g_renderer->Clear();
    Trace(GameFrameStep::PickClear);
    g_pickTree.Clear();
    Trace(GameFrameStep::ViewRender);
    if (m_view) m_view->Render();
    Trace(GameFrameStep::Minimap);
    DrawMinimap();
    Trace(GameFrameStep::Illustration);
    UpdateIllustration();
    Trace(GameFrameStep::Windows);
    g_windowMgr.Render();
    Trace(GameFrameStep::Ranking);
    DrawRanking();
    DrawTimeAttack();
    Trace(GameFrameStep::Timer);
    if (g_session.m_isCountdownShown) {
      DrawTimer(static_cast<uint32_t>(g_session.m_countdownMs), g_session.m_countdownKind);
    }
    Trace(GameFrameStep::DragIcon);
    DrawDragIcon();
    Trace(GameFrameStep::Cursor);
    DrawCursor();
    Trace(GameFrameStep::SkillLevel);
    DrawSkillLevelOverlay();
    Trace(GameFrameStep::Fade);
    DrawFade();
    Trace(GameFrameStep::DrawScene);
    if (g_renderer->DrawScene()) {
      g_renderer->DrawHudOverlays();
      Trace(GameFrameStep::Flip);
      g_renderer->Flip(false);
    }
  }
  Trace(GameFrameStep::ScreenShot);
  TakeScreenShot();
  Trace(GameFrameStep::StatusRequests);
  SendStatusRequests();
}

void CGameMode::KeepAlive() {
  uint32_t now = plat::TimeMs();
  if (static_cast<int32_t>(now - (m_keepAliveTime + kKeepAliveMs)) <= 0) return;
  SendKeepAlive();
}

void CGameMode::SendKeepAlive() {
  Trace(GameFrameStep::KeepAlive);
  m_keepAliveTime = plat::TimeMs();
  uint8_t packet[8] = {0x89, 0x00};
  WriteFiller(packet + 2, 2);
  uint32_t t = plat::TimeMs();
  for (int i = 0; i < 4; ++i) packet[4 + i] = static_cast<uint8_t>(t >> (8 * i));
  int size = GetPacketSize(0x0089);
  CConnection::GetInstance()->Send(size > 0 && size <= 8 ? size : 8, packet);
  if (g_isPingLog) {
    g_pingTimes.sendTimes.push_back(t);
    if (g_pingTimes.firstSendTime == 0) g_pingTimes.firstSendTime = g_pingTimes.sendTimes.front();
  }
}

void CGameMode::WriteFiller(uint8_t* buffer, int n) {
  if (!buffer || n < 0) return;
  if (n == 0) n = 4;
  uint32_t t1 = plat::TimeMs();
  uint32_t t2 = plat::TimeMs();
  uint32_t v = (n < 32 ? t1 >> n : 0) ^ t2;
  char text[16];
  int len = std::snprintf(text, sizeof text, "%x", v);
  for (int j = 0; j < n; ++j) {
    int index = len - 1 - j;
    buffer[j] = static_cast<uint8_t>(index >= 0 ? text[index] : text[len - 1]);
  }
  buffer[n - 1] = 0;
}

void CGameMode::QueueStatusPoint(int slot) {
  if (slot >= 0 && slot < 6 && m_statusPending[slot] < 255) ++m_statusPending[slot];
}

void CGameMode::SendStatusRequests() {
  static constexpr uint16_t kStatusIds[6] = {13, 14, 18, 16, 15, 17};
  for (int i = 0; i < 6; ++i) {
    if (m_statusPending[i] == 0 || m_isPlayerDead) continue;
    uint8_t packet[5] = {0xbb, 0x00, static_cast<uint8_t>(kStatusIds[i]), 0, 1};
    CConnection::GetInstance()->Send(5, packet);
    --m_statusPending[i];
  }
}

void CGameMode::ResetForMapMove() {
  if (m_world) {
    ClearWorld();
    m_world->CreatePlayer();
    m_world->LoadSceneObjects();
    MakeGroundCursor();
  }
  g_weatherMgr.ForgetWeather();
  if (const CLocalPlayer* player = m_world && m_view ? m_world->GetPlayer() : nullptr) {
    m_view->SetLookAt(player->m_pos);
    m_view->SetFollowPosition(player->m_pos);
  }
  SetupMapOptions();
  // Party and server marks belong to the stay; guild members' marks stay.
  m_memberMarks.clear();
  m_compassMarks.clear();
  m_bossX = m_bossY = -1;
  m_isBossShown = false;
  FadeOut(0);
}
