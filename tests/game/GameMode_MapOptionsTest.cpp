// Per-map options: background colours and weather kinds by name, camera limits, the clean start of every
// stay and the music volume it fades in to.
#include "GameFixture.h"
#include "ZoneMail.h"
#include "app/Mouse.h"
#include "app/MsgIds.h"
#include "app/Services.h"
#include "app/Sound.h"
#include "effect/Effect.h"
#include "effect/WeatherMgr.h"
#include "game/ChatCommand.h"
#include "game/GameMode.h"
#include "platform/Keys.h"
#include "platform/MouseDevice.h"
#include "platform/Settings.h"
#include "support/MusicFades.h"
#include "ui/UIScrollBar.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/general/UIOptionWnd.h"
#include "world/LocalPlayer.h"
#include "world/PickTree.h"
#include "world/View.h"
#include "world/World.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(GameModeMapListsTest, NamesGiveTheirBackgroundAndWeatherKinds) {
  struct Case {
    const char* name;
    uint32_t color;
    int kind, tower;
  } cases[] = {
      {"nofilega_01.rsw", 0xFF99CCFF, 4, -1},
      {"agege_boss.rsw", 0xFFE0D5C2, 5, -1},
      {"ena_irom03.rsw", 0xFF99CCFF, 2, -1},
      {"basfelu.rsw", 0xFF6699CC, 1, -1},
      {"dubo.rsw", 0xFF99CCFF, 1, -1},
      {"zavensis.rsw", 0, 3, -1},
      {"sif_zelo07.rsw", 0, 0, -1},
      {"abc5@spire.rsw", 0xFF330033, -1, 8},
      {"xyz6@spire_b.rsw", 0, -1, 7},
      {"5@spire.rsw", 0xFF330033, -1, 8},
      {"6@spire.rsw", 0, -1, 7},
      {"sample_town.rsw", 0, -1, -1},
      {"ab5@spir.rsw", 0, -1, -1},
      {"Dubo.rsw", 0, -1, -1},
      {"x", 0, -1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CGameMode::MapBackgroundColor(c.name), c.color) << c.name;
    EXPECT_EQ(CGameMode::MapWeatherKind(c.name), c.kind) << c.name;
    EXPECT_EQ(CGameMode::MapTowerWeatherKind(c.name), c.tower) << c.name;
  }
}

class MapOptionsTest : public GameStayTest {
 protected:
  void SetUp() override {
    GameStayTest::SetUp();
    for (const char* name : {"inn", "field", "far", "agege_boss", "xmas"}) WriteMap(name);
    m_dir.Write("data/indoorRswTable.txt", "inn.rsw#\r\n");
    m_dir.Write("data/ViewPointTable.txt", "far.rsw#1#2#500#4#5#90#7#8#-30#\r\n");
    ASSERT_TRUE(g_session.LoadIndoorRswTable());
    ASSERT_TRUE(g_session.LoadViewPointTable());
    m_savedCamera = {g_indoorViewLatitude, g_indoorViewDistance, g_outdoorViewLatitude,
                     g_outdoorViewDistance};
  }
  void TearDown() override {
    g_weatherMgr.ForgetWeather();
    g_indoorViewLatitude = m_savedCamera[0];
    g_indoorViewDistance = m_savedCamera[1];
    g_outdoorViewLatitude = m_savedCamera[2];
    g_outdoorViewDistance = m_savedCamera[3];
    g_session.m_isEffectOn = 0;
    GameStayTest::TearDown();
  }
  // The weather effects running on the stay's player, in launch order.
  static std::vector<int> Weather(const CGameMode& mode) {
    static constexpr int kWeatherIds[] = {162, 163, 229, 230, 233, 297, 301, 515, 516, 592, 697, 698};
    std::vector<int> ids;
    const CLocalPlayer* player = mode.GetWorld() ? mode.GetWorld()->GetPlayer() : nullptr;
    if (!player) return ids;
    for (const CEffect* e : player->m_effectList)
      if (std::find(std::begin(kWeatherIds), std::end(kWeatherIds), e->GetEffectId()) !=
          std::end(kWeatherIds))
        ids.push_back(e->GetEffectId());
    return ids;
  }
  // Whether the held weather is fading: stopped, it has its last frames left.
  static bool Fading() {
    const CEffect* held = g_weatherMgr.HeldEffect();
    return held && held->m_duration - held->m_frame == CEffect::kFadeFrames;
  }
  // Connected and on the field map, as the zone server's map change leaves the player.
  void EnterField(CGameMode& mode) {
    Connect();
    mode.OnInit("field.rsw");
    std::snprintf(g_session.m_curMap, sizeof g_session.m_curMap, "%s", "field");
  }
  static void Play(CGameMode& mode, const std::vector<uint8_t>& packet) {
    mode.DispatchPacket(packet.data(), packet.size());
  }
  std::array<float, 4> m_savedCamera{};
};

TEST_F(MapOptionsTest, CameraStartsWithinTheMapKindsLimitsUnlessAViewPointRowSaysOtherwise) {
  struct Case {
    const char* map;
    float storedLatitude, storedDistance;
    float latitude, distance, angle;
    int outdoor;
  } cases[] = {
      {"inn.rsw", -80, 500, -55, 300, 45, 0},   // indoors: -55 to -35, at most 300
      {"field.rsw", -80, 100, -65, 230, 0, 1},  // outdoors: -65 to -25, at least 230
      {"field.rsw", -30, 390, -30, 390, 0, 1},  // inside the limits: kept
      {"far.rsw", -45, 300, -30, 500, 90, 1},   // the row's values, unclamped
  };
  for (const Case& c : cases) {
    g_indoorViewLatitude = g_outdoorViewLatitude = c.storedLatitude;
    g_indoorViewDistance = g_outdoorViewDistance = c.storedDistance;
    CGameMode mode;
    mode.OnInit(c.map);
    ASSERT_NE(mode.GetView(), nullptr) << c.map;
    EXPECT_EQ(mode.IsOutdoor(), c.outdoor) << c.map;
    EXPECT_FLOAT_EQ(mode.GetView()->m_latitude, c.latitude) << c.map;
    EXPECT_FLOAT_EQ(mode.GetView()->m_targetLatitude, c.latitude) << c.map;
    EXPECT_FLOAT_EQ(mode.GetView()->m_distance, c.distance) << c.map;
    EXPECT_FLOAT_EQ(mode.GetView()->m_targetAngle, c.angle) << c.map;
    // Leaving the map remembers the pair of its kind only.
    g_viewLatitude = -40;
    g_viewDistance = 260;
    mode.OnExit();
    EXPECT_FLOAT_EQ(c.outdoor ? g_outdoorViewLatitude : g_indoorViewLatitude, -40) << c.map;
    EXPECT_FLOAT_EQ(c.outdoor ? g_indoorViewDistance : g_outdoorViewDistance, c.storedDistance) << c.map;
  }
}

// A camera value of the view-point table that no whole 16-bit number holds is held at the nearer end; one
// that is no number at all reads as 0.
TEST_F(MapOptionsTest, AViewPointValuePastA16BitNumberIsHeldAtItsEnd) {
  const struct {
    const char* text;
    float shown;
  } cases[] = {{"300", 300},       {"-12.7", -12}, {"40000.9", 32767}, {"1e10", 32767},
               {"-1e300", -32768}, {"inf", 32767}, {"nan", 0},         {"-nan", 0}};
  for (const auto& c : cases) {
    const std::string v = c.text;
    m_dir.Write("data/ViewPointTable.txt", "far.rsw#0#0#" + v + "#0#0#" + v + "#0#0#" + v + "#\r\n");
    ASSERT_TRUE(g_session.LoadViewPointTable());
    CGameMode mode;
    mode.OnInit("far.rsw");
    ASSERT_NE(mode.GetView(), nullptr) << c.text;
    EXPECT_FLOAT_EQ(mode.GetView()->m_distance, c.shown) << c.text;
    EXPECT_FLOAT_EQ(mode.GetView()->m_targetAngle, c.shown) << c.text;
    EXPECT_FLOAT_EQ(mode.GetView()->m_latitude, c.shown) << c.text;
    mode.OnExit();
  }
}

TEST_F(MapOptionsTest, EachStayStartsCleanWithReadyKeepAliveWeatherAndBackground) {
  Connect();
  g_session.m_isEffectOn = 1;
  CGameMode mode;
  mode.QueueStatusPoint(2);
  mode.OnInit("agege_boss.rsw");
  EXPECT_EQ(g_renderer->m_clearColor, 0xFFE0D5C2u);
  EXPECT_EQ(Weather(mode), std::vector<int>{592});
  EXPECT_TRUE(g_weatherMgr.HasWeather());
  EXPECT_EQ(mode.GetBgmName(), "bgm\\01.mp3");
  // Nothing is drawn yet: the pick tree holds no box.
  EXPECT_EQ(g_pickTree.Find(10, 10), nullptr);
  mode.SendStatusRequests();  // the queue was emptied by the reset
  CConnection::GetInstance()->Flush();
  testserver::ClientPacket p;
  std::vector<uint16_t> ids;
  // The placed player first tells the server the effects switch.
  while (ids.size() < 3 && server.ReadPacket(p)) ids.push_back(p.id);
  EXPECT_EQ(ids, (std::vector<uint16_t>{0x021d, 0x007d, 0x0089}));

  // A move within the map forgets the weather and starts the stay again:
  // ready and keep-alive once more, kind 5 launched again.
  auto move = testserver::reply::MapMove("agege_boss.gat", 20, 22);
  std::snprintf(g_session.m_curMap, sizeof g_session.m_curMap, "%s", "agege_boss");
  mode.DispatchPacket(move.data(), move.size());
  EXPECT_EQ(Weather(mode), std::vector<int>{592});
  EXPECT_EQ(mode.GetKeepAliveCount(), 0u);
  CConnection::GetInstance()->Flush();
  ids.clear();
  // The placed player first tells the server the effects switch.
  while (ids.size() < 3 && server.ReadPacket(p)) ids.push_back(p.id);
  EXPECT_EQ(ids, (std::vector<uint16_t>{0x021d, 0x007d, 0x0089}));
  mode.OnExit();

  // Effects off: no weather starts, and on a snow map the running one fades.
  g_session.m_isEffectOn = 0;
  CGameMode snow;
  snow.OnInit("xmas.rsw");
  EXPECT_TRUE(Weather(snow).empty());
  EXPECT_FALSE(g_weatherMgr.HasWeather());
  EXPECT_EQ(g_renderer->m_clearColor, 0u);
  snow.OnExit();
  g_session.m_isEffectOn = 1;
  CGameMode snowOn;
  snowOn.OnInit("xmas.rsw");
  EXPECT_EQ(Weather(snowOn), std::vector<int>{CWeatherMgr::kSnowEffect});
  EXPECT_FALSE(Fading());
  snowOn.OnExit();
}

// The music volume is one choice: the options window's slider and "/bv" set it, the music takes it at once,
// the music of every map fades in to it (a slider at 0 keeps the music silent), and the settings keep it.
TEST_F(MapOptionsTest, TheMusicVolumeOfTheSliderOrTheCommandIsWhatEachMapFadesInToAndWhatTheSettingsKeep) {
  // The program's own links between the session and the sound, for this test only.
  struct ConnectedServices {
    SessionServices services = g_sessionServices;
    OptionLinks links = g_optionLinks;
    ConnectedServices() { ConnectSessionServices(); }
    ~ConnectedServices() {
      g_sessionServices = services;
      g_optionLinks = links;
    }
  } connected;
  InitChatCommandTable();
  const std::string settings = m_dir.Path() + "/settings.reg";
  plat::Settings().SetPath(settings);
  g_session.LoadOptions();  // nothing stored yet
  ASSERT_EQ(g_session.m_streamVolume, 100);
  auto device = std::make_unique<plat::ScriptedMouse>();
  plat::ScriptedMouse* mouse = device.get();
  g_mouse.Init(std::move(device));
  g_mouse.SetScreenSize(m_windowWidth, m_windowHeight);
  CGameMode mode;
  EnterField(mode);
  const auto frame = [&](int x, int y, bool left) {
    mouse->Push(x - g_mouse.GetX(), y - g_mouse.GetY(), left);
    clock.Advance(16);
    mode.OnUpdate();
  };
  // A map change: the stay starts again and its first frame fades the music in.
  const auto changeMap = [&] {
    Play(mode, testserver::reply::MapMove("field.gat", 20, 22));
    frame(g_mouse.GetX(), g_mouse.GetY(), false);
    return qeltest::AwaitMusicFades();
  };
  // The options window alone on the screen, and its music slider's thumb dragged by dx pixels.
  const auto dragThumb = [&](int dx) {
    for (int id = 0; id < 300; ++id) g_windowMgr.DeleteWindow(id);
    auto* options = dynamic_cast<UIOptionWnd*>(g_windowMgr.MakeWindow(WID_OPTION));
    ASSERT_NE(options, nullptr);
    options->UIWindow::Move(0, 0);
    UIScrollBar* slider = options->GetMusicSlider();
    int x = slider->GetButtonLength() + slider->GetThumbOffset() + slider->GetThumbLength() / 2;
    int y = slider->GetHeight() / 2;
    slider->GetAbsPos(x, y);
    frame(x, y, false);
    frame(x, y, true);
    frame(x + dx, y, true);
    frame(x + dx, y, false);
  };
  frame(0, 0, false);
  ASSERT_TRUE(qeltest::AwaitMusicFades());
  EXPECT_EQ(GetBgmVolume(), 99) << "a fade in to 100 ends one below";

  // The slider dragged down: the music at once, and the next map fades in to it.
  ASSERT_NO_FATAL_FAILURE(dragThumb(-40));
  const int chosen = g_session.m_streamVolume;
  EXPECT_GT(chosen, 10);
  EXPECT_LT(chosen, 90);
  EXPECT_EQ(GetBgmVolume(), chosen);
  ASSERT_TRUE(changeMap());
  EXPECT_EQ(GetBgmVolume(), chosen - 1);

  // "/bv 30": the music, the slider, and the next map.
  mode.SendMsg(MM_RUN_CHAT_COMMAND, -1, reinterpret_cast<intptr_t>("/bv 30"), 0);
  EXPECT_EQ(g_session.m_streamVolume, 30);
  EXPECT_EQ(GetBgmVolume(), 30);
  auto* options = dynamic_cast<UIOptionWnd*>(g_windowMgr.MakeWindow(WID_OPTION));
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->GetMusicSlider()->GetPos(), 30);
  ASSERT_TRUE(changeMap());
  EXPECT_EQ(GetBgmVolume(), 29);

  // Kept across a restart: the settings written at the end of the run and read at the next start.
  g_session.SaveOptions();
  plat::Settings().Clear();
  ASSERT_TRUE(plat::Settings().Load(settings));
  g_session.SetStreamVolume(100);
  g_session.LoadOptions();
  EXPECT_EQ(g_session.m_streamVolume, 30);
  EXPECT_EQ(GetBgmVolume(), 30);

  // The slider at 0: the music goes silent and the next map's fade leaves it so.
  ASSERT_NO_FATAL_FAILURE(dragThumb(-300));
  EXPECT_EQ(g_session.m_streamVolume, 0);
  EXPECT_EQ(GetBgmVolume(), 0);
  ASSERT_TRUE(changeMap());
  EXPECT_EQ(GetBgmVolume(), 0);
  mode.OnExit();
  g_session.SetStreamVolume(100);
  g_mouse.Init(std::unique_ptr<plat::MouseDevice>());
  plat::Settings().SetPath("");
}

TEST_F(MapOptionsTest, AMoveWithinTheMapStartsTheStayAfreshButKeepsTheGuildMarksAndTheTarget) {
  Connect();
  // A map raised above the zero height, so the camera's aim shows whether it is the player's.
  WriteMap("ridge", -20.0f);
  CGameMode mode;
  mode.OnInit("ridge.rsw");
  // What the last stay left behind.
  mode.SetActorCell(77, 3, 4);
  mode.AddId(5001);
  mode.m_emblemQueue.push_back(9);
  mode.m_drag.m_dragSource = DRAG_INVENTORY;
  mode.m_drag.m_dragIndex = 4;
  mode.m_drag.m_dragSlot = 2;
  mode.m_drag.m_dragPrice2 = 70;
  mode.m_skillSelectMode = 2;
  mode.m_skillSelectId = 28;
  mode.m_skillSelectRange = 9;
  mode.m_lockedMonsterAid = 5;
  mode.m_lockedPlayerAid = 6;
  mode.m_lastAttackedAid = 7;
  mode.m_releasedSinceAttack = 0;
  mode.m_walkBlocked = 1;
  mode.m_itemUsePending = 1;
  mode.m_lastChatLine = "hello";
  mode.m_sameLineCount = 2;
  mode.m_overlay.illustKind = 1;
  mode.m_emotionLock = 1;
  mode.m_isEngaged = 1;
  mode.m_memberMarks2[8] = {1, 2, 0xFFFFA6D2};
  const uint32_t before = plat::TimeMs();
  clock.Advance(60000);

  std::snprintf(g_session.m_curMap, sizeof g_session.m_curMap, "%s", "ridge");
  auto move = testserver::reply::MapMove("ridge.gat", 20, 22);
  mode.DispatchPacket(move.data(), move.size());
  EXPECT_TRUE(mode.m_actorCells.empty());
  EXPECT_FALSE(mode.HasId(5001));
  EXPECT_TRUE(mode.m_emblemQueue.empty());
  EXPECT_EQ(mode.m_drag.m_dragSource, DRAG_NONE);
  EXPECT_EQ(mode.m_drag.m_dragIndex, 0);
  EXPECT_EQ(mode.m_drag.m_dragSlot, -1);
  EXPECT_EQ(mode.m_drag.m_dragPrice2, 70);  // not part of the reset
  EXPECT_EQ(mode.m_skillSelectMode, 0);
  EXPECT_EQ(mode.m_skillSelectId, 0);
  EXPECT_EQ(mode.m_skillSelectRange, 9);
  EXPECT_EQ(mode.m_lockedMonsterAid + mode.m_lockedPlayerAid + mode.m_lastAttackedAid, 0u);
  EXPECT_EQ(mode.m_releasedSinceAttack, 1);
  EXPECT_EQ(mode.m_walkBlocked, 0);
  EXPECT_EQ(mode.m_itemUsePending, 0);
  EXPECT_EQ(mode.m_lastChatLine, "");
  EXPECT_EQ(mode.m_sameLineCount, 0);
  EXPECT_EQ(mode.m_overlay.illustKind, -1);
  EXPECT_EQ(mode.m_emotionLock, 0);
  EXPECT_EQ(mode.m_walkBlockTime, before + 60000);
  EXPECT_EQ(mode.m_lastEquipTime, before + 60000 - 2000);
  // Kept across the move.
  EXPECT_EQ(mode.m_isEngaged, 1);
  EXPECT_EQ(mode.m_memberMarks2.count(8), 1u);
  // The camera looks at the player placed on its new cell.
  const CLocalPlayer* player = mode.GetWorld()->GetPlayer();
  ASSERT_NE(player, nullptr);
  int x, y;
  mode.WorldToCell(player->m_pos.x, player->m_pos.z, &x, &y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(20, 22));
  EXPECT_FLOAT_EQ(mode.GetView()->m_at.x, player->m_pos.x);
  EXPECT_FLOAT_EQ(mode.GetView()->m_at.y, player->m_pos.y);
  EXPECT_FLOAT_EQ(mode.GetView()->m_at.z, player->m_pos.z);
  mode.OnExit();
}

TEST_F(MapOptionsTest, TheMemorialDungeonWindowComesBackOnTheNextMapUnlessClosedInARunningDungeon) {
  CGameMode mode;
  EnterField(mode);
  auto play = [&mode](const std::vector<uint8_t>& packet) { Play(mode, packet); };
  auto dungeonWindow = [] { return g_windowMgr.FindWindow(WID_MEMORIAL_DUN); };
  auto changeMap = [&play] { play(testserver::reply::MapMove("field.gat", 20, 22)); };
  play(testserver::reply::MemorialQueue("Sunken Vault", 2));
  ASSERT_NE(dungeonWindow(), nullptr);
  // Closed while waiting, it only hides and is back on the next map.
  dungeonWindow()->SendMsg(nullptr, UM_COMMAND, ID_CLOSE, 0, 0, 0);
  EXPECT_EQ(dungeonWindow()->GetShow(), 0);
  changeMap();
  ASSERT_NE(dungeonWindow(), nullptr);
  EXPECT_EQ(dungeonWindow()->GetShow(), 1);
  // Closed in a running dungeon, it stays away until the state changes.
  play(testserver::reply::MemorialInfo("Sunken Vault", 1700007200, 0));
  dungeonWindow()->SendMsg(nullptr, UM_COMMAND, ID_CLOSE, 0, 0, 0);
  changeMap();
  EXPECT_EQ(dungeonWindow(), nullptr);
  EXPECT_EQ(g_session.m_dungeonName, "Sunken Vault");
  play(testserver::reply::MemorialState(0, 1700000600));
  ASSERT_NE(dungeonWindow(), nullptr);
  changeMap();
  EXPECT_NE(dungeonWindow(), nullptr);
  g_windowMgr.DeleteWindow(WID_MEMORIAL_DUN);
  mode.OnExit();
}

TEST_F(MapOptionsTest, ADungeonEndedWhileItsWindowIsClosedLeavesNothingForAltB) {
  CGameMode mode;
  EnterField(mode);
  auto play = [&mode](const std::vector<uint8_t>& packet) { Play(mode, packet); };
  auto altB = [this] {
    Send(plat::WM_SYSKEYDOWN, 'B', plat::MakeKeyLParam(0x30, false, true, false, false));
  };
  // Closed in a running dungeon, the window stays away on the next map.
  play(testserver::reply::MemorialInfo("Sunken Vault", 1700007200, 0));
  ASSERT_NE(g_windowMgr.FindWindow(WID_MEMORIAL_DUN), nullptr);
  g_windowMgr.FindWindow(WID_MEMORIAL_DUN)->SendMsg(nullptr, UM_COMMAND, ID_CLOSE, 0, 0, 0);
  play(testserver::reply::MapMove("field.gat", 20, 22));
  ASSERT_EQ(g_windowMgr.FindWindow(WID_MEMORIAL_DUN), nullptr);
  // The server ends it: the reservation goes, and Alt+B finds nothing to open.
  play(testserver::reply::MemorialState(3, 0));
  EXPECT_TRUE(g_session.m_dungeonName.empty());
  EXPECT_EQ(g_session.m_dungeonState, 0);
  altB();
  EXPECT_EQ(g_windowMgr.FindWindow(WID_MEMORIAL_DUN), nullptr);
  // A new reservation opens it again, and Alt+B hides and shows it.
  play(testserver::reply::MemorialQueue("Sunken Vault", 2));
  UIWindow* window = g_windowMgr.FindWindow(WID_MEMORIAL_DUN);
  ASSERT_NE(window, nullptr);
  altB();
  EXPECT_EQ(window->GetShow(), 0);
  g_windowMgr.DeleteWindow(WID_MEMORIAL_DUN);
  mode.OnExit();
}

TEST_F(MapOptionsTest, TheEffectCommandStartsAndStopsOnlyTheChristmasSnow) {
  Connect();
  g_session.m_isEffectOn = 0;
  for (const char* map : {"xmas.rsw", "field.rsw"}) {
    CGameMode mode;
    mode.OnInit(map);
    const bool snowMap = std::string(map) == "xmas.rsw";
    mode.RunChatCommand(8, nullptr);
    EXPECT_EQ(g_session.m_isEffectOn, 1);
    EXPECT_EQ(Weather(mode), snowMap ? std::vector<int>{CWeatherMgr::kSnowEffect} : std::vector<int>{})
        << map;
    mode.RunChatCommand(8, nullptr);
    EXPECT_EQ(g_session.m_isEffectOn, 0);
    EXPECT_EQ(Fading(), snowMap) << map;
    mode.OnExit();
  }
}

TEST_F(MapOptionsTest, ADrawnFrameRunsItsStepsInOrderAndRefillsThePickTree) {
  CGameMode mode;
  mode.OnInit("field.rsw");
  std::vector<GameFrameStep> trace;
  mode.SetFrameTrace(&trace);
  g_pickTree.Insert(std::make_unique<PickBox>());
  mode.OnUpdate();
  using Step = GameFrameStep;
  const std::vector<Step> drawOrder = {
      Step::WeatherLight, Step::Clear,         Step::PickClear, Step::ViewRender, Step::Minimap,
      Step::Illustration, Step::Windows,       Step::Ranking,   Step::Timer,      Step::DragIcon,
      Step::Cursor,       Step::SkillLevel,    Step::Fade,      Step::DrawScene,  Step::Flip,
      Step::ScreenShot,   Step::StatusRequests};
  auto from = std::find(trace.begin(), trace.end(), Step::WeatherLight);
  EXPECT_EQ(std::vector<Step>(from, trace.end()), drawOrder);
  // The box of the frame before is gone once the frame is drawn.
  EXPECT_EQ(g_pickTree.GetBoxCount(), 0u);
  mode.OnExit();
}

}  // namespace
