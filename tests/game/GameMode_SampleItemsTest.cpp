// The sample run's items: the test server's entry packets fill the inventory and the worn slots from the
// sample data's tables, and every item window, the detail view, the card picture, the book and the dropped
// items show them without a missing file.
#include "GameFixture.h"
#include "ZoneGround.h"
#include "ZoneItems.h"
#include "app/MsgStr.h"
#include "game/GameMode.h"
#include "platform/CodePage.h"
#include "session/ItemTable.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "world/World.h"

#include <string>

namespace {

namespace rp = testserver::reply;

// The windows' own screen size.
class SampleItemsTest : public SampleStayTest {
 protected:
  SampleItemsTest() { m_windowWidth = 640, m_windowHeight = 480; }
};

TEST_F(SampleItemsTest, TheSampleItemsShowInEveryItemWindowWithoutAMissingFile) {
  g_session.InitTables();  // every table, as the client loads them at start
  g_session.m_hairStyle = 1, g_session.m_baseLevel = 10, g_session.m_jobLevel = 1;
  g_session.SetCharName("Sample1");
  InitMsgStringTable();
  g_session.SetStartPos(testserver::kSampleStartX, testserver::kSampleStartY, 0);
  g_session.ClearInventory();
  g_session.ClearEquippedItems();
  CGameMode mode;
  mode.OnInit((std::string(testserver::kSampleMap) + ".rsw").c_str());
  ASSERT_NE(mode.GetWorld(), nullptr);
  boxes.shown.clear();

  // What the zone sends at entry: the lists and the numbers, with the sword and the suit worn.
  testserver::ZoneInventory inventory;
  auto worn = [&](uint16_t index, uint16_t location) {
    auto wear = rp::EquipAck(index, location, 1);
    mode.DispatchPacket(wear.data(), wear.size());
  };
  const auto entry = inventory.EntryPackets(2);
  mode.DispatchPacket(entry[0].data(), entry[0].size());
  mode.DispatchPacket(entry[1].data(), entry[1].size());
  mode.DispatchPacket(entry[2].data(), entry[2].size());
  EXPECT_EQ(g_session.GetInventoryItemCount(), 13);
  worn(testserver::ZoneInventory::kFirstIndex + 2, 2);
  worn(testserver::ZoneInventory::kFirstIndex + 3, 16);
  EXPECT_EQ(g_session.GetEquipSlotItem(1).GetItemId(), 1101);
  for (const testserver::ZoneItem& item : inventory.Items()) {
    const char* name = GetItemTableEntry(item.itemId).m_identifiedName;
    ASSERT_NE(name, nullptr) << item.itemId;
    EXPECT_STRNE(name, "Unknown Item") << item.itemId;
  }

  // Every window of the character and its items, on every tab, where a fresh client puts them.
  g_windowMgr.SetDefaultWndInfo();
  g_windowMgr.MakeWindow(WID_BASIC_INFO)->SendMsg(nullptr, UM_COMMAND, 136, 0, 0, 0);
  for (int id : {WID_ITEM, WID_EQUIP, WID_STATUS, WID_STATUS_LEVEL_UP, WID_SKILL_LEVEL_UP, WID_MINIMAP_ZOOM})
    ASSERT_NE(g_windowMgr.MakeWindow(id), nullptr) << id;
  g_windowMgr.ToggleWindow(WID_ITEM_DROP_CNT, 1);
  ItemInfo sword = g_session.GetEquipSlotItem(1);
  UIWindow* detail = g_windowMgr.MakeWindow(WID_ITEM_COLLECTION);
  detail->SendMsg(nullptr, UM_SET_ITEMINFO, reinterpret_cast<intptr_t>(&sword), 0, 0, 0);
  detail->OnRBtnDown(10, detail->GetHeight() - 20);  // the card in the sword's first slot
  UIWindow* card = g_windowMgr.FindWindow(WID_COMBINED_CARD_ITEM_COLLECTION);
  ASSERT_NE(card, nullptr);
  card->SendMsg(nullptr, UM_COMMAND, 184, 0, 0, 0);
  EXPECT_NE(g_windowMgr.FindWindow(WID_CARD_ITEM_ILLUST), nullptr);
  const ItemInfo book = g_session.GetInventoryItemById(7001);
  detail->SendMsg(nullptr, UM_SET_ITEMINFO, reinterpret_cast<intptr_t>(&book), 0, 0, 0);
  detail->SendMsg(nullptr, UM_COMMAND, 221, 0, 0, 0);
  EXPECT_NE(g_windowMgr.FindWindow(WID_BOOK), nullptr) << "the book's text is in the sample data";
  // Every item once on the ground, and one the tables do not know.
  uint32_t object = 150000;
  for (const testserver::ZoneItem& item : inventory.Items()) {
    auto fall = testserver::reply::GroundItemEntry(object++, item.itemId, true, testserver::kSampleStartX + 1,
                                                   testserver::kSampleStartY, 1, 4, 4, true);
    mode.DispatchPacket(fall.data(), fall.size());
  }
  auto unknown = testserver::reply::GroundItemEntry(object, 65000, true, testserver::kSampleStartX,
                                                    testserver::kSampleStartY + 1, 1, 4, 4, false);
  mode.DispatchPacket(unknown.data(), unknown.size());
  for (int tab = 0; tab < 3; ++tab) {
    g_windowMgr.FindWindow(WID_ITEM)->SendMsg(nullptr, UM_TAB_SELECTED, tab, 0, 0, 0);
    for (int i = 0; i < 3; ++i) {
      clock.Advance(17);
      mode.OnUpdate();
    }
  }
  // The equipment window shows the sample character among its slots.
  UIWindow* equip = g_windowMgr.FindWindow(WID_EQUIP);
  equip->Invalidate();
  g_windowMgr.Render();
  const uint32_t ground = equip->GetPixelRef(104, 30);  // the picture's frame, clear of the figure
  int figure = 0;
  for (int y = 30; y < 135; ++y)
    for (int x = 104; x < 176; ++x) figure += equip->GetPixelRef(x, y) != ground;
  EXPECT_GT(figure, 400) << "the character's picture";
  // The map's own water pictures are not the items' business.
  for (const auto& box : boxes.shown)
    if (box.text.find(plat::Cp949("워터\\")) == std::string::npos)
      ADD_FAILURE() << plat::ToUtf8(box.text, 949);
  mode.OnExit();
  g_session.ClearInventory();
  g_session.ClearEquippedItems();
}

}  // namespace
