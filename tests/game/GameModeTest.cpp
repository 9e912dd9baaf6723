// The game mode's frame order, keep-alive, filler bytes, status queue and zone packets against the test
// server.
#include "GameFixture.h"
#include "ZoneMail.h"
#include "ZoneSkills.h"
#include "app/ErrorMsg.h"
#include "app/MsgStr.h"
#include "app/Scheduler.h"
#include "app/Sound.h"
#include "game/GameMode.h"
#include "platform/CodePage.h"
#include "ui/UIMsgBoxWnd.h"
#include "world/LocalPlayer.h"
#include "world/World.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace {

using Step = GameFrameStep;

TEST_F(GameModeTest, FrameRunsItsStepsInOrderAndSkipsTimedDutiesAfterAnEmptyFrame) {
  CGameMode mode;
  std::vector<Step> trace;
  mode.SetFrameTrace(&trace);
  ResetFrameTimer();
  // No tick has passed: the world and the view still run once, without
  // water; a new stay's first frame runs the timed duties.
  mode.OnUpdate();
  std::vector<Step> first(trace.begin(), trace.end());
  std::vector<Step> expected = {Step::Packets,       Step::Scheduler,  Step::Input,        Step::Follow,
                                Step::LoopSounds,    Step::KeepAlive,  Step::SpritePurge,  Step::Input,
                                Step::WorldStep,     Step::ViewUpdate, Step::WeatherLight, Step::ScreenShot,
                                Step::StatusRequests};
  EXPECT_EQ(first, expected);

  // After a frame of 0 ticks neither keep-alive nor purge runs; the next
  // frame counts two ticks and steps the world twice with water.
  trace.clear();
  clock.Advance(13000);
  mode.OnUpdate();
  EXPECT_EQ(std::count(trace.begin(), trace.end(), Step::KeepAlive), 0);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), Step::Water), mode.GetFrameTicks());
  EXPECT_GT(mode.GetFrameTicks(), 1);

  // This frame follows one that ran ticks: the keep-alive is due.
  trace.clear();
  clock.Advance(2100);
  mode.OnUpdate();
  EXPECT_EQ(std::count(trace.begin(), trace.end(), Step::KeepAlive), 1);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), Step::SpritePurge), 1);

  // Inactive in full screen: nothing drawn, no screenshot, no status request.
  trace.clear();
  g_isActive = 0;
  g_3dDevice.m_isFullScreen = 1;
  mode.OnUpdate();
  g_3dDevice.m_isFullScreen = 0;
  EXPECT_EQ(trace.back(), Step::WeatherLight);
}

// The frame ticks the game's one scheduler, the one the program clears at shut-down.
TEST_F(GameModeTest, TheFrameRunsTheDueCallbackOfTheGamesScheduler) {
  int runs = 0;
  GetGameScheduler().Add(0, CScheduler::kRunOnce, [&runs] { ++runs; });
  CGameMode mode;
  ResetFrameTimer();
  mode.OnUpdate();
  EXPECT_EQ(runs, 0) << "due once its second has passed";
  clock.Advance(1000);
  ResetFrameTimer();
  mode.OnUpdate();
  mode.OnUpdate();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(GetGameScheduler().GetCount(), 0u);
  GetGameScheduler().Clear();
}

TEST_F(GameModeTest, FillerBytesEndInAZeroAndComeFromTheTextsEnd) {
  uint8_t buf[5];
  std::memset(buf, 0xcc, sizeof buf);
  CGameMode::WriteFiller(buf, 2);
  EXPECT_TRUE(std::isxdigit(buf[0]));
  EXPECT_EQ(buf[1], 0);
  EXPECT_EQ(buf[2], 0xcc);
  std::memset(buf, 0xcc, sizeof buf);
  CGameMode::WriteFiller(buf, 0);  // 0 means four bytes
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(std::isxdigit(buf[i])) << i;
  EXPECT_EQ(buf[3], 0);
  EXPECT_EQ(buf[4], 0xcc);
}

TEST_F(GameModeTest, StatusPointsGoOutOnePerSlotAndFrame) {
  Connect();
  CGameMode mode;
  for (int i = 0; i < 3; ++i) mode.QueueStatusPoint(0);
  mode.QueueStatusPoint(5);
  for (int i = 0; i < 4; ++i) mode.SendStatusRequests();
  CConnection::GetInstance()->Flush();
  std::vector<std::pair<uint32_t, uint32_t>> got;
  testserver::ClientPacket p;
  while (got.size() < 4 && server.ReadPacket(p)) got.emplace_back(p.U16(2), p.U8(4));
  std::vector<std::pair<uint32_t, uint32_t>> expected = {{13, 1}, {17, 1}, {13, 1}, {13, 1}};
  EXPECT_EQ(got, expected);
}

TEST_F(GameModeTest, MapTypePacketsSetTheWorldFlags) {
  struct Case {
    uint16_t id, value;
    uint32_t flags[4];
  } cases[] = {
      {0x0199, 1, {1, 0, 0, 0}},  {0x0199, 5, {1, 0, 0, 0}},  {0x0199, 3, {0, 1, 0, 0}},
      {0x0199, 2, {0, 0, 0, 1}},  {0x0199, 4, {0, 0, 0, 0}},  {0x01d6, 6, {1, 0, 0, 0}},
      {0x01d6, 19, {1, 0, 1, 0}}, {0x01d6, 18, {0, 1, 0, 0}}, {0x01d6, 11, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    CGameMode mode;
    mode.OnInit("sample_port.rsw");  // the flags belong to the map's world
    auto bytes = testserver::reply::MapKind(c.id, c.value);
    mode.DispatchPacket(bytes.data(), bytes.size());
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(mode.GetMapTypeFlags().flag[i], c.flags[i]) << c.id << " " << c.value;
  }
  // The second packet counts a step of the map entry, up to 3.
  CGameMode mode;
  mode.OnInit("sample_port.rsw");
  g_mapEntryCount = 1;
  auto bytes = testserver::reply::MapKind(0x01d6, 0);
  for (int i = 0; i < 3; ++i) mode.DispatchPacket(bytes.data(), bytes.size());
  EXPECT_EQ(g_mapEntryCount, 3);
  g_mapEntryCount = 0;
}

TEST_F(GameModeTest, EntryAnswerSetsClockAndStartCellAndEntersTheMap) {
  CGameMode mode;
  auto bytes = testserver::reply::ZoneAccepted(777777, 156, 191, 3);
  mode.DispatchPacket(bytes.data(), bytes.size());
  EXPECT_EQ(g_session.m_startX, 156);
  EXPECT_EQ(g_session.m_startY, 191);
  EXPECT_EQ(g_session.m_startDir, 3);
  EXPECT_STREQ(g_modeMgr.GetNextWorldName(), "sample_port.rsw");
  // Cut short: dropped without touching the session.
  g_session.m_startX = 1;
  mode.DispatchPacket(bytes.data(), 8);
  EXPECT_EQ(g_session.m_startX, 1);
}

// The stays of one run: a map move to another map makes a new game mode, a
// move to the loaded map resets the stay, and the login mode ends the run.
struct RunScript {
  testserver::TestServer* server = nullptr;
  std::vector<std::string> log;
  qeltest::RunawayGuard runaway{20000};
  bool moved = false;
};
RunScript* g_run = nullptr;

class ScriptedGameMode : public CGameMode {
 public:
  void OnUpdate() override {
    CGameMode::OnUpdate();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (g_run->runaway.Step()) g_modeMgr.ChangeMode(0, "login.rsw");
    if (GetKeepAliveCount() == 0 || m_stepped) return;
    m_stepped = true;
    g_run->log.push_back(GetWorldName() + " answered");
    if (GetWorldName() == "sample_port.rsw" && !g_run->moved) {
      g_run->moved = true;
      g_run->server->MoveCharacter("sample_cave.gat", 20, 30);
    } else if (GetWorldName() == "sample_cave.rsw") {
      g_run->server->MoveCharacter("sample_port.gat", 5, 6);
    } else {
      g_modeMgr.ChangeMode(0, "login.rsw");
    }
  }

 private:
  bool m_stepped = false;
};

class LoginStandIn : public CMode {
 public:
  int Run() override {
    g_run->log.push_back("login");
    g_modeMgr.StopRunning();
    return 1;
  }
};

std::unique_ptr<CMode> MakeRunMode(int type) {
  if (type == 1) return std::make_unique<ScriptedGameMode>();
  return std::make_unique<LoginStandIn>();
}

TEST_F(GameModeTest, AMissingMapEndsTheStayAndReturnsToLogin) {
  // A server's map moves may name absent maps again and again: each attempt shows one box about the map,
  // the same map's again as well, and returns to the login screen. (The loading screen's pictures, which
  // this data folder lacks, may have boxes of their own.)
  const std::string interfaceFolder = plat::Cp949("유저인터페이스\\");
  for (const char* map : {"nowhere.rsw", "elsewhere.rsw", "nowhere.rsw"}) {
    g_modeMgr.Reset();
    boxes.shown.clear();
    CGameMode mode;
    mode.OnInit(map);
    EXPECT_EQ(g_modeMgr.GetNextModeType(), 0);
    EXPECT_STREQ(g_modeMgr.GetNextWorldName(), "login.rsw");
    const size_t aboutTheMap = std::count_if(boxes.shown.begin(), boxes.shown.end(), [&](const auto& box) {
      return box.text.find(interfaceFolder) == std::string::npos;
    });
    EXPECT_EQ(aboutTheMap, 1u) << map;
    mode.OnExit();
  }
}

TEST_F(GameStayTest, KeepAliveAnsweredByTheZoneSideSetsTheClockAndRepeatsEvery12Seconds) {
  Connect();
  server.StartSample();
  CGameMode mode;
  mode.OnInit("sample_port.rsw");  // ready and the first keep-alive
  ASSERT_TRUE(PumpUntil(mode, [&] { return mode.GetKeepAliveCount() > 0; }));
  EXPECT_EQ(mode.GetKeepAliveCount(), 1u);
  uint32_t serverTime = g_session.GetServerTime();
  EXPECT_NE(serverTime, 0u);
  clock.Advance(11000);
  mode.OnUpdate();
  mode.OnUpdate();
  clock.Advance(1500);
  mode.OnUpdate();
  ASSERT_TRUE(PumpUntil(mode, [&] { return mode.GetKeepAliveCount() >= 2; }));
  EXPECT_EQ(mode.GetKeepAliveCount(), 2u);
  server.Stop();
  EXPECT_EQ(CountReceived(0x007d), 1);
  EXPECT_EQ(CountReceived(0x0089), 2);
  mode.OnExit();
}

TEST_F(GameStayTest, LeavingAMapKeepsTheShortcutBarAndTheSkillLevels) {
  g_session.m_serverNameForKeys = "Tistal 2";
  g_session.ResetShortcutTexts();
  g_session.SetShortcutText("sunberry", 3);
  g_session.SetShortcutLevel(4, 3);
  CGameMode mode;
  mode.OnInit("sample_port.rsw");
  mode.OnExit();  // as when the player quits from the map
  g_session.ResetShortcutTexts();
  g_session.ResetShortcutLevels();
  g_windowMgr.LoadShortcutItems();
  EXPECT_STREQ(g_session.GetShortcutText(3), "sunberry");
  EXPECT_EQ(g_session.GetShortcutLevel(3), 4);
  EXPECT_TRUE(plat::Settings().KeyExists(std::string(GetProductKey()) + "\\SkillUseLevelInfo"));
  g_session.ResetShortcutTexts();
  g_session.ResetShortcutLevels();
}

// The modal box a frame shows: its text is kept and it is answered at once.
std::vector<std::string>* g_boxTexts = nullptr;
void AnswerBox() {
  if (const auto* box = dynamic_cast<const UIMsgBoxWnd*>(g_windowMgr.GetModalBox()))
    g_boxTexts->push_back(box->GetText());
  g_windowMgr.SetModalResult(ID_OK);
}

TEST_F(GameStayTest, ALostZoneConnectionSaysSoAndReturnsToLogin) {
  Connect();
  server.StartSample();
  CGameMode mode;
  mode.OnInit("sample_port.rsw");
  ASSERT_TRUE(PumpUntil(mode, [&] { return mode.GetKeepAliveCount() > 0; }));
  std::vector<std::string> texts;
  g_boxTexts = &texts;
  g_windowMgr.m_modalFrame = AnswerBox;
  server.CloseClient();
  const bool returned =
      PumpUntil(mode, [&] { return std::string(g_modeMgr.GetNextWorldName()) == "login.rsw"; });
  g_windowMgr.m_modalFrame = nullptr;
  g_boxTexts = nullptr;
  ASSERT_TRUE(returned);
  EXPECT_EQ(g_modeMgr.GetNextModeType(), 0);
  EXPECT_EQ(texts, std::vector<std::string>{MsgStr(2)});
  EXPECT_FALSE(CConnection::GetInstance()->IsOpen());
  EXPECT_EQ(mode.m_walkBlocked, 1);
  mode.OnExit();
}

TEST_F(GameStayTest, MapMovesStartNewStaysAndTheRunReturnsToLogin) {
  Connect();
  server.StartSample();
  RunScript run;
  run.server = &server;
  g_run = &run;
  g_modeMgr.SetModeFactory(MakeRunMode);
  g_modeMgr.Run(1, "sample_port.rsw");
  g_modeMgr.SetModeFactory(nullptr);
  g_run = nullptr;
  std::vector<std::string> expected = {"sample_port.rsw answered", "sample_cave.rsw answered",
                                       "sample_port.rsw answered", "login"};
  EXPECT_EQ(run.log, expected);
  EXPECT_STREQ(g_session.m_curMap, "sample_port");
  EXPECT_EQ(g_session.m_startX, 5);
  EXPECT_EQ(g_session.m_startY, 6);
}

// A server that, at every map, repeats a notice and names sounds that are not there, then moves the player to
// the other map, for six maps, then the run returns to the login.
struct NoticeRun {
  testserver::TestServer* server = nullptr;
  int maps = 0;
  qeltest::RunawayGuard runaway{20000};
};
NoticeRun* g_noticeRun = nullptr;

class NoticeGameMode : public CGameMode {
 public:
  static constexpr int kMaps = 6, kSoundsPerMap = 3;
  void OnUpdate() override {
    CGameMode::OnUpdate();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (g_noticeRun->runaway.Step()) g_modeMgr.ChangeMode(0, "login.rsw");
    if (GetKeepAliveCount() == 0 || m_stepped) return;
    m_stepped = true;
    const int map = ++g_noticeRun->maps;
    if (map > kMaps) {
      g_modeMgr.ChangeMode(0, "login.rsw");
      return;
    }
    for (int i = 0; i < kSoundsPerMap; ++i)
      g_noticeRun->server->Script(
          testserver::reply::Sound("lost" + std::to_string(map) + "_" + std::to_string(i) + ".wav", 0, 0, 0));
    g_noticeRun->server->Script(testserver::reply::MakableItemList({}));
    g_noticeRun->server->MoveCharacter(map % 2 ? "sample_cave.gat" : "sample_port.gat", 20, 30);
  }

 private:
  bool m_stepped = false;
};

class LoginEnd : public CMode {
 public:
  int Run() override {
    g_modeMgr.StopRunning();
    return 1;
  }
};

// A map change is no new start for the boxes a server can repeat: a notice shows its box once in the session
// and missing files (the server's sounds, the maps' own files) a few boxes in all, not a few at every map.
TEST_F(GameStayTest, MapMovesStartNoNewCountOfTheBoxesAServerCanRepeat) {
  SoundConfig config;
  config.soundMode = 1;
  config.loopbackOutput = true;
  ASSERT_TRUE(InitSoundWith(config));
  Connect();
  server.StartSample();
  NoticeRun run;
  run.server = &server;
  g_noticeRun = &run;
  std::vector<std::string> texts;
  g_boxTexts = &texts;
  g_windowMgr.m_modalFrame = AnswerBox;
  boxes.shown.clear();
  StartErrorMsgSession();  // as the character enters the game
  g_modeMgr.SetModeFactory([](int type) -> std::unique_ptr<CMode> {
    if (type == 1) return std::make_unique<NoticeGameMode>();
    return std::make_unique<LoginEnd>();
  });
  g_modeMgr.Run(1, "sample_port.rsw");
  g_modeMgr.SetModeFactory(nullptr);
  g_modeMgr.Reset();
  g_windowMgr.m_modalFrame = nullptr;
  g_boxTexts = nullptr;
  g_noticeRun = nullptr;
  ShutdownSound();
  EXPECT_EQ(run.maps, NoticeGameMode::kMaps + 1);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), MsgStr(424)), 1) << "the empty list's box at every map";
  // The program's boxes: the maps' missing pictures and models and the missing sounds, new at every map, show
  // a few boxes in the whole session.
  EXPECT_LE(boxes.shown.size(), static_cast<size_t>(kFewBoxesPerSession)) << "a few boxes at every map";
}

}  // namespace
