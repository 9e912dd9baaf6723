// Tests of the handling of every login reply: records, sub-states, boxes and their message strings.
#include "Loopback.h"
#include "TestServer.h"
#include "app/ClientInfo.h"
#include "app/Globals.h"
#include "app/MsgStr.h"
#include "net/LoginMode.h"
#include "net/LoginProtocol.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "session/Session.h"
#include "session/SessionServices.h"
#include "support/ScopedGlobals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testserver::Character;
using testserver::Server;
using testserver::Wire;
namespace reply = testserver::reply;

class LoginReplyTest : public testing::Test {
 protected:
  void SetUp() override {
    lb.Open();
    session.BuildJobDisplayNames();
  }
  LoginReply Handle(const std::vector<uint8_t>& p) { return login.HandlePacket(p.data(), p.size()); }
  // The same on an open connection, so that the test sees whether the reply closed it.
  LoginReply HandleOpen(const std::vector<uint8_t>& p) {
    if (!conn.IsOpen()) Reopen();
    return Handle(p);
  }
  // From the test server through the socket and the cutter, as a frame
  // would see it; reconnects first when a reply closed the connection.
  std::vector<LoginReply> Frame(const std::vector<uint8_t>& bytes) {
    if (!conn.IsOpen()) Reopen();
    size_t want = conn.ReceiveQueueSize() + bytes.size();
    EXPECT_TRUE(lb.server.Send(bytes));
    EXPECT_TRUE(lb.ReceiveAtLeast(want));
    return login.ProcessPackets();
  }
  void Reopen() {
    EXPECT_TRUE(conn.Connect("127.0.0.1", lb.server.Port()));
    EXPECT_TRUE(lb.server.Accept());
  }
  LoginConfig Config(int service) {
    LoginConfig c;
    c.serviceType = service;
    return c;
  }
  Loopback lb;
  CConnection& conn = lb.conn;
  CSession session;
  CLoginProtocol login{conn, LoginConfig{}, session};
};

int FirstMsg(const LoginReply& r) {
  return r.boxes.empty() || r.boxes[0].lines.empty() ? -2 : r.boxes[0].lines[0].msgId;
}

TEST_F(LoginReplyTest, LoginAcceptedFillsTheSessionAndKeepsTheServers) {
  plat::ScriptedClock clock(4242);
  qeltest::ScopedClock useClock(clock);
  g_sessionServices.msgStr = [](int id) -> const char* {
    return id == 940 ? "away from keyboard" : id == 861 ? "Novice" : nullptr;
  };
  session.m_isShowName = 1;
  Server a;
  a.ip[0] = 10, a.ip[1] = 0, a.ip[2] = 0, a.ip[3] = 7;
  a.port = 6121;
  a.name = "Alpha";
  a.users = 300;
  a.state = 3;
  a.isNew = 1;
  Server b;
  b.name = std::string(20, 'N');  // no terminator
  // The balloons start with both switches on, as service type 0 sets them at start-up.
  g_serviceType = 0;
  SetBalloonSwitches(1, 1);
  login.Config().serviceType = g_serviceType = 6;
  std::vector<LoginReply> r =
      Frame(reply::LoginAccepted(0x11, 2000001, 0xF0000022, 11, {a, b}, 0x0100007f, "2026-01-01"));
  g_sessionServices.msgStr = nullptr;
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].nextState, kLoginStateServerList);
  EXPECT_FALSE(conn.IsOpen());
  EXPECT_EQ(session.m_loginId1, 0x11);
  EXPECT_EQ(session.m_accountId, 2000001u);
  EXPECT_EQ(static_cast<uint32_t>(session.m_loginId2), 0xF0000022u);
  EXPECT_EQ(session.GetSex(), 1);  // 11 counts as 1
  EXPECT_EQ(session.m_loginTick, 4242u);
  EXPECT_EQ(session.m_autoReplyText, "away from keyboard");
  EXPECT_EQ(session.m_isShowName, 0);  // forced off on service type 6
  const LoginSessionData& d = login.Data();
  // The class names now follow the account's sex (service 6 names them from
  // the message strings).
  EXPECT_STREQ(session.GetJobDisplayName(0), "Novice");
  ASSERT_EQ(d.servers.size(), 2u);
  EXPECT_EQ(d.servers[0].ip, 0x0700000au);
  EXPECT_EQ(d.servers[0].port, 6121);
  EXPECT_STREQ(d.servers[0].name, "Alpha");
  EXPECT_EQ(d.servers[0].userCount, 300);
  EXPECT_EQ(d.servers[0].state, 3);
  EXPECT_EQ(d.servers[0].isNew, 1);
  EXPECT_EQ(std::string(d.servers[1].name), std::string(20, 'N'));

  // The session keeps only bit 0 of what is left after taking off 10, so
  // the two-entry tables it indexes are never overrun.
  const std::pair<uint8_t, int> sexes[] = {{10, 0}, {0, 0}, {1, 1}, {7, 1}, {12, 0}, {255, 1}};
  for (auto [wire, sex] : sexes) {
    Frame(reply::LoginAccepted(1, 2, 3, wire, {}));
    EXPECT_EQ(session.GetSex(), sex) << int(wire);
  }
  // The name balloons take the option: the name-first layout and the bold text go off with it.
  EXPECT_EQ(GetBalloonSwitch1(), 0);
  EXPECT_EQ(GetBalloonSwitch2(), 0);
  // Other services leave the name display as it is, and only services 0, 6,
  // 10 and 12 hand it to the name balloons.
  session.m_isShowName = 1;
  login.Config().serviceType = g_serviceType = 1;
  Frame(reply::LoginAccepted(1, 2, 3, 0, {}));
  EXPECT_EQ(session.m_isShowName, 1);
  EXPECT_EQ(GetBalloonSwitch1(), 0);
  login.Config().serviceType = g_serviceType = 0;
  Frame(reply::LoginAccepted(1, 2, 3, 0, {}));
  EXPECT_EQ(GetBalloonSwitch1(), 1);
  EXPECT_EQ(GetBalloonSwitch2(), 1);
  SetBalloonSwitches(0, 0);
}

TEST(LoginConfigTest, ServiceAndAccountKindComeFromTheSession) {
  g_session.m_serviceIndex = 3;
  g_session.m_accountKind = 1;
  const LoginConfig c = LoginConfig::FromClientInfo();
  EXPECT_EQ(c.serviceIndex, 3);
  EXPECT_EQ(c.accountKind, 1);
  g_session.m_serviceIndex = 0;
  g_session.m_accountKind = 0;
}

TEST_F(LoginReplyTest, ServerListEdgesAndShortAcceptance) {
  std::vector<LoginReply> r = Frame(reply::LoginAccepted(1, 2, 3, 0, {}));
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].nextState, kLoginStateServerList);
  EXPECT_TRUE(login.Data().servers.empty());

  r = Frame(reply::LoginAccepted(1, 2, 3, 0, std::vector<Server>(130)));
  EXPECT_EQ(login.Data().servers.size(), 100u);

  // A server record cut short is not a record.
  std::vector<uint8_t> p = reply::LoginAccepted(1, 2, 3, 0, {Server{}});
  p.resize(p.size() - 1);
  p[2] = static_cast<uint8_t>(p.size());
  EXPECT_TRUE(Handle(p).nextState == kLoginStateServerList);
  EXPECT_TRUE(login.Data().servers.empty());

  // Shorter than the fixed part: dropped, nothing changes.
  session.m_accountId = 5;
  std::vector<uint8_t> shortAccept = Wire().U16(0x0069).U16(20).U32(9).U32(9).U32(9).U32(9).Bytes();
  LoginReply s = Handle(shortAccept);
  EXPECT_TRUE(s.dropped);
  EXPECT_EQ(s.nextState, -1);
  EXPECT_EQ(session.m_accountId, 5u);
}

struct Refusal {
  int service;
  uint8_t code;
  int msg;
  bool quitMode;
  bool hasText;
};

TEST_F(LoginReplyTest, RefusalCodesGiveTheirMessagesAndGoBackToLogin) {
  const Refusal cases[] = {
      {1, 0, 6, false, false},      {1, 1, 267, false, false},    {1, 2, 8, false, false},
      {1, 3, 9, false, false},      {1, 4, 266, false, false},    {1, 5, 310, true, false},
      {1, 6, 449, false, true},     {1, 7, 439, false, false},    {1, 8, 681, false, false},
      {1, 9, 703, false, false},    {1, 15, 709, false, false},   {1, 17, 1380, false, true},
      {1, 99, 368, true, false},    {1, 100, 809, false, true},   {1, 101, 810, false, true},
      {1, 102, 811, false, false},  {1, 103, 859, false, false},  {1, 104, 860, false, false},
      {1, 105, 1372, false, false}, {1, 106, 1293, false, false}, {1, 107, 9, false, false},
      {1, 108, 1393, false, false}, {1, 109, 1394, false, false}, {1, 200, 9, false, false},
      {1, 16, -2, false, false},    {0, 16, -1, false, false},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << int(c.code) << " service " << c.service);
    CLoginProtocol l(conn, Config(c.service));
    std::vector<uint8_t> p = reply::LoginRefused(c.code, "2026-12-31 23:59:59 and more");
    if (!conn.IsOpen()) Reopen();
    LoginReply r = l.HandlePacket(p.data(), p.size());
    EXPECT_EQ(r.nextState, kLoginStateLogin);
    EXPECT_FALSE(conn.IsOpen());
    EXPECT_EQ(FirstMsg(r), c.msg);
    EXPECT_EQ(r.quitMode, c.quitMode);
    if (c.hasText) {
      EXPECT_EQ(r.boxes[0].lines[0].arg, "2026-12-31 23:59:59");
    }  // cut to 19
  }
}

// What the boxes say on the Korean service, whose texts are built in: each tells what happened (a wrong
// password is only wrong, an expired account expired), with the packet's date where the text takes one.
TEST_F(LoginReplyTest, RefusalAndNoticeBoxesSayWhatHappened) {
  // The built-in texts go again with the test: later tests in the process expect the table they began with.
  struct BuiltinTexts {
    int service = g_serviceType;
    BuiltinTexts() {
      g_serviceType = 0;
      InitMsgStringTable();
    }
    ~BuiltinTexts() {
      g_serviceType = service;
      InitMsgStringTable();
    }
  } builtin;
  const struct {
    std::vector<uint8_t> packet;
    const char* text;
  } cases[] = {
      {reply::LoginRefused(1), "비밀번호가 틀렸습니다."},
      {reply::LoginRefused(2), "사용 기간이 만료된 계정입니다."},
      {reply::LoginRefused(5), "서버 점검 중입니다."},
      {reply::LoginRefused(7), "서버가 혼잡합니다."},
      {reply::LoginRefused(99), "삭제된 계정입니다."},
      {reply::LoginRefused(18), "불법 프로그램이 실행 중일 수 있습니다."},
      {reply::LoginRefused(17, "2031-01-02"),
       "불법 프로그램 사용으로 2031-01-02까지 접속이 제한되었습니다. 프로그램을 종료하시겠습니까?"},
      {reply::LoginRefused(6, "2031-01-02"), "(2031-01-02)까지 사용이 정지된 계정입니다."},
      {reply::Code8(0x0081, 8), "이전 접속이 아직 끊기지 않았습니다. 30초 후에 다시 접속하세요."},
      {reply::Code8(0x0081, 18), "다른 계정 서버에 이미 접속 중인 계정입니다."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    LoginReply r = HandleOpen(c.packet);
    ASSERT_FALSE(r.boxes.empty());
    ASSERT_FALSE(r.boxes.back().lines.empty());
    EXPECT_EQ(FormatLoginText(r.boxes.back().lines[0]), plat::Cp949(c.text));
  }
}

TEST_F(LoginReplyTest, RefusalEighteenLeavesEverythingAsItIs) {
  LoginReply r = HandleOpen(reply::LoginRefused(18));
  EXPECT_EQ(r.nextState, -1);
  EXPECT_TRUE(conn.IsOpen());
  EXPECT_EQ(FirstMsg(r), 1381);
}

TEST_F(LoginReplyTest, ThirdWrongPasswordOnServiceZeroEndsTheProgramUntilAnAcceptanceResets) {
  CLoginProtocol l(conn, Config(0));
  auto refuse = [&] {
    std::vector<uint8_t> p = reply::LoginRefused(1);
    return l.HandlePacket(p.data(), p.size());
  };
  EXPECT_EQ(refuse().question, LoginQuestion::None);
  EXPECT_EQ(refuse().question, LoginQuestion::None);
  std::vector<uint8_t> ok = reply::LoginAccepted(1, 2, 3, 0, {});
  l.HandlePacket(ok.data(), ok.size());
  EXPECT_EQ(refuse().question, LoginQuestion::None);
  EXPECT_EQ(refuse().question, LoginQuestion::None);
  LoginReply third = refuse();
  ASSERT_EQ(third.question, LoginQuestion::WrongPasswordQuit);
  ASSERT_EQ(third.boxes.size(), 2u);
  EXPECT_EQ(third.boxes[1].lines[0].arg, kWrongPasswordQuitText);
  LoginReply after = l.AnswerQuestion(third.question, 118);
  EXPECT_TRUE(after.quitProgram);
  EXPECT_EQ(after.webPage.setting, "AccountPage0");
  EXPECT_FALSE(l.AnswerQuestion(LoginQuestion::IllegalProgram, 122).quitProgram);
  EXPECT_TRUE(l.AnswerQuestion(LoginQuestion::IllegalProgram, 121).quitProgram);
}

TEST_F(LoginReplyTest, CharacterListArithmeticAndPaymentHeader) {
  Character c1, c2;
  c1.charId = 150000;
  c1.name = "First";
  c1.slot = 0;
  c1.manner = -30;
  c1.job = 4001;
  c1.head2 = 0x1234;
  c1.stats[5] = 99;
  c1.renamed = 1;
  c2.charId = 150001;
  c2.slot = 5;
  c2.name = std::string(24, 'Z');
  // 24 + 108n + r: the records start after the r extra bytes.
  std::vector<LoginReply> r = Frame(reply::CharList(0x006b, {c1, c2}, 17, 500, 0, 3600));
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].nextState, kLoginStateCharSelect);
  const LoginSessionData& d = login.Data();
  ASSERT_EQ(d.chars.size(), 2u);
  EXPECT_EQ(d.chars[0].charId, 150000u);
  EXPECT_STREQ(d.chars[0].name, "First");
  EXPECT_EQ(d.chars[0].mannerValue, -30);
  EXPECT_EQ(d.chars[0].job, 4001);
  EXPECT_EQ(d.chars[0].headgear2, 0x1234);
  EXPECT_EQ(d.chars[0].stats[5], 99);
  EXPECT_EQ(d.chars[0].renamed, 1);
  EXPECT_EQ(d.chars[0].maxHp, 40);
  EXPECT_EQ(d.chars[1].slot, 5);
  EXPECT_EQ(std::string(d.chars[1].name), std::string(24, 'Z'));
  EXPECT_EQ(d.payment.kind, 500u);
  EXPECT_EQ(d.payment.time1, 0u);
  EXPECT_EQ(d.payment.time2, 3600u);
  EXPECT_EQ(session.m_charCount, 2);

  r = Frame(reply::CharList(0x028b, std::vector<Character>(45)));  // 4884 bytes: fits the buffer
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].nextState, kLoginStateMerge);
  EXPECT_EQ(login.Data().chars.size(), 42u);
  EXPECT_EQ(session.m_charCount, 42);  // what the list holds, not what was sent

  std::vector<uint8_t> refresh = reply::CharList(0x0448, {c2});
  refresh.insert(refresh.end(), 5, 0xEE);  // the refresh list's records start at 4 whatever follows
  refresh[2] = static_cast<uint8_t>(refresh.size());
  r = Frame(refresh);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].nextState, kLoginStateCharSelect);
  ASSERT_EQ(login.Data().chars.size(), 1u);
  EXPECT_EQ(login.Data().chars[0].charId, 150001u);
  EXPECT_EQ(session.m_charCount, 1);

  r = Frame(reply::CharList(0x006b, {}, 50));  // no whole record
  EXPECT_TRUE(login.Data().chars.empty());
  EXPECT_EQ(session.m_charCount, 0);
  // Shorter than its header: dropped.
  EXPECT_TRUE(Handle(Wire().U16(0x006b).U16(10).Zeros(6).Bytes()).dropped);
}

TEST_F(LoginReplyTest, MakeDeleteAndTheirRefusals) {
  Character made;
  made.charId = 7;
  made.slot = 3;
  made.name = "New";
  login.Data().g_curCharInfo.slot = 3;
  LoginReply r = Handle(reply::CharMade(made));
  EXPECT_EQ(r.nextState, kLoginStateCharSelect);
  ASSERT_EQ(login.Data().chars.size(), 1u);
  EXPECT_EQ(login.Data().g_curCharInfo.charId, 7u);
  EXPECT_EQ(session.m_charCount, 1);

  login.Data().chars.insert(login.Data().chars.begin(), CharacterInfo{});
  login.Data().chars[0].slot = 1;
  r = Handle(reply::IdOnly(0x006f, 2));
  EXPECT_EQ(r.nextState, kLoginStateCharSelect);
  ASSERT_EQ(login.Data().chars.size(), 1u);
  EXPECT_EQ(login.Data().chars[0].slot, 1);
  EXPECT_EQ(session.m_charCount, 1);
  // Deleting a slot that holds nothing leaves the list and its count as they are.
  Handle(reply::IdOnly(0x006f, 2));
  EXPECT_EQ(login.Data().chars.size(), 1u);
  EXPECT_EQ(session.m_charCount, 1);

  // A full list takes no more records.
  login.Data().chars.assign(CLoginProtocol::kMaxChars, CharacterInfo{});
  r = Handle(reply::CharMade(made));
  EXPECT_EQ(login.Data().chars.size(), CLoginProtocol::kMaxChars);
  EXPECT_EQ(session.m_charCount, 42);
  EXPECT_EQ(r.nextState, kLoginStateCharSelect);
  login.Data().chars.resize(1);

  const std::pair<uint8_t, int> makeCodes[] = {{0, 10}, {1, 298}, {2, 1272}, {3, 1355}, {11, 1363}, {4, 11}};
  for (auto [code, msg] : makeCodes) {
    r = Handle(reply::Code8(0x006e, code));
    EXPECT_EQ(FirstMsg(r), msg) << int(code);
    EXPECT_EQ(r.nextState, kLoginStateCharSelect);
  }
  const struct {
    int service;
    uint8_t code;
    int msg;
  } deleteCodes[] = {{0, 0, 303}, {1, 0, 301}, {1, 1, 1356}, {1, 2, 12}};
  for (const auto& c : deleteCodes) {
    CLoginProtocol l(conn, Config(c.service));
    std::vector<uint8_t> p = reply::Code8(0x0070, c.code);
    r = l.HandlePacket(p.data(), p.size());
    EXPECT_EQ(FirstMsg(r), c.msg);
    EXPECT_EQ(r.nextState, kLoginStateCharSelect);
  }
  r = HandleOpen(reply::Code8(0x006c, 1));
  EXPECT_EQ(FirstMsg(r), 208);
  EXPECT_EQ(r.nextState, kLoginStateLogin);
  EXPECT_FALSE(conn.IsOpen());
  EXPECT_EQ(FirstMsg(Handle(reply::Code8(0x006c, 0))), 9);
}

TEST_F(LoginReplyTest, ZoneServerAddressAndEntryFillTheSession) {
  const uint8_t ip[4] = {192, 168, 1, 20};
  std::vector<LoginReply> f = Frame(reply::ZoneServer(150003, "sample_port.gat", ip, 5121));
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].nextState, kLoginStateZone);
  EXPECT_FALSE(conn.IsOpen());
  EXPECT_EQ(session.m_charId, 150003u);
  EXPECT_STREQ(session.m_curMap, "sample_port");
  EXPECT_STREQ(login.Data().g_zoneServerAddr.ip, "192.168.1.20");
  EXPECT_EQ(login.Data().g_zoneServerAddr.port, 5121u);

  // The packed cell: x = b0*4 + b1>>6, y = (b1&63)*16 + b2>>4, dir = b2&15.
  plat::ScriptedClock clock(100000);
  qeltest::ScopedClock useClock(clock);
  std::vector<uint8_t> accept = Wire().U16(0x0073).U32(999).U8(0x9C).U8(0xC5).U8(0xA7).Zeros(2).Bytes();
  std::vector<uint8_t> after = reply::Code8(0x0081, 1);  // stays for the game mode
  accept.insert(accept.end(), after.begin(), after.end());
  Reopen();
  login.SendZoneEnter(0);
  ASSERT_TRUE(conn.IsHeld());
  f = Frame(accept);
  ASSERT_EQ(f.size(), 1u);
  EXPECT_TRUE(f[0].enterGame);
  EXPECT_EQ(f[0].worldName, "sample_port.rsw");
  EXPECT_EQ(session.m_serverTimeBase, 100000u - 999u);
  EXPECT_EQ(session.m_startX, 0x9C * 4 + 3);
  EXPECT_EQ(session.m_startY, 5 * 16 + 0xA);
  EXPECT_EQ(session.m_startDir, 7);
  EXPECT_EQ(session.m_balloonFont, 0);  // 0x0073 carries no balloon font
  ASSERT_EQ(f[0].boxes.size(), 1u);
  EXPECT_TRUE(f[0].boxes[0].waitBox);
  EXPECT_EQ(f[0].boxes[0].lines[0].msgId, 121);
  EXPECT_EQ(conn.ReceiveQueueSize(), 3u);
  EXPECT_FALSE(conn.IsHeld());

  conn.ClearQueues();
  f = Frame(reply::ZoneAccepted2(5, 511, 1023, 15, 0x5A));
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(session.m_startX, 511);
  EXPECT_EQ(session.m_startY, 1023);
  EXPECT_EQ(session.m_startDir, 15);
  EXPECT_EQ(session.m_balloonFont, 0x5A);  // the player's own balloons take it into the game

  // A map name shorter than its extension is kept whole.
  LoginReply r = Handle(reply::ZoneServer(1, "ab", ip, 1));
  EXPECT_STREQ(session.m_curMap, "ab");
  r = Handle(reply::Code8(0x0074, 0));
  EXPECT_EQ(FirstMsg(r), 9);
  EXPECT_EQ(r.nextState, kLoginStateLogin);
}

TEST_F(LoginReplyTest, NoticeCodesReplaceTheOpenBoxAndGoBackToLogin) {
  const std::pair<uint8_t, int> cases[] = {
      {1, 4},      {2, 5},      {3, 241},    {4, 264},    {5, 305},    {7, 439},    {8, 440},  {9, 529},
      {10, 530},   {11, 575},   {12, 576},   {13, 577},   {14, 578},   {16, 606},   {17, 607}, {18, 678},
      {100, 1123}, {101, 1178}, {102, 1179}, {103, 1309}, {104, 1310}, {105, 1311}, {15, 3},   {200, 3},
  };
  for (auto [code, msg] : cases) {
    LoginReply r = HandleOpen(reply::Code8(0x0081, code));
    ASSERT_EQ(r.boxes.size(), 1u) << int(code);
    EXPECT_EQ(r.boxes[0].lines[0].msgId, msg) << int(code);
    EXPECT_TRUE(r.boxes[0].replaceOpen);
    EXPECT_EQ(r.nextState, kLoginStateLogin);
    EXPECT_FALSE(conn.IsOpen());
  }
  LoginReply r = Handle(reply::Code8(0x0081, 107));  // service type 0
  ASSERT_EQ(r.boxes.size(), 2u);
  EXPECT_EQ(r.boxes[0].lines[0].msgId, 1429);
  EXPECT_EQ(r.boxes[0].lines[0].numbers, std::vector<uint32_t>{9});
  EXPECT_EQ(r.boxes[1].lines[0].msgId, 3);

  r = Handle(reply::Code8(0x0081, 6));
  ASSERT_EQ(r.boxes.size(), 1u);
  EXPECT_EQ(r.boxes[0].type, 2);
  EXPECT_EQ(r.question, LoginQuestion::PaymentPage);
  // Service type 0 opens page 1308 only for the account kind that has it.
  struct Page {
    int service, accountKind, msg;
  };
  for (Page p : {Page{0, 1, 1308}, Page{0, 0, 528}, Page{4, 0, 528}, Page{4, 1, 528}}) {
    LoginConfig c = Config(p.service);
    c.accountKind = static_cast<uint8_t>(p.accountKind);
    CLoginProtocol l(conn, c);
    LoginReply a = l.AnswerQuestion(LoginQuestion::PaymentPage, 121);
    EXPECT_TRUE(a.quitProgram);
    EXPECT_EQ(a.webPage.msgId, p.msg) << p.service << " " << p.accountKind;
  }
  CLoginProtocol l1(conn, Config(1));
  EXPECT_EQ(l1.AnswerQuestion(LoginQuestion::PaymentPage, 121).webPage.setting, "PaymentPage1");
  CLoginProtocol l2(conn, Config(2));
  LoginReply none = l2.AnswerQuestion(LoginQuestion::PaymentPage, 121);
  EXPECT_TRUE(none.webPage.setting.empty());
  EXPECT_EQ(none.webPage.msgId, -1);
}

TEST_F(LoginReplyTest, TimeLeftNoticeTexts) {
  const struct {
    uint32_t a, b;
    std::vector<int> msgs;
    std::vector<std::vector<uint32_t>> numbers;
  } cases[] = {
      {0xfffffffe, 0xfffffffe, {680}, {{}}},
      {0xfffffffd, 0xfffffffd, {1052}, {{}}},
      {0xffffffff, 0xffffffff, {725}, {{}}},
      {3000, 125, {726}, {{2, 2, 0, 2, 5}}},
      {1501, 0, {533, 677}, {{1501}, {1, 1, 1}}},
      {0, 61, {541, 679}, {{}, {1, 1}}},
      {0, 0, {-1}, {{}}},
  };
  for (const auto& c : cases) {
    LoginReply r = Handle(reply::TimeLeft(c.a, c.b));
    EXPECT_TRUE(r.extendEntryTime);
    ASSERT_EQ(r.boxes.size(), 1u);
    ASSERT_EQ(r.boxes[0].lines.size(), c.msgs.size()) << c.a << "/" << c.b;
    for (size_t i = 0; i < c.msgs.size(); ++i) {
      EXPECT_EQ(r.boxes[0].lines[i].msgId, c.msgs[i]);
      EXPECT_EQ(r.boxes[0].lines[i].numbers, c.numbers[i]);
    }
  }
}

TEST_F(LoginReplyTest, BlockedCharactersAreZeroedThenCappedAtNine) {
  std::vector<std::pair<uint32_t, std::string>> twelve;
  for (uint32_t i = 0; i < 12; ++i) twelve.push_back({100 + i, "2027-01-0" + std::to_string(i % 10)});
  Frame(reply::Blocked(twelve));
  EXPECT_EQ(session.m_blockedChars[8].m_gid, 108u);
  EXPECT_STREQ(session.m_blockedChars[0].m_until, "2027-01-00");
  std::vector<uint8_t> one = reply::Blocked({{55, std::string(20, 'd')}});
  one.push_back(0xEE);  // not a whole record more
  one[2] = static_cast<uint8_t>(one.size());
  Frame(one);
  EXPECT_EQ(session.m_blockedChars[0].m_gid, 55u);
  EXPECT_EQ(std::string(session.m_blockedChars[0].m_until), std::string(20, 'd'));
  EXPECT_EQ(session.m_blockedChars[1].m_gid, 0u);
}

TEST_F(LoginReplyTest, RenameAnswersAndResults) {
  CSession::SetText(session.m_renameNewName, "Renamed");
  LoginReply r = Handle(reply::Code16(0x028e, 1));
  EXPECT_EQ(r.question, LoginQuestion::RenameConfirm);
  EXPECT_EQ(r.boxes[0].type, 2);
  EXPECT_EQ(r.boxes[0].lines[0].msgId, 1213);
  EXPECT_EQ(r.boxes[0].lines[0].arg, "Renamed");
  EXPECT_EQ(login.AnswerQuestion(r.question, 122).charSelectCommand, 285);
  r = Handle(reply::Code16(0x028e, 0));
  EXPECT_EQ(FirstMsg(r), 10);
  EXPECT_EQ(login.AnswerQuestion(r.question, 118).charSelectCommand, 285);
  EXPECT_EQ(login.AnswerQuestion(r.question, -1).charSelectCommand, 0);

  const struct {
    uint16_t result;
    int msg, command;
  } results[] = {{0, 1214, 286}, {1, 1218, 119}, {2, 1219, 119}, {3, 1215, 285}, {4, 1220, 285}, {9, -2, 0}};
  for (const auto& c : results) {
    r = Handle(reply::Code16(0x0290, c.result));
    EXPECT_EQ(FirstMsg(r), c.msg) << c.result;
    EXPECT_EQ(r.charSelectCommand, c.command);
  }
}

TEST_F(LoginReplyTest, SmallRepliesAndCannotEnter) {
  EXPECT_EQ(Handle(reply::IdOnly(0x0187, 6)).boxes.size(), 0u);
  EXPECT_EQ(Handle(reply::IdOnly(0x0283, 6)).boxes.size(), 0u);
  EXPECT_EQ(FirstMsg(Handle(reply::IdOnly(0x023d, 6))), 1020);
  LoginReply r = Handle(reply::IdOnly(0x01c7, 2));
  EXPECT_TRUE(r.boxes[0].errorMsg);
  EXPECT_EQ(r.boxes[0].lines[0].arg, "No Packet Encryption !!!");
  r = Handle(reply::IdOnly(0x01be, 2));
  EXPECT_EQ(FirstMsg(r), 691);
  EXPECT_EQ(r.question, LoginQuestion::PcRoomEnded);
  if (!conn.IsOpen()) Reopen();
  LoginReply no = login.AnswerQuestion(r.question, 122);
  EXPECT_EQ(no.nextState, kLoginStateLogin);
  EXPECT_FALSE(conn.IsOpen());

  r = HandleOpen(reply::TextBox("server says hi"));
  EXPECT_EQ(r.boxes[0].lines[0].arg, "server says hi");
  EXPECT_EQ(r.nextState, kLoginStateLogin);
  EXPECT_TRUE(conn.IsOpen());

  const std::pair<uint8_t, int> codes[] = {{0, 1350}, {1, 1351}, {2, 1352}, {3, 1353},
                                           {4, 1354}, {5, 1364}, {6, -2}};
  Reopen();
  for (bool open : {true, false}) {
    if (!open) conn.Disconnect();
    for (auto [code, msg] : codes) {
      r = Handle(reply::Code8(0x02ca, code));
      EXPECT_EQ(FirstMsg(r), msg);
      EXPECT_EQ(r.nextState, open ? kLoginStateCharSelect : kLoginStateLogin);
    }
  }
}

// Each window box waits for a click: from one request of the player to the next, the replies show a box
// once, and only a few of them, whether they come in one burst or one a poll.
TEST_F(LoginReplyTest, BetweenTwoRequestsTheRepliesShowEachBoxOnceAndOnlyAFew) {
  auto windowBoxes = [](const std::vector<LoginReply>& replies) {
    size_t n = 0;
    for (const LoginReply& r : replies)
      for (const LoginBox& b : r.boxes) n += !b.waitBox && !b.errorMsg;
    return n;
  };
  auto burst = [](std::initializer_list<std::vector<uint8_t>> packets, int times) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < times; ++i)
      for (const std::vector<uint8_t>& p : packets) bytes.insert(bytes.end(), p.begin(), p.end());
    return bytes;
  };
  // The same refusal six times, then the same question twice: each shows once, the repeated question is
  // not asked.
  std::vector<uint8_t> bytes = burst({reply::Code8(0x006e, 0)}, 6);
  const std::vector<uint8_t> questions = burst({reply::IdOnly(0x01be, 2)}, 2);
  bytes.insert(bytes.end(), questions.begin(), questions.end());
  std::vector<LoginReply> r = Frame(bytes);
  ASSERT_EQ(r.size(), 8u);
  EXPECT_EQ(windowBoxes(r), 2u);
  EXPECT_EQ(FirstMsg(r[0]), 10);
  EXPECT_EQ(r[6].question, LoginQuestion::PcRoomEnded);
  EXPECT_EQ(FirstMsg(r[6]), 691);
  EXPECT_TRUE(r[7].boxes.empty());
  EXPECT_EQ(r[7].question, LoginQuestion::None);
  // Different texts after the player's next request: the first few show, the rest and the question they
  // would ask are dropped.
  login.SendSelectChar();
  r = Frame(burst({reply::TextBox("one"), reply::TextBox("two"), reply::TextBox("three"),
                   reply::TextBox("four"), reply::IdOnly(0x01be, 2)},
                  1));
  ASSERT_EQ(r.size(), 5u);
  EXPECT_EQ(windowBoxes(r), CLoginProtocol::kMaxWindowBoxesPerRequest);
  EXPECT_EQ(r[2].boxes[0].lines[0].arg, "three");
  EXPECT_TRUE(r[3].boxes.empty());
  EXPECT_EQ(r[4].question, LoginQuestion::None);
  // A server that sends one notice a poll, the same or a new one, shows no more boxes: the keep-alive is no
  // request of the player's.
  for (const char* text : {"one", "five"}) {
    login.SendKeepAlive();
    r = Frame(reply::TextBox(text));
    EXPECT_EQ(windowBoxes(r), 0u) << text;
  }
  // The player's next request brings boxes again.
  login.SendLogin();
  r = Frame(reply::TextBox("one"));
  EXPECT_EQ(windowBoxes(r), 1u);

  // A question goes with its reply's last box: the third wrong password's quit question is asked though the
  // wrong-password box before it was shown already.
  CLoginProtocol korean(conn, Config(0));
  const std::vector<uint8_t> refusals = burst({reply::LoginRefused(1)}, 3);
  conn.InjectReceived(refusals.data(), refusals.size());
  r = korean.ProcessPackets();
  ASSERT_FALSE(r.empty());
  EXPECT_EQ(windowBoxes(r), 2u);
  EXPECT_EQ(r.back().question, LoginQuestion::WrongPasswordQuit);
  ASSERT_EQ(r.back().boxes.size(), 1u);
  EXPECT_EQ(r.back().boxes[0].lines[0].msgId, -1) << "the quit text, not the wrong-password message again";
}

TEST_F(LoginReplyTest, UnknownIdDropsEveryQueuedByteAndLaterPacketsStillWork) {
  std::vector<uint8_t> bytes = Wire().U16(0x0090).Zeros(5).Bytes();  // a zone packet, not a login reply
  std::vector<uint8_t> tail = reply::Code8(0x006e, 0);
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  qeltest::LogCapture log;
  std::vector<LoginReply> r = Frame(bytes);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_TRUE(r[0].unknown);
  EXPECT_EQ(conn.ReceiveQueueSize(), 0u);
  // The debug trace names the packet the table knows it by.
  ASSERT_FALSE(log.lines().empty());
  EXPECT_EQ(log.lines().back(), "PACKET_CZ_CONTACTNPC (0x0090) unknown here: received bytes dropped");
  r = Frame(tail);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(FirstMsg(r[0]), 10);
}

}  // namespace
