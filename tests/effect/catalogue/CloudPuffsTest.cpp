// Cloud puffs, swirls and the pese-telrig rise: what each id spawns and sounds, the swirl's link to an
// actor by account id, the rise's fifty bands and the owner's blink, and a swirl by pixels.
#include "../../gfx/ImageWriters.h"
#include "CatalogueFixture.h"
#include "effect/catalogue/CloudPuffs.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "platform/CodePage.h"

#include <map>
#include <string>

namespace {

// The third column gives primitive kinds with how many of them are spawned within the steps of the
// second. The last column is 180 for 581, which is stepped just that long, and -1 for the ids
// still alive when their steps are over. Ten steps are enough for five pieces of kind 16, which
// come on frames 0, 2, 4, 6 and 8.
const CatalogueIdCase kCases[] = {
    {307, 3, {{66, 1}}, nullptr, 0, -1},
    {322, 3, {{66, 1}}, nullptr, 0, -1},
    {323, 3, {{66, 1}}, nullptr, 0, -1},
    {324, 3, {{66, 1}}, nullptr, 0, -1},
    {581, 180, {{66, 1}}, nullptr, 0, 180},
    {719, 3, {{66, 1}}, nullptr, 0, -1},
    {232, 3, {{38, 1}}, nullptr, 0, -1},
    {819, 3, {{38, 1}}, nullptr, 0, -1},
    {384, 3, {{38, 1}}, "effect\\살타 노미휼.wav", 0, -1},
    {395, 3, {{38, 1}}, "effect\\살타 노미휼.wav", 0, -1},
    {456, 10, {{16, 5}}, "effect\\EF_NemOmerete.wav", 0, -1},
    {777, 10, {{16, 5}}, "effect\\EF_NemOmerete.wav", 0, -1},
    {779, 10, {{16, 5}}, "effect\\살타 노미휼.wav", 0, -1},
};

class CloudPuffsTest : public CatalogueTest {};

TEST_F(CloudPuffsTest, EachIdSpawnsItsCloudsSoundsAndLivesItsLife) {
  for (const CatalogueIdCase& c : kCases) ExpectCase(c);
}

// The owner stands at x 10 and z 300, so an offset of 70 on both axes gives -60 and 230. Position
// and offset are both in the sums, so a puff that ignored its owner would fail here.
TEST_F(CloudPuffsTest, APuffGoesUpAndAsideAndItsLastLayerStartsLater) {
  const EffectRun run = Run(307, 1, AddOwner({10, 0, 300}));
  ASSERT_EQ(run.primitives.size(), 1u);
  const PrimElement* e = run.primitives[0]->m_element;
  EXPECT_FLOAT_EQ(e[0].aux[2].x, 10 - 70);
  EXPECT_FLOAT_EQ(e[0].aux[2].y, -300);
  EXPECT_FLOAT_EQ(m_effect->m_launchOffset.z, 300 - 70);
  EXPECT_EQ(e[0].alpha >= 40, true);
  EXPECT_GE(e[3].frame, 180);
  EXPECT_FLOAT_EQ(e[2].value[0], 4);  // 2 + i
}

TEST_F(CloudPuffsTest, ASwirlLinksOnlyToAnActorItFinds) {
  CGameActor* other = AddOwner({50, 0, 300});
  other->SetAid(4321);
  // The account id travels as the second launch value, a float, which holds whole numbers exactly
  // up to 2^24. Ids used here should stay below that, or the lookup could miss.
  const EffectRun linked = Run(232, 1, nullptr, {0, 4321, 0});
  ASSERT_EQ(linked.primitives.size(), 1u);
  EXPECT_EQ(linked.primitives[0]->m_element[0].active, 1);
  EXPECT_FLOAT_EQ(linked.primitives[0]->m_element[0].value[0], 4321);
  // A zero duration lets the next step end this effect, so the following run starts alone.
  m_effect->m_duration = 0;
  Step();
  for (float aid : {0.0f, 999.0f}) {
    const EffectRun alone = Run(819, 1, nullptr, {0, aid, 0});
    ASSERT_EQ(alone.primitives.size(), 1u);
    EXPECT_EQ(alone.primitives[0]->m_element[0].active, 0) << aid;
    m_effect->m_duration = 0;
    Step();
  }
}

TEST_F(CloudPuffsTest, TheRiseSpawnsFiftyFadingBandsWhileTheOwnerBlinksBlue) {
  CGameActor* owner = AddOwner();
  const EffectRun run = Run(777, 61, owner);  // frames 0 to 60
  // One band comes on each even frame: 0, 2, ..., 60 makes 31, and 0 to 98 makes the 50 of the
  // whole life below.
  EXPECT_EQ(run.Spawned(16), 31);
  const CEffectPrimitive* band = run.primitives.back();  // the earlier ones have ended
  EXPECT_EQ(band->m_duration, 50);
  EXPECT_EQ(band->m_fadeOutFrame, 30);
  // The mask drops the top byte, so the check is on the colour channels alone.
  EXPECT_EQ(owner->m_color & 0xffffffu, 0x9b9bffu);  // frame 60: blue, and left so
  EXPECT_TRUE(owner->m_effectState & kEffGlow);
  Step(2);
  EXPECT_EQ(owner->m_color & 0xffffffu, 0x9b9bffu);
  const EffectRun whole = Run(456, 100);
  EXPECT_EQ(whole.endedAfterStep, 100);
  EXPECT_EQ(whole.Spawned(16), 50);
}

// A cloud swirl from its owner to the linked actor, drawn between them.
class CloudPuffsDrawTest : public EffectDrawTest {};

TEST_F(CloudPuffsDrawTest, ASwirlIsDrawnBetweenItsOwnerAndTheLinkedActor) {
  m_dir.Write("data/texture/effect/cloud11.tga",
              imgtest::Tga(8, 8, 32, std::vector<uint32_t>(64, 0xFFFFFFFF)));
  g_textureMgr.ReloadAll();
  CGameActor* other = AddOwner({30, 0, kDepth});
  // The id is set before the launch, so the swirl can find its actor from the first frame on.
  other->SetAid(77);
  CGameActor* owner = AddOwner({-30, 0, kDepth});
  ASSERT_NE(owner->LaunchEffect(232, 0, 77, 0, 0), nullptr);
  Step(20);
  Draw();
  auto brightness = [&](float wx) {
    float x = 0, y = 0;
    unsigned best = 0;
    ScreenOf({wx, 0, kDepth}, &x, &y);
    // The swirl's exact height on screen is not fixed, so a column from 40 pixels above the ground
    // point to 10 below is searched. The result is the highest channel sum, 765 at most.
    for (int dy = -40; dy <= 10; ++dy) {
      const uint32_t c = Pixel(static_cast<int>(x), static_cast<int>(y) + dy);
      best = std::max(best, ((c >> 16) & 0xff) + ((c >> 8) & 0xff) + (c & 0xff));
    }
    return best;
  };
  EXPECT_GT(brightness(0), 30u);   // half way along the link
  EXPECT_LT(brightness(45), 10u);  // beyond the linked actor
}

}  // namespace
