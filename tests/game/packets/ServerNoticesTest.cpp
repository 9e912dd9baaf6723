// The server's notices: every forced-disconnect reason, the player count, the character-disconnect answer,
// the coded notice lines, the encryption notice, the clock and the ignored packet.
#include "ZoneMail.h"
#include "ZonePacketFixture.h"
#include "ZoneSocial.h"
#include "app/ErrorMsg.h"
#include "app/MainWindow.h"
#include "app/ModeMgr.h"
#include "platform/CodePage.h"
#include "platform/InputInject.h"
#include "ui/WindowIds.h"
#include "ui/windows/social/UIChatWnd.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zonetest;
namespace reply = testserver::reply;

class ServerNoticesTest : public ZonePacketTest {
 protected:
  void SetUp() override {
    ZonePacketTest::SetUp();
    ASSERT_TRUE(server.Listen(0));
    ASSERT_TRUE(CConnection::GetInstance()->Connect("127.0.0.1", server.Port()));
    ASSERT_TRUE(server.Accept());
  }
  void TearDown() override {
    server.Stop();
    ZonePacketTest::TearDown();
  }
  testserver::TestServer server;
};

TEST_F(ServerNoticesTest, EveryForcedDisconnectClosesTheConnectionShowsItsReasonAndReturnsToLogin) {
  struct Case {
    uint8_t code;
    int service;
    const char* box;  // nullptr: no box
  };
  const Case cases[] = {
      {0, 0, "m3"},     {1, 0, "m4"},   {2, 0, "m5"},    {3, 0, "m241"},  {4, 0, "m264"},
      {5, 0, "m305"},   {9, 0, "m529"}, {10, 0, "m530"}, {15, 4, "m579"}, {15, 1, nullptr},
      {15, 0, nullptr}, {7, 0, "m3"},   {6, 0, "m3"},    {255, 0, "m3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " on service " + std::to_string(c.service));
    if (!CConnection::GetInstance()->IsOpen()) {
      ASSERT_TRUE(CConnection::GetInstance()->Connect("127.0.0.1", server.Port()));
      ASSERT_TRUE(server.Accept());
    }
    g_serviceType = c.service;
    g_modeMgr.Reset();
    boxTexts.clear();
    Play(reply::DisconnectNotice(c.code));
    EXPECT_FALSE(CConnection::GetInstance()->IsOpen());
    EXPECT_EQ(boxTexts, c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{});
    EXPECT_EQ(g_modeMgr.GetNextModeType(), 0);
    EXPECT_STREQ(g_modeMgr.GetNextWorldName(), "login.rsw");
  }
}

TEST_F(ServerNoticesTest, DeveloperAccountsSeeTheReasonsCodeNamesOnTheKoreanService) {
  plat::Settings().SetString(kBuiltInSettingsKey, "DeveloperIds", std::to_string(kPlayer));
  ResetClientInfo();
  struct Case {
    uint8_t code;
    std::string box;
  };
  for (const Case& c : {Case{0, "BAN_UNFAIR"}, Case{1, "BAN_SERVER_SHUTDOWN"}, Case{2, "BAN_ANOTHER_LOGIN"},
                        Case{3, "BAN_DETECTED_SPEEDHACK"}, Case{4, "BAN_PC_OVERFLOW"},
                        Case{5, "BAN_UNDER_AGE"}, Case{9, "BAN_IP_OVERFLOW"}, Case{10, "BAN_PAY_OUT"},
                        Case{8, plat::Cp949("매치되는 에러코드 없음.")}}) {
    boxTexts.clear();
    Play(reply::DisconnectNotice(c.code));
    EXPECT_EQ(boxTexts, std::vector<std::string>{c.box});
  }
  // Elsewhere the developer sees the texts.
  g_serviceType = 1;
  boxTexts.clear();
  Play(reply::DisconnectNotice(2));
  EXPECT_EQ(boxTexts, std::vector<std::string>{"m5"});
  // The stay ends at the first notice: the rest of the same read shows no further box.
  boxTexts.clear();
  Play({reply::DisconnectNotice(2), reply::DisconnectNotice(3), reply::DisconnectNotice(2)});
  EXPECT_EQ(boxTexts, std::vector<std::string>{"m5"});
  EXPECT_EQ(CConnection::GetInstance()->ReceiveQueueSize(), 0u);
  plat::Settings().Clear();
  ResetClientInfo();
}

TEST_F(ServerNoticesTest, ThePlayerCountIsToldAsANumberOrByItsBand) {
  struct Case {
    int service;
    uint32_t count;
    const char* line;
  };
  for (const Case& c : {Case{0, 1234, "m178"}, Case{3, 1000, "m825"}, Case{3, 1001, "m826"},
                        Case{3, 3000, "m826"}, Case{3, 6000, "m827"}, Case{3, 10000, "m828"},
                        Case{3, 10001, "m829"}, Case{3, 0x10000 + 5, "m825"}}) {
    chat->lines.clear();
    chat->shown = 0;
    g_serviceType = c.service;
    Play(reply::UserCount(c.count));
    ASSERT_EQ(chat->lines.size(), 1u) << c.count;
    EXPECT_EQ(chat->lines[0], (ChatLines::Line{c.line, 0xffff, 0})) << c.count;
    EXPECT_GT(chat->shown, 0);
  }
}

TEST_F(ServerNoticesTest, CodedNoticesShowTheirLinesAndUnknownCodesNothing) {
  struct Case {
    std::vector<uint8_t> packet;
    const char* line;
    uint32_t color;
    int kind;
  };
  const Case cases[] = {
      {reply::DisconnectCharacterAck(0), "m152", 0x32ff, 0},
      {reply::DisconnectCharacterAck(1), "m151", 0x32ff, 0},
      {reply::SkillNotice(21), "m889", 0x9b9bff, 7},
      {reply::SkillNotice(25), "m893", 0x9b9bff, 7},
      {reply::SkillNotice(28), "m894", 0x9b9bff, 7},
      {reply::SkillNotice(32), "m898", 0x9b9bff, 7},
      {reply::SkillNotice(40), "m915", 0x9b9bff, 7},
      {reply::SkillNotice(26), nullptr, 0, 0},
      {reply::AdoptionNotice(0), "m899", 0x9b9bff, 0},
      {reply::AdoptionNotice(1), "m900", 0x9b9bff, 0},
      {reply::AdoptionNotice(2), "m916", 0x9b9bff, 0},
      {reply::AdoptionNotice(3), nullptr, 0, 0},
      {reply::Ignored01cc(), nullptr, 0, 0},
  };
  for (const Case& c : cases) {
    chat->lines.clear();
    Play(c.packet);
    if (!c.line) {
      EXPECT_TRUE(chat->lines.empty());
      continue;
    }
    ASSERT_EQ(chat->lines.size(), 1u) << c.line;
    EXPECT_EQ(chat->lines[0], (ChatLines::Line{c.line, c.color, c.kind}));
  }
}

TEST_F(ServerNoticesTest, TheNoEncryptionNoticeShowsTheSystemBoxOnce) {
  boxes.shown.clear();
  Play({reply::NoEncryption(), reply::NoEncryption(), reply::NoEncryption()});
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "No Packet Encryption !!!");
  EXPECT_EQ(boxes.shown[0].caption, "Error");
}

// A box a packet raises owns the keyboard while it waits, be it the program's error box (the system's
// dialog) or a modal box of the game's: with the chat line focused, the player presses Alt+E and Alt+Q (the
// inventory's and the equipment's hot keys) and types "zz", and Return or Escape. The key answers the box,
// and once it is gone no window opens, nothing stands in the chat line and no chat line was sent. The keys go
// through the system's queue of a window on the display and the real window procedure.
class BoxKeysTest : public ServerNoticesTest {
 protected:
  void SetUp() override {
    ServerNoticesTest::SetUp();
    plat::SetEventSource(nullptr);
    m_window = plat::CreateSystemWindow({});
    ASSERT_NE(m_window, nullptr);
    PumpMessages();
    g_windowMgr.MakeWindow(WID_BASIC_INFO);
    // The real chat window in the place of the fixture's line recorder, its input line focused.
    g_windowMgr.DeleteWindow(WID_CHAT);
    auto* real = dynamic_cast<UIChatWnd*>(g_windowMgr.MakeWindow(WID_CHAT));
    ASSERT_NE(real, nullptr);
    input = real->GetInput();
    ASSERT_NE(input, nullptr);
  }
  void TearDown() override {
    plat::SetBoxWaiter(nullptr);
    g_windowMgr.m_modalFrame = nullptr;
    PumpMessages();
    m_window.reset();
    ServerNoticesTest::TearDown();
  }
  static void Press(const char* key) {
    plat::InjectKey(key, true);
    plat::InjectKey(key, false);
  }
  // The player's hands while the box waits: the hot keys, then Return; or a typed word, then Escape.
  static void HotKeysAndReturn() {
    plat::InjectKey("Left Alt", true);
    Press("E");
    Press("Q");
    plat::InjectKey("Left Alt", false);
    Press("Return");
  }
  static void AWordAndEscape() {
    plat::InjectText("zz");
    Press("Escape");
  }
  // The chat line focused and empty, no window of the hot keys open.
  void Begin() {
    g_windowMgr.DeleteWindow(WID_ITEM);
    g_windowMgr.DeleteWindow(WID_EQUIP);
    g_windowMgr.DeleteWindow(WID_ESC_MENU);
    PumpMessages();
    input->SetText("");
    g_windowMgr.SetFocus(input);
    g_windowMgr.SetOutgoingChat("");
  }
  // The frames after the box: whatever key it left queued is read.
  void ExpectNoKeyReachedTheGame() {
    for (int frame = 0; frame < 3; ++frame) PumpMessages();
    EXPECT_EQ(g_windowMgr.FindWindow(WID_ITEM), nullptr) << "Alt+E opened the inventory";
    EXPECT_EQ(g_windowMgr.FindWindow(WID_EQUIP), nullptr) << "Alt+Q opened the equipment";
    EXPECT_STREQ(input->GetText(), "") << "the typed word stands in the chat line";
    EXPECT_EQ(g_windowMgr.GetOutgoingChat(), "") << "Return sent the typed word as a chat line";
    EXPECT_EQ(g_windowMgr.FindWindow(WID_ESC_MENU), nullptr) << "Escape opened the Escape menu";
  }
  static inline int s_frames = 0;
  static inline void (*s_hands)() = nullptr;
  std::unique_ptr<plat::Window> m_window;
  UIChatInputEditCtrl* input = nullptr;
};

TEST_F(BoxKeysTest, TheErrorBoxOfTheNoEncryptionNoticeTakesTheKeysAndReturnOrEscapeAnswersIt) {
  for (void (*hands)() : {HotKeysAndReturn, AWordAndEscape}) {
    // The headless box waits for its answer while somebody's hands act on it.
    s_hands = hands;
    s_frames = 0;
    plat::SetBoxWaiter([] {
      if (s_frames++ == 0) s_hands();
      return s_frames < 100;  // a box that Return did not answer gives up (and answers Cancel)
    });
    Begin();
    ResetErrorMsgs();  // the notice's box shows once a run
    boxes.answers = {plat::BoxAnswer::Cancel};
    boxes.shown.clear();
    Play(reply::NoEncryption());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.answers.size(), 1u) << "the key did not answer the box";
    ExpectNoKeyReachedTheGame();
  }
}

TEST_F(BoxKeysTest, TheGamesBoxOfAnEmptyMakingListTakesTheKeysAndReturnAnswersIt) {
  // The box's frames run the message pump, as the game's frame does.
  s_frames = 0;
  g_windowMgr.m_modalFrame = [] {
    if (s_frames++ == 0) {
      plat::InjectText("zz");
      HotKeysAndReturn();
    }
    PumpMessages();
    if (s_frames == 100) g_windowMgr.SetModalResult(ID_CANCEL);  // Return did not answer it
  };
  Begin();
  Play(reply::MakableItemList({}));
  EXPECT_FALSE(g_windowMgr.IsModalOpen());
  EXPECT_LT(s_frames, 100) << "Return did not answer the box";
  ExpectNoKeyReachedTheGame();
}

TEST_F(ServerNoticesTest, TheClockPacketSetsTheTimerByMode) {
  const uint32_t now = plat::TimeMs();
  struct Case {
    uint8_t mode;
    uint32_t value;
    int kind;
    uint32_t shown;
  };
  // A count-down (mode 1) ends at now + value seconds and counts down; a count-up (mode 2) started that long
  // ago and counts up.
  for (const Case& c : {Case{0, 65, 0, 65000}, Case{1, 30, 2, now + 30000}, Case{2, 30, 1, now - 30000},
                        Case{3, 4, 3, 149}}) {
    g_session.m_isCountdownShown = 0;
    Play(reply::Clock(c.mode, c.value));
    EXPECT_EQ(g_session.m_countdownKind, c.kind) << int{c.mode};
    EXPECT_EQ(static_cast<uint32_t>(g_session.m_countdownMs), c.shown) << int{c.mode};
    EXPECT_EQ(g_session.m_isCountdownShown, 1);
  }
  // Another mode only shows what is set.
  g_session.m_isCountdownShown = 0;
  Play(reply::Clock(9, 5));
  EXPECT_EQ(g_session.m_countdownKind, 3);
  EXPECT_EQ(g_session.m_isCountdownShown, 1);
}

TEST_F(ServerNoticesTest, AMessageTextFromAFileFillsOnlyTheValuesItIsGiven) {
  // Texts that ask for more values than their line carries, and for conversions that write or show memory:
  // what they are given fills the first fields, the rest shows nothing or stands as written.
  const std::map<int, std::string> texts = {{178, "%s%s%n|%p"}, {822, "%s has %d friends %n"}};
  std::string table;
  for (int i = 0; i < kMsgStrCount; ++i)
    table += (texts.count(i) ? texts.at(i) : "m" + std::to_string(i)) + "#\n";
  m_dir.Write("data/msgStringTable.txt", table);
  g_serviceType = 1;
  InitMsgStringTable();
  g_serviceType = 0;
  struct Case {
    std::vector<uint8_t> packet;
    const char* line;
  };
  for (const Case& c : {Case{reply::UserCount(1234), "1234%n|%p"},
                        Case{reply::FriendAddResult(1, {7, 8, "Orlin"}), "Orlin has  friends %n"}}) {
    chat->lines.clear();
    Play(c.packet);
    ASSERT_EQ(chat->lines.size(), 1u) << c.line;
    EXPECT_EQ(chat->lines[0].text, c.line);
  }
}

}  // namespace
