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
        {0x00a5, &CGameMode::Zc_StorageStackList},
        {0x01f0, &CGameMode::Zc_StorageStackList2},
        {0x02ea, &CGameMode::Zc_StorageStackList3},
        {0x00a6, &CGameMode::Zc_StorageEquipList},
        {0x0296, &CGameMode::Zc_StorageEquipList2},
        {0x0123, &CGameMode::Zc_CartStackList},
        {0x01ef, &CGameMode::Zc_CartStackList2},
        {0x02e9, &CGameMode::Zc_CartStackList3},
        {0x0122, &CGameMode::Zc_CartEquipList},
        {0x00f2, &CGameMode::Zc_StorageCount},
        {0x00f4, &CGameMode::Zc_StorageItemAdded},
        {0x01c4, &CGameMode::Zc_StorageItemAdded2},
        {0x00f6, &CGameMode::Zc_StorageItemRemoved},
        {0x00f8, &CGameMode::Zc_StorageClosed},
        {0x0121, &CGameMode::Zc_CartStatus},
        {0x0124, &CGameMode::Zc_CartItemAdded},
        {0x01c5, &CGameMode::Zc_CartItemAdded2},
        {0x0125, &CGameMode::Zc_CartItemRemoved},
        {0x012b, &CGameMode::Zc_CartGone},
        {0x012c, &CGameMode::Zc_CartAddFail},
        {0x012d, &CGameMode::Zc_OpenVendingSetup},
        {0x0133, &CGameMode::Zc_VendorItemList},
        {0x0135, &CGameMode::Zc_PcPurchaseResultFrommc},
        {0x0136, &CGameMode::Zc_MyShopItemList},
        {0x0137, &CGameMode::Zc_MyShopItemSold},
    };
    ASSERT_GE(packet.size(), 2u);
    const uint16_t id = static_cast<uint16_t>(packet[0] | (packet[1] << 8));
    auto it = handlers.find(id);
    if (it == handlers.end())
      mode->DispatchPacket(packet.data(), packet.size());
    else
      (mode->*(it->second))(packet.data(), packet.size());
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
