// Sprite effects and thunder bolts: what each id spawns, the bolts' count and spread, the thrust's action by
// the camera, and the hundred spear's sound on every frame.
#include "CatalogueFixture.h"
#include "effect/catalogue/CatalogueFrame.h"

#include <string>

TEST_F(CatalogueTest, SpriteEffectIdsSpawnTheirOneSpriteOnFrameZero) {
  const std::pair<int, int> ids[] = {{267, 46}, {606, 46}, {607, 46}, {723, 46},
                                     {302, 51}, {453, 51}, {604, 51}};
  for (const auto& [id, kind] : ids) {
    SCOPED_TRACE("effect " + std::to_string(id));
    const EffectRun run = Run(id, 10);
    EXPECT_EQ(run.Spawned(kind), 1);
    EXPECT_EQ(run.SpawnedTotal(), 1);
  }
  EXPECT_TRUE(Run(267, 3).Sounded(EffectFileName("effect\\mon_토쿤반.wav"), 0));
  EXPECT_EQ(Run(267, 30).endedAfterStep, 16);
  // The cage holds its last frame; the stop sign stands 7 units up and follows the effect.
  EffectRun run = Run(604, 1);
  ASSERT_EQ(run.primitives.size(), 1u);
  EXPECT_EQ(run.primitives[0]->m_flags, 0x800u);
  EXPECT_EQ(run.primitives[0]->m_element[0].flag[4], 1);
  CGameActor* owner = AddOwner({5, 10, 300});
  run = Run(453, 1, owner);
  ASSERT_EQ(run.primitives.size(), 1u);
  EXPECT_FLOAT_EQ(run.primitives[0]->m_element[0].aux[1].y, 3.0f);
  EXPECT_EQ(run.primitives[0]->m_renderFlag, 0x201);
}

TEST_F(CatalogueTest, TheHundredSpearSoundsOnEveryFrame) {
  const EffectRun run = Run(723, 10);
  EXPECT_EQ(run.sounds.size(), 10u);
  EXPECT_TRUE(run.Sounded("hundred.wav", 9));
}

TEST_F(CatalogueTest, AThrustFacesItsWayOnScreen) {
  // Source straight along -x from the effect: heading 0; with the camera at 90 the action is 1.
  m_view.m_angle = 90;
  CGameActor* owner = AddOwner({0, 0, 300});
  EffectRun run = Run(607, 1, owner, {-40, 0, 300});
  ASSERT_EQ(run.primitives.size(), 1u);
  EXPECT_EQ(run.primitives[0]->m_curAction, 1);
  m_view.m_angle = 0;
  run = Run(607, 1, AddOwner({0, 0, 300}), {-40, 0, 300});
  ASSERT_EQ(run.primitives.size(), 1u);
  EXPECT_EQ(run.primitives[0]->m_curAction, 2);
}

TEST_F(CatalogueTest, ThunderBoltsCountAndSpreadByTheirLaunchValue) {
  EffectRun run = Run(629, 2, nullptr, {8, 0, 0});
  ASSERT_EQ(run.Spawned(32), 5);
  const float radii[5] = {2, 2, 2, 1, 1};
  for (int i = 0; i < 5; ++i) {
    const PrimElement& el = run.primitives[static_cast<size_t>(i)]->m_element[0];
    // Their process turns every bolt alike: the spread between them is what was set.
    EXPECT_FLOAT_EQ(el.value[6] - run.primitives[0]->m_element[0].value[6], 72.0f * static_cast<float>(i))
        << i;
    EXPECT_FLOAT_EQ(el.radius, radii[i]) << i;
    EXPECT_EQ(el.flag[0], 1);
  }
  run = Run(629, 2, nullptr, {4, 0, 0});
  ASSERT_EQ(run.Spawned(32), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(run.primitives[static_cast<size_t>(i)]->m_element[0].value[6] -
                        run.primitives[0]->m_element[0].value[6],
                    90.0f * static_cast<float>(i));
    EXPECT_FLOAT_EQ(run.primitives[static_cast<size_t>(i)]->m_element[0].radius, 1.0f);
  }
  EXPECT_EQ(Run(228, 3, nullptr, {0.6f, 0, 0}).SpawnedTotal(), 0);
  EXPECT_EQ(Run(228, 3, nullptr, {9, 0, 0}).Spawned(32), 5);
  run = Run(737, 2, nullptr, {2, 0, 0});
  ASSERT_EQ(run.Spawned(32), 2);
  EXPECT_EQ(run.primitives[0]->m_element[0].flag[0], 12);
  EXPECT_LT(run.primitives[1]->m_element[0].value[6], 360.0f);
  run = Run(504, 2, nullptr, {1, 0, 0});
  ASSERT_EQ(run.Spawned(32), 1);
  EXPECT_FLOAT_EQ(run.primitives[0]->m_element[0].radius, 1.3f);
}
