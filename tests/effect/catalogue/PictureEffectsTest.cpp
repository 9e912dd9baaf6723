// Pictures: what each id spawns and sounds and how long it lives, the random skill icons, the thrown item's
// steps to its target (none for a target on the thrower), the shock picture's angle, and a thrown bottle by
// pixels.
#include "../../gfx/ImageWriters.h"
#include "CatalogueFixture.h"
#include "effect/catalogue/PictureEffects.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "platform/CodePage.h"
#include "world/ActorMsgIds.h"

#include <map>
#include <string>

namespace {

const CatalogueIdCase kCases[] = {
    {467, 3, {{68, 1}}, nullptr, 0, -1},
    {470, 3, {{68, 1}}, nullptr, 0, -1},
    {473, 300, {{68, 1}}, nullptr, 0, 300},
    {803, 35, {{68, 2}}, nullptr, 0, -1},  // a random skill's icon on frames 1 and 31
    {808, 35, {{68, 2}}, nullptr, 0, -1},
    {573, 3, {{123, 1}}, nullptr, 0, -1},
    {575, 3, {{123, 1}}, nullptr, 0, -1},
    {347, 3, {{78, 50}}, "effect\\wedding.wav", 0, -1},
    {410, 3, {{93, 1}}, nullptr, 0, -1},
    {249, 3, {{42, 1}}, "effect\\cru_kertub agabadebe.wav", 0, -1},
    {494, 3, {{42, 1}}, "effect\\cru_kertub agabadebe.wav", 0, -1},
    {774, 3, {{42, 1}}, "effect\\cru_kertub agabadebe.wav", 0, -1},
    {520, 20, {{116, 5}}, "effect\\cru_kertub agabadebe.wav", 0, -1},
    {365, 5, {{87, 1}, {88, 1}}, "effect\\프레셔.wav", 3, -1},
    {497, 3, {{87, 1}, {88, 1}}, nullptr, 0, -1},
    {498, 3, {{87, 1}, {88, 1}}, nullptr, 0, -1},
    {499, 250, {{87, 1}, {88, 1}}, nullptr, 0, 250},
    {799, 8, {{88, 6}}, "effect\\kz_akuvuz.wav", 6, -1},  // six thunder balls
    {309, 3, {{58, 1}}, "_heal_effect.wav", 0, -1},
    {416, 100, {{98, 1}}, nullptr, 0, 100},
    {298, 3, {{53, 1}}, nullptr, 0, -1},
    {299, 3, {{53, 1}}, nullptr, 0, -1},
    {308, 200, {{53, 1}}, nullptr, 0, 200},
    {539, 12, {{53, 2}}, nullptr, 0, -1},  // two bottles, on frames 5 and 10
    {541, 3, {{53, 1}}, nullptr, 0, -1},
    {600, 3, {{53, 1}}, nullptr, 0, -1},
    {613, 3, {{53, 1}}, nullptr, 0, -1},
    {614, 3, {{53, 1}}, nullptr, 0, -1},
    {615, 3, {{53, 1}}, nullptr, 0, -1},
    {616, 3, {{53, 1}}, nullptr, 0, -1},
};

class PictureEffectsTest : public CatalogueTest {};

TEST_F(PictureEffectsTest, EachIdSpawnsItsPicturesSoundsAndLivesItsLife) {
  for (const CatalogueIdCase& c : kCases) ExpectCase(c, {40, 0, 330});
}

TEST_F(PictureEffectsTest, LaterIconsAreRandomSkillIconsAndVariantTwoAlwaysTheSameOne) {
  const EffectRun named = Run(467, 1);
  ASSERT_EQ(named.primitives.size(), 1u);
  EXPECT_NEAR(named.primitives[0]->m_element[0].radius, 18, 0.5);  // after one step of its own
  EXPECT_EQ(named.primitives[0]->m_element[0].flag[4], 1);
  const EffectRun later = Run(803, 2);
  ASSERT_EQ(later.primitives.size(), 1u);
  EXPECT_NEAR(later.primitives[0]->m_element[0].radius, 5, 0.5);
  EXPECT_FLOAT_EQ(later.primitives[0]->m_element[0].value[0], 1);
  EXPECT_EQ(later.primitives[0]->m_element[0].flag[4], 4);
}

TEST_F(PictureEffectsTest, AThrownItemCountsItsStepsToTheTargetAndNoneOntoItself) {
  CGameActor* owner = AddOwner({0, 0, 300});
  const EffectRun far = Run(308, 1, owner, {100, -20, 300});  // a stone: 2 units a step
  ASSERT_EQ(far.primitives.size(), 1u);
  const PrimElement& e = far.primitives[0]->m_element[0];
  EXPECT_FLOAT_EQ(e.width, 100);
  EXPECT_EQ(e.flag[1], 51);  // the first step count past 100 units
  EXPECT_FLOAT_EQ(e.value[2], 2.0f / 100 * -20);
  EXPECT_FLOAT_EQ(far.primitives[0]->m_offset.x, 100);
  const EffectRun onto = Run(298, 1, nullptr, {0, 0, 300});
  ASSERT_EQ(onto.primitives.size(), 1u);
  EXPECT_EQ(onto.primitives[0]->m_element[0].flag[1], 0);
  EXPECT_FLOAT_EQ(onto.primitives[0]->m_element[0].value[2], 0);
}

TEST_F(PictureEffectsTest, AThrownPotionOfTheLevelledKindTakesItsLookFromItsLevel) {
  const struct {
    int id;
    intptr_t level;
    uint8_t look;
  } cases[] = {{299, 7, 7}, {541, 3, 3}, {299, 0, 0}};
  for (const auto& c : cases) {
    CEffect* effect = AddOwner({0, 0, 300})->LaunchEffect(c.id, 100, 0, 300, 0);
    ASSERT_NE(effect, nullptr);
    effect->SendMsg(nullptr, AM_EFFECT_PARAM, c.level, 0, 0);
    Step();
    ASSERT_EQ(effect->m_primList.size(), 1u) << c.id;
    const PrimElement& e = effect->m_primList[0]->m_element[0];
    EXPECT_EQ(e.flag[2], 9) << c.id;
    EXPECT_EQ(e.flag[3], c.look) << c.id << " level " << c.level;
  }
}

TEST_F(PictureEffectsTest, TheShockPictureLiesAcrossTheLineToItsTarget) {
  // The degree tables round so that straight ahead on z reads 91 and straight back 269.
  const struct {
    vector3d target;
    int tilt;
  } cases[] = {
      {{10, 0, 300}, 90}, {{-10, 0, 300}, 270}, {{0, 0, 310}, 181}, {{0, 0, 290}, 359}, {{0, 0, 300}, 270}};
  for (const auto& c : cases) {
    const EffectRun run = Run(416, 1, nullptr, c.target);
    ASSERT_EQ(run.primitives.size(), 1u);
    EXPECT_EQ(run.primitives[0]->m_element[0].tilt, c.tilt) << c.target.x << " " << c.target.z;
    m_effect->m_duration = 0;
    Step();
  }
}

TEST_F(PictureEffectsTest, TheBoomerangTrailSoundsOnceForItsFiveShots) {
  const EffectRun run = Run(520, 30);
  EXPECT_EQ(run.Spawned(116), 5);
  EXPECT_EQ(run.sounds.size(), 1u);
}

// A thrown coin: its picture leaves the thrower and arrives at the target.
class PictureEffectsDrawTest : public EffectDrawTest {};

TEST_F(PictureEffectsDrawTest, AThrownItemFliesFromTheThrowerToItsTarget) {
  m_view.m_latitude = 0;  // level camera: the picture stands straight before it
  m_dir.Write("data/texture/effect/coin_a.bmp", imgtest::Bmp24(8, 8, std::vector<uint32_t>(64, 0xFFFFFF)));
  g_textureMgr.ReloadAll();  // the logic tests cached the picture as missing
  CGameActor* owner = AddOwner({-30, 0, kDepth});
  CEffect* e = owner->LaunchEffect(616, 30, 0, kDepth, 0);
  ASSERT_NE(e, nullptr);
  Step(1);
  ASSERT_EQ(e->m_primList.size(), 1u);
  const CEffectPrimitive* coin = e->m_primList[0];
  auto brightAt = [&](const vector3d& at) {
    float x = 0, y = 0;
    ScreenOf(at, &x, &y);
    const uint32_t c = Pixel(static_cast<int>(x), static_cast<int>(y));
    return ((c >> 16) & 0xff) + ((c >> 8) & 0xff) + (c & 0xff);
  };
  Step(3);
  Draw();
  const vector3d early = coin->m_element[0].pos;
  EXPECT_LT(early.x, -15);
  EXPECT_GT(brightAt(early), 150u);
  Step(16);  // 60 units at 3 a step
  Draw();
  const vector3d late = coin->m_element[0].pos;
  EXPECT_NEAR(late.x, 30, 4);
  EXPECT_GT(brightAt(late), 150u);
  EXPECT_LT(brightAt(early), 30u);
}

}  // namespace
