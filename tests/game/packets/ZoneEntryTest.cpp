// Zone entry, server ticks, map moves on the same server, the move to another zone server, the restart
// answer, the ping log, and the world's map flags the session reads.
#include "GameFixture.h"
#include "ZoneChat.h"
#include "ZonePacketFixture.h"
#include "app/Globals.h"
#include "app/Services.h"
#include "game/GameMode.h"
#include "net/LoginMode.h"
#include "net/PingLog.h"
#include "platform/Keys.h"
#include "ui/UIButtons.h"
#include "ui/UIListBox.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/UIWaitWnd.h"
#include "world/View.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testserver::ClientPacket;

TEST_F(GameModeTest, ServerMoveConnectsToTheNamedServerAndHoldsRequestsUntilTheEntryIsAccepted) {
  Connect();
  testserver::TestServer next;
  ASSERT_TRUE(next.Listen(0));
  g_session.m_accountId = testserver::kSampleAccountId;
  g_session.m_charId = 150001;
  CGameMode mode;
  const uint8_t ip[4] = {127, 0, 0, 1};
  auto move = testserver::reply::ServerMove("sample_cave.gat", 33, 44, ip, next.Port());
  mode.DispatchPacket(move.data(), move.size());
  ASSERT_TRUE(next.Accept());
  EXPECT_STREQ(g_session.m_curMap, "sample_cave");
  EXPECT_EQ(g_session.m_startX, 33);
  EXPECT_EQ(g_session.m_startY, 44);
  EXPECT_STREQ(g_zoneServerAddr.ip, "127.0.0.1");
  EXPECT_EQ(g_zoneServerAddr.port, next.Port());
  CConnection* conn = CConnection::GetInstance();
  EXPECT_TRUE(conn->IsHeld());
  // The old server's connection is closed.
  EXPECT_TRUE(server.ReadBytes(1, 300).empty());

  // A request made now waits behind the entry request, which itself waits
  // a second.
  mode.QueueStatusPoint(0);
  mode.SendStatusRequests();
  conn->Flush();
  EXPECT_TRUE(next.ReadBytes(1, 200).empty());
  clock.Advance(1001);
  conn->Flush();
  ClientPacket p;
  ASSERT_TRUE(next.ReadPacket(p));
  EXPECT_EQ(p.id, 0x0436);
  EXPECT_EQ(p.U32(2), testserver::kSampleAccountId);
  EXPECT_EQ(p.U32(6), 150001u);

  // The new server accepts: a new stay on the new map, and the held request goes out.
  ASSERT_TRUE(next.Send(testserver::reply::ZoneAccepted(1234, 33, 44, 2)));
  EXPECT_TRUE(
      qeltest::StepUntil([&] { mode.ProcessPackets(); }, [&] { return g_modeMgr.GetNextWorldName()[0]; }));
  EXPECT_STREQ(g_modeMgr.GetNextWorldName(), "sample_cave.rsw");
  EXPECT_FALSE(conn->IsHeld());
  conn->Flush();
  ASSERT_TRUE(next.ReadPacket(p));
  EXPECT_EQ(p.id, 0x00bb);
}

TEST_F(GameModeTest, ServerMoveToAServerThatDoesNotAnswerReturnsToLogin) {
  // The broadcast address refuses a connection at once.
  Connect();
  const uint8_t kBroadcast[4] = {255, 255, 255, 255};
  CGameMode mode;
  auto move = testserver::reply::ServerMove("sample_cave.gat", 1, 2, kBroadcast, 1);
  mode.DispatchPacket(move.data(), move.size());
  EXPECT_FALSE(CConnection::GetInstance()->IsOpen());
  EXPECT_EQ(g_modeMgr.GetNextModeType(), 0);
  EXPECT_STREQ(g_modeMgr.GetNextWorldName(), "login.rsw");
}

TEST_F(GameModeTest, RestartAnswerOfOneReturnsToCharacterSelection) {
  Connect();
  const int savedStart = g_loginStartState;
  CGameMode mode;
  auto other = testserver::reply::Code8(0x00b3, 0);
  mode.DispatchPacket(other.data(), other.size());
  EXPECT_TRUE(CConnection::GetInstance()->IsOpen());
  EXPECT_EQ(g_modeMgr.GetNextWorldName()[0], '\0');
  auto restart = testserver::reply::Code8(0x00b3, 1);
  mode.DispatchPacket(restart.data(), restart.size());
  EXPECT_FALSE(CConnection::GetInstance()->IsOpen());
  EXPECT_EQ(g_loginStartState, 5);
  EXPECT_EQ(g_modeMgr.GetNextModeType(), 0);
  EXPECT_STREQ(g_modeMgr.GetNextWorldName(), "login.rsw");
  g_loginStartState = savedStart;
}

// The session reads the game mode's world flags while a stay runs.
uint32_t g_guildWar = 0, g_overlay = 0;

class FlagProbe : public CGameMode {
 public:
  void OnUpdate() override {
    CGameMode::OnUpdate();
    g_guildWar = g_session.GetMapProperty3Flag();
    g_overlay = g_session.GetWorldOverlayFlag();
    g_modeMgr.ChangeMode(0, "login.rsw");
  }
};

class StopAtLogin : public CMode {
 public:
  int Run() override {
    g_modeMgr.StopRunning();
    return 1;
  }
};

TEST_F(GameStayTest, SessionReadsTheWorldsMapFlagsWhileAStayRuns) {
  ConnectSessionServices();
  EXPECT_EQ(g_session.GetMapProperty3Flag(), 0u);
  g_guildWar = g_overlay = 0;
  // A guild-war kind and the team-map type arrive before the first frame.
  for (auto bytes : {testserver::reply::MapKind(0x0199, 3), testserver::reply::MapKind(0x01d6, 19)})
    CConnection::GetInstance()->InjectReceived(bytes.data(), bytes.size());
  g_modeMgr.SetModeFactory([](int type) -> std::unique_ptr<CMode> {
    if (type == 1) return std::make_unique<FlagProbe>();
    return std::make_unique<StopAtLogin>();
  });
  g_modeMgr.Run(1, "sample_port.rsw");
  g_modeMgr.SetModeFactory(nullptr);
  EXPECT_EQ(g_guildWar, 1u);
  EXPECT_EQ(g_overlay, 1u);
  // No world, no flags; a new world shows no team scores until they come.
  EXPECT_EQ(g_session.GetMapProperty3Flag(), 0u);
  EXPECT_EQ(g_session.m_scoreA, -1);
}

// Escape opens the Escape menu; its character-selection button asks the mode
// for a restart, the zone side grants it, and the restart answer ends the
// stay in the login mode.
std::vector<std::string>* g_escapeLog = nullptr;

class EscapeProbe : public CGameMode {
 public:
  void OnUpdate() override {
    CGameMode::OnUpdate();
    if (m_runaway.Step()) g_modeMgr.ChangeMode(0, "login.rsw");
    if (m_runaway.Frames() != 2) return;
    g_windowMgr.OnKeyDown(plat::VK_ESCAPE, 0, 1);
    UIWindow* menu = g_windowMgr.FindWindow(WID_ESC_MENU);
    g_escapeLog->push_back(menu ? "menu" : "no menu");
    if (menu) menu->SendMsg(nullptr, UM_COMMAND, 154, 0, 0, 0);
    g_escapeLog->push_back(g_windowMgr.FindWindow(WID_ESC_MENU) ? "menu stays" : "menu closed");
  }
  // Stands in for the restart request of the mode messages: 0x00b2 with the kind.
  intptr_t SendMsg(int message, intptr_t val1, intptr_t val2, intptr_t val3) override {
    if (message != 27) return CGameMode::SendMsg(message, val1, val2, val3);
    g_escapeLog->push_back("restart " + std::to_string(val1));
    const uint8_t packet[3] = {0xb2, 0x00, static_cast<uint8_t>(val1)};
    CConnection::GetInstance()->Send(3, packet);
    return 0;
  }

 private:
  qeltest::RunawayGuard m_runaway{20000};
};

class LoginLog : public CMode {
 public:
  int Run() override {
    g_escapeLog->push_back("login " + std::to_string(g_loginStartState));
    g_modeMgr.StopRunning();
    return 1;
  }
};

TEST_F(GameStayTest, EscapeMenuLeadsBackToCharacterSelection) {
  Connect();
  server.StartSample();
  const int savedStart = g_loginStartState;
  std::vector<std::string> log;
  g_escapeLog = &log;
  g_modeMgr.SetModeFactory([](int type) -> std::unique_ptr<CMode> {
    if (type == 1) return std::make_unique<EscapeProbe>();
    return std::make_unique<LoginLog>();
  });
  g_modeMgr.Run(1, "sample_port.rsw");
  g_modeMgr.SetModeFactory(nullptr);
  g_escapeLog = nullptr;
  g_loginStartState = savedStart;
  const std::vector<std::string> expected = {"menu", "restart 1", "menu closed", "login 5"};
  EXPECT_EQ(log, expected);
  EXPECT_FALSE(CConnection::GetInstance()->IsOpen());
}

// The player dies on the map, on a service whose death packet opens the menu and on one that only says to
// press Escape: Escape toggles the death menu and never brings the Escape menu, which has no restart,
// until the player is resurrected.
std::vector<std::string>* g_deathLog = nullptr;

class DeathProbe : public CGameMode {
 public:
  void OnUpdate() override {
    CGameMode::OnUpdate();
    if (m_runaway.Step() || m_runaway.Frames() == 3) g_modeMgr.ChangeMode(0, "login.rsw");
    if (m_runaway.Frames() != 2) return;
    g_windowMgr.m_modalFrame = [] { g_windowMgr.SetModalResult(ID_OK); };
    const uint32_t me = g_session.m_accountId;
    Receive(testserver::reply::ActorVanish(me, 1));
    Note("died");
    Escape();
    Escape();
    Receive(testserver::reply::Resurrection(me));
    Escape();  // the death menu still open goes
    Escape();
    Escape();
    g_serviceType = 4;
    Receive(testserver::reply::ActorVanish(me, 1));
    Note("died");
    Escape();
    g_windowMgr.m_modalFrame = nullptr;
  }

 private:
  void Receive(const std::vector<uint8_t>& packet) {
    CConnection::GetInstance()->InjectReceived(packet.data(), packet.size());
    ProcessPackets();
  }
  void Escape() {
    g_windowMgr.OnKeyDown(plat::VK_ESCAPE, 0, 1);
    Note("escape");
  }
  void Note(const std::string& what) {
    std::string open;
    for (int id : {WID_RESTART, WID_RESTART_EX, WID_ESC_MENU})
      if (g_windowMgr.FindWindow(id)) open += " " + std::to_string(id);
    g_deathLog->push_back(what + ":" + (open.empty() ? " none" : open));
  }
  qeltest::RunawayGuard m_runaway{20000};
};

TEST_F(GameStayTest, EscapeWhileDeadTogglesTheDeathMenuAndNeverTheEscapeMenu) {
  Connect();
  const uint32_t savedAid = g_session.m_accountId;
  g_session.m_accountId = testserver::kSampleAccountId;
  std::vector<std::string> log;
  g_deathLog = &log;
  g_modeMgr.SetModeFactory([](int type) -> std::unique_ptr<CMode> {
    if (type == 1) return std::make_unique<DeathProbe>();
    return std::make_unique<StopAtLogin>();
  });
  g_modeMgr.Run(1, "sample_port.rsw");
  g_modeMgr.SetModeFactory(nullptr);
  g_deathLog = nullptr;
  g_serviceType = 0;
  g_session.m_accountId = savedAid;
  const std::vector<std::string> expected = {
      "died: 19",   "escape: none", "escape: 19",  // dead: the death menu comes and goes
      "escape: 48", "escape: none", "escape: 48",  // resurrected: the Escape menu
      "died: none", "escape: 19",                  // this service only says to press Escape
  };
  EXPECT_EQ(log, expected);
}

using ZoneEntryTest = zonetest::ZonePacketTest;
namespace reply = testserver::reply;

TEST_F(ZoneEntryTest, TheAcceptedEntrySetsClockAndCellOpensTheMapAndReleasesHeldRequestsInBothLayouts) {
  struct Case {
    std::vector<uint8_t> packet;
    int font;  // the balloon font afterwards
  };
  g_session.m_balloonFont = 3;
  for (const Case& c : {Case{reply::ZoneAccepted(70000, 33, 44, 2), 3},
                        Case{reply::ZoneAccepted2(80000, 12, 900, 7, 5), 5}}) {
    g_modeMgr.Reset();
    CConnection::GetInstance()->SetHold(true);
    Play(c.packet);
    const uint32_t tick = c.packet[2] | c.packet[3] << 8 | c.packet[4] << 16 | c.packet[5] << 24;
    EXPECT_EQ(g_session.GetServerTime() + 72, tick);
    int x, y, dir;
    DecodePosDir(&c.packet[6], &x, &y, &dir);
    EXPECT_EQ(std::vector<int>({g_session.m_startX, g_session.m_startY, g_session.m_startDir}),
              std::vector<int>({x, y, dir}));
    EXPECT_EQ(g_modeMgr.GetNextModeType(), 1);
    EXPECT_STREQ(g_modeMgr.GetNextWorldName(), "sample_port.rsw");
    EXPECT_FALSE(CConnection::GetInstance()->IsHeld());
    EXPECT_EQ(g_session.m_balloonFont, c.font);
  }
}

TEST_F(ZoneEntryTest, TheFirstServerTickSetsTheClockAndLaterOnesOnlyAdjustIt) {
  Play(reply::ServerTick(10000));  // far behind the session's clock: set outright
  EXPECT_EQ(g_session.GetServerTime() + 72, 10000u);
  EXPECT_EQ(mode->GetKeepAliveCount(), 1u);
  Play(reply::ServerTick(30000));  // ahead: the clock jumps forward
  EXPECT_EQ(g_session.GetServerTime() + 72, 30000u);
  // Behind by more than 144 ms: pulled back only on the fourth tick in a row.
  for (int i = 1; i <= 4; ++i) {
    Play(reply::ServerTick(29000));
    EXPECT_EQ(g_session.GetServerTime() + 72 == 30000u, i < 4) << i;
  }
  EXPECT_EQ(mode->GetKeepAliveCount(), 6u);
}

TEST_F(ZoneEntryTest, AMapMoveToAnotherMapStartsAStayThereAndASecondComparesWithTheNewName) {
  Play(reply::MapMove("sample_cave.gat", 33, 44));
  EXPECT_STREQ(g_session.m_curMap, "sample_cave");
  EXPECT_EQ(std::make_pair(g_session.m_startX, g_session.m_startY), std::make_pair(33, 44));
  EXPECT_STREQ(g_modeMgr.GetNextWorldName(), "sample_cave.rsw");
  UIWaitWnd* wait = nullptr;
  for (UIWindow* w : g_windowMgr.GetWindows())
    if (auto* box = dynamic_cast<UIWaitWnd*>(w)) wait = box;
  ASSERT_NE(wait, nullptr);
  ASSERT_NE(wait->GetViewer(), nullptr);
  std::string shown;
  for (const std::string& row : wait->GetViewer()->m_rows) shown += row;
  EXPECT_EQ(shown, "m121");
  // Back to the first map in the same frame: another change, not a jump.
  Play({reply::MapMove("sample_port.gat", 1, 2), reply::MapMove("sample_port.gat", 3, 4)});
  EXPECT_STREQ(g_session.m_curMap, "sample_port");
  EXPECT_STREQ(g_modeMgr.GetNextWorldName(), "sample_port.rsw");
}

TEST_F(ZoneEntryTest, AMapMoveWithinTheMapEmptiesTheWorldAndPlacesANewPlayerWithoutANewStay) {
  EnterMonster(110001, 1002);
  CLocalPlayer* before = Player();
  Play(reply::MapMove("sample_port.gat", 45, 46));
  EXPECT_EQ(g_modeMgr.GetNextWorldName()[0], '\0');
  EXPECT_EQ(Actor(110001), nullptr);
  ASSERT_NE(Player(), nullptr);
  EXPECT_NE(Player(), before);
  EXPECT_EQ(std::make_pair(g_session.m_startX, g_session.m_startY), std::make_pair(45, 46));
  EXPECT_EQ(mode->GetKeepAliveCount(), 0u);  // the next tick sets the clock outright
}

TEST_F(ZoneEntryTest, AServerThatMovesThePlayerOnAgainAndAgainShowsOneWaitingBox) {
  testserver::TestServer next;
  ASSERT_TRUE(next.Listen(0));
  const uint8_t ip[4] = {127, 0, 0, 1};
  auto waitingBoxes = [] {
    std::vector<std::string> shown;
    for (UIWindow* w : g_windowMgr.GetWindows())
      if (auto* box = dynamic_cast<UIWaitWnd*>(w)) {
        std::string text;
        for (const std::string& row : box->GetViewer()->m_rows) text += row;
        shown.push_back(text);
      }
    return shown;
  };
  for (int move = 0; move < 3; ++move) {
    Play(reply::ServerMove("sample_cave.gat", 33, 44, ip, next.Port()));
    ASSERT_TRUE(next.Accept());
  }
  EXPECT_EQ(waitingBoxes(), std::vector<std::string>{"m122"});
  // A move to another map on the same server says so in the same box.
  Play(reply::MapMove("sample_mill.gat", 5, 6));
  EXPECT_EQ(waitingBoxes(), std::vector<std::string>{"m121"});
}

TEST_F(ZoneEntryTest, EveryJumpWithinTheMapShowsTheOverheadWindowAsTheStayStartDidAndForgetsTheNotice) {
  // Each jump empties the windows and toggles the overhead window: the one the jump took is no open one. The
  // notice balloon goes with the windows, and the next notice opens a balloon of its own.
  mode->InstallSessionQueries(true);
  const auto& windows = g_windowMgr.GetWindows();
  auto open = [&](const UIWindow* w) {
    return std::find(windows.begin(), windows.end(), w) != windows.end();
  };
  for (int jump = 0; jump < 3; ++jump) {
    Play(testserver::reply::Broadcast("tide rising"));
    ASSERT_NE(mode->GetNoticeBalloon(), nullptr);
    Play(reply::MapMove("sample_port.gat", 45 + jump, 46));
    ASSERT_NE(mode->m_overheadWnd, nullptr) << jump;
    EXPECT_TRUE(open(mode->m_overheadWnd)) << jump;
    EXPECT_EQ(mode->GetNoticeBalloon(), nullptr) << jump;
  }
  Play(testserver::reply::Broadcast("tide falling"));
  EXPECT_TRUE(open(mode->GetNoticeBalloon()));
  mode->InstallSessionQueries(false);
}

TEST_F(ZoneEntryTest, MapNamesShorterThanTheirExtensionOrWithoutATerminatorAreTakenAsTheyStand) {
  Play(reply::MapMove("ab", 1, 1));
  EXPECT_STREQ(g_session.m_curMap, "ab");
  Play(reply::MapMove("abcdefghijklmnop", 1, 1));  // all 16 bytes, no zero: the last four go
  EXPECT_STREQ(g_session.m_curMap, "abcdefghijkl");
}

TEST_F(ZoneEntryTest, ThePingLogTellsEachEntryAndTheRoundTripOfEachAnsweredKeepAlive) {
  g_isPingLog = true;
  g_session.m_serverName = "Sample";
  std::snprintf(g_zoneServerAddr.ip, sizeof g_zoneServerAddr.ip, "%s", "127.0.0.1");
  g_pingTimes = {{1}, 1};
  Play(reply::ZoneAccepted(70000, 33, 44, 2));
  EXPECT_TRUE(g_pingTimes.sendTimes.empty()) << "an entry starts a new block";
  EXPECT_EQ(g_pingTimes.firstSendTime, 0u);
  Play(reply::ServerTick(70000));  // nothing pending: no line
  const uint32_t now = plat::TimeMs();
  g_pingTimes = {{now - 250, now - 100}, now - 2500};
  Play(reply::ServerTick(70100));
  g_isPingLog = false;
  EXPECT_EQ(g_pingTimes.sendTimes.size(), 1u);
  g_pingTimes = {};
  std::ifstream file("PingLog.txt");
  std::stringstream text;
  text << file.rdbuf();
  const std::string log = text.str();
  EXPECT_EQ(log.rfind("\nserver:Sample\nip:127.0.0.1\nmap:sample_port.gat\ntime:", 0), 0u) << log;
  EXPECT_NE(log.find("\n\n\n"), std::string::npos);
  EXPECT_EQ(log.substr(log.size() - 22), "      2.25\t       250\n");
}

}  // namespace
