// Ground items on a scripted clock and by pixels: the drop's fall, the red glint, the label, and the pick
// boxes of items and actors found through the pick tree.
#include "../gfx/GfxFixture.h"
#include "SpriteWriter.h"
#include "app/ClientInfo.h"
#include "app/MsgStr.h"
#include "platform/CodePage.h"
#include "res/Res.h"
#include "session/ItemTable.h"
#include "session/Session.h"
#include "support/TempDir.h"
#include "world/ActorMsgIds.h"
#include "world/GameActor.h"
#include "world/GroundItem.h"
#include "world/LocalPlayer.h"
#include "world/PickTree.h"
#include "world/Scene.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace sw = spritewriter;

namespace {

constexpr uint8_t kWhite = 1;

class GroundItemTest : public GfxTest {
 protected:
  static constexpr int kW = 640, kH = 480;
  static constexpr float kDepth = 300.0f;

  void SetUp() override {
    Open(kW, kH);
    g_renderer->SetSize(kW, kH);
    m_oldCodePage = plat::GetCodePage();
    plat::SetCodePage(949);
    m_chdir = std::make_unique<ScopedChdir>(m_dir.Path());
    // Any item without a table entry shows the default apple sprite: a 4 x 4 white square.
    sw::Sprite sprite;
    sprite.palette[0] = 0xFF00FF;
    sprite.palette[kWhite] = 0xFFFFFF;
    sprite.palImages = {{4, 4, std::vector<uint8_t>(16, kWhite)}};
    sw::Act act;
    sw::Motion motion;
    sw::Clip clip;
    clip.index = 0, clip.width = 4, clip.height = 4;
    motion.clips = {clip};
    act.actions.push_back({{motion}, 4.0f});
    m_dir.Write("data/sprite/아이템/사과.spr", sw::WriteSpr(sprite));
    m_dir.Write("data/sprite/아이템/사과.act", sw::WriteAct(act));
    m_dir.Write("data/item.txt", "777#" + std::string(200, 'A') + "#\r\n");
    LoadItemTables();
    InitMsgStringTable();
    SetScene(&m_world, nullptr);
    g_pickTree.Reset(1, 0, 0, kW, kH);
  }
  void TearDown() override {
    g_pickTree.Clear();
    SetScene(nullptr, nullptr);
    m_world.ClearAll();
    CResMgr::GetInstance().UnloadAll();
    m_chdir.reset();
    plat::SetCodePage(m_oldCodePage);
    Close();
  }
  CGroundItem* Place(uint32_t id, bool dropped, const char* itemId = "501", int count = 3) {
    GroundItemEntry entry;
    std::snprintf(entry.idText, sizeof entry.idText, "%s", itemId);
    entry.objectId = id;
    entry.cellX = 2, entry.cellY = 3, entry.subX = 8, entry.subY = 8;
    entry.dropped = dropped ? 1 : 0;
    entry.count = count;
    entry.identified = 1;
    auto* item = new CGroundItem;
    m_world.AddGroundItem(item);
    item->SendMsg(nullptr, AM_NEWENTRY, reinterpret_cast<intptr_t>(&entry), 0, 0);
    return item;
  }
  // Sets the clock to `units` of 24 ms after the item was placed and runs its tick.
  void At(CGroundItem& item, int units) {
    const uint32_t due = item.m_motionStartTime + static_cast<uint32_t>(units) * 24;
    ASSERT_GE(due, clock.NowMs());
    clock.Advance(due - clock.NowMs());
    item.OnProcess();
  }
  // Draws the object with the camera straight in front of it at kDepth; returns the centre pixel.
  uint32_t DrawCentre(CRenderObject& object) {
    C3dMatrix view{};
    view.MakeIdentity();
    view.m41 = -object.m_pos.x, view.m42 = -object.m_pos.y, view.m43 = kDepth - object.m_pos.z;
    ++g_renderer->m_frameCounter;
    g_renderer->ClearEx(true);
    g_pickTree.Reset(1, 0, 0, kW, kH);
    object.Render(view);
    EXPECT_TRUE(g_renderer->DrawScene());
    return Pixel(g_renderer->m_centerX, g_renderer->m_centerY - 1);
  }
  float OnePixelZoom() const { return 7.0f * kDepth / g_renderer->m_focalX; }

  TempDir m_dir;
  std::unique_ptr<ScopedChdir> m_chdir;
  CWorld m_world;
  int m_oldCodePage = 0;
};

TEST_F(GroundItemTest, ADropRisesThenFallsOntoTheGroundWhileAPlacedItemStays) {
  CGroundItem* drop = Place(1, true);
  EXPECT_FLOAT_EQ(drop->m_pos.x, 12.5f);  // cell 2 and half a cell, 5 units each
  EXPECT_FLOAT_EQ(drop->m_pos.z, 17.5f);
  EXPECT_FLOAT_EQ(drop->m_pos.y, -15.0f);  // smaller y is higher
  EXPECT_EQ(drop->m_isFalling, 1);
  At(*drop, 5);
  EXPECT_LT(drop->m_pos.y, -15.0f);  // still rising
  At(*drop, 17);
  EXPECT_EQ(drop->m_isFalling, 1);
  EXPECT_LT(drop->m_pos.y, 0.0f);
  At(*drop, 18);  // t (0.083 t - 0.6) = 15 at t = 17.5
  EXPECT_EQ(drop->m_isFalling, 0);
  EXPECT_FLOAT_EQ(drop->m_pos.y, 0.0f);
  At(*drop, 60);
  EXPECT_FLOAT_EQ(drop->m_pos.y, 0.0f);

  CGroundItem* lying = Place(2, false);
  EXPECT_EQ(lying->m_isFalling, 0);
  for (int t : {0, 5, 30}) {
    At(*lying, t);
    EXPECT_FLOAT_EQ(lying->m_pos.y, 0.0f);
  }
  // A second entry for the same object places it again: the world still holds one.
  EXPECT_EQ(m_world.GetGroundItemById(1), drop);
  EXPECT_EQ(m_world.GetGroundItemById(3), nullptr);
}

TEST_F(GroundItemTest, GlintsRedForTwoUnitsEveryNinetyTwo) {
  CGroundItem* item = Place(1, false);
  item->m_zoom = 3 * OnePixelZoom();
  struct Case {
    int units;
    bool glint;
  };
  for (const Case& c : {Case{0, false}, Case{89, false}, Case{90, true}, Case{91, true}, Case{92, false},
                        Case{181, false}, Case{182, true}, Case{183, true}, Case{184, false}}) {
    At(*item, c.units);
    EXPECT_EQ(item->m_isFlashing != 0, c.glint) << c.units;
    EXPECT_TRUE(ColorNear(DrawCentre(*item), c.glint ? 0xFF0000 : 0xFFFFFF, 8)) << c.units;
  }
}

TEST_F(GroundItemTest, ADroppedItemIsDrawnHigherThanWhereItLands) {
  CGroundItem* item = Place(1, true);
  item->m_zoom = 3 * OnePixelZoom();
  C3dMatrix view{};
  view.MakeIdentity();
  view.m41 = -item->m_pos.x, view.m43 = kDepth - item->m_pos.z;  // the camera at ground height
  auto topRow = [&] {
    ++g_renderer->m_frameCounter;
    g_renderer->ClearEx(true);
    item->Render(view);
    EXPECT_TRUE(g_renderer->DrawScene());
    for (int y = 0; y < kH; ++y)
      if (ColorNear(Pixel(g_renderer->m_centerX, y), 0xFFFFFF, 8)) return y;
    return -1;
  };
  At(*item, 1);
  const int high = topRow();
  At(*item, 30);
  const int landed = topRow();
  ASSERT_GE(high, 0);
  ASSERT_GE(landed, 0);
  EXPECT_LT(high, landed - 10);  // about 15 units above the ground at this distance
}

TEST_F(GroundItemTest, LabelShowsNameAndCountAndIsCutToItsSpace) {
  CGroundItem* apple = Place(1, false, "501", 3);
  char want[128];
  std::snprintf(want, sizeof want, MsgStr(183), "Unknown Item", 3);
  EXPECT_STREQ(apple->GetLabel(), want);
  CGroundItem* longName = Place(2, false, "777", 12);
  EXPECT_EQ(std::strlen(longName->GetLabel()), 127u);
  EXPECT_EQ(std::string(longName->GetLabel()).substr(0, 10), std::string(10, 'A'));
}

TEST_F(GroundItemTest, ALabelTextFromAFileFillsOnlyTheNameAndTheCount) {
  // A text asking for more values than the label has, and for a conversion that writes: the name and the
  // count fill the first two fields, the rest shows nothing or stands as written.
  std::string table;
  for (int i = 0; i < kMsgStrCount; ++i) table += (i == 183 ? std::string("%s%s%d%n") : "m") + "#\n";
  m_dir.Write("data/msgStringTable.txt", table);
  g_serviceType = 1;
  InitMsgStringTable();
  g_serviceType = 0;
  const std::string label = Place(1, false, "501", 3)->GetLabel();
  InitMsgStringTable();
  EXPECT_EQ(label, "Unknown Item3%n");
}

TEST_F(GroundItemTest, ATinyItemGetsAPickBoxOfTheMinimumSizeAroundItsSprite) {
  CGroundItem* item = Place(77, false);
  item->m_zoom = OnePixelZoom();  // a 4-pixel sprite
  DrawCentre(*item);
  const float cx = static_cast<float>(g_renderer->m_centerX), cy = static_cast<float>(g_renderer->m_centerY);
  const PickBox* box = g_pickTree.Find(cx, cy - 2);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->id, 77u);
  EXPECT_EQ(box->job, CGroundItem::kPickJob);
  EXPECT_EQ(box->kind, 1);
  const int m = static_cast<int>(g_renderer->GetXScale() * 34);
  EXPECT_GE(box->right - box->left, static_cast<float>(m - 1));
  EXPECT_GE(box->bottom - box->top, static_cast<float>(m - 1));
  EXPECT_NEAR((box->left + box->right) / 2, cx, 3.0f);  // widened about its centre
  EXPECT_NE(g_pickTree.Find(cx + 15, cy - 2), nullptr);
  EXPECT_EQ(g_pickTree.Find(cx + 30, cy - 2), nullptr);
}

// Actors' pick boxes: kind, minimum size and the depth bias that lets one class win over another.
TEST_F(GroundItemTest, ActorPickBoxesCarryKindAndTheirClassesDepthBias) {
  struct Case {
    int job;
    int kindValue;
    uint8_t objectType;
    int kind;
    float bias, biasOneSwitch;
  };
  const Case cases[] = {
      {1002, 0, 4, 0, 400, 200},  // monster
      {1002, 100, 4, 3, 50, 50},  // pet
      {6001, 0, 4, 4, 200, 200},  // homunculus
      {2, 0, 4, 0, 100, 400},     // player
      {100, 0, 4, 0, 200, 100},   // NPC
      {1002, 0, 9, 4, 400, 200},  // monster-like object
      {4000, 0, 4, 0, 0, 0},      // none of the classes
  };
  for (bool oneOn : {false, true}) {
    g_pickShiftHeld = oneOn;
    for (const Case& c : cases) {
      CGameActor actor;
      actor.m_aid = 5000;
      actor.m_job = c.job;
      actor.m_kindValue = c.kindValue;
      actor.m_objectType = c.objectType;
      actor.m_extraValue = 7;
      g_pickTree.Reset(1, 0, 0, kW, kH);
      ScreenBox drawn;
      drawn.minX = 300, drawn.maxX = 310, drawn.minY = 200, drawn.maxY = 260, drawn.oow = 0.01f;
      actor.UpdatePickBox(drawn, 305, 260);
      const PickBox* box = g_pickTree.Find(305, 230);
      ASSERT_NE(box, nullptr) << c.job;
      EXPECT_EQ(box->kind, c.kind) << c.job;
      EXPECT_EQ(box->job, c.job);
      EXPECT_EQ(box->extra, 7);
      EXPECT_NEAR(box->score1, 0.01f + (oneOn ? c.biasOneSwitch : c.bias), 0.001f) << c.job << " " << oneOn;
      // 10 pixels wide grows to the minimum of 40 at 640 wide: 15 more on each side.
      EXPECT_FLOAT_EQ(box->left, 285.0f);
      EXPECT_FLOAT_EQ(box->right, 325.0f);
      EXPECT_FLOAT_EQ(box->top, 200.0f);  // tall enough already
      EXPECT_EQ(actor.m_screenX, 305);
    }
  }
  g_pickShiftHeld = false;
  // A body that is not pickable only moves its screen position.
  CGameActor hidden;
  hidden.m_trackScreenBox = 0;
  g_pickTree.Reset(1, 0, 0, kW, kH);
  ScreenBox drawn;
  drawn.minX = 0, drawn.maxX = 50, drawn.minY = 0, drawn.maxY = 50;
  hidden.UpdatePickBox(drawn, 25, 50);
  EXPECT_EQ(g_pickTree.Find(25, 25), nullptr);
  EXPECT_EQ(hidden.m_screenY, 50);
}

TEST_F(GroundItemTest, OnGuildWarMapsThePlayersOwnGuildIsPickedBelowOthers) {
  m_world.CreatePlayer();
  auto* player = static_cast<CGameActor*>(m_world.GetPlayer());
  ASSERT_NE(player, nullptr);
  player->m_guildId = 12;
  m_world.m_mapTypeFlags.flag[1] = 1;
  CGameActor ally, enemy;
  ally.m_job = enemy.m_job = 2;
  ally.m_guildId = 12;
  enemy.m_guildId = 13;
  ally.m_aid = 1, enemy.m_aid = 2;
  ScreenBox drawn;
  drawn.minX = 300, drawn.maxX = 340, drawn.minY = 200, drawn.maxY = 260, drawn.oow = 0.01f;
  g_pickTree.Reset(1, 0, 0, kW, kH);
  ally.UpdatePickBox(drawn, 320, 260);
  enemy.UpdatePickBox(drawn, 320, 260);
  ASSERT_NE(g_pickTree.Find(320, 230), nullptr);
  EXPECT_EQ(g_pickTree.Find(320, 230)->id, 2u);  // the enemy is found first
}

}  // namespace
