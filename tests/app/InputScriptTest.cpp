// The input script's lines: each form read into its step, and the bad ones refused with their line.
#include "ShellFixture.h"
#include "app/InputScript.h"
#include "app/MsgFormat.h"
#include "app/MsgStr.h"
#include "platform/InputInject.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "ui/WindowIds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<ScriptStep> Parse(const std::string& text) {
  std::vector<ScriptStep> steps;
  std::string error;
  EXPECT_TRUE(ParseInputScript(text, steps, error)) << error;
  return steps;
}

TEST(InputScriptTest, EachFormBecomesItsStep) {
  const auto steps = Parse(
      "# the service list\n"
      "\n"
      "  wait window SELECT_SERVER open 180\r\n"
      "wait window MODAL closed\n"
      "wait mode game\n"
      "wait player arrived 5\n"
      "wait object 120002 gone\n"
      "wait ms 250\n"
      "key Left_Ctrl down\n"
      "key Return\n"
      "type  tester 1  \n"
      "click right window LOGIN 142 38\n"
      "click control ESC_MENU 155\n"
      "click cell +3 -2\n"
      "click cell 40 41\n"
      "click object 130100\n"
      "move 10 20\n"
      "check player-body 3060C0 30 12\n"
      "server item 130100 512 +1 +1\n"
      "wait chat  Hello, town : 3 ! \n"
      "wait emotion 2000101 5\n"
      "click right down control EQUIP 134\n"
      "click up cell +1 +1\n"
      "wait dialog ready 5\n"
      "wait box 2 30\n"
      "point 30 40\n"
      "wait clock hidden 10\n"
      "wait error-box  No Packet Encryption !!! \n"
      "wait error-box closed 5\n"
      "check chat-input\n"
      "check chat-input z z\n"
      "wait tip  Town Swordsman \n");
  ASSERT_EQ(steps.size(), 30u);
  EXPECT_EQ(steps[0].line, 3);
  EXPECT_EQ(steps[0].source, "wait window SELECT_SERVER open 180");
  EXPECT_EQ(steps[0].op, ScriptOp::WaitWindow);
  EXPECT_EQ(steps[0].windowId, WID_SELECT_SERVER);
  EXPECT_TRUE(steps[0].flag);
  EXPECT_EQ(steps[0].timeoutMs, 180000u);
  EXPECT_EQ(steps[1].windowId, kModalWindow);
  EXPECT_FALSE(steps[1].flag);
  EXPECT_EQ(steps[1].timeoutMs, 60000u);  // the default limit
  EXPECT_TRUE(steps[2].op == ScriptOp::WaitMode && steps[2].flag);
  EXPECT_TRUE(steps[3].op == ScriptOp::WaitPlayerArrived && steps[3].timeoutMs == 5000u);
  EXPECT_TRUE(steps[4].op == ScriptOp::WaitObject && steps[4].id == 120002u && !steps[4].flag);
  EXPECT_TRUE(steps[5].op == ScriptOp::WaitMs && steps[5].timeoutMs == 250u);
  EXPECT_EQ(steps[6].text, "Left Ctrl");
  EXPECT_TRUE(!steps[6].keyBoth && steps[6].flag);
  EXPECT_TRUE(steps[7].keyBoth);
  EXPECT_EQ(steps[8].text, "tester 1");  // inner blanks kept, outer ones not
  EXPECT_TRUE(steps[9].target == ClickTarget::Window && steps[9].flag && steps[9].windowId == WID_LOGIN);
  EXPECT_TRUE(steps[9].x.value == 142 && steps[9].y.value == 38);
  EXPECT_TRUE(steps[10].target == ClickTarget::Control && steps[10].id == 155u && !steps[10].flag);
  EXPECT_TRUE(steps[11].target == ClickTarget::Cell && steps[11].x.relative && steps[11].y.relative);
  EXPECT_TRUE(steps[11].x.value == 3 && steps[11].y.value == -2);
  EXPECT_TRUE(!steps[12].x.relative && steps[12].x.value == 40 && steps[12].y.value == 41);
  EXPECT_TRUE(steps[13].target == ClickTarget::Object && steps[13].id == 130100u);
  EXPECT_TRUE(steps[14].op == ScriptOp::Move && steps[14].x.value == 10 && steps[14].y.value == 20);
  EXPECT_TRUE(steps[15].op == ScriptOp::CheckBody && steps[15].id == 0x3060C0u);
  EXPECT_TRUE(steps[15].a == 30 && steps[15].b == 12);
  EXPECT_EQ(steps[16].text, "item 130100 512 +1 +1");
  EXPECT_TRUE(steps[17].op == ScriptOp::WaitChat && steps[17].timeoutMs == 60000u);
  EXPECT_EQ(steps[17].text, "Hello, town : 3 !");
  EXPECT_TRUE(steps[18].op == ScriptOp::WaitEmotion && steps[18].id == 2000101u);
  EXPECT_EQ(steps[18].timeoutMs, 5000u);
  EXPECT_EQ(steps[9].click, ClickKind::Single);
  EXPECT_TRUE(steps[19].click == ClickKind::Down && steps[19].flag && steps[19].id == 134u);
  EXPECT_TRUE(steps[20].click == ClickKind::Up && steps[20].target == ClickTarget::Cell);
  EXPECT_TRUE(steps[21].op == ScriptOp::WaitDialogReady && steps[21].timeoutMs == 5000u);
  EXPECT_TRUE(steps[22].op == ScriptOp::WaitBox && steps[22].id == 2u && steps[22].timeoutMs == 30000u);
  EXPECT_TRUE(steps[23].op == ScriptOp::Point && steps[23].x.value == 30 && steps[23].y.value == 40);
  EXPECT_TRUE(steps[24].op == ScriptOp::WaitClock && !steps[24].flag && steps[24].timeoutMs == 10000u);
  EXPECT_TRUE(steps[25].op == ScriptOp::WaitErrorBox && steps[25].flag && steps[25].timeoutMs == 60000u);
  EXPECT_EQ(steps[25].text, "No Packet Encryption !!!");
  EXPECT_TRUE(steps[26].op == ScriptOp::WaitErrorBox && !steps[26].flag && steps[26].timeoutMs == 5000u);
  EXPECT_TRUE(steps[27].op == ScriptOp::CheckChatInput && steps[27].text.empty());
  EXPECT_EQ(steps[28].text, "z z");
  EXPECT_TRUE(steps[29].op == ScriptOp::WaitTip && steps[29].timeoutMs == 60000u);
  EXPECT_EQ(steps[29].text, "Town Swordsman");
}

TEST(InputScriptTest, APressAndAReleaseAreTheHalvesOfAClickAtAnyOfItsTargets) {
  const auto steps = Parse(
      "press window ITEM_SHOP 50 30\n"
      "release window ITEM_PURCHASE 150 30\n"
      "press right object 130100\n"
      "release right cell +1 +1\n");
  ASSERT_EQ(steps.size(), 4u);
  for (const ScriptStep& s : steps) EXPECT_EQ(s.op, ScriptOp::Click) << s.source;
  EXPECT_TRUE(steps[0].click == ClickKind::Down && !steps[0].flag && steps[0].windowId == WID_ITEM_SHOP);
  EXPECT_TRUE(steps[1].click == ClickKind::Up && steps[1].target == ClickTarget::Window &&
              steps[1].x.value == 150);
  EXPECT_TRUE(steps[2].click == ClickKind::Down && steps[2].flag && steps[2].target == ClickTarget::Object);
  EXPECT_TRUE(steps[3].click == ClickKind::Up && steps[3].flag && steps[3].target == ClickTarget::Cell);
  EXPECT_EQ(Parse("click 10 20\n")[0].click, ClickKind::Single);
  const ScriptStep twice = Parse("click double window SHORT_CUT 16 12\n")[0];
  EXPECT_TRUE(twice.click == ClickKind::Double && twice.target == ClickTarget::Window && twice.x.value == 16);
  std::vector<ScriptStep> bad;
  std::string error;
  EXPECT_FALSE(ParseInputScript("press window ITEM_SHOP 50\n", bad, error));
  EXPECT_FALSE(ParseInputScript("release\n", bad, error));
}

TEST(InputScriptTest, ABadLineIsRefusedWithItsNumber) {
  const char* bad[] = {
      "wait window NO_SUCH_WINDOW open",
      "wait window LOGIN ajar",
      "wait mode game 0",
      "wait mode game 5 6",
      "wait object 0 shown",
      "wait player somewhere",
      "wait dialog open",
      "wait chat",
      "wait tip",
      "wait emotion 0",
      "wait emotion 7 soon",
      "wait box message",
      "wait clock running",
      "key Return sideways",
      "point +1 2",
      "point 5",
      "click 10",
      "click +10 20",  // a point of the window is never relative
      "click cell 4",
      "click object -3",
      "click control LOGIN x",
      "click up",
      "click up down 10 20",
      "click down up 10 20",
      "click down right 10 20",  // the button comes first
      "click double up 10 20",
      "check player-body 3060C",
      "check player-body +060C0",
      "check player-body 3060C0 10 0",
      "wait error-box closed soon",
      "server",
      "jump 3",
  };
  for (const char* line : bad) {
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_FALSE(ParseInputScript(std::string("key Return\n") + line + "\n", steps, error)) << line;
    EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
  }
}

// A program that answers every question with "nothing there", and counts the dialogue's.
class QuietProbe final : public ScriptProbe {
 public:
  bool IsWindowOpen(int) const override { return false; }
  bool GetWindowRect(int, int, int& x, int& y, int& w, int& h) const override {
    x = y = 10, w = h = 20;
    return m_hasWindow;
  }
  int GetModeType() const override { return -1; }
  bool IsMapReady() const override { return false; }
  bool GetPlayerCell(int&, int&) const override { return false; }
  bool IsPlayerIdle() const override { return false; }
  bool HasObject(uint32_t) const override { return false; }
  bool ChatShows(const std::string&) const override { return false; }
  bool TipShows(const std::string&) const override { return false; }
  bool ShowsEmotion(uint32_t, uint32_t since) const override {
    return m_emotionStart != 0 && m_emotionStart >= since;
  }
  bool IsClockShown() const override { return false; }
  std::string ModalText() const override { return m_modal; }
  std::string ChatInputText() const override { return m_typed; }
  bool IsDialogReady() const override {
    ++*m_dialogAsked;
    return true;
  }
  int WindowOver(int, int, int) const override { return m_over; }
  bool CellToScreen(int, int, int&, int&) const override { return false; }
  bool ObjectToScreen(uint32_t, int&, int&) const override { return false; }
  bool PlayerToScreen(int&, int&) const override { return false; }
  void GetMouse(int& x, int& y) const override { x = y = 0; }
  int GetScreenWidth() const override { return 640; }
  int GetScreenHeight() const override { return 480; }
  int CountPixels(int, int, int, int, uint32_t, int) const override { return 0; }
  std::string DescribePixels(int, int, int, int) const override { return {}; }
  std::string DescribeState() const override { return {}; }

  int* m_dialogAsked = nullptr;
  std::string m_modal, m_typed;
  bool m_hasWindow = false;
  int m_over = -1;
  uint32_t m_emotionStart = 0;  // when an emotion began over every actor; 0 for never
};

// The program reads injected input in the pump after the tick that put it in the queue: the line after
// an input runs only on the next tick, never against the state from before the input.
TEST(InputScriptTest, TheLineAfterAnInputWaitsForTheNextTick) {
  int asked = 0;
  auto probe = std::make_unique<QuietProbe>();
  probe->m_dialogAsked = &asked;
  InputScriptRunner runner(Parse("type 3\nwait dialog ready\nwait dialog ready\n"), std::move(probe));
  runner.Tick(0);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(runner.CurrentLine(), 2);
  runner.Tick(1);  // waits that pass run on in the same tick
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(runner.IsFinished());
  EXPECT_FALSE(runner.HasFailed());
}

// An emotion that began while the line before ran counts though it is over before the wait looks (a
// loaded machine's frames can outlast it); one from before that line does not.
TEST(InputScriptTest, AnEmotionCountsFromTheLineBeforeTheWait) {
  struct Case {
    uint32_t began;
    bool passes;
  };
  for (const Case& c : {Case{500, true}, Case{700, true}, Case{499, false}, Case{0, false}}) {
    auto probe = std::make_unique<QuietProbe>();
    probe->m_emotionStart = c.began;
    InputScriptRunner runner(Parse("wait ms 0\nwait ms 500\nwait emotion 2000001 1\n"), std::move(probe));
    runner.Tick(500);   // the line before the wait begins
    runner.Tick(1000);  // and ends: the wait looks
    runner.Tick(2500);
    EXPECT_EQ(runner.IsFinished() && !runner.HasFailed(), c.passes) << c.began;
  }
}

// A box is known by its message whatever value fills it: a count-down's seconds, a name.
TEST(InputScriptTest, ABoxShowsItsMessageWithItsValuesFilledIn) {
  InitMsgStringTable();
  struct Case {
    int id;
    std::string shown;
    bool passes;
  };
  const std::string countdown = FormatMsg(MsgStr(296), {7}), rename = FormatMsg(MsgStr(939), {"Bo"});
  for (const Case& c : {Case{296, countdown, true}, Case{939, rename, true}, Case{939, countdown, false},
                        Case{17, MsgStr(17), true}, Case{17, rename, false}}) {
    auto probe = std::make_unique<QuietProbe>();
    probe->m_modal = c.shown;
    InputScriptRunner runner(Parse("wait box " + std::to_string(c.id) + " 1\n"), std::move(probe));
    runner.Tick(0);
    runner.Tick(2000);
    EXPECT_EQ(runner.IsFinished() && !runner.HasFailed(), c.passes) << c.id << " " << c.shown;
  }
}

// A press meant for a window's control that another window covers fails at once and names that window,
// instead of pressing the window on top.
TEST(InputScriptTest, APressOnACoveredWindowFailsAtOnce) {
  int asked = 0;
  auto probe = std::make_unique<QuietProbe>();
  probe->m_dialogAsked = &asked;
  probe->m_hasWindow = true;
  probe->m_over = 1;
  InputScriptRunner runner(Parse("click control ITEM 119\n"), std::move(probe));
  runner.Tick(0);
  EXPECT_TRUE(runner.HasFailed());
}

// A click's press lasts as a hand's does, however slow the frames: on a loaded machine a frame may take
// longer than the game waits before a held button walks on, so the button goes up at the tick after the
// press (the frame after the press then reads the release), never a frame later.
class InputScriptClickTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    plat::SetEventSource(nullptr);
    m_window = plat::CreateSystemWindow({});  // the injected input goes to its queue
    ASSERT_NE(m_window, nullptr);
    // Buttons an earlier test's input left down.
    for (int button : {0, 1, 2}) plat::InjectMouseButton(button, false, 0, 0);
  }
  void TearDown() override {
    for (int button : {0, 1, 2}) plat::InjectMouseButton(button, false, 0, 0);
    plat::Message m;
    while (plat::Events().Poll(m)) {
    }
    m_window.reset();
    ShellTest::TearDown();
  }
  // The buttons the script holds down now (the injected motion read as a frame reads it).
  static uint8_t Held() {
    int32_t dx = 0, dy = 0;
    uint8_t held = 0;
    plat::TakeInjectedMouse(dx, dy, held);
    return held;
  }
  std::unique_ptr<plat::Window> m_window;
};

TEST_F(InputScriptClickTest, TheButtonGoesUpAtTheTickAfterThePressHoweverSlowTheFrames) {
  InputScriptRunner runner(Parse("click 0 0\n"), std::make_unique<QuietProbe>());
  constexpr uint32_t kSlowFrameMs = 700;
  uint32_t now = 0;
  for (int tick = 0; tick < 10 && Held() == 0; ++tick) runner.Tick(now += kSlowFrameMs);
  ASSERT_EQ(Held(), 1) << "the press";
  EXPECT_FALSE(runner.IsFinished());
  runner.Tick(now += kSlowFrameMs);
  EXPECT_EQ(Held(), 0) << "the release, at the next tick";
  EXPECT_TRUE(runner.IsFinished());
  EXPECT_FALSE(runner.HasFailed());
}

// The lines after "wait error-box" act while the box waits, as a player's hands would: its keys answer it
// and reach nothing else. A box the script does not stand waiting for answers as scripted at once; only the
// box the script waited for is left out of the run's count of error boxes.
TEST_F(InputScriptClickTest, TheLinesAfterWaitingForAnErrorBoxActWhileItWaitsAndItsKeysAnswerIt) {
  static InputScriptRunner* s_runner = nullptr;
  auto probe = std::make_unique<QuietProbe>();
  probe->m_typed = "zz";
  InputScriptRunner runner(Parse("wait error-box Boom\n"
                                 "key Left_Alt down\n"
                                 "key E\n"
                                 "key Left_Alt up\n"
                                 "type zz\n"
                                 "key Escape\n"
                                 "wait error-box closed\n"
                                 "check chat-input zz\n"),
                           std::move(probe));
  s_runner = &runner;
  plat::SetBoxWaiter([] { return s_runner->DriveBox(plat::TimeMs(), plat::MessageBoxesShown()); });
  runner.Tick(plat::TimeMs());
  boxes.answers = {plat::BoxAnswer::Yes, plat::BoxAnswer::Yes};
  EXPECT_EQ(plat::ShowMessageBox("Boom", "Error", plat::BoxButtons::YesNo), plat::BoxAnswer::No);
  EXPECT_EQ(runner.BoxesDriven(), 1);
  EXPECT_EQ(runner.CurrentLine(), 6) << "Escape's release goes after the box";
  // The keys of the box reach nothing.
  plat::Message m;
  while (plat::Events().Poll(m))
    EXPECT_TRUE(m.message != plat::WM_KEYDOWN && m.message != plat::WM_SYSKEYDOWN &&
                m.message != plat::WM_CHAR)
        << m.message << " " << m.wParam;
  runner.Tick(plat::TimeMs());
  runner.Tick(plat::TimeMs());
  EXPECT_TRUE(runner.IsFinished());
  EXPECT_FALSE(runner.HasFailed());
  // The script waits for no box now: another one answers as scripted at once.
  EXPECT_EQ(plat::ShowMessageBox("Boom", "Error", plat::BoxButtons::YesNo), plat::BoxAnswer::Yes);
  EXPECT_EQ(runner.BoxesDriven(), 1);
  plat::SetBoxWaiter(nullptr);
}

// A double click is two whole clicks on the same point, each button state in a tick of its own so that the
// frames read press, release, press, release.
TEST_F(InputScriptClickTest, ADoubleClickPressesTwiceOnThePoint) {
  InputScriptRunner runner(Parse("click double 0 0\n"), std::make_unique<QuietProbe>());
  std::vector<uint8_t> states;
  uint32_t now = 0;
  for (int tick = 0; tick < 100 && !runner.IsFinished(); ++tick) {
    runner.Tick(now += 16);
    const uint8_t held = Held();
    if (states.empty() ? held != 0 : held != states.back()) states.push_back(held);
  }
  EXPECT_TRUE(runner.IsFinished());
  EXPECT_FALSE(runner.HasFailed());
  EXPECT_EQ(states, (std::vector<uint8_t>{1, 0, 1, 0}));
  EXPECT_LT(now, 500u) << "within the double-click time";
}

TEST(InputScriptTest, WindowNamesComeFromTheWindowTable) {
  EXPECT_EQ(WindowIdByName("ESC_MENU"), WID_ESC_MENU);
  EXPECT_EQ(WindowIdByName("93"), WID_NOTICE);
  EXPECT_EQ(WindowIdByName("MODAL"), kModalWindow);
  EXPECT_EQ(WindowIdByName("WHISPER"), kWhisperWindow);
  EXPECT_EQ(WindowIdByName("esc_menu"), -1);
  EXPECT_EQ(WindowIdByName("100000"), -1);
}

}  // namespace
