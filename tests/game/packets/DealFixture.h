// A game mode on a world without a map, run by the mode manager and connected to the test server: the zone
// packets of NPCs, shops, chat rooms, trades, storage, the cart and vending arrive from the server's own
// writers, the windows they open answer through the mode, and the server reads the requests field by field.
#pragma once

#include "../ZoneRequestFixture.h"
#include "TestServer.h"
#include "ZoneDeals.h"
#include "ZoneNpc.h"
#include "ZoneRequests.h"
#include "ZoneScene.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "game/GameMode.h"
#include "net/Connection.h"
#include "net/PacketReader.h"
#include "session/Session.h"
#include "session/SessionServices.h"
#include "support/TempDir.h"
#include "ui/UIMsgBoxWnd.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "world/GameActor.h"
#include "world/LocalPlayer.h"
#include "world/Scene.h"
#include "world/World.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dealtest {

constexpr uint32_t kPlayer = 2000001;
constexpr uint32_t kNpc = 110000021;

// The texts of the modal boxes shown, each answered with OK.
inline std::vector<std::string>* g_boxTexts = nullptr;
inline void AnswerBox() {
  if (auto* box = dynamic_cast<UIMsgBoxWnd*>(g_windowMgr.GetModalBox()))
    if (g_boxTexts) g_boxTexts->push_back(box->GetText());
  g_windowMgr.SetModalResult(118);
}

// The game mode under test, run by the mode manager (so the windows reach it) on a world without a map,
// with the local player; the test body runs as its frame loop.
class DealGameMode : public CGameMode {
 public:
  void OnInit(const char*) override {
    auto world = std::make_unique<CWorld>();
    world->CreatePlayer();
    world->GetPlayer()->m_aid = kPlayer;
    SetScene(world.get(), nullptr);
    SetWorld(std::move(world));
  }
  int Run() override {
    if (s_body) s_body(*this);
    s_body = nullptr;
    g_modeMgr.StopRunning();
    return 0;
  }
  void OnExit() override {
    SetScene(nullptr, nullptr);
    SetWorld(nullptr);
  }
  static inline std::function<void(DealGameMode&)> s_body;
};

class DealTest : public ZoneRequestTest {
 protected:
  void SetUp() override {
    ZoneRequestTest::SetUp();
    g_session.m_accountId = kPlayer;
    g_session.ClearInventory();
    g_session.ClearShopLists();
    g_session.ClearVendorLists();
    g_session.ClearTradeSlots();
    g_session.ClearPartnerTradeSlots();
    g_session.m_money = 0;
    g_session.m_isNoTrade = 0;
    g_session.m_lastDialogClick = 0;
    g_boxTexts = &boxTexts;
    g_windowMgr.m_modalFrame = AnswerBox;
    // The session's changes reach the open windows, as the shell connects them.
    g_sessionServices.notifyWindow = [](int windowId, int message) {
      if (UIWindow* w = g_windowMgr.FindWindow(windowId)) w->SendMsg(nullptr, message, 0, 0, 0, 0);
    };
  }
  void TearDown() override {
    g_sessionServices.notifyWindow = nullptr;
    g_windowMgr.m_modalFrame = nullptr;
    g_boxTexts = nullptr;
    ZoneRequestTest::TearDown();
  }

  // One packet through the zone packet loop's dispatch.
  void Play(const std::vector<uint8_t>& packet) {
    ASSERT_GE(packet.size(), 2u);
    mode->DispatchPacket(packet.data(), packet.size());
  }
  // Runs the body as the running game mode's stay; mode points at that mode while the body runs.
  void Stay(std::function<void()> body) {
    DealGameMode::s_body = [this, &body](DealGameMode& running) {
      mode = &running;
      mode->SetNoticeTrace(&notices);
      body();
      mode = nullptr;
    };
    g_modeMgr.SetModeFactory([](int) -> std::unique_ptr<CMode> { return std::make_unique<DealGameMode>(); });
    g_modeMgr.Run(1, "test.rsw");
    g_modeMgr.SetModeFactory(nullptr);
    g_modeMgr.Reset();
  }
  // A standing actor at a cell near the player, entered through its stand packet.
  void EnterActor(uint32_t aid, int job) {
    testserver::ZoneActor a;
    a.aid = aid;
    a.job = static_cast<uint16_t>(job);
    a.x = 42, a.y = 40;
    Play(testserver::reply::ActorStandEntry(a));
  }
  // A window's answer to a control, as its button's click sends it.
  static void Command(int windowId, int control) {
    if (UIWindow* w = g_windowMgr.FindWindow(windowId)) w->SendMsg(nullptr, UM_COMMAND, control, 0, 0, 0);
  }
  // The one request sent since the last call, decoded by the server.
  Fields Request() { return One(); }

  CGameMode* mode = nullptr;  // the running mode, during Stay
  std::vector<std::string> notices, boxTexts;
};

}  // namespace dealtest
