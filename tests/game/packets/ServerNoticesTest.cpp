// The server's notices: every forced-disconnect reason, the player count, the character-disconnect answer,
// the coded notice lines, the encryption notice, the clock and the ignored packet.
#include "ZonePacketFixture.h"
#include "ZoneSocial.h"
#include "app/ModeMgr.h"
#include "platform/CodePage.h"

#include <map>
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
