// The mode loop: creating and switching modes, pending sub-modes, quitting.
#include "ShellFixture.h"
#include "TestServer.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "game/GameMode.h"
#include "net/Connection.h"
#include "net/LoginMode.h"
#include "platform/Keys.h"

#include <string>
#include <vector>

namespace {

// A scripted mode: each frame runs the test's step; every call is logged.
struct Script {
  std::vector<std::string> log;
  // Called in each frame with the mode and the number of the frame (from 0
  // for each mode object).
  void (*step)(CMode& mode, int frame) = nullptr;
  int modesMade = 0;
  bool noteQuit = false;  // log whether the connection was open when MM_QUIT came
};
Script* g_script = nullptr;

class ScriptedMode : public CMode {
 public:
  explicit ScriptedMode(int type) : m_type(type) { g_script->log.push_back("new " + std::to_string(type)); }
  ~ScriptedMode() override { g_script->log.push_back("delete " + std::to_string(m_type)); }
  int Run() override { return RunFrameLoop(false); }
  void OnInit(const char* world) override { g_script->log.push_back(std::string("init ") + world); }
  void OnExit() override { g_script->log.push_back("exit"); }
  void OnUpdate() override { g_script->step(*this, m_frame++); }
  void OnChangeState(int subMode) override {
    g_script->log.push_back("state " + std::to_string(subMode) + " at frame " + std::to_string(m_frame));
  }
  intptr_t SendMsg(int message, intptr_t v1, intptr_t v2, intptr_t v3) override {
    if (message == MM_QUIT && g_script->noteQuit)
      g_script->log.push_back(CConnection::GetInstance()->IsOpen() ? "quit, connected" : "quit, closed");
    return CMode::SendMsg(message, v1, v2, v3);
  }

 private:
  int m_type;
  int m_frame = 0;
};

std::unique_ptr<CMode> MakeScripted(int type) {
  ++g_script->modesMade;
  if (g_script->modesMade > 10) return nullptr;  // a runaway loop ends the test
  return std::make_unique<ScriptedMode>(type);
}

class ModeMgrTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    g_script = &script;
    g_modeMgr.SetModeFactory(MakeScripted);
  }
  void TearDown() override {
    g_modeMgr.SetModeFactory(nullptr);
    g_script = nullptr;
    ShellTest::TearDown();
  }
  Script script;
};

TEST_F(ModeMgrTest, ChangeModeRestartsAndSwitchesThenQuitEndsTheLoop) {
  static int round;
  round = 0;
  script.step = [](CMode&, int frame) {
    if (frame != 1) return;
    ++round;
    if (round == 1) {
      EXPECT_EQ(g_modeMgr.GetGameMode(), nullptr);
      EXPECT_NE(g_modeMgr.GetLoginMode(), nullptr);
      g_modeMgr.ChangeMode(0, "login.rsw");  // the same mode again
    } else if (round == 2) {
      g_modeMgr.ChangeMode(1, "sample_port.rsw");
    } else {
      EXPECT_NE(g_modeMgr.GetGameMode(), nullptr);
      g_modeMgr.GetCurMode()->SendMsg(MM_QUIT, 0, 0, 0);
    }
  };
  g_modeMgr.Run(0, "login.rsw");
  EXPECT_EQ(script.log, (std::vector<std::string>{"new 0", "init login.rsw", "exit", "delete 0",  //
                                                  "new 0", "init login.rsw", "exit", "delete 0",  //
                                                  "new 1", "init sample_port.rsw", "exit", "delete 1"}));
  EXPECT_EQ(g_quit, 0);  // the message alone ended the manager
  EXPECT_EQ(g_modeMgr.GetGameMode(), nullptr);
  EXPECT_EQ(g_modeMgr.GetCurMode(), nullptr);
}

TEST_F(ModeMgrTest, EscapeQuitClosesTheConnectionBeforeTheModeQuits) {
  testserver::TestServer server;
  ASSERT_TRUE(server.Listen(0));
  ASSERT_TRUE(CConnection::GetInstance()->Connect("127.0.0.1", server.Port()));
  ASSERT_TRUE(server.Accept());
  script.noteQuit = true;
  script.step = [](CMode&, int frame) {
    if (frame == 0) g_windowMgr.OnKeyDown(plat::VK_ESCAPE, 0, 1);  // the login mode's quit question
    if (frame == 1) g_windowMgr.SetModalResult(ID_YES);
    if (frame > 5) g_modeMgr.Quit();  // never reached when the answer quits
  };
  g_modeMgr.Run(0, "login.rsw");
  EXPECT_EQ(script.log[2], "quit, closed");
  CConnection::GetInstance()->Disconnect();
}

TEST_F(ModeMgrTest, QuitFlagEndsModeAndManager) {
  script.step = [](CMode&, int frame) {
    if (frame == 2) g_quit = 1;
  };
  g_modeMgr.Run(0, "login.rsw");
  EXPECT_EQ(script.modesMade, 1);
  EXPECT_EQ(script.log.back(), "delete 0");
}

TEST_F(ModeMgrTest, PendingSubModeWaitsForModalBoxAndResetsFrameCounter) {
  static int counterAtFrame5;
  counterAtFrame5 = -1;
  script.step = [](CMode& mode, int frame) {
    if (frame == 0) {
      // A box asked in frame 0 runs frames 1 to 3 inside it.
      mode.SetNextSubMode(4);
      EXPECT_EQ(g_windowMgr.ErrorMsg("wait"), 118);
    } else if (frame < 4) {
      EXPECT_TRUE(g_windowMgr.IsModalOpen());
    }
    if (frame == 3) g_windowMgr.SetModalResult(118);
    if (frame == 5) {
      counterAtFrame5 = mode.GetSubModeCount();
      g_modeMgr.Quit();
    }
  };
  g_modeMgr.Run(0, "login.rsw");
  // Requested in frame 0, box closed in frame 3: applied before frame 4.
  EXPECT_EQ(script.log[2], "state 4 at frame 4");
  EXPECT_EQ(script.log.size(), 5u);
  EXPECT_EQ(counterAtFrame5, 1);  // reset when the sub-mode started, then frame 4 counted
}

TEST_F(ModeMgrTest, ScreenshotRequestAndUnknownMessages) {
  script.step = [](CMode& mode, int) {
    EXPECT_EQ(mode.SendMsg(MM_SCREENSHOT, 0, 0, 0), 0);
    EXPECT_EQ(mode.IsScreenShotRequested(), 1);
    EXPECT_EQ(mode.SendMsg(9999, 1, 2, 3), 0);
    g_modeMgr.Quit();
  };
  g_modeMgr.Run(0, "login.rsw");
  EXPECT_EQ(script.modesMade, 1);
}

TEST_F(ModeMgrTest, LongWorldNamesAreCut) {
  script.step = [](CMode&, int) {
    g_modeMgr.ChangeMode(1, "a_very_long_world_name_that_does_not_fit_40.rsw");
    g_modeMgr.Quit();
  };
  g_modeMgr.Run(0, "login.rsw");
  EXPECT_EQ(std::string(g_modeMgr.GetWorldName()), "login.rsw");
  g_modeMgr.Reset();
  g_modeMgr.Run(1, "0123456789012345678901234567890123456789xyz");
  EXPECT_EQ(std::string(g_modeMgr.GetWorldName()).size(), 39u);
}

// The real modes: the login mode paces itself on the clock and ends on
// WM_CLOSE; the game mode is made for type 1.
TEST_F(ShellTest, LoginModeSleepsUntilTheNextTickAndEndsOnClose) {
  SetFrameRate(60);
  g_loginStartState = 2;
  CLoginMode login;
  login.OnInit("login.rsw");
  EXPECT_EQ(login.GetSubMode(), 2);
  EXPECT_EQ(g_loginStartState, 3);
  uint32_t start = clock.NowMs();
  login.OnUpdate();
  login.OnUpdate();
  EXPECT_EQ(clock.NowMs() - start, 32u);

  events.Push(plat::WM_CLOSE);
  EXPECT_EQ(login.Run(), 1);
  EXPECT_EQ(g_quit, 1);
  EXPECT_NE(dynamic_cast<CGameMode*>(MakeMode(1).get()), nullptr);
  EXPECT_NE(dynamic_cast<CLoginMode*>(MakeMode(0).get()), nullptr);
}

}  // namespace
