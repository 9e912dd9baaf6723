// A game mode wired to the test server: mode messages go in, the requests the server reads come out.
#pragma once

#include "ZoneRequestFixture.h"
#include "app/ModeMgr.h"
#include "app/MsgIds.h"
#include "game/GameMode.h"
#include "net/Connection.h"
#include "session/GuildInfo.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// One row of a request table: a mode message and the request the server must read, field by field.
struct RequestCase {
  const char* what;
  int message;
  intptr_t v1, v2, v3;
  std::vector<uint8_t> expected;
  std::vector<std::pair<size_t, size_t>> filler = {};  // byte ranges the server ignores
};

// The connected zone-request fixture, with the request tables compared byte by byte and the chat lines and
// boxes the messages show.
// A game mode that runs one test body as the mode manager's current mode, so the windows reach it.
class BodyGameMode : public CGameMode {
 public:
  void OnInit(const char*) override {}
  int Run() override {
    if (s_body) s_body(*this);
    g_modeMgr.StopRunning();
    return 1;
  }
  void OnExit() override {}
  static inline std::function<void(BodyGameMode&)> s_body;
};

class RequestTest : public ZoneRequestTest {
 protected:
  void SetUp() override {
    ZoneRequestTest::SetUp();
    g_session.ClearInventory();
    g_session.ClearShopLists();
    g_session.ClearEquippedItems();
    g_session.m_ammoIndex = 0;
    g_sessionServices.lookupName = nullptr;
    g_sessionServices.findActor = nullptr;
    g_sessionServices.findLocalPlayer = nullptr;
    g_guildInfo.Reset();
    mode.SetNoticeTrace(&notices);
  }
  void TearDown() override {
    g_sessionServices.lookupName = nullptr;
    g_sessionServices.findActor = nullptr;
    g_sessionServices.findLocalPlayer = nullptr;
    ZoneRequestTest::TearDown();
  }

  // Runs the body with a game mode as the mode manager's current mode, so windows and keys reach it.
  void InGame(std::function<void(BodyGameMode&)> body) {
    BodyGameMode::s_body = std::move(body);
    g_modeMgr.SetModeFactory([](int) -> std::unique_ptr<CMode> { return std::make_unique<BodyGameMode>(); });
    g_modeMgr.Run(1, "test.rsw");
    g_modeMgr.SetModeFactory(nullptr);
    g_modeMgr.Reset();
    BodyGameMode::s_body = nullptr;
  }

  intptr_t Msg(int message, intptr_t v1 = 0, intptr_t v2 = 0, intptr_t v3 = 0) {
    return mode.SendMsg(message, v1, v2, v3);
  }
  template <typename T>
  static intptr_t Ptr(const T* p) {
    return reinterpret_cast<intptr_t>(p);
  }

  // The next request the server reads.
  testserver::ClientPacket Next() {
    CConnection::GetInstance()->Flush();
    testserver::ClientPacket p;
    EXPECT_TRUE(server.ReadPacket(p)) << "no request arrived";
    return p;
  }
  // True when the message before sent nothing: the next request is the marker sent now.
  bool SentNothing() {
    mode.SendMsg(MM_REQ_STORAGE_CLOSE, 0, 0, 0);
    return Next().id == 0x0193;
  }
  // Compares the request with the expected bytes outside the filler ranges.
  static void ExpectRequest(const testserver::ClientPacket& got, const RequestCase& c) {
    ASSERT_EQ(got.bytes.size(), c.expected.size()) << c.what;
    std::vector<uint8_t> a = got.bytes, b = c.expected;
    for (auto [from, to] : c.filler)
      for (size_t i = from; i < to && i < a.size(); ++i) a[i] = b[i] = 0;
    EXPECT_EQ(a, b) << c.what;
  }
  void RunTable(const std::vector<RequestCase>& table) {
    for (const RequestCase& c : table) {
      // Each row starts clear of the throttles and one-shot flags.
      clock.Advance(2000);
      mode.m_dropPending = mode.m_itemUsePending = mode.m_exchangeAddPending = mode.m_chatRoomEnterPending =
          0;
      Msg(c.message, c.v1, c.v2, c.v3);
      ExpectRequest(Next(), c);
    }
  }

  CGameMode mode;
  std::vector<std::string> notices;
};

using testserver::Wire;
