// The end of the sample run: the sample data's town loads in a stay, with its models, and its ground is
// drawn; the sample server's people stand where they can be walked to.
#include "GameFixture.h"
#include "ZoneCommands.h"
#include "ZoneDealer.h"
#include "ZoneResidents.h"
#include "ZoneScene.h"
#include "ZoneVisitor.h"
#include "ZoneWarps.h"
#include "app/ClientInfo.h"
#include "app/MsgStr.h"
#include "effect/Effect.h"
#include "effect/WeatherMgr.h"
#include "game/GameMode.h"
#include "platform/CodePage.h"
#include "res/3dAttr.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "world/GameActor.h"
#include "world/GroundItem.h"
#include "world/LocalPlayer.h"
#include "world/PathFinder.h"
#include "world/View.h"
#include "world/World.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace ts = testserver;

class SampleTownTest : public SampleStayTest {
 protected:
  void SetUp() override {
    SampleStayTest::SetUp();
    if (HasFatalFailure()) return;
    g_session.SetStartPos(ts::kSampleStartX, ts::kSampleStartY, 0);
    // The name, sound and item tables the client builds at start-up give the sprites' and sounds' names.
    g_session.InitTables();
    g_session.SetCharName(ts::kSampleCharName);  // as the run's character select chooses it
  }
  // Enters the sample town with the sample server and its residents, and waits until the people and the
  // item are there.
  void EnterWithThePeople(CGameMode& mode) {
    Connect();
    server.EnableResidents(true);
    server.StartSample();
    mode.OnInit((std::string(ts::kSampleMap) + ".rsw").c_str());
    CWorld* world = mode.GetWorld();
    ASSERT_NE(world, nullptr);
    ASSERT_TRUE(PumpUntil(mode, [&] {
      for (uint32_t aid : kPeople)
        if (!world->GetActorByAid(aid)) return false;
      return world->GetGroundItemById(ts::kResidentGroundItem) != nullptr;
    }));
  }
  static constexpr uint32_t kPeople[] = {ts::kResidentNpc,   ts::kResidentMonster, ts::kResidentModel,
                                         ts::kResidentHomun, ts::kSceneSwordsman,  ts::kSceneNovice};
};

TEST_F(SampleTownTest, ThePeopleAndTheItemOfTheSampleServerStandOnCellsTheEntryCellReaches) {
  CGameMode mode;
  ASSERT_NO_FATAL_FAILURE(EnterWithThePeople(mode));
  CWorld* world = mode.GetWorld();
  // The generated attribute grid, as the stay read it.
  ASSERT_NE(world->GetAttr(), nullptr);
  CPathFinder finder;
  finder.SetAttr(world->GetAttr());
  auto cellOf = [&](const CRenderObject* o) {
    int x = 0, y = 0;
    mode.WorldToCell(o->m_pos.x, o->m_pos.z, &x, &y);
    return std::make_pair(x, y);
  };
  ASSERT_TRUE(finder.IsWalkable(ts::kSampleStartX, ts::kSampleStartY)) << "the entry cell";
  for (uint32_t aid : kPeople) {
    const auto [x, y] = cellOf(world->GetActorByAid(aid));
    EXPECT_TRUE(finder.IsWalkable(x, y)) << "actor " << aid << " at " << x << "," << y;
  }
  // The player walks from the entry cell to the monster and to the item.
  for (const CRenderObject* goal :
       {static_cast<const CRenderObject*>(world->GetActorByAid(ts::kResidentMonster)),
        static_cast<const CRenderObject*>(world->GetGroundItemById(ts::kResidentGroundItem))}) {
    const auto [x, y] = cellOf(goal);
    EXPECT_TRUE(finder.IsWalkable(x, y)) << x << "," << y;
    CPathInfo path;
    EXPECT_TRUE(finder.FindPath(0, ts::kSampleStartX, ts::kSampleStartY, 8, 8, x, y, 150, &path))
        << "no path to " << x << "," << y;
  }
  mode.OnExit();
}

// Every file the stay asks for is in the sample folder: the people's sprites under the names the job tables
// give, their shadow, the item, the companion's gauge, the town's water frames. A missing one shows a box.
TEST_F(SampleTownTest, TheStayWithTheSampleServersPeopleAsksForNoFileTheSampleLacks) {
  CGameMode mode;
  ASSERT_NO_FATAL_FAILURE(EnterWithThePeople(mode));
  for (int i = 0; i < 40; ++i) {
    clock.Advance(50);
    mode.OnUpdate();
    g_renderer->Clear();
    mode.GetView()->Render();
    g_renderer->DrawScene();
  }
  std::string texts;
  for (const auto& box : boxes.shown) texts += box.text + "\n";
  EXPECT_TRUE(boxes.shown.empty()) << texts;
  mode.OnExit();
}

TEST_F(SampleTownTest, TheSampleRunEntersTheSampleTownAndDrawsIt) {
  CGameMode mode;
  mode.OnInit((std::string(ts::kSampleMap) + ".rsw").c_str());
  ASSERT_NE(mode.GetWorld(), nullptr);
  EXPECT_EQ(g_modeMgr.GetNextWorldName()[0], '\0') << "the stay did not end";
  // Every file the stay asked for while it loaded, its loading picture among them, was there.
  for (const auto& box : boxes.shown) ADD_FAILURE() << box.text;
  for (int i = 0; i < 3; ++i) {
    clock.Advance(17);
    mode.OnUpdate();
  }
  EXPECT_GT(mode.GetWorld()->GetModelCount(), 0u);
  // The camera looks at the entry cell: the ground fills the middle of the screen.
  g_renderer->Clear();
  mode.GetView()->Render();
  ASSERT_TRUE(g_renderer->DrawScene());
  const uint32_t* frame = g_3dDevice.LockBackBuffer();
  ASSERT_NE(frame, nullptr);
  const uint32_t centre =
      frame[static_cast<size_t>(g_3dDevice.m_height / 2) * g_3dDevice.m_width + g_3dDevice.m_width / 2] &
      0xFFFFFF;
  g_3dDevice.UnlockBackBuffer(false);
  EXPECT_NE(centre, 0u);
  mode.OnExit();
}

// The sample run's second map and the actors the zone commands bring: the field loads with its portal,
// and in the town the portal, the visitor and the entry command's actors find every file they ask for.
TEST_F(SampleTownTest, TheSampleFieldAndTheCommandsActorsFindEveryFileTheyAskFor) {
  auto stay = [&](const char* map, const std::vector<std::vector<uint8_t>>& packets) {
    g_session.SetStartPos(30, 34, 0);
    CGameMode mode;
    mode.OnInit((std::string(map) + ".rsw").c_str());
    ASSERT_NE(mode.GetWorld(), nullptr);
    EXPECT_EQ(g_modeMgr.GetNextWorldName()[0], '\0') << "the stay did not end";
    for (const auto& p : packets) CConnection::GetInstance()->InjectReceived(p.data(), p.size());
    for (int i = 0; i < 30; ++i) {
      clock.Advance(17);
      mode.OnUpdate();
    }
    EXPECT_GE(mode.GetWorld()->GetActors().size(), packets.size()) << map;
    mode.OnExit();
  };
  stay(ts::kSampleField, ts::WarpEntries(ts::kSampleField));
  ts::ZoneVisitor visitor;
  visitor.Start(0);
  std::vector<std::vector<uint8_t>> town = ts::WarpEntries(ts::kSampleMap);
  for (const auto& p : visitor.Tick(0)) town.push_back(p);
  for (const auto& p : ts::EntriesAround(30, 34, 0)) town.push_back(p);
  stay(ts::kSampleMap, town);
  std::string texts;
  for (const auto& box : boxes.shown) texts += box.text + "\n";
  EXPECT_TRUE(boxes.shown.empty()) << texts;
}

TEST_F(SampleTownTest, TheSampleTownSnowsAndItsTorchBurnsWithEffectsOn) {
  LoadClientInfo(nullptr);  // the weather of "etcinfo.txt"
  g_session.m_isEffectOn = 1;
  CGameMode mode;
  mode.OnInit((std::string(ts::kSampleMap) + ".rsw").c_str());
  ASSERT_NE(mode.GetWorld(), nullptr);
  ASSERT_NE(g_weatherMgr.HeldEffect(), nullptr);
  EXPECT_EQ(g_weatherMgr.HeldEffect()->GetEffectId(), CWeatherMgr::kSnowEffect);
  // The player next to the torch: its sources burn, a flame sprite and a flame animation.
  CLocalPlayer* player = mode.GetWorld()->GetPlayer();
  ASSERT_NE(player, nullptr);
  player->m_pos = {0, 0, -90};
  std::vector<int> shown;
  for (int i = 0; i < 120; ++i) {
    clock.Advance(17);
    mode.OnUpdate();
    for (const auto& object : mode.GetWorld()->GetObjects())
      if (const auto* effect = dynamic_cast<const CEffect*>(object.get())) {
        if (effect->GetEffectId() == 25) {
          EXPECT_NE(effect->m_aniRes, nullptr);
        }
        if (std::find(shown.begin(), shown.end(), effect->GetEffectId()) == shown.end())
          shown.push_back(effect->GetEffectId());
      }
  }
  for (int id : {CWeatherMgr::kSnowEffect, 25, 47})
    EXPECT_NE(std::find(shown.begin(), shown.end(), id), shown.end()) << id;
  EXPECT_GT(g_weatherMgr.HeldEffect()->m_primList.size(), 100u);  // snowflakes
  // Every file the effects asked for was there: no box names one.
  for (const auto& box : boxes.shown) {
    const std::string text = plat::ToUtf8(box.text, 949);
    EXPECT_EQ(text.find(".str"), std::string::npos) << text;
    EXPECT_EQ(text.find("effect"), std::string::npos) << text;
    EXPECT_EQ(text.find("이팩트"), std::string::npos) << text;
  }
  mode.OnExit();
  g_weatherMgr.ClearMapWeathers();
  ResetClientInfo();
}

}  // namespace

TEST_F(SampleTownTest, TheDealingsWindowsFindEveryPictureTheyAskForInTheSampleData) {
  CGameMode mode;
  ASSERT_NO_FATAL_FAILURE(EnterWithThePeople(mode));
  InitMsgStringTable();
  auto draw = [&] {
    clock.Advance(17);
    mode.OnUpdate();  // the frame draws the windows
  };
  // Every packet the dealings play, each drawn while its windows are open: the dialogue and its buttons,
  // the shop choice, lists and results, the trade's steps, the storage, the cart and the shops.
  std::string error;
  for (const std::string& word : ts::ZoneDealer::PlayWords()) {
    if (word == "trade-end" || word == "trade-cancelled" || word == "storage-closed" || word == "cart-gone")
      continue;
    for (const auto& packet : ts::ZoneDealer().Play({word}, &error))
      mode.DispatchPacket(packet.data(), packet.size());
    draw();
  }
  // The windows no packet of these families opens: the forms, the request boxes, the choice lists.
  for (int id : {WID_CHAT_ROOM_MAKE, WID_CHAT_ROOM_CHANGE, WID_BUY_SELL_SELECT, WID_JOIN_PARTY_ACCEPT,
                 WID_PROPOSAL_ACCEPT, WID_TYPED_CONFIRM, WID_BIND_ON_EQUIP_CONFIRM, WID_ADOPT_ACCEPT,
                 WID_ADOPT_CONFIRM, WID_GUILD_JOIN_ACCEPT, WID_ITEM_IDENTIFY, WID_ITEM_COMPOSITION,
                 WID_PET_LIST, WID_LIST_SELECT, WID_SPELL_LIST, WID_WARP_SELECT, WID_TALKIE_BOX,
                 WID_CART_LIST, WID_NPC_INPUT_STRING}) {
    EXPECT_NE(g_windowMgr.MakeWindow(id), nullptr) << id;
    draw();
  }
  std::string texts;
  for (const auto& box : boxes.shown) texts += plat::ToUtf8(box.text, 949) + "\n";
  EXPECT_TRUE(boxes.shown.empty()) << texts;
  g_windowMgr.DeleteAllWindows();
  mode.OnExit();
}
