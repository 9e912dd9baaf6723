// Tests of every login request as the scripted server receives it, field by field.
#include "Loopback.h"
#include "TestServer.h"
#include "net/LoginPassword.h"
#include "net/LoginProtocol.h"
#include "net/Md5.h"
#include "net/Rijndael.h"
#include "platform/Clock.h"
#include "platform/NetAddress.h"
#include "platform/Settings.h"
#include "session/Session.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using testserver::ClientPacket;

// Each test starts from empty settings stored inside its own temporary folder, so an account name
// saved by one test can't reach the next. m_dir is declared first and therefore destroyed last,
// after the connection and session have gone.
class LoginRequestTest : public testing::Test {
 protected:
  void SetUp() override {
    plat::Settings().Clear();
    plat::Settings().SetPath(m_dir.Path() + "/settings.reg");
    lb.Open();
  }
  void TearDown() override { plat::Settings().Clear(); }

  // Uses EXPECT because gtest's ASSERT macros can't be used in a function that returns a value.
  // After a failed read the caller gets a packet that wasn't filled, so callers check the id with
  // ASSERT before they read any fields.
  ClientPacket Next() {
    ClientPacket p;
    EXPECT_TRUE(lb.server.ReadPacket(p));
    return p;
  }

  TempDir m_dir;
  Loopback lb;
  CSession session;
};

TEST(ClientTypeCode, ByServerAndServiceType) {
  // The rows show that the service type alone doesn't decide the code: service 2 gives 9, 28 and 3
  // for server types 1, 5 and 0. Server type 1 answers 2 for services 0 and 19, while server type
  // 0 answers 0 for 16, 20 and -1.
  struct Case {
    int server, service, code;
  } cases[] = {
      {1, 1, 14},  {1, 2, 9},   {1, 3, 4},   {1, 7, 18},  {1, 13, 23}, {1, 14, 2},  {1, 15, 33}, {1, 0, 2},
      {1, 19, 2},  {5, 2, 28},  {5, 5, 29},  {5, 6, 34},  {5, 7, 27},  {5, 15, 32}, {5, 1, 0},   {0, 0, 0},
      {0, 1, 1},   {0, 2, 3},   {0, 5, 7},   {0, 6, 12},  {0, 7, 15},  {0, 14, 25}, {0, 15, 26}, {0, 16, 0},
      {0, 17, 30}, {0, 18, 31}, {0, 19, 35}, {2, 12, 22}, {0, 20, 0},  {0, -1, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetClientTypeCode(c.server, c.service), c.code) << c.server << "/" << c.service;
}

TEST_F(LoginRequestTest, PlainLoginCarriesVersionAccountPasswordAndClientType) {
  LoginConfig cfg;
  cfg.serviceType = 1;
  cfg.serverType = 0;
  cfg.version = 0x01020304;
  CLoginProtocol login(lb.conn, cfg);
  login.SetAccount("abcdefghijklmnopqrstuvwxyz");  // longer than the field
  login.SetPassword("pw");
  login.SendLogin();
  EXPECT_FALSE(login.HasPassword());  // cleared once sent
  ClientPacket p = Next();
  ASSERT_EQ(p.id, 0x0064);
  // The length is 2 bytes of id, 4 of version, 24 of account, 24 of password and 1 of client type.
  ASSERT_EQ(p.bytes.size(), 55u);
  EXPECT_EQ(p.U32(2), 0x01020304u);
  // The 26 letters are cut to the 24 that fit, ending at x, with no room left for a terminating
  // zero.
  EXPECT_EQ(p.Text(6, 24), "abcdefghijklmnopqrstuvwx");
  EXPECT_EQ(p.Text(30, 24), "pw");
  // The password field runs from 30 to 53. "pw" takes two bytes, and the other 22 must be zero, so
  // no leftover memory goes out with the request.
  EXPECT_EQ(p.Raw(32, 22), std::vector<uint8_t>(22, 0));
  EXPECT_EQ(p.U8(54), 1u);
  // This protocol was built without a session argument, so the name lands in the global session,
  // and there it isn't cut to the field's 24 bytes.
  EXPECT_EQ(g_session.m_accountName, "abcdefghijklmnopqrstuvwxyz") << "the session keeps the account name";
}

TEST_F(LoginRequestTest, ServiceZeroLoginEnciphersThePasswordAndAddsAddresses) {
  LoginConfig cfg;
  cfg.serviceType = 0;
  cfg.serverType = 1;
  cfg.version = 9;
  cfg.accountKind = 1;
  CLoginProtocol login(lb.conn, cfg);
  login.SetAccount("player");
  login.SetPassword("secret");
  login.SendLogin();
  ClientPacket p = Next();
  ASSERT_EQ(p.id, 0x02b0);
  // The fields add up as 2 id, 4 version, 24 account, 24 enciphered password, 1 client type, 16 IP
  // text, 13 adapter text and 1 account kind.
  ASSERT_EQ(p.bytes.size(), 85u);
  EXPECT_EQ(p.U32(2), 9u);
  EXPECT_EQ(p.Text(6, 24), "player");
  uint8_t store[32];
  GetLoginKeyStore(store);
  CRijndael c;
  // Both sizes are 24, so the whole password field is a single cipher block and ECB needs no
  // initial vector.
  ASSERT_TRUE(c.MakeKey(store, nullptr, 24, 24));
  std::vector<uint8_t> sealed = p.Raw(30, 24);
  uint8_t plain[24];
  ASSERT_TRUE(c.Decrypt(sealed.data(), plain, 24, CRijndael::kEcb));
  // Comparing all 24 bytes checks the padding too: six letters and then 18 zeros must come back,
  // which a comparison of text alone would miss.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(plain), 24), std::string("secret") + std::string(18, '\0'));
  EXPECT_EQ(p.U8(54), 2u);  // server type 1, service 0
  std::string ip = plat::LocalIPv4Text();
  // With no local address to report, the request carries a fixed text of ones, so the expected
  // value depends on the machine that runs the test.
  EXPECT_EQ(p.Text(55, 16), ip.empty() ? "111.111.111.111" : ip);
  std::string mac = p.Text(71, 13);
  uint8_t hw[6];
  // An adapter address fills the 13-byte field completely: twelve lower-case hex digits and a line
  // feed, with no terminating zero. Without an adapter, twelve ones are sent and the text ends one
  // byte earlier.
  if (plat::AdapterAddress(hw)) {
    ASSERT_EQ(mac.size(), 13u);
    EXPECT_EQ(mac.back(), '\n');
    for (size_t i = 0; i < 12; ++i) EXPECT_TRUE(std::isxdigit(mac[i]) && !std::isupper(mac[i])) << mac;
  } else {
    EXPECT_EQ(mac, "111111111111");
  }
  EXPECT_EQ(p.U8(84), 1u);
}

// One salted login: the settings that choose the request, then the id and total length expected
// for it. encrypt2 leaves id and length alone and changes only the order in which the digest is
// fed.
struct SaltCase {
  int service;
  bool encrypt2;
  bool pc;
  uint16_t id;
  size_t length;
};

TEST_F(LoginRequestTest, SaltedLoginAsksForSaltThenSendsTheDigestRequest) {
  // The three forms share their first 47 bytes: 2 id, 4 version, 24 account, 16 digest and 1
  // client type. 0x01fa adds one byte to make 48, and 0x027c adds 13 to make 60.
  const SaltCase cases[] = {
      {1, false, false, 0x01dd, 47}, {1, true, false, 0x01dd, 47},  {5, false, true, 0x01fa, 48},
      {5, false, false, 0x01fa, 48}, {2, false, false, 0x027c, 60},
  };
  // The zero in second place matters: a digest that treated the salt as text would stop after one
  // byte, while the expected one covers all five.
  const std::vector<uint8_t> salt = {0x10, 0x00, 0xff, 0x42, 0x07};
  for (const SaltCase& sc : cases) {
    SCOPED_TRACE(sc.service);
    LoginConfig cfg;
    cfg.serviceType = sc.service;
    cfg.serverType = 0;
    cfg.passwordEncrypt = true;
    cfg.passwordEncrypt2 = sc.encrypt2;
    cfg.version = 20;
    cfg.pcLaunchFlag = sc.pc;
    cfg.serviceIndex = 3;
    CLoginProtocol login(lb.conn, cfg);
    login.SetAccount("acct");
    login.SetPassword("pass");
    login.SendLogin();
    ClientPacket p = Next();
    ASSERT_EQ(p.id, 0x01db);
    // The salt request is only its id. Account and digest follow after the server has answered.
    EXPECT_EQ(p.bytes.size(), 2u);
    EXPECT_TRUE(login.HasPassword());  // still needed for the digest

    ASSERT_TRUE(lb.server.Send(testserver::reply::Salt(salt)));
    std::vector<LoginReply> replies;
    // The salt may take several frames to arrive, so replies are collected until there is at least
    // one.
    ASSERT_TRUE(lb.PollUntil([&] {
      auto r = login.ProcessPackets();
      replies.insert(replies.end(), r.begin(), r.end());
      return !replies.empty();
    }));
    ASSERT_EQ(replies[0].boxes.size(), 1u);
    EXPECT_TRUE(replies[0].boxes[0].waitBox);
    EXPECT_EQ(replies[0].boxes[0].lines[0].msgId, 122);
    // The password is dropped as soon as the digest request has been made from it, just as the
    // plain login drops it after sending.
    EXPECT_FALSE(login.HasPassword());

    p = Next();
    ASSERT_EQ(p.id, sc.id);
    ASSERT_EQ(p.bytes.size(), sc.length);
    EXPECT_EQ(p.U32(2), 20u);
    EXPECT_EQ(p.Text(6, 24), "acct");
    CMd5 md5;
    // With encrypt2 the password goes in before the salt, otherwise the salt goes first. MD5
    // depends on the order, so the two settings give different digests for the same input.
    if (sc.encrypt2) {
      md5.Update("pass", 4);
      md5.Update(salt.data(), 5);
    } else {
      md5.Update(salt.data(), 5);
      md5.Update("pass", 4);
    }
    uint8_t digest[16];
    md5.Final(digest);
    EXPECT_EQ(p.Raw(30, 16), std::vector<uint8_t>(digest, digest + 16));
    EXPECT_EQ(p.U8(46), GetClientTypeCode(0, sc.service));
    if (sc.id == 0x01fa) {
      // The byte is the service index, plus 10 when the PC launch flag is set: index 3 goes out as
      // 13 or as 3.
      EXPECT_EQ(p.U8(47), sc.pc ? 13u : 3u);
    }
    if (sc.id == 0x027c) {
      EXPECT_EQ(p.Raw(47, 13), std::vector<uint8_t>(13, 0));
    }
  }
}

// After this login the character server first sends the account id as four bare bytes with no
// packet id in front. Until they are taken off the queue, cutting packets would read them as a
// packet header, which is why the protocol keeps a pending flag.
TEST_F(LoginRequestTest, CharacterServerLoginSkipsTheRawAccountIdWhole) {
  CLoginProtocol login(lb.conn, LoginConfig{}, session);
  session.m_accountId = 2000001;
  // The value has its top bit set, so it is negative in the signed session field and must still
  // reach the wire with the same bits.
  session.m_loginId1 = static_cast<int32_t>(0xAABBCCDDu);
  session.m_loginId2 = 0x11223344;
  session.SetSex(1);
  login.SendCharServerLogin();
  EXPECT_TRUE(login.IsAidPending());
  ClientPacket p = Next();
  ASSERT_EQ(p.id, 0x0065);
  EXPECT_EQ(p.U32(2), 2000001u);
  EXPECT_EQ(p.U32(6), 0xAABBCCDDu);
  EXPECT_EQ(p.U32(10), 0x11223344u);
  EXPECT_EQ(p.U16(14), 0u);
  EXPECT_EQ(p.U8(16), 1u);

  // Only two of the four bytes: nothing is consumed this frame.
  ASSERT_TRUE(lb.server.Send({0x81, 0x84}));
  ASSERT_TRUE(lb.ReceiveAtLeast(2));
  EXPECT_TRUE(login.ProcessPackets().empty());
  EXPECT_TRUE(login.IsAidPending());
  EXPECT_EQ(lb.conn.ReceiveQueueSize(), 2u);
  // The rest and a character list; the frame that takes the id cuts nothing.
  std::vector<uint8_t> rest = {0x1e, 0x00};
  std::vector<uint8_t> list = testserver::reply::CharList(0x006b, {testserver::Character{}});
  rest.insert(rest.end(), list.begin(), list.end());
  ASSERT_TRUE(lb.server.Send(rest));
  // Two bytes are still queued from before. With the other two and the list behind them, the queue
  // must hold 4 plus the list's size before the next frame runs.
  ASSERT_TRUE(lb.ReceiveAtLeast(4 + list.size()));
  EXPECT_TRUE(login.ProcessPackets().empty());
  EXPECT_FALSE(login.IsAidPending());
  // The list was already complete in the queue during the previous call, and only this second call
  // cuts it into a packet.
  std::vector<LoginReply> r = login.ProcessPackets();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].id, 0x006b);
  EXPECT_EQ(r[0].nextState, kLoginStateCharSelect);
}

TEST_F(LoginRequestTest, CharacterRequestsCarryTheWorkingRecord) {
  LoginConfig cfg;
  cfg.serviceType = 1;
  CLoginProtocol login(lb.conn, cfg);
  CharacterInfo& cur = login.Data().g_curCharInfo;
  std::strcpy(cur.name, "Hero");
  const uint8_t stats[6] = {9, 8, 7, 6, 5, 4};
  std::memcpy(cur.stats, stats, 6);
  cur.slot = 2;
  // High and low bytes differ in both hair values, so a swapped or shortened 16-bit field would
  // show.
  cur.hairColor = 0x0305;
  cur.hairStyle = 0x0a0b;
  login.SendSelectChar();
  login.SendMakeChar();
  // The server reads the requests in the order they were sent: first the selection with its slot
  // byte, then the creation with name, stats, slot, colour and style.
  ClientPacket p = Next();
  ASSERT_EQ(p.id, 0x0066);
  EXPECT_EQ(p.bytes.size(), 3u);
  EXPECT_EQ(p.U8(2), 2u);
  p = Next();
  ASSERT_EQ(p.id, 0x0067);
  EXPECT_EQ(p.Text(2, 24), "Hero");
  EXPECT_EQ(p.Raw(26, 6), std::vector<uint8_t>(stats, stats + 6));
  EXPECT_EQ(p.U8(32), 2u);
  EXPECT_EQ(p.U16(33), 0x0305u);
  EXPECT_EQ(p.U16(35), 0x0a0bu);
}

// A service type and the text typed by the user, with the request id and the text that should
// arrive.
struct DeleteCase {
  int service;
  const char* text;
  uint16_t id;
  std::string sent;
};

TEST_F(LoginRequestTest, DeleteRequestByServiceTypeAndTextRules) {
  const std::string long60(60, 'e');
  // The field holds 40 bytes under 0x0068 and 50 under 0x01fb, and the last one stays zero. Sixty
  // letters therefore arrive as 39 or 49. The four-letter minimum belongs to service 0: service 1
  // sends "ab" whole.
  const DeleteCase cases[] = {
      {1, "a@b.c", 0x0068, "a@b.c"},
      {1, "ab", 0x0068, "ab"},
      {0, "abc", 0x0068, ""},  // service 0: shorter than 4 goes empty
      {0, "abcd", 0x0068, "abcd"},
      {1, long60.c_str(), 0x0068, std::string(39, 'e')},
      {10, long60.c_str(), 0x01fb, std::string(49, 'e')},
      {12, "x", 0x01fb, "x"},
  };
  for (const DeleteCase& dc : cases) {
    SCOPED_TRACE(dc.service);
    LoginConfig cfg;
    cfg.serviceType = dc.service;
    CLoginProtocol login(lb.conn, cfg);
    CharacterInfo other, target;
    other.charId = 11;
    other.slot = 0;
    target.charId = 0x00C0FFEE;
    target.slot = 4;
    // The chosen character sits at index 1 but in slot 4. Finding its id, and not 11, shows that
    // the lookup compares slots and doesn't use the slot as an index.
    login.Data().chars = {other, target};
    login.Data().g_curCharInfo.slot = 4;
    ASSERT_TRUE(login.SendDeleteChar(dc.text));
    ClientPacket p = Next();
    ASSERT_EQ(p.id, dc.id);
    // Both forms begin with 2 bytes of id and 4 of character id, so the totals are 6 + 40 and 6 +
    // 50.
    EXPECT_EQ(p.bytes.size(), dc.id == 0x0068 ? 46u : 56u);
    EXPECT_EQ(p.U32(2), 0x00C0FFEEu);
    EXPECT_EQ(p.Text(6, dc.id == 0x0068 ? 40 : 50), dc.sent);
  }
  CLoginProtocol login(lb.conn, LoginConfig{});
  login.Data().g_curCharInfo.slot = 1;
  EXPECT_FALSE(login.SendDeleteChar("abcd"));  // empty slot: nothing sent
  // The return value alone wouldn't prove silence, so the server also listens briefly and must
  // receive nothing.
  ClientPacket p;
  EXPECT_FALSE(lb.server.ReadPacket(p, 20));
}

TEST_F(LoginRequestTest, KeepAliveZoneEntryAndAnswersToQuestions) {
  CLoginProtocol login(lb.conn, LoginConfig{}, session);
  session.m_accountId = 77;
  session.m_charId = 150001;
  session.m_loginId1 = 0x01020304;
  session.SetSex(1);
  session.m_renameCharId = 150002;
  login.SendKeepAlive();
  login.SendZoneEnter(123456);
  // Entering the zone holds back later sends until the server accepts. The entry request itself
  // still goes out, as the reads below show.
  EXPECT_TRUE(lb.conn.IsHeld());
  // A request queued before the acceptance waits behind the hold.
  std::vector<uint8_t> later = testserver::Wire().U16(0x0187).U32(99).Bytes();
  lb.conn.Send(6, later.data());

  ClientPacket p = Next();
  ASSERT_EQ(p.id, 0x0187);
  EXPECT_EQ(p.U32(2), 77u);
  p = Next();
  ASSERT_EQ(p.id, 0x0436);
  ASSERT_EQ(p.bytes.size(), 19u);
  EXPECT_EQ(p.U32(2), 77u);
  EXPECT_EQ(p.U32(6), 150001u);
  EXPECT_EQ(p.U32(10), 0x01020304u);
  EXPECT_EQ(p.U32(14), 123456u);
  EXPECT_EQ(p.U8(18), 1u);
  // The queued request must not have come through yet, because the acceptance is sent only after
  // this check.
  EXPECT_FALSE(lb.server.ReadPacket(p, 20));

  ASSERT_TRUE(lb.server.Send(testserver::reply::ZoneAccepted(5, 1, 1, 0)));
  // Processing the acceptance releases the hold, and the waiting request then goes out without
  // being sent again.
  ASSERT_TRUE(lb.PollUntil([&] { return !login.ProcessPackets().empty(); }));
  EXPECT_FALSE(lb.conn.IsHeld());
  p = Next();
  ASSERT_EQ(p.id, 0x0187);
  EXPECT_EQ(p.U32(2), 99u);

  login.AnswerQuestion(LoginQuestion::PcRoomEnded, 121);
  p = Next();
  ASSERT_EQ(p.id, 0x01bf);
  EXPECT_EQ(p.bytes.size(), 3u);
  EXPECT_EQ(p.U8(2), 1u);
  login.AnswerQuestion(LoginQuestion::RenameConfirm, 121);
  p = Next();
  ASSERT_EQ(p.id, 0x028f);
  // The rename answer takes the id from m_renameCharId, 150002, and not the playing character's
  // 150001.
  EXPECT_EQ(p.U32(2), 150002u);
}

// The sample server refuses a character-server login or a zone entry whose
// account id, login keys or sex differ from what it handed out, so the flow
// only reaches the game when the session carried them between servers.
TEST(SampleServerTest, WholeLoginFlowFillsTheSessionAndReachesTheGame) {
  // One server on one port plays account, character and zone server in turn, so the client
  // connects to the same port three times with the same connection object.
  testserver::TestServer server;
  ASSERT_TRUE(server.Listen(0));
  server.StartSample(2);
  CConnection conn;
  LoginConfig cfg;
  cfg.serviceType = 1;
  CSession session;
  CLoginProtocol login(conn, cfg, session);
  // Runs frames until a reply asks for a new sub-state.
  auto until = [&](auto done) {
    bool seen = false;
    return qeltest::StepUntil(
        [&] {
          for (const LoginReply& r : login.ProcessPackets()) seen = seen || done(r);
        },
        [&] { return seen; });
  };
  // The number is captured by value because the returned lambda outlives the call that made it.
  auto state = [](int s) { return [s](const LoginReply& r) { return r.nextState == s; }; };

  ASSERT_TRUE(conn.Connect("127.0.0.1", server.Port()));
  login.SetAccount("guest");
  login.SetPassword("guest");
  login.SendLogin();
  ASSERT_TRUE(until(state(kLoginStateServerList)));
  ASSERT_EQ(login.Data().servers.size(), 1u);
  const ServerInfo& s = login.Data().servers[0];
  EXPECT_EQ(s.port, server.Port());
  EXPECT_EQ(session.m_accountId, testserver::kSampleAccountId);
  EXPECT_EQ(static_cast<uint32_t>(session.m_loginId1), testserver::kSampleLoginId1);
  EXPECT_EQ(static_cast<uint32_t>(session.m_loginId2), testserver::kSampleLoginId2);
  EXPECT_EQ(session.GetSex(), 1);

  ServerAddr charServer;
  std::snprintf(charServer.ip, sizeof charServer.ip, "%u.%u.%u.%u", s.ip & 0xff, (s.ip >> 8) & 0xff,
                (s.ip >> 16) & 0xff, s.ip >> 24);
  charServer.port = s.port;
  ASSERT_TRUE(conn.Connect(charServer));
  login.SendCharServerLogin();
  ASSERT_TRUE(until(state(kLoginStateCharSelect)));
  ASSERT_EQ(login.Data().chars.size(), 2u);
  EXPECT_EQ(session.m_charCount, 2);
  EXPECT_FALSE(login.IsAidPending());

  // Slot 1 is chosen so that taking the first character by default would fail the id check below.
  login.Data().g_curCharInfo.slot = 1;
  login.SendSelectChar();
  ASSERT_TRUE(until(state(kLoginStateZone)));
  EXPECT_EQ(session.m_charId, login.Data().chars[1].charId);
  EXPECT_STREQ(session.m_curMap, testserver::kSampleMap);

  ASSERT_TRUE(conn.Connect(login.Data().g_zoneServerAddr));
  login.SendZoneEnter(1);
  std::string world;
  ASSERT_TRUE(until([&](const LoginReply& r) {
    world = r.worldName;
    return r.enterGame;
  }));
  EXPECT_EQ(world, std::string(testserver::kSampleMap) + ".rsw");
  EXPECT_FALSE(conn.IsHeld());
  EXPECT_EQ(session.m_startX, testserver::kSampleStartX);
  EXPECT_EQ(session.m_startY, testserver::kSampleStartY);
  EXPECT_EQ(session.m_startDir, 0);
  server.Stop();
}

}  // namespace
