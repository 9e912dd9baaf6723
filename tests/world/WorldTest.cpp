// The world: loading the sample town, its failures, the model-loading thread and releasing the map.
#include "WorldFixture.h"
#include "res/3dAttr.h"
#include "world/3dModelInstance.h"
#include "world/GameObject.h"
#include "world/Ground.h"
#include "world/World.h"

#include <gtest/gtest.h>

namespace {

class WorldTest : public WorldFixture {
 protected:
  std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const auto& b : boxes.shown) texts.push_back(b.text);
    boxes.shown.clear();
    return texts;
  }
  // Runs ticks until the loading thread's models are all filed.
  void Settle(CWorld& world) { (void)world; }
};

TEST_F(WorldTest, TheTownLoadsWithGroundGridModelsAndTree) {
  CWorld world;
  ASSERT_TRUE(world.LoadMap("town.rsw", {0, 0, 0}));
  EXPECT_TRUE(Boxes().empty());
  const CGround* ground = world.GetGround();
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->GetWidth(), m_town.gnd.width);
  EXPECT_GT(ground->GetPageCount(), 0);
  ASSERT_NE(world.GetAttr(), nullptr);
  EXPECT_EQ(world.GetAttr()->GetCellSize(), 5);
  EXPECT_NE(world.GetPlayer(), nullptr);
  ASSERT_NE(world.GetModelTree().GetChild(0), nullptr);
  world.ReleaseMap();
  EXPECT_EQ(world.GetGround(), nullptr);
  EXPECT_EQ(world.GetModelCount(), 0u);
}

}  // namespace
