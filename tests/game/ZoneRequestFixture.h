// A game mode connected to the test server, with the requests it sent decoded by the server and the chat
// lines it showed.
#pragma once

#include "ShellFixture.h"
#include "TestServer.h"
#include "ZoneRequests.h"
#include "app/ModeMgr.h"
#include "app/MsgStr.h"
#include "game/GameMode.h"
#include "net/Connection.h"
#include "ui/UIWindowMgr.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

using Fields = std::map<std::string, std::string>;

struct RecordedLine {
  std::string text;
  intptr_t color;
  bool operator==(const RecordedLine&) const = default;
};

// Stands for the chat window: keeps every line it is given.
class ChatLineRecorder : public UIWindow {
 public:
  intptr_t SendMsg(UIWindow*, int message, intptr_t v1, intptr_t v2, intptr_t, intptr_t) override {
    if (message == UM_CHAT_ADDLINE) lines.push_back({reinterpret_cast<const char*>(v1), v2});
    return 0;
  }
  std::vector<RecordedLine> lines;
};

class ZoneRequestTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    InitMsgStringTable();
    CConnection::GetInstance()->Disconnect();
    CConnection::GetInstance()->ClearQueues();
    ASSERT_TRUE(server.Listen(0));
    ASSERT_TRUE(CConnection::GetInstance()->Connect("127.0.0.1", server.Port()));
    ASSERT_TRUE(server.Accept());
    chat = new ChatLineRecorder;
    chat->Create(10, 10);
    g_windowMgr.AdoptWindow(1, chat);
    std::snprintf(g_session.m_charName, sizeof g_session.m_charName, "%s", "Hero");
    g_session.m_accountId = 2000001;
    g_session.m_charId = 150000;
  }
  void TearDown() override {
    server.Stop();
    CConnection::GetInstance()->Disconnect();
    CConnection::GetInstance()->ClearQueues();
    g_windowMgr.SetOutgoingChat("");
    ShellTest::TearDown();
  }
  // The requests sent since the last call: a marker request closes them.
  std::vector<testserver::ClientPacket> Drain() {
    const uint8_t marker[2] = {0x7d, 0x00};
    CConnection::GetInstance()->Send(2, marker);
    CConnection::GetInstance()->Flush();
    std::vector<testserver::ClientPacket> out;
    testserver::ClientPacket p;
    while (server.ReadPacket(p) && p.id != 0x007d) out.push_back(p);
    return out;
  }
  // The one request sent since the last call, decoded with its id.
  Fields One() {
    auto sent = Drain();
    if (sent.size() != 1) return {{"count", std::to_string(sent.size())}};
    Fields f = testserver::DecodeZoneRequest(sent[0]);
    char id[8];
    std::snprintf(id, sizeof id, "%04x", sent[0].id);
    f["id"] = id;
    return f;
  }
  // Types a line into the pending chat text and sends a mode message.
  void Say(CGameMode& mode, const std::string& text, int message = MM_SEND_CHAT, intptr_t v1 = 0) {
    g_windowMgr.SetOutgoingChat(text.c_str());
    mode.SendMsg(message, v1, 0, 0);
  }

  testserver::TestServer server;
  ChatLineRecorder* chat = nullptr;  // owned by the window manager
};
