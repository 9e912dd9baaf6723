// Line bursts, beams and standing rings: what each id spawns and when, the yellow bursts' owner glow, the
// late ring, the beam strengths, the warp's rings and the endless beam starting over.
#include "CatalogueFixture.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "world/ActorMsgIds.h"

#include <string>

namespace {

struct LineCase {
  int id, steps, kind, count;
};

constexpr LineCase kLines[] = {
    {439, 2, 56, 8},   {512, 2, 56, 8},   {623, 2, 56, 8}, {835, 2, 56, 8}, {514, 2, 113, 1},
    {340, 100, 74, 0}, {340, 101, 74, 1}, {334, 2, 71, 1}, {475, 2, 71, 1}, {484, 2, 71, 1},
    {335, 2, 72, 1},   {673, 2, 72, 1},   {669, 2, 72, 1}, {304, 2, 57, 1},
};

}  // namespace

TEST_F(CatalogueTest, EachLineAndBeamIdSpawnsOnItsFrame) {
  for (const LineCase& c : kLines) {
    SCOPED_TRACE("effect " + std::to_string(c.id) + " over " + std::to_string(c.steps) + " steps");
    const EffectRun run = Run(c.id, c.steps);
    EXPECT_EQ(run.Spawned(c.kind), c.count);
    EXPECT_EQ(run.SpawnedTotal(), c.count);
  }
  EXPECT_TRUE(Run(623, 30).Sounded(EffectFileName("effect\\켄륨을크.wav"), 28));
  EXPECT_TRUE(Run(512, 45).Sounded(EffectFileName("effect\\게항겐품.wav"), 44));
  EXPECT_TRUE(Run(835, 45).sounds.empty());
  EXPECT_TRUE(Run(669, 3).Sounded("effect\\wideb.wav", 1));
  EXPECT_TRUE(Run(304, 2).Sounded("effect\\EF_Teleportation.wav", 0));
}

TEST_F(CatalogueTest, YellowLinesPointAtTheirTargetAndTheOwnerGlows) {
  CGameActor* owner = AddOwner({0, 0, 300});
  EffectRun run = Run(512, 20, owner, {100, 0, 300});
  ASSERT_EQ(run.primitives.size(), 8u);
  for (const CEffectPrimitive* p : run.primitives) {
    EXPECT_EQ(p->m_renderFlag, 0x201);
    for (const PrimElement& el : p->m_element) {
      EXPECT_EQ(el.tilt, 0);  // along +x
      EXPECT_GE(el.flag[0], 10);
      EXPECT_LE(el.flag[0], 12);
    }
  }
  EXPECT_EQ(owner->m_color & 0xffffffu, 0xffffffu);  // not before frame 20
  CGameActor* glowing = AddOwner({0, 0, 300});
  Run(512, 21, glowing, {100, 0, 300});
  EXPECT_EQ(glowing->m_color & 0xffffffu, 0xffff96u);
  EXPECT_TRUE(glowing->m_effectState & 0x8u);
}

TEST_F(CatalogueTest, BeamStrengthsAndTheWarpsRings) {
  EffectRun run = Run(484, 1);
  ASSERT_EQ(run.primitives.size(), 1u);
  EXPECT_FLOAT_EQ(run.primitives[0]->m_element[0].radius, 40.0f);
  EXPECT_EQ(run.primitives[0]->m_element[0].flag[0], 1);
  run = Run(334, 1);
  ASSERT_EQ(run.primitives.size(), 1u);
  EXPECT_FLOAT_EQ(run.primitives[0]->m_element[0].radius, 50.0f);
  EXPECT_EQ(run.primitives[0]->m_element[0].flag[0], 0);
  run = Run(304, 1);
  ASSERT_EQ(run.primitives.size(), 1u);
  EXPECT_EQ(run.primitives[0]->m_element[0].flag[1], 100);
  EXPECT_EQ(run.primitives[0]->m_element[3].flag[1], 15);
  // The endless poison beam spawns afresh when its frame counter starts over.
  run = Run(335, 2);
  ASSERT_NE(m_effect, nullptr);
  m_effect->m_frame = CEffect::kRestartFrame;
  const size_t before = m_effect->m_primList.size();
  Step();
  EXPECT_EQ(m_effect->m_primList.size(), before + 1);
  EXPECT_EQ(m_effect->m_duration, CEffect::kUntilStopped);
}

TEST_F(CatalogueTest, WavesAndBladesSpawnOnTheirFramesWithTheirSoundsAndTints) {
  const LineCase cases[] = {{361, 2, 86, 1},  {720, 2, 86, 1},  {733, 2, 86, 1},  {409, 2, 92, 8},
                            {547, 2, 119, 1}, {624, 6, 126, 5}, {553, 2, 122, 2}, {769, 2, 122, 2},
                            {551, 2, 120, 1}, {555, 2, 120, 1}, {552, 2, 121, 1}, {621, 2, 125, 0}};
  for (const LineCase& c : cases) {
    SCOPED_TRACE("effect " + std::to_string(c.id));
    const EffectRun run = Run(c.id, c.steps);
    EXPECT_EQ(run.Spawned(c.kind), c.count);
    EXPECT_EQ(run.SpawnedTotal(), c.count);
  }
  EXPECT_TRUE(Run(361, 21).Sounded(EffectFileName("effect\\로쿡험.wav"), 20));
  EXPECT_TRUE(Run(547, 11).Sounded(EffectFileName("effect\\T_바람마법.wav"), 10));
  EXPECT_TRUE(Run(624, 2).Sounded(EffectFileName("effect\\t_바람방출.wav"), 1));
  EXPECT_TRUE(Run(555, 1).Sounded(EffectFileName("effect\\T_에너지방출.wav"), 0));
  EXPECT_TRUE(Run(409, 1).Sounded(EffectFileName("effect\\둔줄강 됸문캐.wav"), 0));
  const EffectRun kick = Run(553, 70);
  int kicks = 0;
  for (const auto& [frame, name] : kick.sounds) kicks += name == EffectFileName("effect\\T_날라차기.wav");
  EXPECT_EQ(kicks, 5);
  // The wave's owner flashes over frames 0 to 10 and keeps the colour after.
  CGameActor* owner = AddOwner();
  Run(720, 12, owner);
  EXPECT_EQ(owner->m_color & 0xffffffu, 0xcdcd00u);
}

TEST_F(CatalogueTest, TheSwarmSpawnsAsManyBladePrimitivesAsItsCount) {
  CGameActor* owner = AddOwner();
  CEffect* effect = owner->LaunchEffect(621, 0, 0, 0, 0);
  ASSERT_NE(effect, nullptr);
  effect->SendMsg(nullptr, AM_EFFECT_PARAM, 50, 0, 0);
  Step();
  ASSERT_EQ(effect->m_primList.size(), 50u);
  for (size_t i = 0; i < 50; ++i) EXPECT_EQ(effect->m_primList[i]->m_element[0].flag[2], i % 2);
  // A second vector with a height: the smaller rings.
  CEffect* rings = AddOwner()->LaunchEffect(552, 0, 0, 0, 0);
  rings->m_vec2 = {0, 4, 0};
  Step();
  ASSERT_EQ(rings->m_primList.size(), 1u);
  EXPECT_FLOAT_EQ(rings->m_primList[0]->m_element[0].radius, 2.4f);
  EXPECT_EQ(rings->m_primList[0]->m_element[3].active, 0);
}

TEST_F(CatalogueTest, HealRingsAndFireworksSendBurstsOnTheirSchedule) {
  // Rings on frame 0, then bursts every 6 frames: 8 up to frame 48, or 4 up to frame 24.
  EffectRun run = Run(312, 60);
  EXPECT_EQ(run.Spawned(60), 1);
  EXPECT_EQ(run.Spawned(59), 8);
  EXPECT_TRUE(run.Sounded("_heal_effect.wav", 0));
  run = Run(320, 60);
  EXPECT_EQ(run.Spawned(59), 4);
  // The blue firework: its ring only, its own sound and no heal sound.
  run = Run(253, 60);
  EXPECT_EQ(run.SpawnedTotal(), 1);
  ASSERT_EQ(run.sounds.size(), 1u);
  EXPECT_EQ(run.sounds[0].second, EffectFileName("effect\\츈추.wav"));
  // The white firework with its second ring set and bursts on two schedules.
  run = Run(325, 60);
  EXPECT_EQ(run.Spawned(60), 2);
  EXPECT_EQ(run.Spawned(59), 8 + 6);
  run = Run(314, 2);
  EXPECT_EQ(run.Spawned(60), 1);
  EXPECT_TRUE(run.Sounded("effect\\EF_Teleportation.wav", 0));
  EXPECT_EQ(Run(310, 2).Spawned(59), 20);
  EXPECT_EQ(Run(556, 2).Spawned(59), 1);
}

TEST_F(CatalogueTest, SparkBurstsComeEveryFourthFrameOfTheirWindow) {
  EffectRun run = Run(546, 40);
  EXPECT_EQ(run.SpawnedTotal(), 0);
  run = Run(546, 121);
  EXPECT_EQ(run.Spawned(59), 21);  // frames 40, 44, ..., 120
  run = Run(572, 90);
  EXPECT_EQ(run.Spawned(59), 21);  // frames 0 to 80
  EXPECT_TRUE(run.Sounded(EffectFileName("effect\\T_따듯한마법.wav"), 10));
  // The glowing sparks raise the owner's blue glow over frames 0 to 25.
  CGameActor* owner = AddOwner();
  owner->LaunchEffect(543, 0, 0, 0, 0);
  for (int i = 0; i < 21; ++i) {
    owner->m_isDrawn = 1;  // drawn: the next step rebuilds its draw modes
    Step();
  }
  EXPECT_TRUE(owner->m_effectState & 0x4000u);
  EXPECT_EQ(owner->m_colorLayerLevel, 20);
}
