// Portals, warps, wind clouds and glass walls: the ring primitives each id stacks over its first frames, the
// portal's repeated sound, the warp point's particles and the clouds' owner tints.
#include "CatalogueFixture.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "world/ActorMsgIds.h"

#include <string>
#include <utility>
#include <vector>

namespace {

struct PortalCase {
  int id, steps;
  std::vector<std::pair<int, int>> kinds;  // kind, count
};

}  // namespace

TEST_F(CatalogueTest, EachPortalIdStacksItsRingsOverItsFirstFrames) {
  const PortalCase cases[] = {
      {316, 2, {{63, 1}}},
      {754, 61, {{63, 1}, {60, 3}}},
      {317, 3, {{60, 1}, {63, 1}, {62, 1}}},
      {341, 3, {{60, 1}, {63, 1}, {62, 1}}},
      {561, 3, {{60, 1}, {62, 1}}},
      {562, 3, {{60, 1}, {62, 1}}},
      {344, 2, {{60, 1}}},
      {321, 11, {{12, 1}, {65, 2}, {7, 2}}},
      {487, 3, {{107, 2}}},
      {315, 2, {{60, 1}}},
      {389, 2, {{62, 1}}},
      {402, 2, {{62, 1}}},
  };
  for (const PortalCase& c : cases) {
    SCOPED_TRACE("effect " + std::to_string(c.id));
    const EffectRun run = Run(c.id, c.steps);
    int total = 0;
    for (const auto& [kind, count] : c.kinds) {
      EXPECT_EQ(run.Spawned(kind), count) << "kind " << kind;
      total += count;
    }
    EXPECT_EQ(run.SpawnedTotal(), total);
  }
}

TEST_F(CatalogueTest, PortalsSoundAndMarkTheirRings) {
  // The ready portal sounds every 14 frames over its 200.
  EffectRun run = Run(316, 210);
  EXPECT_EQ(run.sounds.size(), 15u);
  EXPECT_TRUE(run.Sounded("effect\\EF_ReadyPortal.wav", 196));
  // The warp field's rings: all bits of the no-fade-in word for the endless one.
  run = Run(562, 1);
  ASSERT_EQ(run.primitives.size(), 1u);
  EXPECT_EQ(static_cast<uint16_t>(run.primitives[0]->m_element[0].mode), 65535);
  run = Run(561, 1);
  ASSERT_EQ(run.primitives.size(), 1u);
  EXPECT_EQ(run.primitives[0]->m_element[0].mode, 1400);
  EXPECT_TRUE(Run(344, 1).Sounded("effect\\EF_Portal.wav", 0));
  EXPECT_TRUE(Run(754, 31).Sounded("effect\\EF_GlassWall.wav", 30));
  // Warp-point particles: size 0.7 and a radius of 4.5 or 5.25.
  run = Run(321, 1);
  for (const CEffectPrimitive* p : run.primitives) {
    if (p->m_primId != 7) continue;
    EXPECT_FLOAT_EQ(p->m_scale, 0.7f);
    EXPECT_TRUE(p->m_radius >= 4.5f && p->m_radius <= 5.3f);
  }
  // The clouds tint their owner over their window.
  CGameActor* owner = AddOwner();
  run = Run(389, 6, owner);
  EXPECT_TRUE(run.Sounded(EffectFileName("effect\\니굔녀잼.wav"), 0));
  EXPECT_EQ(owner->m_color & 0xffffffu, 0xdcfadcu);
}

TEST_F(CatalogueTest, ShieldsDomesWingsAndIvySpawnOnTheirFrames) {
  const PortalCase cases[] = {
      {336, 2, {{61, 1}}},   {675, 2, {{61, 1}}},  {496, 2, {{61, 1}}},
      {782, 2, {{61, 1}}},   {436, 2, {{104, 1}}}, {437, 2, {{104, 1}, {105, 1}}},
      {438, 5, {{106, 2}}},  {345, 2, {{76, 1}}},  {346, 2, {{77, 5}}},
      {394, 2, {{77, 5}}},   {408, 2, {{91, 5}}},  {518, 30, {}},
      {518, 31, {{115, 4}}},
  };
  for (const PortalCase& c : cases) {
    SCOPED_TRACE("effect " + std::to_string(c.id) + " over " + std::to_string(c.steps) + " steps");
    const EffectRun run = Run(c.id, c.steps);
    int total = 0;
    for (const auto& [kind, count] : c.kinds) {
      EXPECT_EQ(run.Spawned(kind), count) << "kind " << kind;
      total += count;
    }
    EXPECT_EQ(run.SpawnedTotal(), total);
  }
  EXPECT_TRUE(Run(336, 1).Sounded("effect\\uteki_guard.wav", 0));
  EXPECT_TRUE(Run(518, 31).Sounded("effect\\feleku_asiv_amuzek_b.wav", 30));
  // The ivy's stems cover 0 to 171 degrees in steps of 9 and 45.
  const EffectRun ivy = Run(346, 1);
  ASSERT_EQ(ivy.primitives.size(), 5u);
  EXPECT_EQ(ivy.primitives[4]->m_element[3].tilt, 36 + 135);
  // The power shield flickers its owner from frame 10 to 30; from frame 31 on it leaves the colour of
  // frame 30.
  CGameActor* owner = AddOwner();
  Run(782, 30, owner);
  EXPECT_EQ(owner->m_color & 0xffffffu, 0xffffffu);  // frame 29: white
  CGameActor* later = AddOwner();
  Run(782, 40, later);
  EXPECT_EQ(later->m_color & 0xffffffu, 0xfafa00u);
}

TEST_F(CatalogueTest, StrandsReachTheTargetAndVolleysComeOverTheirFirstFrames) {
  const PortalCase cases[] = {{265, 2, {{42, 1}}},
                              {412, 2, {{97, 1}}},
                              {329, 3, {{69, 2}}},
                              {388, 5, {{69, 4}}},
                              {393, 10, {{69, 9}}}};
  for (const PortalCase& c : cases) {
    SCOPED_TRACE("effect " + std::to_string(c.id));
    const EffectRun run = Run(c.id, c.steps);
    for (const auto& [kind, count] : c.kinds) EXPECT_EQ(run.Spawned(kind), count);
  }
  EXPECT_TRUE(Run(265, 1).Sounded(EffectFileName("effect\\mon_쿤카뮤아.wav"), 0));
  EXPECT_TRUE(Run(393, 31).Sounded(EffectFileName("effect\\무토하 늠고.wav"), 30));
  EXPECT_EQ(Run(329, 31).sounds.size(), 3u);
  // The strand's thickness follows the count the effect is sent (at most 50); a target on the effect gives
  // a flat strand.
  CGameActor* owner = AddOwner({0, 0, 300});
  CEffect* strand = owner->LaunchEffect(412, 0, 0, 300, 0);
  ASSERT_NE(strand, nullptr);
  strand->SendMsg(nullptr, AM_EFFECT_PARAM, 60, 0, 0);
  Step();
  ASSERT_EQ(strand->m_primList.size(), 1u);
  EXPECT_FLOAT_EQ(strand->m_primList[0]->m_element[0].radius, 22.0f);
  EXPECT_FLOAT_EQ(strand->m_primList[0]->m_element[0].value[2], 0.0f);
  // Streaks toward +x start behind their scattered point along -x by their run-up.
  const EffectRun volley = Run(388, 1, AddOwner({0, 0, 300}), {100, 0, 300});
  ASSERT_EQ(volley.primitives.size(), 1u);
  for (const PrimElement& el : volley.primitives[0]->m_element) {
    EXPECT_EQ(el.angle, 0);
    EXPECT_FLOAT_EQ(el.aux[0].x, el.pos.x);
    EXPECT_LE(el.pos.x, 4.0f);
  }
}
