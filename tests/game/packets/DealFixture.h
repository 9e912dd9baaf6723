// A game mode on a world without a map, connected to the test server: the zone packets of NPCs, shops,
// chat rooms, trades, storage, the cart and vending arrive from the server's own writers, the windows they
// open answer through the mode, and the server reads the requests field by field.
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

// Stands in the mode manager for the mode under test while a body runs, so the windows reach it.
class ForwardMode : public CMode {
 public:
  int Run() override {
    if (s_body) s_body();
    s_body = nullptr;
    g_modeMgr.StopRunning();
    return 0;
  }
  void OnInit(const char*) override {}
  void OnExit() override {}
  void OnUpdate() override {}
  intptr_t SendMsg(int message, intptr_t a, intptr_t b, intptr_t c) override {
    return s_target ? s_target->SendMsg(message, a, b, c) : 0;
  }
  static inline CMode* s_target = nullptr;
  static inline std::function<void()> s_body;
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
    mode = std::make_unique<CGameMode>();
    auto world = std::make_unique<CWorld>();
    world->CreatePlayer();
    world->GetPlayer()->m_aid = kPlayer;
    SetScene(world.get(), nullptr);
    mode->SetWorld(std::move(world));
    mode->SetNoticeTrace(&notices);
  }
  void TearDown() override {
    SetScene(nullptr, nullptr);
    mode->SetWorld(nullptr);
    mode.reset();
    g_windowMgr.m_modalFrame = nullptr;
    g_boxTexts = nullptr;
    ZoneRequestTest::TearDown();
  }

  // One packet as the zone packet loop hands it on: the handlers of these families by id, the other ids
  // through the loop's own dispatch.
  void Play(const std::vector<uint8_t>& packet) {
    using Handler = void (CGameMode::*)(const uint8_t*, size_t);
    static const std::map<uint16_t, Handler> handlers = {
        {0x00b4, &CGameMode::Zc_NpcSay},
        {0x00b5, &CGameMode::Zc_NpcNext},
        {0x00b6, &CGameMode::Zc_NpcClose},
        {0x00b7, &CGameMode::Zc_NpcMenu},
        {0x0142, &CGameMode::Zc_NpcInputNumber},
        {0x01d4, &CGameMode::Zc_NpcInputText},
        {0x00c4, &CGameMode::Zc_ShopChoice},
        {0x00c6, &CGameMode::Zc_ShopStock},
        {0x00c7, &CGameMode::Zc_ShopSellList},
        {0x00ca, &CGameMode::Zc_ShopBuyResult},
        {0x00cb, &CGameMode::Zc_ShopSellResult},
        {0x0144, &CGameMode::Zc_Compass},
        {0x0145, &CGameMode::Zc_Illustration},
        {0x01b3, &CGameMode::Zc_IllustrationLong},
        {0x00d6, &CGameMode::Zc_AckCreateChatroom},
        {0x00d7, &CGameMode::Zc_ChatroomEntry},
        {0x00d8, &CGameMode::Zc_ChatroomDestroy},
        {0x00da, &CGameMode::Zc_ChatroomEnterFail},
        {0x00db, &CGameMode::Zc_ChatroomMemberList},
        {0x00dc, &CGameMode::Zc_ChatroomMemberEnter},
        {0x00dd, &CGameMode::Zc_ChatroomMemberLeave},
        {0x00df, &CGameMode::Zc_ChatroomChange},
        {0x00e1, &CGameMode::Zc_ChatroomRoleChange},
        {0x00e5, &CGameMode::Zc_ExchangeRequest},
        {0x01f4, &CGameMode::Zc_ExchangeRequest2},
        {0x00e7, &CGameMode::Zc_ExchangeStartResult},
        {0x01f5, &CGameMode::Zc_ExchangeStartResult2},
        {0x00e9, &CGameMode::Zc_ExchangePartnerItem},
        {0x00ea, &CGameMode::Zc_ExchangeAddItemResult},
        {0x00ec, &CGameMode::Zc_ExchangeConfirm},
        {0x00ee, &CGameMode::Zc_ExchangeCancelled},
        {0x00f0, &CGameMode::Zc_ExchangeResult},
        {0x00f1, &CGameMode::Zc_ExchangeEnd},
    };
    ASSERT_GE(packet.size(), 2u);
    const uint16_t id = static_cast<uint16_t>(packet[0] | (packet[1] << 8));
    auto it = handlers.find(id);
    if (it == handlers.end())
      mode->DispatchPacket(packet.data(), packet.size());
    else
      (mode.get()->*(it->second))(packet.data(), packet.size());
  }
  // Runs the body with the mode under test as the running game mode.
  void InGame(std::function<void()> body) {
    ForwardMode::s_target = mode.get();
    ForwardMode::s_body = std::move(body);
    g_modeMgr.SetModeFactory([](int) -> std::unique_ptr<CMode> { return std::make_unique<ForwardMode>(); });
    g_modeMgr.Run(1, "test.rsw");
    g_modeMgr.SetModeFactory(nullptr);
    g_modeMgr.Reset();
    ForwardMode::s_target = nullptr;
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

  std::unique_ptr<CGameMode> mode;
  std::vector<std::string> notices, boxTexts;
};

}  // namespace dealtest
