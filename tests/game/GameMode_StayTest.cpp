// The start and end of a stay: the loading screen with the map's progress, the weights, the nameplate style
// and the other settings a stay reads and writes, the auto-chat-log notice, the keep-alive's ping records and
// the repeating sounds of the other frame.
#include "../app/WavFixture.h"
#include "GameFixture.h"
#include "ModelWriter.h"
#include "ZoneRequestFixture.h"
#include "app/ClientInfo.h"
#include "app/ErrorMsg.h"
#include "app/Globals.h"
#include "app/RegistrySettings.h"
#include "app/Sound.h"
#include "app/WaveRes.h"
#include "game/ChatCommand.h"
#include "game/ChatLog.h"
#include "net/PingLog.h"
#include "platform/CodePage.h"
#include "platform/Settings.h"
#include "session/SessionServices.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/UILoadingWnd.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// The loading bar's empty part, as a 16-bit frame keeps it.
bool IsEmptyBar(uint32_t p) {
  for (int shift : {0, 8, 16})
    if (((p >> shift) & 0xFF) < 0x88 || ((p >> shift) & 0xFF) > 0x90) return false;
  return true;
}

class StayTest : public GameStayTest {
 protected:
  StayTest() { m_windowWidth = 640, m_windowHeight = 480; }
  void SetUp() override {
    GameStayTest::SetUp();
    m_account = g_session.m_accountName;
    g_session.m_accountName = "tester";
  }
  void TearDown() override {
    g_session.m_accountName = m_account;
    g_session.m_isAutoSaveChat = 0;
    g_isPingLog = false;
    g_pingTimes = {};
    ResetClientInfo();
    GameStayTest::TearDown();
  }
  // The frame pixel as 0xRRGGBB.
  static uint32_t Pixel(int x, int y) {
    const uint32_t* f = g_3dDevice.LockBackBuffer();
    const uint32_t p = f ? f[static_cast<size_t>(y) * g_3dDevice.m_width + x] & 0xFFFFFF : 0xDEADBEEF;
    g_3dDevice.UnlockBackBuffer(false);
    return p;
  }
  // The loading window's bar lies centred 160 below the middle of the 640 x 480 screen, 240 wide.
  static uint32_t BarLeft() { return Pixel(224, 407); }
  static uint32_t BarRight() { return Pixel(455, 407); }
  static std::string NameplateKey() { return std::string(GetProductKey()) + "\\NameBaloon\\tester"; }

  std::string m_account;
};

TEST_F(StayTest, TheLoadingScreenShowsTheMapsProgressWhileItLoads) {
  CGameMode mode;
  mode.ShowLoadingScreen();
  ASSERT_NE(g_windowMgr.FindWindow(WID_LOADING), nullptr);
  EXPECT_TRUE(IsEmptyBar(BarRight())) << "nothing loaded yet";
  mode.ShowLoadingProgress(50);
  EXPECT_FALSE(IsEmptyBar(BarLeft()));
  EXPECT_TRUE(IsEmptyBar(BarRight()));

  // A real stay: the town's models carry the bar to its end before the stay begins.
  CGameMode stay;
  stay.OnInit("sample_port.rsw");
  EXPECT_EQ(g_windowMgr.FindWindow(WID_LOADING), nullptr) << "the stay's windows replace it";
  EXPECT_FALSE(IsEmptyBar(BarRight()));
  EXPECT_EQ(BarRight(), BarLeft());
  stay.OnExit();
}

TEST_F(StayTest, TheFirstMapAfterALoginGreetsOnceAndTheKoreanServiceAlsoShowsTheHelpAndAsksItsRequest) {
  Connect();
  const int savedService = g_serviceType;
  // Every message string names its id, so the greeting and the help have texts to show.
  std::string table;
  for (int i = 0; i < kMsgStrCount; ++i) table += "m" + std::to_string(i) + "#\n";
  m_dir.Write("data/msgStringTable.txt", table);
  g_serviceType = 1;
  InitMsgStringTable();
  for (int service : {1, 0}) {
    g_serviceType = service;
    g_firstMapAfterLogin = 1;
    for (int stay = 0; stay < 2; ++stay) {
      auto* chat = new ChatLineRecorder;  // the window manager owns it
      chat->Create(10, 10);
      g_windowMgr.AdoptWindow(WID_CHAT, chat);
      CGameMode mode;
      mode.OnInit("sample_port.rsw");
      EXPECT_EQ(g_firstMapAfterLogin, 0);
      const bool greeted = std::find(chat->lines.begin(), chat->lines.end(),
                                     RecordedLine{MsgStr(22), 0x00FFE6E6}) != chat->lines.end();
      EXPECT_EQ(greeted, stay == 0) << service << " " << stay;
      // The help's lines and the notice request come on the Korean service's first map only.
      const bool help = std::find(chat->lines.begin(), chat->lines.end(),
                                  RecordedLine{MsgStr(177), 0xffff64}) != chat->lines.end();
      EXPECT_EQ(help, stay == 0 && service == 0) << service << " " << stay;
      CConnection::GetInstance()->Flush();
      testserver::ClientPacket p;
      int notices = 0;
      while (server.ReadPacket(p) && p.id != 0x0089) notices += p.id == 0x01c0;
      EXPECT_EQ(notices, stay == 0 && service == 0 ? 1 : 0) << service << " " << stay;
      mode.OnExit();
    }
  }
  g_serviceType = 0;
  InitMsgStringTable();  // back to the built-in texts
  g_serviceType = savedService;
}

TEST_F(StayTest, AStayReadsAndWritesItsSettingsAndStartsWithItsSmallSteps) {
  Connect();
  plat::Settings().SetDword(NameplateKey(), "POS", 1);
  g_session.m_weight = 500;
  g_session.m_maxWeight = 900;
  g_session.m_isMapPosScaled = 0;
  ApplyBuiltInConnection();  // the player's account is among the admins
  g_session.m_accountId = 2000001;
  const auto wasAdmin = g_sessionServices.isAdminId;
  g_sessionServices.isAdminId = IsAdminId;
  auto* chat = new ChatLineRecorder;  // the window manager owns it
  chat->Create(10, 10);
  g_windowMgr.AdoptWindow(WID_CHAT, chat);
  // The guild window is made and put away again: a saved place off the screen is mended on the way.
  UIWndInfo& guild = *g_windowMgr.GetWndInfo(WI_GUILD);
  guild.x = 100000;

  CGameMode mode;
  mode.OnInit("sample_port.rsw");
  EXPECT_EQ(g_session.m_weight, 0);
  EXPECT_EQ(g_session.m_maxWeight, 0);
  EXPECT_EQ(mode.m_nameplateStyle, 1);
  EXPECT_EQ(g_session.m_isMapPosScaled, 1);
  EXPECT_LT(guild.x, 640);
  EXPECT_EQ(g_windowMgr.FindWindow(WID_GUILD_INFO), nullptr);
  // The player starts the automatic chat log with its command.
  mode.RunChatCommand(104, nullptr);
  ASSERT_EQ(g_session.m_isAutoSaveChat, 1);
  ASSERT_TRUE(GetChatLog().IsStarted());
  mode.m_nameplateStyle = 0;
  mode.OnExit();
  uint32_t saved = 9;
  EXPECT_TRUE(plat::Settings().QueryDword(NameplateKey(), "POS", saved));
  EXPECT_EQ(saved, 0u);
  EXPECT_FALSE(plat::Settings().QueryDword(GetProductKey(), "QELPATH", saved)) << "service type 15 only";

  // A style the stays never keep reads as the plain one; service type 15 leaves the client's folder.
  plat::Settings().SetDword(NameplateKey(), "POS", 7);
  g_serviceType = 15;
  const std::string programFolder = g_programFolder;
  std::snprintf(g_programFolder, sizeof g_programFolder, "%s", "/opt/client");
  CGameMode next;
  next.m_nameplateStyle = 3;
  next.OnInit("sample_port.rsw");
  EXPECT_EQ(next.m_nameplateStyle, 0);
  // The next map announces the automatic log, and the log does go on writing.
  ASSERT_FALSE(chat->lines.empty());
  EXPECT_EQ(chat->lines.back(), (RecordedLine{"Now Auto chat Save System is ENABLED.", 0x0000FFFF}));
  next.WriteChatLog("after the map change");
  EXPECT_NE(m_dir.Read("Chat/Chat.txt").find("after the map change\r\n"), std::string::npos);
  next.OnExit();
  GetChatLog().Close();
  char folder[64] = {};
  uint32_t size = sizeof folder;
  plat::ValueType type = plat::ValueType::Binary;
  ASSERT_TRUE(plat::Settings().QueryValue(GetProductKey(), "QELPATH", folder, size, &type));
  EXPECT_EQ(type, plat::ValueType::String);
  EXPECT_EQ(std::string(folder, size), "/opt/client") << "the text without its terminating zero";
  g_serviceType = 0;
  std::snprintf(g_programFolder, sizeof g_programFolder, "%s", programFolder.c_str());
  g_sessionServices.isAdminId = wasAdmin;
}

// A map has a minimap (the zoom buttons, the map button's cycle) only when its picture is there.
TEST_F(StayTest, AMapHasAMinimapOnlyWithItsPicture) {
  m_dir.Write("data/texture/유저인터페이스/map/sample_port.bmp", std::string(64, 'B'));
  CGameMode mode;
  g_session.m_minimapZoomWanted = 0;
  mode.OnInit("sample_port.rsw");
  EXPECT_EQ(g_session.m_minimapZoomWanted, 1);
  mode.OnExit();
  CGameMode next;
  next.OnInit("sample_cave.rsw");
  EXPECT_EQ(g_session.m_minimapZoomWanted, 0);
  next.OnExit();
  g_session.m_minimapZoomWanted = 1;
}

// The keep-alives a stay sends are the ones the server's ticks answer in the ping log, oldest first.
TEST_F(StayTest, KeepAlivesRecordTheirSendTimesWhilePingsAreLoggedAndTicksLogTheirRoundTrips) {
  Connect();
  CGameMode quiet;
  quiet.OnInit("sample_port.rsw");  // the stay's first keep-alive
  EXPECT_TRUE(g_pingTimes.sendTimes.empty()) << "the log is off";
  quiet.OnExit();

  g_isPingLog = true;
  CGameMode mode;
  const uint32_t start = clock.NowMs();
  mode.OnInit("sample_port.rsw");
  ASSERT_EQ(g_pingTimes.sendTimes.size(), 1u);
  EXPECT_EQ(g_pingTimes.firstSendTime, start);
  clock.Advance(CGameMode::kKeepAliveMs + 1);
  const uint32_t due = clock.NowMs();
  mode.OnUpdate();
  ASSERT_EQ(g_pingTimes.sendTimes.size(), 2u);
  EXPECT_EQ(g_pingTimes.sendTimes.back(), due);
  EXPECT_EQ(g_pingTimes.firstSendTime, start) << "counted from the first send";

  // Three ticks come in one frame, so all are answered at one time: the third finds nothing pending.
  clock.Advance(250);
  for (int i = 0; i < 3; ++i) {
    const std::vector<uint8_t> packet = testserver::reply::ServerTick(70000);
    CConnection::GetInstance()->InjectReceived(packet.data(), packet.size());
  }
  mode.OnUpdate();
  mode.OnExit();
  EXPECT_TRUE(g_pingTimes.sendTimes.empty());
  std::ifstream file("PingLog.txt");
  double seconds[2] = {-1, -1};
  int roundTrips[2] = {-1, -1};
  std::string line;
  for (int i = 0; i < 2 && std::getline(file, line); ++i) {
    ASSERT_EQ(std::sscanf(line.c_str(), "%lf\t%d", &seconds[i], &roundTrips[i]), 2) << line;
    char again[32];
    std::snprintf(again, sizeof again, "%10.2f\t%10d", seconds[i], roundTrips[i]);
    EXPECT_EQ(line, again);
  }
  EXPECT_FALSE(std::getline(file, line)) << "one line per answered keep-alive: " << line;
  EXPECT_EQ(seconds[0], 0.0) << "counted from the first send of the stay";
  EXPECT_EQ(seconds[1], 12.0);
  EXPECT_GE(roundTrips[1], 250);
  EXPECT_EQ(roundTrips[0] - roundTrips[1], static_cast<int>(due - start))
      << "the oldest send is answered first";
}

// A map change unloads the models and loads them again: a broken model file says what is wrong with it once
// in the run, not at each stay.
TEST_F(StayTest, BrokenModelFilesShowTheirBoxOnceOverMapChanges) {
  std::string broken = modelwriter::WriteRsm(modelwriter::MakeBoxModel(5, 10, "town\\wall.bmp"));
  broken[0] = 'X';
  modelwriter::Rsm future = modelwriter::MakeBoxModel(5, 10, "town\\wall.bmp");
  future.major = 2;
  m_dir.Write("data/model/town/house.rsm", broken);
  m_dir.Write("data/model/town/well.rsm", broken);
  m_dir.Write("data/model/town/tree.rsm", modelwriter::WriteRsm(future));
  m_dir.Write("data/model/town/windmill.rsm", modelwriter::WriteRsm(future));
  const std::string format = plat::Cp949("잘못된 포맷의 모델파일임.");
  const std::string version = plat::Cp949("지원되지 않는 버젼입니다. 내용물이 깨져있을 수 있습니다");
  boxes.shown.clear();
  for (int stay = 0; stay < 3; ++stay) {
    CGameMode mode;
    mode.OnInit("sample_port.rsw");
    mode.OnExit();
    ShowQueuedErrorMsgs();  // the boxes of the far models, which load on the world's thread
  }
  int formatBoxes = 0, versionBoxes = 0;
  for (const auto& box : boxes.shown) {
    formatBoxes += box.text == format;
    versionBoxes += box.text == version;
  }
  EXPECT_EQ(formatBoxes, 1);
  EXPECT_EQ(versionBoxes, 1);
}

// The other frame (OnUpdateEx) plays the repeating sounds before it polls the connection.
TEST_F(StayTest, TheOtherFramePlaysTheRepeatingSounds) {
  Connect();
  CGameMode mode;
  mode.OnInit("sample_port.rsw");
  const uint32_t now = clock.NowMs();
  mode.AddLoopingSound({"wind.wav", 0, 1000, now});
  mode.OnUpdateEx(1);
  EXPECT_EQ(mode.GetLoopingSounds()[0].nextMs, now + 1000);
  mode.OnExit();
}

// With sound configured but the effects switched off when the map loads, "/sound" in the map brings the
// map's ambient sound (the town's fountain, near the player) at once.
TEST_F(StayTest, SwitchingSoundOnInAMapBringsItsAmbientSoundsAtOnce) {
  m_dir.Write("data/wav/town/fountain.wav", wavfixture::MakePcmWav(1, 22050, 2205, 8000));
  SoundConfig config;
  config.soundMode = 1;
  config.loopbackOutput = true;
  ASSERT_TRUE(InitSoundWith(config));
  const uint32_t savedMode = g_registry.soundMode;
  g_registry.soundMode = config.soundMode;
  InitChatCommandTable();
  const auto type = [](CGameMode& mode, const char* line) {
    mode.SendMsg(MM_RUN_CHAT_COMMAND, -1, reinterpret_cast<intptr_t>(line), 0);
  };
  const auto fountainPlays = [] {
    // The fountain is the only sound of this quiet town.
    return !GetPlayingVoices().empty();
  };
  Connect();
  g_session.SetStartPos(40, 40, 0);  // by the fountain in the middle of the town
  {
    // The effects switched off in an earlier stay.
    CGameMode before;
    before.OnInit("sample_port.rsw");
    type(before, "/sound");
    before.OnExit();
  }
  ASSERT_EQ(g_soundOptions.soundOn.load(), 0);
  CGameMode mode;
  mode.OnInit("sample_port.rsw");
  for (int i = 0; i < 20; ++i) {
    clock.Advance(16);
    mode.OnUpdate();
  }
  EXPECT_FALSE(fountainPlays());
  type(mode, "/sound");
  ASSERT_EQ(g_soundOptions.soundOn.load(), 1);
  bool played = false;
  for (int i = 0; i < 300 && !played; ++i) {  // the fountain repeats every 4 s
    clock.Advance(16);
    mode.OnUpdate();
    played = fountainPlays();
  }
  EXPECT_TRUE(played);
  mode.OnExit();
  g_registry.soundMode = savedMode;
  ShutdownSound();
}

}  // namespace
