// The zone packet loop: the dispatch table, the length check, unknown and unhandled ids, the raw account id,
// the packed positions and moves, the moves the loop serves and the play-time notice.
#include "ZonePacketFixture.h"
#include "app/ClientInfo.h"
#include "app/Globals.h"
#include "app/ModeMgr.h"
#include "app/MsgStr.h"
#include "game/RequestRecords.h"
#include "net/LoginProtocol.h"
#include "net/PacketLength.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "support/RealTimeWait.h"
#include "ui/UIButtons.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

using namespace zonetest;
namespace reply = testserver::reply;

TEST(ZonePacketTable, EveryHandlerIsNamedAfterItsPacketAndEveryIdAfterTheOnePacketTable) {
  struct Row {
    uint16_t id;
    const char* packet;
    const char* handler;
    bool own;  // the row declares its handler
  };
  std::vector<Row> rows;
#define ZONE_Z(n, h, l) rows.push_back({PACKET_##n, #n, #h, true});
#define ZONE_S(n, h, l) rows.push_back({PACKET_##n, #n, #h, false});
#define ZONE_P(n) rows.push_back({PACKET_##n, #n, nullptr, false});
#define ZONE_K(n) rows.push_back({PACKET_##n, #n, nullptr, false});
  QEL_ZONE_PACKETS(ZONE_Z, ZONE_S, ZONE_P, ZONE_K)
#undef ZONE_Z
#undef ZONE_S
#undef ZONE_P
#undef ZONE_K
  for (const Row& row : rows) {
    ASSERT_NE(GetZonePacketName(row.id), nullptr) << row.packet;
    EXPECT_EQ(std::string(GetZonePacketName(row.id)), std::string("PACKET_") + row.packet);
    EXPECT_EQ(HasZoneHandler(row.id), row.handler != nullptr) << row.packet;
    if (!row.own) continue;
    // The ranking tables and the ranking points are two families of packets, each served by one handler
    // named after its family; so are the pet's and the homunculus's feeding results.
    const std::string handler = row.handler;
    if (handler == "Zc_RankTable" || handler == "Zc_RankPoint" || handler == "Zc_FeedResult") continue;
    // ZC_ACTOR_LOOK_CHANGE2 -> Zc_ActorLookChange2: each word's first character kept, the rest lower case.
    std::string expected = "Zc_";
    const std::string name = row.packet;
    for (size_t i = 3; i < name.size(); ++i) {
      const bool first = name[i - 1] == '_';
      if (name[i] != '_') expected += first ? name[i] : static_cast<char>(std::tolower(name[i]));
    }
    EXPECT_EQ(row.handler, expected);
  }
  // Every id of the loop's range without a row, and the ids around it, have no name here.
  EXPECT_EQ(GetZonePacketName(0x0072), nullptr);
  EXPECT_EQ(GetZonePacketName(0x07dc), nullptr);
  EXPECT_EQ(GetZonePacketName(0x0074), nullptr);
}

TEST(ZonePositions, PackedPositionsAndMovesUnpackAtTheFieldLimits) {
  struct PosCase {
    uint8_t b[3];
    int x, y, dir;
  };
  for (const PosCase& c : {PosCase{{0xff, 0xff, 0xff}, 1023, 1023, 15}, PosCase{{0x00, 0x40, 0x10}, 1, 1, 0},
                           PosCase{{0x00, 0x00, 0x00}, 0, 0, 0}, PosCase{{0xff, 0xc0, 0x07}, 1023, 0, 7},
                           PosCase{{0x00, 0x3f, 0xf8}, 0, 1023, 8}}) {
    int x, y, dir;
    DecodePosDir(c.b, &x, &y, &dir);
    EXPECT_EQ(std::vector<int>({x, y, dir}), std::vector<int>({c.x, c.y, c.dir}));
  }
  struct MoveCase {
    uint8_t b[6];
    int values[6];  // start x, start y, destination x, destination y, sub-cell x, sub-cell y
  };
  for (const MoveCase& c : {MoveCase{{0x00, 0x40, 0x10, 0x04, 0x01, 0x88}, {1, 1, 1, 1, 8, 8}},
                            MoveCase{{0xff, 0xff, 0xff, 0xff, 0xff, 0xff}, {1023, 1023, 1023, 1023, 15, 15}},
                            MoveCase{{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}}}) {
    int v[6];
    DecodeMoveData(c.b, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    EXPECT_EQ(std::vector<int>(v, v + 6), std::vector<int>(c.values, c.values + 6));
  }
  // The server's packing meets the client's unpacking at every corner of the field.
  for (int x0 : {0, 1, 511, 1023})
    for (int y1 : {0, 512, 1023})
      for (int sub : {0, 8, 15}) {
        const auto packed = reply::PackMove(x0, 1023 - x0, 1023 - y1, y1, sub, 15 - sub);
        int v[6];
        DecodeMoveData(packed.data(), &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
        EXPECT_EQ(std::vector<int>(v, v + 6),
                  std::vector<int>({x0, 1023 - x0, 1023 - y1, y1, sub, 15 - sub}));
      }
}

using ZoneLoopTest = ZonePacketTest;

TEST_F(ZoneLoopTest, AnActorWalksFromItsMoveAndTheServerClockFollowsEvenForAnUnknownActor) {
  EnterMonster(110001, 1002, 42, 40);
  CGameActor* monster = Actor(110001);
  ASSERT_NE(monster, nullptr);
  Play(reply::ActorMove(110001, 60000, 42, 40, 45, 40));
  EXPECT_EQ(monster->m_stateId, CGameActor::kWalk);
  EXPECT_EQ(std::make_pair(monster->m_cellX, monster->m_cellY), std::make_pair(45, 40));
  // A move of an actor nobody knows still moves the clock up to its time.
  Play(reply::ActorMove(999999, 90000, 1, 1, 2, 2));
  EXPECT_GT(g_session.GetServerTime(), 89000u);
  EXPECT_EQ(Actor(999999), nullptr);
  Play(reply::PlayerMove(91000, kCellX, kCellY, kCellX + 4, kCellY));
  EXPECT_EQ(Player()->m_stateId, CGameActor::kWalk);
}

TEST_F(ZoneLoopTest, AnIdTheGameModeDoesNotKnowDropsEverythingReceivedAndEveryRequestNotYetSent) {
  testserver::TestServer server;
  ASSERT_TRUE(server.Listen(0));
  CConnection* conn = CConnection::GetInstance();
  ASSERT_TRUE(conn->Connect("127.0.0.1", server.Port()));
  ASSERT_TRUE(server.Accept());
  const uint8_t ready[2] = {0x7d, 0x00};
  for (uint16_t id : {0x0072, 0x07dc, 0x0074, 0x0064}) {
    chat->lines.clear();
    // A request waiting for its sending time and one held back.
    conn->SetSendAfter(plat::TimeMs() + 60000);
    conn->Send(2, ready);
    conn->SetHold(true);
    conn->Send(2, ready);
    ASSERT_EQ(conn->SendQueueSize(), 2u);
    ASSERT_EQ(conn->HeldQueueSize(), 2u);
    // Ids outside the loop's range, and ids inside it without a row (0x0074 answers the zone entry only).
    Play({reply::IdOnly(id, static_cast<size_t>(GetPacketSize(id))), reply::UserCount(5)});
    EXPECT_TRUE(chat->lines.empty()) << std::hex << id;
    EXPECT_EQ(conn->ReceiveQueueSize(), 0u);
    EXPECT_EQ(conn->SendQueueSize(), 0u) << std::hex << id;
    EXPECT_EQ(conn->HeldQueueSize(), 0u) << std::hex << id;
    conn->SetHold(false);
  }
  conn->SetSendAfter(0);
  conn->Disconnect();
}

// A zone server that stops reading: the player chats on, a new line a frame, and the frames go on; the
// requests the socket cannot take stay within the connection's limit, and once a line finds no room the
// stay ends with the lost-connection box and the way back to the login screen.
TEST_F(ZoneLoopTest, AServerThatStopsReadingEndsTheStayWithTheLostConnectionBox) {
  testserver::TestServer server;  // accepts, and never reads
  ASSERT_TRUE(server.Listen(0));
  CConnection* conn = CConnection::GetInstance();
  ASSERT_TRUE(conn->Connect("127.0.0.1", server.Port()));
  ASSERT_TRUE(server.Accept());
  size_t lines = 0, most = 0;
  const bool ended = qeltest::StepUntil(
      [&] {
        std::string line = "line " + std::to_string(++lines) + " ";
        line.resize(200, 'a' + static_cast<char>(lines % 26));
        g_windowMgr.SetOutgoingChat(line.c_str());
        mode->SendMsg(MM_SEND_CHAT, 0, 0, 0);
        requests.clear();
        most = std::max(most, conn->SendQueueSize() + conn->HeldQueueSize());
        mode->ProcessPackets();
      },
      // Or far past the limit: a queue without one would fill the memory before the time bound.
      [&] { return !boxTexts.empty() || most > 4 * CConnection::kUnsentLimit; },
      std::chrono::microseconds(0));
  ASSERT_TRUE(ended);
  EXPECT_LE(most, CConnection::kUnsentLimit);
  EXPECT_GT(lines * 200, CConnection::kUnsentLimit);
  EXPECT_EQ(boxTexts, std::vector<std::string>{MsgStr(2)});
  EXPECT_FALSE(conn->IsOpen());
  EXPECT_EQ(g_modeMgr.GetNextModeType(), 0);
  EXPECT_STREQ(g_modeMgr.GetNextWorldName(), "login.rsw");
  // Later frames and lines neither queue nor tell it again.
  g_windowMgr.SetOutgoingChat("one more line");
  mode->SendMsg(MM_SEND_CHAT, 0, 0, 0);
  mode->ProcessPackets();
  EXPECT_EQ(conn->SendQueueSize(), 0u);
  EXPECT_EQ(boxTexts.size(), 1u);
}

TEST_F(ZoneLoopTest, AnIdWithoutAHandlerYetIsSkippedWholeAndTheNextPacketRuns) {
  // A fixed-length and a variable-length id of the table that no handler serves yet.
  std::vector<uint8_t> quests =
      testserver::Wire().U16(0x02b1).U16(0).U32(1).Text("quest", 12).PatchLength().Bytes();
  Play({reply::IdOnly(0x00b0, 8), quests, reply::Skipped(0x0075), reply::Skipped(0x0076),
        reply::Skipped(0x0077), reply::Skipped(0x007a), reply::Skipped(0x0083), reply::Skipped(0x0084),
        reply::Skipped(0x0187), reply::UserCount(5)});
  ASSERT_EQ(chat->lines.size(), 1u);
  EXPECT_EQ(CConnection::GetInstance()->ReceiveQueueSize(), 0u);
}

TEST_F(ZoneLoopTest, APacketShorterThanItsLayoutNeverReachesItsHandler) {
  // A chat line whose total length leaves no room for the speaker's id.
  auto cut = testserver::Wire().U16(0x008d).U16(6).U16(0).Bytes();
  Play({cut, reply::UserCount(5)});
  ASSERT_EQ(chat->lines.size(), 1u);  // the count's line only
  EnterMonster(110001, 1002);
  // A vanish cut by a caller that hands the loop a short buffer.
  const auto vanish = reply::ActorVanish(110001, 0);
  mode->DispatchPacket(vanish.data(), vanish.size() - 1);
  EXPECT_NE(Actor(110001), nullptr);
}

TEST_F(ZoneLoopTest, TheRawAccountIdTheLoginStillAwaitsIsTakenWholeBeforeAnyPacket) {
  // The login's entry request to the character server: four raw bytes of the account id are due.
  CConnection* conn = CConnection::GetInstance();
  CLoginProtocol login(*conn, LoginConfig{}, g_session);
  login.SendCharServerLogin();
  const uint8_t aid[4] = {1, 2, 3, 4};
  conn->InjectReceived(aid, 3);
  mode->ProcessPackets();
  EXPECT_EQ(conn->ReceiveQueueSize(), 3u);
  EXPECT_TRUE(login.IsAidPending());
  conn->InjectReceived(aid + 3, 1);
  Play(reply::UserCount(5));
  // The four bytes went and the login awaits them no more; the packet waits for the next frame.
  EXPECT_FALSE(login.IsAidPending());
  EXPECT_TRUE(chat->lines.empty());
  mode->ProcessPackets();
  EXPECT_EQ(chat->lines.size(), 1u);

  // Back to the login screen, nothing raw is awaited: the next packet is read at once.
  login.SendCharServerLogin();
  const int savedStart = g_loginStartState;
  mode->SendMsg(MM_RETURN_TO_LOGIN, 0, 0, 0);
  g_loginStartState = savedStart;
  EXPECT_FALSE(login.IsAidPending());
  Play(reply::UserCount(6));
  EXPECT_EQ(chat->lines.size(), 2u);
}

TEST_F(ZoneLoopTest, PacketsAfterAMapChangeAreStillDispatchedByTheSameMode) {
  Play({reply::MapMove("sample_cave.gat", 5, 6), reply::UserCount(7)});
  EXPECT_STREQ(g_modeMgr.GetNextWorldName(), "sample_cave.rsw");
  EXPECT_EQ(chat->lines.size(), 1u);
}

TEST_F(ZoneLoopTest, TheWarpLockHoldsBackAPortalContactUntilItsRelease) {
  NpcContactInfo portal{120009, 45, 1};
  auto contact = [&] {
    mode->SendMsg(MM_CONTACTNPC, reinterpret_cast<intptr_t>(&portal), 0, 0);
    return SentIds();
  };
  // A release while nothing is locked leaves it open.
  Play(reply::WarpLockRelease());
  EXPECT_EQ(contact(), std::vector<uint16_t>({0x0090}));
  EXPECT_TRUE(contact().empty());
  Play(reply::WarpLockRelease());
  EXPECT_EQ(contact(), std::vector<uint16_t>({0x0090}));
}

TEST_F(ZoneLoopTest, ThePlayTimeNoticeTellsEveryWholeHourOnTheKoreanService) {
  g_session.m_loginTick = plat::TimeMs();
  g_lastPlayTimeHour = 0;
  mode->ProcessPackets();
  EXPECT_EQ(mode->GetNoticeBalloon(), nullptr);
  struct Step {
    uint32_t advanceMs;
    const char* text;
  };
  for (const Step& s : {Step{3600000, "1 시간이 경과했습니다."}, Step{3600000, "2 시간이 경과했습니다."},
                        Step{3600000, "3 시간이 경과했습니다. 잠시 쉬었다 하시기 바랍니다."}}) {
    clock.Advance(s.advanceMs);
    mode->ProcessPackets();
    UIBalloonText* notice = mode->GetNoticeBalloon();
    ASSERT_NE(notice, nullptr);
    std::string shown;
    for (const std::string& line : notice->GetLines()) shown += line;
    EXPECT_EQ(shown, plat::Cp949(s.text));
    EXPECT_EQ(notice->GetY(), 51);
    EXPECT_EQ(notice->GetTextColor(), 0x62B0FFu);
  }
  // The same hour is told once; the balloon goes 20000 ms after it was last filled.
  clock.Advance(20001);
  mode->ProcessPackets();
  mode->ExpireNoticeBalloon(false);
  EXPECT_EQ(mode->GetNoticeBalloon(), nullptr);
}

TEST_F(ZoneLoopTest, ThePlayTimeNoticeOfTheVietnameseServiceStaysThroughTheThirdAndFifthHour) {
  g_serviceType = 15;
  g_session.m_loginTick = plat::TimeMs();
  for (uint32_t hour = 1; hour <= 6; ++hour) {
    clock.Advance(3600000);
    mode->ExpireNoticeBalloon(true);
    mode->ProcessPackets();
    const bool shown = mode->GetNoticeBalloon() != nullptr;
    EXPECT_EQ(shown, hour == 3 || hour == 5) << hour;
    if (!shown) continue;
    std::string text;
    for (const std::string& line : mode->GetNoticeBalloon()->GetLines()) text += line;
    EXPECT_EQ(text, std::to_string(hour) + " " + MsgStr(hour == 3 ? 1403 : 1404));
  }
  // Other services show none.
  g_serviceType = 1;
  mode->ExpireNoticeBalloon(true);
  clock.Advance(3600000);
  mode->ProcessPackets();
  EXPECT_EQ(mode->GetNoticeBalloon(), nullptr);
}

}  // namespace
