// A game mode on a world without a map (every cell lies on it), with the local player, fed zone packets
// through the real packet loop; the chat lines, boxes and requests it shows and sends are recorded.
#pragma once

#include "ShellFixture.h"
#include "TestServer.h"
#include "ZoneGround.h"
#include "ZoneNames.h"
#include "ZonePackets.h"
#include "ZoneScene.h"
#include "app/MsgStr.h"
#include "effect/Effect.h"
#include "game/GameMode.h"
#include "net/Connection.h"
#include "session/Session.h"
#include "support/TempDir.h"
#include "ui/UIMsgBoxWnd.h"
#include "ui/UIWindowMgr.h"
#include "world/GameActor.h"
#include "world/LocalPlayer.h"
#include "world/PathFinder.h"
#include "world/Scene.h"
#include "world/World.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace zonetest {

constexpr uint32_t kPlayer = 2000001;
constexpr int kCellX = 40, kCellY = 40;

// Stands for the chat window: keeps every line with its colour and kind.
class ChatLines : public UIWindow {
 public:
  struct Line {
    std::string text;
    intptr_t color, kind;
    bool operator==(const Line&) const = default;
  };
  intptr_t SendMsg(UIWindow*, int message, intptr_t v1, intptr_t v2, intptr_t v3, intptr_t) override {
    if (message == UM_CHAT_ADDLINE) lines.push_back({reinterpret_cast<const char*>(v1), v2, v3});
    if (message == kShowMessage) ++shown;
    return 0;
  }
  // What the window manager's "show the chat window" sends it.
  static constexpr int kShowMessage = 16;
  std::vector<Line> lines;
  int shown = 0;
};

// The texts of the modal boxes shown, each answered with OK.
inline std::vector<std::string>* g_boxTexts = nullptr;
inline void AnswerBox() {
  if (auto* box = dynamic_cast<UIMsgBoxWnd*>(g_windowMgr.GetModalBox())) {
    if (g_boxTexts) g_boxTexts->push_back(box->GetText());
  }
  g_windowMgr.SetModalResult(118);
}

class ZonePacketTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    m_savedLook = {g_session.m_job,         g_session.m_hairStyle,   g_session.m_weapon,
                   g_session.m_shield,      g_session.m_bodyPalette, g_session.m_hairPalette,
                   g_session.m_headBottom,  g_session.m_headTop,     g_session.m_headMid,
                   g_session.m_attackRange, g_session.m_balloonFont, g_session.m_isCountdownShown};
    // Every message string names its id ("m178"), so a line or a box tells which message it shows.
    std::string table;
    for (int i = 0; i < kMsgStrCount; ++i) table += "m" + std::to_string(i) + "#\n";
    m_dir.Write("data/msgStringTable.txt", table);
    g_serviceType = 1;
    InitMsgStringTable();
    g_serviceType = 0;
    static const bool tables = [] {
      g_session.InitTables();
      return true;
    }();
    (void)tables;
    // An open field to walk on, whatever map an earlier test left the path finder.
    g_pathFinder.SetGrid(80, 80, std::vector<uint8_t>(80 * 80, 1));
    CConnection* conn = CConnection::GetInstance();
    conn->Disconnect();
    conn->ClearQueues();
    g_expectRawAccountId = 0;
    clock.Set(100000);
    g_session.SetServerTime(50000);
    g_session.m_loginTick = plat::TimeMs();
    g_session.m_accountId = kPlayer;
    g_session.m_isEffectOn = 1;
    g_session.m_petId = 0;
    g_session.m_homunId = g_session.m_mercId = 0;
    g_session.m_homunActive = g_session.m_hasMercenary = 0;
    std::snprintf(g_session.m_curMap, sizeof g_session.m_curMap, "%s", "sample_port");
    chat = new ChatLines;
    chat->Create(10, 10);
    g_windowMgr.AdoptWindow(1, chat);
    g_boxTexts = &boxTexts;
    g_windowMgr.m_modalFrame = AnswerBox;
    mode = std::make_unique<CGameMode>();
    auto world = std::make_unique<CWorld>();
    world->CreatePlayer();
    world->GetPlayer()->m_aid = kPlayer;
    SetScene(world.get(), nullptr);
    mode->SetWorld(std::move(world));
    CGameMode::SetRequestTrace(&requests);
  }
  void TearDown() override {
    CGameMode::SetRequestTrace(nullptr);
    SetScene(nullptr, nullptr);
    if (mode) mode->SetWorld(nullptr);
    mode.reset();
    g_windowMgr.m_modalFrame = nullptr;
    g_boxTexts = nullptr;
    CConnection::GetInstance()->Disconnect();
    CConnection::GetInstance()->ClearQueues();
    g_serviceType = 0;
    InitMsgStringTable();  // back to the built-in texts
    // The session outlives the test: the player's look and values go back to what they were.
    const auto& v = m_savedLook;
    g_session.m_job = v[0], g_session.m_hairStyle = v[1], g_session.m_weapon = v[2],
    g_session.m_shield = v[3];
    g_session.m_bodyPalette = v[4], g_session.m_hairPalette = v[5], g_session.m_headBottom = v[6];
    g_session.m_headTop = v[7], g_session.m_headMid = v[8], g_session.m_attackRange = v[9];
    g_session.m_balloonFont = static_cast<uint8_t>(v[10]), g_session.m_isCountdownShown = v[11];
    g_session.m_petId = g_session.m_homunId = g_session.m_mercId = 0;
    ShellTest::TearDown();
  }

  // The packets arrive together and one call of the loop dispatches them.
  void Play(const std::vector<std::vector<uint8_t>>& packets) {
    CConnection* conn = CConnection::GetInstance();
    for (const auto& p : packets) conn->InjectReceived(p.data(), p.size());
    mode->ProcessPackets();
  }
  void Play(const std::vector<uint8_t>& packet) { Play(std::vector<std::vector<uint8_t>>{packet}); }

  CWorld* World() const { return mode->GetWorld(); }
  CLocalPlayer* Player() const { return World()->GetPlayer(); }
  CGameActor* Actor(uint32_t aid) const { return World()->GetActorByAid(aid); }
  int CountEffects(const CGameActor* actor, int id) const {
    int n = 0;
    for (const CEffect* effect : actor->m_effectList) n += effect && effect->GetEffectId() == id;
    return n;
  }
  // A standing monster of the job at the cell, entered through the first stand layout.
  void EnterMonster(uint32_t aid, int job, int x = kCellX + 2, int y = kCellY) {
    testserver::ZoneActor a;
    a.aid = aid;
    a.job = static_cast<uint16_t>(job);
    a.x = x, a.y = y;
    Play(testserver::reply::ActorStandEntry(a));
  }
  // The ids of the requests the mode sent since the last call.
  std::vector<uint16_t> SentIds() {
    std::vector<uint16_t> ids;
    for (const auto& r : requests) ids.push_back(static_cast<uint16_t>(r[0] | (r[1] << 8)));
    requests.clear();
    return ids;
  }

  std::array<int32_t, 12> m_savedLook{};
  TempDir m_dir;
  ScopedChdir m_cwd{m_dir.Path()};
  std::unique_ptr<CGameMode> mode;
  ChatLines* chat = nullptr;  // owned by the window manager
  std::vector<std::string> boxTexts;
  std::vector<std::vector<uint8_t>> requests;
};

}  // namespace zonetest
