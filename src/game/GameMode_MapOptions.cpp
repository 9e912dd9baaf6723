// Per-map options of the game mode: the reset of a stay, background colour, weather, camera limits and music.
#include "app/ClientInfo.h"
#include "app/Globals.h"
#include "app/Mouse.h"
#include "app/MsgIds.h"
#include "app/MsgStr.h"
#include "app/RegistrySettings.h"
#include "app/Sound.h"
#include "app/TipOfDay.h"
#include "effect/WeatherMgr.h"
#include "game/GameMode.h"
#include "gfx/Renderer.h"
#include "net/Connection.h"
#include "platform/Clock.h"
#include "session/GuildInfo.h"
#include "session/Session.h"
#include "ui/UISnapGroupMgr.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"
#include "world/LocalPlayer.h"
#include "world/PickTree.h"
#include "world/View.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

float g_viewLatitude = -45.0f;
float g_viewDistance = 300.0f;
float g_indoorViewLatitude = -45.0f;
float g_indoorViewDistance = 300.0f;
float g_outdoorViewLatitude = -45.0f;
float g_outdoorViewDistance = 300.0f;

namespace {

bool InList(const std::string& name, std::initializer_list<const char*> list) {
  return std::any_of(list.begin(), list.end(), [&](const char* entry) { return name == entry; });
}

const std::initializer_list<const char*> kNasoIrom = {
    "ena_naso01.rsw", "ena_naso02.rsw", "ena_naso03.rsw", "ena_naso04.rsw", "ena_naso05.rsw",
    "ena_irom01.rsw", "ena_irom02.rsw", "ena_irom03.rsw", "ena_irom04.rsw", "ena_irom05.rsw"};

bool IsNasoIrom(const std::string& name) { return InList(name, kNasoIrom); }

// A camera value of "ViewPointTable.txt": read as a floating-point number and cut to a whole 16-bit one. A
// value past that range is held at its end; one that is no number ("nan") reads as 0.
int16_t ViewPointValue(const std::string& text) {
  const double v = std::strtod(text.c_str(), nullptr);
  if (std::isnan(v)) return 0;
  return static_cast<int16_t>(std::clamp(v, static_cast<double>(INT16_MIN), static_cast<double>(INT16_MAX)));
}

// The first map after a login: a fresh guild record and the greeting line; the Korean service also shows
// the command help and asks the server for its notice.
constexpr int kHelpCommand = 14, kGreetingMsg = 22;
constexpr uint32_t kGreetingColor = 0x00FFE6E6;

void GreetAfterLogin(CGameMode& mode) {
  g_firstMapAfterLogin = 0;
  g_guildInfo.Reset();
  if (g_serviceType == 0) {
    mode.SendMsg(MM_RUN_CHAT_COMMAND, kHelpCommand, 0, 0);
    mode.SendMsg(MM_REQ_01C0, 0, 0, 0);
  }
  ShowChatNotice(MsgStr(kGreetingMsg), kGreetingColor);
}

// The tip window opens by itself once per run.
bool g_tipShownThisRun = false;

}  // namespace

bool CGameMode::IsTowerInstance(const std::string& name, char digit) {
  // The fourth to tenth characters: the digit, '@' and "spire"; instance
  // copies put a three-character prefix before the map's own name.
  static constexpr char kTail[] = "@spire";
  if (name.size() < 10 || name[3] != digit) return false;
  return name.compare(4, 6, kTail) == 0;
}

uint32_t CGameMode::MapBackgroundColor(const std::string& name) {
  uint32_t color = 0;
  if (InList(name, {"dubo.rsw", "mingesin.rsw", "zon01.rsw", "depimi.rsw", "nofilega.rsw", "nofilega_01.rsw",
                    "gok_vun.rsw", "lom_zelo02.rsw", "lom_b01.rsw", "lom_b02.rsw", "2009zon_03.rsw",
                    "2009zon_07.rsw"}) ||
      IsNasoIrom(name))
    color = 0xFF99CCFF;
  else if (InList(name, {"basfelu.rsw", "anr_apa02.rsw", "jg_bipete.rsw", "ena_bipete.rsw"}))
    color = 0xFF6699CC;
  else if (name == "agege_boss.rsw")
    color = 0xFFE0D5C2;
  if (IsTowerInstance(name, '5') || name == "5@spire.rsw") color = 0xFF330033;
  return color;
}

int CGameMode::MapWeatherKind(const std::string& name) {
  // The kind lists are tried in the order 0, 1, 2, 3, 5, 4.
  if (InList(name, {"sif_zelo07.rsw", "petison_01.rsw"})) return 0;
  if (InList(name,
             {"dubo.rsw", "basfelu.rsw", "anr_apa02.rsw", "jg_bipete.rsw", "ena_bipete.rsw", "gok_vun.rsw",
              "lom_zelo02.rsw", "lom_b01.rsw", "lom_b02.rsw", "2009zon_03.rsw", "2009zon_07.rsw"}))
    return 1;
  if (InList(name, {"mingesin.rsw", "zon01.rsw", "depimi.rsw"}) || IsNasoIrom(name)) return 2;
  if (name == "zavensis.rsw") return 3;
  if (InList(name, {"agege_boss.rsw", "vak_zelo22.rsw", "vak_zelo22b.rsw"})) return 5;
  if (InList(name, {"nofilega.rsw", "nofilega_01.rsw"})) return 4;
  return -1;
}

int CGameMode::MapTowerWeatherKind(const std::string& name) {
  if (IsTowerInstance(name, '6')) return 7;
  if (IsTowerInstance(name, '5')) return 8;
  if (name == "5@spire.rsw") return 8;
  if (name == "6@spire.rsw") return 7;
  return -1;
}

void CGameMode::SetupCamera() {
  if (!m_view) return;
  const CLocalPlayer* player = m_world ? m_world->GetPlayer() : nullptr;
  const vector3d at = player ? player->m_pos : m_world ? m_world->GetEntryPos() : vector3d{0, 0, 0};
  m_view->SetLookAt(at);
  m_view->SetFollowPosition(at);

  m_viewPointFlag = 0;
  int found = 0;
  const std::vector<std::string>& row = g_session.GetViewPoint(m_worldName.c_str(), found);
  if (found) {
    m_viewPointFlag = 1;
    for (int i = 0; i < 9; ++i)
      m_viewPoint[i] = i < static_cast<int>(row.size()) ? ViewPointValue(row[i]) : 0;
  }

  const bool indoor = g_session.IsIndoorMap(m_worldName.c_str());
  m_isOutdoor = indoor ? 0 : 1;
  float slack = 20.0f, maxDistance = 400.0f;
  if (indoor) {
    m_indoorAngle = 45.0f;
    m_view->m_angle = m_view->m_targetAngle = 45.0f;
    g_viewLatitude = g_indoorViewLatitude;
    g_viewDistance = g_indoorViewDistance;
    slack = 10.0f;
    maxDistance = 300.0f;
  } else {
    g_viewLatitude = g_outdoorViewLatitude;
    g_viewDistance = g_outdoorViewDistance;
  }
  g_viewLatitude = std::clamp(g_viewLatitude, -45.0f - slack, slack - 45.0f);
  g_viewDistance = std::clamp(g_viewDistance, kMinViewDistance, maxDistance);
  // A view-point row places the camera outside the limits if it says so.
  if (m_viewPointFlag) {
    g_viewDistance = m_viewPoint[2];
    m_view->m_angle = m_view->m_targetAngle = m_viewPoint[5];
    g_viewLatitude = m_viewPoint[8];
  }
  m_view->m_latitude = m_view->m_targetLatitude = g_viewLatitude;
  m_view->m_distance = m_view->m_targetDistance = g_viewDistance;
  m_cameraSet = true;
}

void CGameMode::SaveCamera() const {
  // A stay whose map never loaded set up no camera to remember.
  if (!m_cameraSet) return;
  if (m_isOutdoor) {
    g_outdoorViewLatitude = g_viewLatitude;
    g_outdoorViewDistance = g_viewDistance;
  } else {
    g_indoorViewLatitude = g_viewLatitude;
    g_indoorViewDistance = g_viewDistance;
  }
}

void CGameMode::SetupMapOptions() {
  CloseHelpBalloon();
  g_snapGroupMgr.DeleteAll();
  g_windowMgr.DeleteAllWindows();
  g_windowMgr.MakeWindow(WID_BASIC_INFO);
  // A memorial dungeon window the player keeps comes back on every map (it is made only with a reservation).
  if (g_session.m_dungeonWndState) g_windowMgr.MakeWindow(WID_MEMORIAL_DUN);
  m_loopFlag = 1;
  const int width = g_renderer ? g_renderer->m_width : 0, height = g_renderer ? g_renderer->m_height : 0;
  g_pickTree.Reset(1, 0, 0, width, height);
  // Names of the stay; the character-name requests and the waiting guild notices stay.
  m_actorNames.clear();
  m_nameRequests.clear();
  m_charNames.clear();
  m_markedIds.clear();
  m_primaryNameWnd = m_secondaryNameWnd = nullptr;  // DeleteAllWindows took them
  m_skillNameWnd = m_skillHintWnd = nullptr;
  // The overhead window and the notice balloon went with them too. Kept, the toggle below would take the
  // freed window for the open one and leave none after a jump within the map, and a window made later at the
  // freed address would pass for either of them (be written as a balloon, or deleted when the notice
  // expires).
  m_overheadWnd = nullptr;
  m_noticeBalloon = nullptr;
  m_primaryNotRefreshed = m_secondaryNotRefreshed = 1;
  m_nameWndAid = 0;
  m_shownSkillId = -1;
  m_isPlayerDead = 0;
  ResetStayState();
  RequestFadeIn();
  m_keepAliveAnswers = 0;
  g_mouse.ResetButtons();
  m_keepAliveTime = plat::TimeMs();
  std::fill(std::begin(m_statusPending), std::end(m_statusPending), 0);
  if (m_view) SetListenerHeading(m_view->m_targetAngle);
  SendMsg(46, 0, 0, 0);
  if (g_firstMapAfterLogin) GreetAfterLogin(*this);

  // What the session keeps for one stay only.
  g_session.ClearEquippedItems();
  g_session.ClearStorageItems();
  g_session.ClearShopLists();
  g_session.ClearCartItems();
  g_session.ClearVendorLists();

  if (!g_tipShownThisRun && g_registry.showTipsAtStartup) {
    g_tipShownThisRun = true;
    if (GetTipCount() >= 2) g_windowMgr.MakeWindow(WID_TIP_OF_THE_DAY);
  }

  // The server learns the client is ready, and gets the first keep-alive.
  uint8_t ready[2] = {0x7d, 0x00};
  CConnection::GetInstance()->Send(2, ready);
  SendKeepAlive();

  const bool effectsOn = g_session.m_isEffectOn != 0;
  g_weatherMgr.ForgetWeather();
  g_weatherMgr.StartMapWeather(m_worldName, effectsOn);
  ApplyChristmasSnow(effectsOn);
  if (effectsOn) {
    const int kind = MapWeatherKind(m_worldName);
    if (kind >= 0) g_weatherMgr.StartWeatherKind(kind);
    const int tower = MapTowerWeatherKind(m_worldName);
    if (tower >= 0) g_weatherMgr.StartWeatherKind(tower);
    if ((g_serviceType == 0 || g_serviceType == 8 || g_serviceType == 9) && m_worldName == "simaku.rsw")
      g_weatherMgr.StartFireworks();
  }
  ReadNameplateStyle();
}

void CGameMode::ResetStayState() {
  // What the actors and the player's requests left: a move within the map starts without it.
  m_actorCells.clear();
  m_idList.clear();
  m_emblemQueue.clear();
  g_session.m_actorValues.clear();  // the actors' combo delays
  // The mouse, the hover locks and the one-shot requests.
  m_lastWalkClickTime = 0;
  m_prevMouseX = m_rightPressX = g_mouse.GetX();
  m_prevMouseY = m_rightPressY = g_mouse.GetY();
  m_lockedMonsterAid = m_lockedPlayerAid = m_lastAttackedAid = 0;
  m_releasedSinceAttack = 1;
  m_walkBlocked = m_npcBusy1 = 0;
  const uint32_t now = plat::TimeMs();
  // The first equip or take-off of the stay is never held back.
  m_lastEquipTime = m_lastTakeOffTime = now - 2000;
  m_chatRoomEnterPending = m_exchangeAddPending = m_exchangeAddCount = 0;
  m_itemUsePending = m_dropPending = m_statRaisePending = 0;
  m_lastChatLine.clear();
  m_sameLineCount = 0;
  m_menuTargetAid = 0;
  // The dragged thing and the pending skill (its range and level stay for the next one).
  m_drag.m_dragSource = DRAG_NONE;
  m_drag.m_dragIndex = m_drag.m_dragCount = 0;
  m_drag.m_dragSlot = -1;
  m_drag.m_dragIdentified = 0;
  m_skillSelectMode = m_skillSelectId = 0;
  m_overlay.illustKind = -1;
  m_overlay.illustShown = false;
  // Throttles start from the move, not from the last stay.
  m_emotionLock = 0;
  m_walkBlockTime = m_lastEmotionTime = m_lastChatRoomEnterTime = m_lastActorInfoTime = now;
  m_lastWindowRefresh = m_lastEmblemRequest = now;
}

void CGameMode::ApplyChristmasSnow(bool effectsOn) {
  if (m_worldName != "xmas_zelo01.rsw" && m_worldName != "xmas.rsw") return;
  if (effectsOn)
    g_weatherMgr.StartSnow();
  else
    g_weatherMgr.StopWeather();
}
