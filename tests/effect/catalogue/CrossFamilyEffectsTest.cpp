// Effects whose step joins routines of two families: what each id spawns, sounds and lives, the owner's spin
// under the storm beams, and the crystal picture's layer.
#include "CatalogueFixture.h"
#include "effect/catalogue/PictureEffects.h"

#include <string>
#include <vector>

namespace {

constexpr int kStorm = 103, kWindCloud = 62, kIceMote = 59, kCrystal = 131, kHelix = 136;

struct CrossCase {
  int id;
  int life;                                         // frames
  std::vector<std::pair<int, int>> kinds;           // kind, count spawned over the whole life
  std::vector<std::pair<int, std::string>> sounds;  // frame, file name (UTF-8)
};

TEST_F(CatalogueTest, CrossFamilyIdsSpawnSoundAndLiveAsTheirCasesSay) {
  const std::string dokili = "effect\\EF_DokiliFerf.wav";
  const CrossCase cases[] = {
      {401, 200, {}, {{20, dokili}, {30, dokili}, {40, dokili}, {50, dokili}, {60, dokili}}},
      {435, 100, {{kStorm, 1}, {kWindCloud, 2}}, {{5, "effect\\T_회오리차기.wav"}}},
      {459, 100, {{kStorm, 1}, {kWindCloud, 2}}, {}},
      {460, 100, {{kStorm, 1}, {kWindCloud, 2}}, {{5, "ofo_rirap_attack.wav"}}},
      {461, 100, {{kStorm, 1}, {kWindCloud, 2}}, {}},
      {464, 100, {{kStorm, 1}, {kWindCloud, 2}}, {}},
      {465, 100, {{kStorm, 1}, {kWindCloud, 2}}, {}},
      // Ice motes on frames 0, 8, ..., 96.
      {726, 300, {{kCrystal, 1}, {kIceMote, 13}}, {{10, "effect\\t_에너지방출.wav"}}},
      {796, 1999, {{kStorm, 1}, {kHelix, 1}}, {}},
  };
  for (const CrossCase& c : cases) {
    SCOPED_TRACE("effect " + std::to_string(c.id));
    const EffectRun run = Run(c.id, c.life + 1);
    EXPECT_EQ(run.endedAfterStep, c.life);
    int total = 0;
    for (const auto& [kind, count] : c.kinds) {
      EXPECT_EQ(run.Spawned(kind), count) << "kind " << kind;
      total += count;
    }
    EXPECT_EQ(run.SpawnedTotal(), total);
    ASSERT_EQ(run.sounds.size(), c.sounds.size());
    for (const auto& [frame, name] : c.sounds) EXPECT_TRUE(run.Sounded(EffectFileName(name.c_str()), frame));
  }
}

TEST_F(CatalogueTest, TheStormBeamsSpinTheirOwnerThroughTheFirstFrames) {
  struct Spin {
    int id;
    int steps;
    float facing;
  };
  // 435: 30 degrees on frames 0 to 47, 1440 in all, 360 off only above 360 (so it rests on 360);
  // 459: 14 degrees on frames 0 to 50 (714, less 360); the others do not turn.
  const Spin spins[] = {{435, 48, 360}, {435, 90, 360}, {435, 47, 330}, {459, 51, 354},
                        {459, 90, 354}, {460, 90, 0},   {465, 90, 0},   {796, 90, 0}};
  for (const Spin& s : spins) {
    SCOPED_TRACE("effect " + std::to_string(s.id) + " after " + std::to_string(s.steps) + " steps");
    CGameActor* owner = AddOwner();
    Run(s.id, s.steps, owner);
    EXPECT_FLOAT_EQ(owner->m_roty, s.facing);
  }
}

TEST_F(CatalogueTest, TheCrystalPictureLiesAtItsOwnerOnFrameZeroOnly) {
  CEffect* effect = LongEffect();
  effect->m_frame = 1;
  SetupCrystalPicture(*effect, "effect\\freeze_a.bmp");
  EXPECT_TRUE(effect->m_primList.empty());
  effect->m_frame = 0;
  SetupCrystalPicture(*effect, "effect\\freeze_a.bmp");
  ASSERT_EQ(effect->m_primList.size(), 1u);
  const CEffectPrimitive& p = *effect->m_primList[0];
  EXPECT_EQ(p.m_primId, kCrystal);
  EXPECT_EQ(p.m_renderFlag, 5);
  EXPECT_EQ(p.m_duration, effect->m_duration);
  const PrimElement& el = p.m_element[0];
  EXPECT_EQ(el.active, 1);
  EXPECT_FLOAT_EQ(el.radius, 24);
  EXPECT_EQ(el.alpha, 0);
  EXPECT_EQ(el.flag[4], 1);
  for (int i = 1; i < 4; ++i) EXPECT_EQ(p.m_element[i].active, 0);
}

}  // namespace
